#pragma once
// The one entry point of a compile: CompileScripts resets the compiler state,
// reads the controller's name, runs the stages one after the other over fixed
// files of the project folder g_ProyectoTq8, and cleans up. Its result is
// g_compileFailed (0 good, 1 failed or ended early).
//
//   stage  reads                                   writes
//   1      "script_def.txt", "script_1.txt".. or   "script.pre"   preprocessor
//          "script_autoRun.txt" (as file 10)
//   2      "script.pre"                            "script.pr2"   labels, definitions, statements
//   3      "script.pr2"                            "script.pr3"   dual-assignment optimiser
//   4      "script.pr3"                            "script.pr4"   label remapping
//   5      "script.pr4"                            "script.lkr"   linker
//   6      "script.lkr"                            "script.map"   map listing and section files
//
// Stage 6 is a row of the stage table without work yet: it is entered and does
// nothing. A compile whose script lets calls span PLCs fails for a controller
// below firmware 3.13, whatever its stages gave.

#include <optional>
#include <string>

#include "compiler/CompilerState.h"

inline constexpr int kCompileStages = 6;
// The file each stage writes, by stage number 1..6.
inline constexpr const char* kStageFiles[kCompileStages + 1] = {
    "", "script.pre", "script.pr2", "script.pr3", "script.pr4", "script.lkr", "script.map"};

void CompileScripts(CompilerState& compiler);

// The controller's name in a reply to the read of label 199: 18 bytes from data
// byte 2, "_" for a control character or a byte above 127, ended by a zero
// byte. Empty when the reply is too short to hold the 18 bytes.
std::optional<std::string> DecodeControllerName(const std::string& reply);
