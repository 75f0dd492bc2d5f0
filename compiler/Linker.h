#pragma once
// Stage 5 of a compile: the linker. It copies "script.pr4" into "script.lkr"
// and resolves the label of every JUMP, JUMP_C, JUMP_CI and CALL line into
// block numbers, appended after the operands with a comment: a jump's distance
// d (target = block + d + 1), a call's target block and PLC. Named labels come
// from the label table, the IF statements' own labels (LAB_T_nnn) from the
// temporary-label table that the compare generator fills.
//
// A stored jump distance must fit the block: the controller continues at
// block + p2 + 2, p2 0..199. With label lines taking a block of their own the
// decoder stores the distance itself, so it may be 1..199; with suppressed
// label lines it stores the distance less one, so 1..200.

#include <string>

#include "compiler/CompilerState.h"

class TextFile;

inline constexpr int kLinkLabelWord = 48;     // characters of a label the linker reads
inline constexpr int kLinkConditionWord = 44; // of a jump's condition operand

// 0 when the whole input was linked, else 1 with the error in `lkr`.
int LinkJumpsAndCalls(CompilerState& compiler, TextFile& pr4, TextFile& lkr);

// The block of `label`, or 0 when no label fits. `mode` 0: a label of
// m_currentPlc; 255: one of any PLC, only while calls may span PLCs; any other
// value finds nothing. A found label replaces a nonzero `mode` by its PLC.
int FindLabelAddress(CompilerState& compiler, const std::string& label, int& mode);

// LAB_T_`number` stands at `instruction` of the current PLC; a number above 250
// records nothing and sets the overflow flag, which the linker reports.
void RecordTemporaryLabel(CompilerState& compiler, int instruction, int number);
