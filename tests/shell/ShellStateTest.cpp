// The shell's reset for tests: every group it covers comes back as a fresh
// program has it, from the group's own defaults.

#include <gtest/gtest.h>

#include "shell/MainWindow.h"
#include "shell/ProjectFolder.h"
#include "shell/UpdateCheck.h"
#include "state/Identity.h"
#include "state/Project.h"
#include "state/RunMode.h"
#include "state/Settings.h"
#include "tests/support/StateGroups.h"
#include "views/HwRevision.h"

namespace {

// Checks that ResetShellStateForTest puts the shell's shared state back to its start values. The
// first test works group by group: each call gives a shared helper the group object, the reset
// itself and the names listed for that group. The second test does the same job by hand for two
// values that no list in the first one names. Both work on the program's real globals, not on
// copies, so what they change is visible to other code in the same process.
TEST(ShellState, EveryGroupComesBackFresh) {
    // The reset is passed as a function and not called here, so the helper decides when it runs in
    // relation to its own checks.
    ExpectEveryNameInTheGroupAndReset(g_runMode, ResetShellStateForTest, g_language, g_mainPollingEnabled,
                                      g_commandLineMode, g_quietMode, g_compileOnly, g_cliBusAddress, g_cliAction,
                                      g_batchRunActive, g_batchSaveAction, g_loadAreaFlags, g_clearFlags,
                                      g_statusFilesPath, g_cliTransferFile, g_cliProjectGiven, g_autoRunScript);
    ExpectEveryNameInTheGroupAndReset(
        g_identity, ResetShellStateForTest, g_controllerIdentified, g_identifyCount, g_firmwareVersion,
        g_identityText, g_identityPrefix, g_identityRecord, g_controllerModelText, g_controllerRecognized,
        g_dualCoreDetected, g_noAutoUpdate, g_alarmsPresent, g_lastClockReply, g_plcStopped, g_hardwareRev2,
        g_clockMismatch, g_connectRunning, g_ipFailCount, g_unknownDeviceShown, g_hwRevisionOpen,
        g_projectOfferRunning, g_recentListLoads);
    ExpectEveryNameInTheGroupAndReset(g_connection, ResetShellStateForTest, g_portName, g_portNumber, g_useIp,
                                      g_ipAddressText, g_emulatorMode, g_gtw7Standalone, g_gtw7DatabaseMode,
                                      g_gtw7Port, g_zoomFactor, g_searchAllPorts, g_portSearchPending,
                                      g_portFoundThisSearch, g_portAvailable);
    ExpectEveryNameInTheGroupAndReset(g_project, ResetShellStateForTest, g_ProyectoTq8, g_projectTransferActive,
                                      g_projectRestore, g_createDocumentation, g_stopAtFirstEnd, g_skipZeroValues,
                                      g_plcTransferSelect, g_plcLoadFlags, g_openCreatedDocuments);
    ExpectEveryNameInTheGroupAndReset(g_mainWindowState, ResetShellStateForTest, g_mainWindow, g_ipStartCountdown,
                                      g_recheckTicks, g_retryIdentifyTicks);
    ExpectEveryNameInTheGroupAndReset(g_networkProjectState, ResetShellStateForTest, g_networkProjectEnabled,
                                      g_networkProjectOpen);
    ExpectEveryNameInTheGroupAndReset(g_mainTextState, ResetShellStateForTest, g_mainTextRefresh);
    ExpectEveryNameInTheGroupAndReset(g_updateCheckState, ResetShellStateForTest, g_manualUpdateCheck,
                                      g_updateCheckSilent, g_versionKeyCount);
    ExpectEveryNameInTheGroupAndReset(g_projectQuestion, ResetShellStateForTest, g_showProjectQuestion);
}

// These two values are changed, reset and compared directly, because no group call above would
// notice if the reset missed them.
TEST(ShellState, TheValuesBesideTheGroupsComeBackToo) {
    // The value set before the reset has to differ from the start value, or the check below would
    // pass even with a reset that did nothing.
    g_busAddress = 7;
    g_hwRevisionKeepOpen = 0;
    ResetShellStateForTest();
    // The comparison uses the named start constants, so a changed default needs no edit here.
    EXPECT_EQ(g_busAddress, kDirectBusAddress);
    EXPECT_EQ(g_hwRevisionKeepOpen, kHwRevisionKeepOpenAtStart);
}

} // namespace
