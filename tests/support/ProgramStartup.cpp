// The features' tests: a SimLink installs the hooks through which the dialogs
// under test reach the shell, as the application does at start-up.

#include "shell/StartupHooks.h"
#include "tests/support/SimLink.h"

void SimLinkStartup() {
    InstallStartupHooks();
}
