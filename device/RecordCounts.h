#pragma once
// The sizes of the controller's limit and LCD alarm tables, one each for the
// script compiler that writes their section files from a script and for the
// dialogs that read, write, save and restore them.

#include <cstddef>

inline constexpr int kLimitRecords = 16;
inline constexpr int kAlarmCount = 8;
inline constexpr std::size_t kAlarmMessageChars = 16; // an alarm's LCD message
