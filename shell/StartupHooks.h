#pragma once
// The hooks through which the lower floors reach the shell and the device kit:
// the link's unlock dialog, the navigation panels and the version check that a
// feature opens. The application installs them at start-up.

void InstallStartupHooks();
