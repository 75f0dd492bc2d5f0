// The shell's process-wide state back to its initial values, for tests.

#include "shell/CelmoraDlg.h"
#include "shell/MainWindow.h"
#include "shell/RecentProjects.h"
#include "shell/UpdateCheck.h"
#include "state/Identity.h"
#include "state/Project.h"
#include "state/RunMode.h"
#include "state/Settings.h"
#include "views/HwRevision.h"

void ResetShellStateForTest() {
    // The main window.
    g_mainWindow = nullptr;
    g_ipStartCountdown = 0;
    g_recheckTicks = 0;
    g_retryIdentifyTicks = 3;
    g_networkProjectOpen = 0;
    g_mainTextRefresh = 0;
    ResetStartupOnceForTest();

    // The controller's identity.
    g_controllerIdentified = 0;
    g_identifyCount = 0;
    g_firmwareVersion = 0.0f;
    g_identityText = "TQ8-0.00 Hw?";
    g_identityPrefix.clear();
    g_identityRecord.clear();
    g_controllerModelText = "Name uknown.......";
    g_controllerRecognized = 0;
    g_dualCoreDetected = 0;
    g_noAutoUpdate = 0;
    g_alarmsPresent = 0;
    g_lastClockReply.clear();
    g_plcStopped = 0;
    g_hardwareRev2 = 0;
    g_clockMismatch = 0;
    g_connectRunning = 0;
    g_ipFailCount = 0;
    g_unknownDeviceShown = 0;
    g_hwRevisionOpen = 0;
    g_hwRevisionKeepOpen = 1;
    g_projectOfferRunning = 0;
    g_recentListLoads = 0;

    // Run mode.
    g_language = 1;
    g_mainPollingEnabled = 1;
    g_commandLineMode = 0;
    g_quietMode = 0;
    g_compileOnly = 0;
    g_cliBusAddress = 0;
    g_cliAction = 0;
    g_batchRunActive = 0;
    g_batchSaveAction = 0;
    g_loadAreaFlags = 0;
    g_clearFlags = 0;
    g_statusFilesPath = "c:\\helvane\\TQ8";
    g_cliTransferFile.clear();
    g_cliProjectGiven = 0;
    g_autoRunScript = 0;

    // The update check.
    g_updateCheckSilent = 0;
    g_manualUpdateCheck = 0;
    g_versionKeyCount = 0;

    // Connection settings.
    g_busAddress = 255;
    g_portName = "COM1";
    g_portNumber = 0;
    g_useIp = 0;
    g_ipAddressText.clear();
    g_emulatorMode = 0;
    g_gtw7Standalone = 0;
    g_gtw7DatabaseMode = 0;
    g_gtw7Port = 0;
    g_zoomFactor = 1.0f;
    g_searchAllPorts = 1;
    g_portSearchPending.fill(0);
    g_portFoundThisSearch.fill(0);
    g_portAvailable.fill(0);

    // The project.
    g_ProyectoTq8.clear();
    g_recentProjects = RecentProjects{};
}
