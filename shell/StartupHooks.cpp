#include "shell/StartupHooks.h"

#include "device/Passwords.h"
#include "device/ShellHooks.h"
#include "link/LinkHooks.h"
#include "shell/Navigation.h"
#include "shell/UpdateCheck.h"

void InstallStartupHooks() {
    g_linkHooks.runUnlockDialog = [] {
        CpassrordTQ8open unlock;
        unlock.DoModal();
    };
    g_shellHooks.openConfigurationMenu = [] {
        CyConfiguracion menu;
        menu.DoModal();
    };
    g_shellHooks.openIoStatusMenu = [] {
        CyVerEstadoIO menu;
        menu.DoModal();
    };
    g_shellHooks.checkForUpdates = StartManualUpdateCheckThread;
}
