#pragma once
// Process-wide state of the script compiler: how a compile was asked for,
// whether the last one failed, and what its download hands to the project
// restore, which the restore and the data-register dialogs read.

#include <array>

// The sections the compiled script changed, one flag each.
struct DownloadSelection {
    int setpoints = 0; // the data-register group: adb, adi and adf count only while it is set
    int adb = 0;
    int adi = 0;
    int adf = 0;
    int labelsHaveContent = 0; // the label switch: labels counts only while it is set
    int labels = 0;
    int trends = 0;           // GRAFICAS.INI
    int generalSchedules = 0; // HOR_GRLS.INI
    int wireless = 0;
    int plcProgram = 0;
    int aiCalibration = 0;
    int limits = 0;
    int alarms = 0;
    int remoteOptomux = 0;    // REMOTE.INI
    int remoteModbus = 0;     // REMOTE_MODBUS.INI
    int remoteDualCore = 0;   // REMOTE_DUAL_CORE.INI
    int remoteNvram = 0;      // REMOTE_EXPANDIDOS.INI
    int remoteModbusDcNv = 0; // REMOTE_MB_DUAL_CORE.INI
    int gtw7Com1 = 0;
    int gtw7Com2 = 0;
    int gtw7IpClient = 0;
};

struct CompileStatus {
    int compilerDownloadActive = 0;          // 1 for the length of the compiler's restore
    int compileRequested = 0;                // a compile with download was asked for
    int compileFailed = 0;                   // the last compile ended with errors
    DownloadSelection downloadSelection;     // what the restore of the download sends
    std::array<int, 3> compiledBlockCount{}; // blocks the last compile made for PLC-1..3
    int compilerBusAddress = 255;            // the bus address when the last compile started
    int firstCompileBusAddress = -1;         // the bus address at the first compile of the run; -1 none yet
};
inline CompileStatus g_compileStatus;
inline int& g_compilerDownloadActive = g_compileStatus.compilerDownloadActive;
inline int& g_compileRequested = g_compileStatus.compileRequested;
inline int& g_compileFailed = g_compileStatus.compileFailed;
inline DownloadSelection& g_downloadSelection = g_compileStatus.downloadSelection;
inline std::array<int, 3>& g_compiledBlockCount = g_compileStatus.compiledBlockCount;
inline int& g_compilerBusAddress = g_compileStatus.compilerBusAddress;
inline int& g_firstCompileBusAddress = g_compileStatus.firstCompileBusAddress;

inline void ResetCompileStatus() {
    g_compileStatus = {};
}
