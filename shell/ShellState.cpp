// The shell's process-wide state back to its initial values, for tests: each
// owner's group from its one set of defaults.

#include "shell/CelmoraDlg.h"
#include "shell/MainWindow.h"
#include "shell/ProjectFolder.h"
#include "shell/RecentProjects.h"
#include "shell/UpdateCheck.h"
#include "state/Identity.h"
#include "state/MainText.h"
#include "state/NetworkProject.h"
#include "state/Project.h"
#include "state/RunMode.h"
#include "state/Settings.h"
#include "views/HwRevision.h"

void ResetShellStateForTest() {
    ResetMainWindowState();
    ResetNetworkProjectState();
    ResetMainText();
    ResetStartupOnceForTest();
    ResetIdentity();
    g_hwRevisionKeepOpen = kHwRevisionKeepOpenAtStart;
    ResetRunMode();
    ResetUpdateCheck();
    ResetConnectionSettings();
    ResetProject();
    ResetProjectQuestion();
    g_recentProjects = RecentProjects{};
}
