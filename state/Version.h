#pragma once
// The program's own version: printed in the console banner, the link logs and the
// status line, drawn beside the firmware version, and compared with the published
// version by the update check.

inline constexpr int kVersionMajor = 3;
inline constexpr int kVersionMinor = 17;
inline constexpr const char* kVersionSubrevision = "0";
inline constexpr const char* kVersionDate = "5/Nov/2024";

struct ProgramVersion {
    int major;
    int minor;
    const char* subRevision;
    const char* date;
};
inline constexpr ProgramVersion g_programVersion{kVersionMajor, kVersionMinor, kVersionSubrevision,
                                                 kVersionDate};
