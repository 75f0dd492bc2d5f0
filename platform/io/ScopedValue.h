#pragma once
// A value changed for a scope only: what it held goes back when the scope ends,
// on every way out (return, end of a dialog's run, exception).

#include <utility>

template <class T> class ScopedValue {
public:
    explicit ScopedValue(T& value) : value_(value), kept_(value) {}
    ScopedValue(T& value, T during) : ScopedValue(value) { value_ = std::move(during); }
    ~ScopedValue() { value_ = std::move(kept_); }
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;

private:
    T& value_;
    T kept_;
};
