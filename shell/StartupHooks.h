#pragma once
// The hooks through which the lower floors reach the shell and the device kit:
// the link's unlock dialog, the navigation panels and the version check that a
// feature opens. The application installs them at start-up.

#include "device/ShellHooks.h"

void InstallStartupHooks();

// The compiler download's project restore: CPCsave run with the compiler's
// selections, its outcome told by section file.
CompilerRestoreResult RunCompilerRestore(int target, int nvramExpansion);
