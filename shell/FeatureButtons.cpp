// The main window's feature buttons: the menu family, which identifies the
// controller and stops the main timer around the dialog; the direct family, which
// only switches polling off meanwhile; the qJ hub, run with the window minimised;
// and the revision notes. Which dialog a button opens, and its rules, come from
// the feature table.

#include "device/DeviceTexts.h"
#include "device/ReadOnlyCopy.h"
#include "link/LinkState.h"
#include "link/Tables.h"
#include "platform/io/Paths.h"
#include "resources/celmora/ShellTemplates.h"
#include "schedules/PointLabels.h"
#include "shell/CelmoraDlg.h"
#include "shell/FeatureGates.h"
#include "state/Identity.h"
#include "state/RunMode.h"
#include "state/Settings.h"

namespace {

constexpr UINT kRestartPeriodMs = 500;
constexpr const char* kRevisionNotes = "Revisiones.TXT";

// The firmware step of a menu feature; true when the dialog may open.
bool FirmwareAllowsDialog(const FeatureRow& row) {
    if (row.firmware <= 0) return true;
    switch (row.firmwareRule) {
    case FirmwareRule::Gate:
        return PassFirmwareGate(row.firmware);
    case FirmwareRule::GatewayDatabaseOverIp:
        return !(g_useIp && g_gtw7DatabaseMode) || PassFirmwareGate(row.firmware);
    case FirmwareRule::KnownVersionElseGate:
        // Below the known version the gate runs only to identify and say why.
        if (g_firmwareVersion >= row.firmware) return true;
        PassFirmwareGate(row.firmware);
        return false;
    case FirmwareRule::GateBeforeStop:
        return true; // passed before the timer stopped
    }
    return false;
}

} // namespace

void CCelmoraDlg::RegisterFeatureHandlers() {
    for (const FeatureRow& row : FeatureRows())
        if (row.panels & kMainWindowPanel)
            MapCommand(BN_CLICKED, static_cast<UINT>(row.control), static_cast<UINT>(row.control),
                       [this](UINT id) { OnFeatureButton(id); });
    ON_BN_CLICKED(IDC_VERSIONS, &CCelmoraDlg::OnRevisionNotes);
}

void CCelmoraDlg::OnFeatureButton(UINT id) {
    const FeatureRow* row = FindFeature(kMainWindowPanel, static_cast<int>(id));
    if (!row) return;
    switch (row->family) {
    case Family::Menu:
        RunMenuFeature(*row);
        break;
    case Family::Direct:
        RunDirectFeature(*row);
        break;
    case Family::Minimised:
        RunMinimisedFeature(*row);
        break;
    case Family::Navigation:
        break; // panel rows have no main-window button
    }
}

void CCelmoraDlg::RunMenuFeature(const FeatureRow& row) {
    const MenuSteps& steps = row.menu;
    // 1. The link cannot serve the feature.
    if (ShowNotices(row, m_emulatorCheck != 0)) return;

    // 2., 3. Identify, then act only on a ready controller.
    switch (steps.before) {
    case Identify::UnlessNoAutoUpdate:
        if (!m_noAutoUpdate) OnTq8OnLineAbout();
        break;
    case Identify::Always:
        OnTq8OnLineAbout();
        break;
    case Identify::WhenNoController:
        if (!g_controllerIdentified && !m_noAutoUpdate) OnTq8OnLineAbout();
        break;
    case Identify::None:
        break;
    }
    if (!ReadyForMenuFeature(steps.tests)) return;

    // 4. The main timer stays out of the dialog's traffic; every way out restarts it.
    KillTimer(kMainTimer);
    if (row.firmwareRule == FirmwareRule::GateBeforeStop && !PassFirmwareGate(row.firmware)) {
        RestartMainTimer(false);
        return;
    }
    g_mainPollingEnabled = 0;
    ApplyCommSettings();

    // 5. - 7.
    if (steps.labelLoad) GetPointLabel(kObjAI, 1, 0);
    if (FirmwareAllowsDialog(row)) OpenFeature(row, FeatureContext{});

    // 8., 9. Polling is still off here: the connect routine stops before it
    // identifies; only the second run, after polling is back, identifies in full.
    const bool autoUpdate = m_noAutoUpdate == 0;
    bool again = false;
    switch (steps.after) {
    case After::None:
        break;
    case After::UnlessNoAutoUpdate:
        if (autoUpdate) OnTq8OnLineAbout();
        break;
    case After::Always:
        OnTq8OnLineAbout();
        break;
    case After::TwiceUnlessNoAutoUpdate:
        if (autoUpdate) OnTq8OnLineAbout();
        again = autoUpdate;
        break;
    case After::AlwaysTwice:
        OnTq8OnLineAbout();
        again = true;
        break;
    }
    RestartMainTimer(again);

    // 10. A dialog may have switched the gateway mode.
    if (steps.takeGatewayMode) {
        m_gtw7StandaloneCheck = g_gtw7Standalone;
        UpdateData(FALSE);
    }
}

bool CCelmoraDlg::ReadyForMenuFeature(unsigned tests) {
    if ((tests & kIdentified) && !g_controllerIdentified) return false;
    if ((tests & kNotBusy) && g_reentryLock) return false;
    if ((tests & kCounted) && g_identifyCount < 2) return false;
    return !(tests & kFields) || UpdateData(TRUE);
}

void CCelmoraDlg::RestartMainTimer(bool identifyFirst) {
    g_mainPollingEnabled = 1;
    if (identifyFirst) OnTq8OnLineAbout();
    SetMainTimer(kRestartPeriodMs, true);
}

void CCelmoraDlg::RunDirectFeature(const FeatureRow& row) {
    if (ShowNotices(row, m_emulatorCheck != 0)) return;
    if (!UpdateData(TRUE)) return;
    // The main timer keeps ticking meanwhile, without polling.
    g_mainPollingEnabled = 0;
    ApplyCommSettings();
    FeatureContext context;
    if (PassChecks(row, context, false)) OpenFeature(row, context);
    g_mainPollingEnabled = 1;
    if (row.checks & kIdentifyAfter) OnTq8OnLineAbout();
}

void CCelmoraDlg::RunMinimisedFeature(const FeatureRow& row) {
    g_mainPollingEnabled = 0;
    if (g_deviceOpenedAndOnLine != 0) {
        KillTimer(kMainTimer);
        OnTq8OnLineAbout(); // ends before identifying: polling is off
        ApplyCommSettings();
    }
    ShowWindow(SW_MINIMIZE);
    OpenFeature(row, FeatureContext{});
    ShowWindow(SW_RESTORE);
    RestartMainTimer(false);
}

// The current folder's notes, as the program has always looked for them; a
// folder without them (a person may start the program from any) shows those
// that come with the program, beside it.
void CCelmoraDlg::OnRevisionNotes() {
    ShowCopyInTextViewer(FileExists(kRevisionNotes) ? std::string(kRevisionNotes)
                                                : JoinPath(ProgramFolder(), kRevisionNotes));
}
