#include "views/InfoDialogs.h"

#include "device/ShellHooks.h"
#include "platform/io/Encoding.h"
#include "platform/ui/Framework.h"
#include "plc/Logic.h"
#include "state/Language.h"
#include "views/Operar.h"

void RunOperatePanel() {
    COperar panel;
    panel.DoModal();
}

// At factory steps 4 and 8 the editor's timer does the step's work and closes it.
void RunPlcEditor() {
    CLogic editor;
    editor.DoModal();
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
