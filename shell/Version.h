#pragma once
// The program's own version: printed in the link logs and the status line, and
// compared with the published version by the update check.

inline constexpr int kVersionMajor = 1;
inline constexpr int kVersionMinor = 0;
inline constexpr const char* kVersionSubrevision = "0";
inline constexpr const char* kVersionDate = "14/Dec/2026";
