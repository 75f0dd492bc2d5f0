#pragma once
// What the command line's compile and compile-with-download tell after the
// compiler dialog ran them: the console and status text and the exit code.

#include <string>

#include "compiler/ScriptCompile.h"

struct CommandLineCompileOutcome {
    int exitCode = 0; // 0 compiled, 20 compilation errors, 100 or 15 a download that failed
    std::string text; // the console and status text of the outcome
};

// The outcome of the command line's compile (action 1) or compile and download
// (action 6, g_cliAction) that ran last (g_compileFailed) with `download` its
// download, reported to the status files. A download that failed says which
// step failed and ends with 100, or with 15 when it only skipped sections whose
// dialogs are not in this build.
CommandLineCompileOutcome CommandLineCompileResult(const DownloadOutcome& download);
