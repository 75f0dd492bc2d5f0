#pragma once
// The memory-sharing dialog as the features that open or consult it see it:
// the PLC selection hub, the script compiler dialog and the trend dialog. The
// configuration tools register the runner at start-up (InstallStartupHooks);
// while it is empty a feature treats the controller as one without memory
// sharing and its button says the feature is not in this build.
//
//   PlcMemoryFlags memories;            // the defaults: no memory expansion
//   memories.exp128k1 = 1;
//   if (!RunMemorySharingDialog(memories)) return; // said "not available"
//
// Callers keep their own firmware gate (2.74) and emulator notice: the runner
// always talks to the controller.

#include <array>

// The seven memory boxes of the PLC selection hub; the dialog takes the five
// it knows (the 64K base, the two 128K expansions, the 32K and 8K NVRAM).
struct PlcMemoryFlags {
    int osFlash = 1;
    int db32k = 1;
    int db64k = 0;
    int exp128k1 = 0;
    int exp128k2 = 0;
    int nvram32k = 0;
    int nvram8k = 0;
};

// What the memory-sharing dialog leaves for its caller.
struct MemorySharingResult {
    // Areas base, core 1, spare: holds PLC-2, holds PLC-3 (PLC-2 first).
    std::array<int, 6> allotment{};
    int db64k = 0;         // EEPROM 44 bit 1: the base EEPROM has 64 KB
    int mapConfigured = 0; // the map at EEPROM 32250 was written by this program (0xCD)
};

// Runs the memory-sharing dialog modally; `query`: read the controller's map,
// apply its rules and close unseen (during a command-line file transfer it also
// moves the file).
using MemorySharingRunner = MemorySharingResult (*)(const PlcMemoryFlags& memories, bool query);
inline MemorySharingRunner g_runMemorySharing = nullptr;

// The dialog shown to the user; false (after saying so) when it is not in this build.
bool RunMemorySharingDialog(const PlcMemoryFlags& memories = {});
