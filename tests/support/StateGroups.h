#pragma once
// Checks of an owner's state group: each global's name, changed on its own, makes
// the group differ from a fresh one (the name is bound into the group), and the
// owner's reset gives back the fresh group, whatever was changed. And a keeper
// that gives whole groups back when it goes.

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

template <class T>
void ChangeValue(T& value) {
    if constexpr (std::is_pointer_v<T>)
        value = value ? nullptr : reinterpret_cast<T>(std::uintptr_t{0x1000});
    else
        value = static_cast<T>(value + 1);
}
inline void ChangeValue(std::string& value) {
    value += "*";
}
template <class T, std::size_t N>
void ChangeValue(std::array<T, N>& values) {
    for (T& value : values)
        ChangeValue(value);
}
template <class T>
void ChangeValue(std::vector<T>& values) {
    values.emplace_back();
}
template <class T>
void ChangeValue(std::atomic<T>& value) {
    value.store(static_cast<T>(value.load() + 1));
}

template <class Group, class Reset, class... Names>
void ExpectEveryNameInTheGroupAndReset(Group& group, Reset reset, Names&... names) {
    int position = 0;
    const Group fresh{}; // named: GCC 12 stops with an internal error on `group == Group{}`
    const auto changeAlone = [&](auto& name) {
        reset();
        ChangeValue(name);
        EXPECT_FALSE(group == fresh) << "name " << position << " is not bound into its group";
        ++position;
    };
    (changeAlone(names), ...);
    (ChangeValue(names), ...);
    reset();
    EXPECT_TRUE(group == fresh) << "the reset left a value changed";
}

// Copies of whole state groups, given back when the keeper goes: a group is kept
// whole, so a value added to it later is given back too.
class KeptStateGroups {
public:
    template <class... Groups>
    explicit KeptStateGroups(Groups&... groups) {
        (restores_.push_back([&groups, copy = groups] { groups = copy; }), ...);
    }
    ~KeptStateGroups() {
        for (const std::function<void()>& restore : restores_)
            restore();
    }
    KeptStateGroups(const KeptStateGroups&) = delete;
    KeptStateGroups& operator=(const KeptStateGroups&) = delete;

private:
    std::vector<std::function<void()>> restores_;
};
