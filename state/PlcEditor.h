#pragma once
// What the PLC selection hub, the compiler dialog and the PLC editor's start-up
// learn of the controller, read by the editor, its drawing and documentation, and the
// instruction dialogs. Initial values here only.

#include <array>

struct PlcEditorFacts {
    int expandedPointsActive = 0; // expanded remote points with the 32 KB NVRAM: RES_FLT and RMT up to 255
    int plcCore2Present = 0;      // the identity record reports a second core (PLC-3)
    // Memory-sharing selections: entries 0, 2, 4 give memory to PLC-2, 1, 3, 5 to PLC-3.
    std::array<int, 6> plcMemoryAllotment{};
};
inline PlcEditorFacts g_plcEditorFacts;
inline int& g_expandedPointsActive = g_plcEditorFacts.expandedPointsActive;
inline int& g_expandedMemoryActive = g_expandedPointsActive; // the instruction dialogs' name
inline int& g_plcCore2Present = g_plcEditorFacts.plcCore2Present;
inline int& g_dualCoreModel = g_plcCore2Present; // the hub's name
inline int& g_secondCoreFound = g_plcCore2Present; // the compiler dialog's name
inline std::array<int, 6>& g_plcMemoryAllotment = g_plcEditorFacts.plcMemoryAllotment;
inline std::array<int, 6>& g_plcMemoryShare = g_plcMemoryAllotment; // the hub's name
// The compiler dialog's name: the memory-sharing answers it takes from the controller.
inline std::array<int, 6>& g_plcSharing = g_plcMemoryAllotment;
inline void ResetPlcEditorFacts() {
    g_plcEditorFacts = {};
}
