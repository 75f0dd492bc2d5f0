#pragma once
// Stage 6 of a compile: "script.lkr" read fourteen times from its start, each
// pass (iteration) picking out the lines of one kind. Every line taken is listed
// in "script.map" under the iteration's header; the instruction lines become the
// PLC blocks and the object lines fill the tables from which the section files
// are written (DatabaseWriter) after the last pass.
//
//   iteration  lines       work
//   1          "PLC["      decode and write the PLC blocks (the source lines are listed too)
//   2, 3, 4    "ADF[" ..   initial values of the EEPROM set points
//   5          "SCH["      general schedules
//   6, 7       "LABEL[", "LAB_T_"  listed only
//   8          "DEFINE["   point labels
//   9          "GRAPH["    trends
//   10..14     "RMT[", "RMT_X[", "RMT_X_", "WLS[", "SYS["  listed only

#include "compiler/CompilerState.h"

class TextFile;

inline constexpr int kMapIterations = 14;

// 0 when every instruction decoded and the section files were put in place; 1
// after an instruction that could not be decoded (the listing still runs to
// its end, the section files stay as they were) or any other error, which ends
// the stage at once. The caller closes both files.
int WriteMapAndDatabase(CompilerState& compiler, TextFile& lkr, TextFile& map);

// The driver's stage 6: the section files backed up first, the stage, and the
// backups dropped again when the stage wrote nothing.
int RunMapStage(CompilerState& compiler, TextFile& lkr, TextFile& map);
