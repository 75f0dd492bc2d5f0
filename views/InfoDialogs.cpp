#include "views/InfoDialogs.h"

#include "device/ShellHooks.h"
#include "platform/io/Encoding.h"
#include "platform/ui/Framework.h"
#include "state/Language.h"

void RunOperatePanel() {
    RunHook(g_shellHooks.openOperatePanel);
}

// At factory steps 4 and 8 the editor's timer does the step's work and closes it.
void RunPlcEditor() {
    RunHook(g_shellHooks.openPlcEditor);
}

void RunConfigurationMenu() {
    RunHook(g_shellHooks.openConfigurationMenu);
}

void RunIoStatusMenu() {
    RunHook(g_shellHooks.openIoStatusMenu);
}

void StartManualUpdateCheck() {
    RunHook(g_shellHooks.checkForUpdates);
}
