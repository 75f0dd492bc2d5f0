#pragma once
// The compile of a command-line run that only compiles: no controller is asked,
// the options are those the compiler dialog sets in such a run, and the outcome
// is the console text and exit code of the batch mode's compile action.

#include <string>

#include "compiler/CompilerState.h"

struct CommandLineCompileOutcome {
    int exitCode = 0; // 0 compiled, 20 compilation errors
    std::string text; // the console and status text of the outcome
};

// The options of a compile-only command-line run: the dialog's defaults, the
// script files the project folder holds (the definitions file, and the unbroken
// run of script_1.txt upwards), PLC-2 and PLC-3 in use and the inverted jump
// logic from firmware 2.74, calls across PLCs from 3.13.
void SetCommandLineCompileOptions(CompilerState& compiler);

// Compiles the scripts of g_ProyectoTq8 and reports the outcome to the status files.
CommandLineCompileOutcome RunCommandLineCompile();
