/*
 * Builds four button panels on one shared feature table. The base class maps the buttons of its
 * panel's rows to RunButton, which passes one context from the checks on to the feature's dialog.
 * Two panels extend OnInitDialog: in factory test mode they run their own buttons for the current
 * step and close without a click.
 */
#include "shell/Navigation.h"

#include "device/FactoryTest.h"
#include "resources/celmora/NavigationTemplates.h"
#include "shell/FeatureGates.h"
#include "shell/NavigationTexts.h"
#include "state/Settings.h"

namespace {

constexpr int kClockButton = 1008;
constexpr int kBinaryViewer = 1007;
constexpr int kAnalogViewer = 1000;
constexpr int kCalibration = 1434;
constexpr int kStepBinaryTest = 4;
constexpr int kStepAnalogTest = 7;
constexpr int kStepAnalogRecheck = 700; // the calibration's second pass of step 7

} // namespace

// The captions are kept by reference and must outlive the dialog; the four panels pass global
// constants.
CNavigationDialog::CNavigationDialog(UINT templateId, FeaturePanel panel, const PanelCaptions& captions)
    : CDialog(templateId), m_panel(panel), m_captions(captions) {
    // The panels field is a bit mask, so one row can serve several panels.
    for (const FeatureRow& row : FeatureRows())
        if (row.panels & panel)
            MapCommand(BN_CLICKED, static_cast<UINT>(row.control), static_cast<UINT>(row.control),
                       [this](UINT id) { RunButton(static_cast<int>(id)); });
}

BOOL CNavigationDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(Tr6(m_captions.title));
    for (const PanelCaption& caption : m_captions.controls)
        SetDlgItemText(caption.id, Tr6(caption.text));
    return TRUE;
}

void CNavigationDialog::RunButton(int control) {
    const FeatureRow* row = FindFeature(m_panel, control);
    // A notice that reports true ends the click before any check runs.
    if (!row || ShowNotices(*row, g_emulatorMode != 0)) return;
    FeatureContext context;
    if (!PassChecks(*row, context, true)) return;
    OpenFeature(*row, context);
}

CyHorarios::CyHorarios() : CNavigationDialog(IDD_NAV_SCHEDULES, kSchedulesPanel, kSchedulesPanelCaptions) {}

CyAjustes::CyAjustes() : CNavigationDialog(IDD_NAV_SETUP, kSetupPanel, kSetupPanelCaptions) {}

CyConfiguracion::CyConfiguracion()
    : CNavigationDialog(IDD_NAV_CONFIGURATION, kConfigurationPanel, kConfigurationPanelCaptions) {}

BOOL CyConfiguracion::OnInitDialog() {
    CNavigationDialog::OnInitDialog();
    if (g_factoryTestMode == 1 && g_factoryTestStep != 0) {
        RunButton(kClockButton);
        EndDialog(IDOK);
    }
    return TRUE;
}

CyVerEstadoIO::CyVerEstadoIO() : CNavigationDialog(IDD_NAV_VIEW, kViewPanel, kViewPanelCaptions) {}

BOOL CyVerEstadoIO::OnInitDialog() {
    CNavigationDialog::OnInitDialog();
    if (g_factoryTestMode != 1) return TRUE;
    // Steps other than 4 and 7 leave the panel open for the user.
    if (g_factoryTestStep == kStepBinaryTest) {
        RunButton(kBinaryViewer);
        EndDialog(IDOK);
    } else if (g_factoryTestStep == kStepAnalogTest) {
        RunButton(kCalibration);
        RunButton(kAnalogViewer);
        // The second calibration sees step 700 instead of 7, which tells the passes apart. The
        // step is put back before the panel closes, so later code finds 7 again.
        g_factoryTestStep = kStepAnalogRecheck;
        RunButton(kCalibration);
        g_factoryTestStep = kStepAnalogTest;
        EndDialog(IDOK);
    }
    return TRUE;
}
