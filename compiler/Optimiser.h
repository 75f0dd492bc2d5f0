#pragma once
// Stages 3 and 4 of a compile. With dual output assignments on,
// OptimiseDualAssignments merges each pair of consecutive OUT_ASSGN blocks of a
// PLC into one OUT_ASSG_2 block (one block saved per pair) and renumbers the
// blocks after it; RemapLabels then rebuilds the label tables and the block
// counts from the renumbered lines, so the linker resolves to the final
// numbers. With the option off both copy their input.
//
// A dual assignment may not write an EEPROM register (ADF, ADI, ADB) unless its
// statement follows EEPROM_WRITE (EE_WR), EEPROM_WRITE_GLOBAL was given, or the
// program compiles for the gateway.

#include "compiler/CompilerState.h"

class TextFile;

inline constexpr int kMaxRemapLabels = 452; // label lines the remapper records

// "script.pr2" to "script.pr3": 0, or 1 after error 5 or 210 in `pr3`.
int OptimiseDualAssignments(CompilerState& compiler, TextFile& pr2, TextFile& pr3);

// "script.pr3" to "script.pr4": 0, or 1 after error 5, 16 (too many labels) or
// 74 (a PLC's final block count above its capacity) in `pr4`.
int RemapLabels(CompilerState& compiler, TextFile& pr3, TextFile& pr4);
