#pragma once
// The script compiler as the dialogs and wizards start it: options in, outcome
// out. Each compile has a compiler state of its own (compiler/CompilerState.h)
// that ends with it; the options come back as the script's compiler-flag
// statements left them. Also the configuration registers the compile writes
// as its last stage, and the compiler's texts (compiler/Diagnostics.h).
//
//   CompilerOptions options;          // the compiler dialog's check boxes
//   options.m_usePlc1 = 1;
//   const CompileOutcome outcome = CompileScriptFiles(options);
//   if (g_compileFailed == 0 && outcome.download.attempted) ...

#include <string>
#include <vector>

#include "compiler/CompilerOptions.h"
#include "compiler/Diagnostics.h"

// What the download decision of a compile did, for whoever asked for the
// compile (the command line tells it in its outcome).
struct DownloadOutcome {
    int attempted = 0;      // the decision chose to download
    std::string failedStep; // empty unless a step refused: the 2.68 gate, the configuration registers
    std::vector<std::string> failedSections;      // the restore could not load these section files
    std::vector<std::string> unavailableSections; // their dialogs are not in this build
    int com3Refused = 0; // the script's COM3 settings were not written: the controller has no dual core
};

struct CompileOutcome {
    CompilerOptions options;  // as the script's compiler-flag statements left them
    DownloadOutcome download; // what the download decision did
};

// One compile of the project's script files (g_ProyectoTq8) with `options`,
// its download as they and the user decide. Its result is g_compileFailed
// (0 good, 1 failed or ended early), as CompileScripts leaves it.
CompileOutcome CompileScriptFiles(const CompilerOptions& options);

// The configuration registers back to their defaults, as the compiler dialog
// opens them; and their dialog, for the user to edit them (compiler/ConfigSys.h).
void ResetConfigurationRegisters();
void EditConfigurationRegisters();
