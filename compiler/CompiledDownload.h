#pragma once
// The download of a good compile, after the configuration registers went in:
// the statistics record, the sections the restore loads (the compile's changed
// sections, narrowed by the dialog's options), the project restore itself (run
// by the shell through g_shellHooks.runCompilerRestore), what stays pending in
// "DOWNLOAD.INI", and the serial-port settings of the script's COMM statements.

#include "compiler/CompilerState.h"

// Returns 0. The restore's failures are in compiler.m_download; a section it
// could not load stays pending for the next download.
int DownloadCompiledSections(CompilerState& compiler);

// The selections of the restore, from the compile's changed sections and options
// (steps before the restore; no traffic).
void SelectSectionsForDownload(const CompilerState& compiler);
