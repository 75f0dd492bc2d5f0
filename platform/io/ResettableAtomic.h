#pragma once
// An atomic that a state group can hold: assigning the group (`group = {}`)
// stores each atomic's new value, so a group shared with a worker thread keeps
// its initial values in one place like any other.

#include <atomic>

template <class T> struct ResettableAtomic : std::atomic<T> {
    using std::atomic<T>::atomic;
    using std::atomic<T>::operator=;
    ResettableAtomic() = default;
    ResettableAtomic(const ResettableAtomic&) = delete;
    ResettableAtomic& operator=(const ResettableAtomic& other) {
        this->store(other.load());
        return *this;
    }
    friend bool operator==(const ResettableAtomic& a, const ResettableAtomic& b) {
        return a.load() == b.load();
    }
};
