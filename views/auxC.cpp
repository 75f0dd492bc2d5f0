/*
 * Shows the readings and alarm bits of one selected module, a step per timer tick. m_moduleAddress
 * selects the block of registers and m_readStep walks through it until the alarm step, which
 * starts the walk again. Choosing another module resets both, and the settings dialog suspends the
 * reads while it is open. Which modules are present is read once, when the dialog opens.
 */
#include "views/auxC.h"

#include "link/Points.h"
#include "resources/celmora/ModuleTemplates.h"
#include "views/AjustesAuxC.h"
#include "views/ModuleFormats.h"

namespace {

constexpr UINT kPeriodMs = 250;
constexpr float kReadingLimit = 600.0f;
constexpr int kReadTwiceSteps = 10; // steps 0..9 read a value of exactly 1 once more
constexpr const char* kUnknown = "????";

} // namespace

CauxC::CauxC() : CDeviceDialog(IDD_AUX_C) {
    ON_COMMAND_RANGE(IDC_AUXC_VIEW_FIRST, IDC_AUXC_VIEW_FIRST + 3, &CauxC::OnViewModule);
    ON_COMMAND_RANGE(IDC_AUXC_SETTINGS_FIRST, IDC_AUXC_SETTINGS_FIRST + 3, &CauxC::OnSettings);
}

CauxC::~CauxC() {
    if (m_portOpen) ClosePort();
}

void CauxC::DoDataExchange(CDataExchange* pDX) {
    CDeviceDialog::DoDataExchange(pDX);
    for (int m = 0; m < 4; ++m)
        DDX_Check(pDX, IDC_AUXC_PRESENT_FIRST + m, m_present[static_cast<std::size_t>(m)]);
    for (int bit = 0; bit < 8; ++bit)
        DDX_Check(pDX, IDC_AUXC_ALARM_FIRST + bit, m_alarms[static_cast<std::size_t>(bit)]);
}

BOOL CauxC::OnInitDialog() {
    CDeviceDialog::OnInitDialog();
    m_portOpen = OpenPort();
    // Without a port no timer starts, so the dialog stays open with no readings.
    if (!m_portOpen) return TRUE;
    float present = 0;
    if (ReadPointValue(0, g_busAddress, kObjADB, kAdbModulesPresent1, present) == kPointOk) {
        // Bit 0 stands for module 1: a value of 5 ticks the boxes of modules 1 and 3.
        const int bits = TruncateToInt(present);
        for (int m = 0; m < 4; ++m)
            m_present[static_cast<std::size_t>(m)] = (bits >> m) & 1;
        UpdateData(FALSE);
    }
    StartTimer(kPeriodMs);
    return TRUE;
}

void CauxC::OnTimer(UINT_PTR idEvent) {
    if (idEvent != 1) return;
    SetDlgItemText(IDC_AUXC_STATUS, Format("Updating    : %d", m_readStep + 1));
    SetDlgItemText(IDC_AUXC_MODULE, Format("%d", m_moduleAddress));
    // A tick that comes while a read waits (an IP exchange dispatches messages) would
    // advance the step a second time, past the alarm step.
    if (m_paused || m_reading) return;
    m_reading = true;
    ReadStep();
    m_reading = false;
}

void CauxC::ReadStep() {
    // The modules' blocks lie back to back: module 1 starts at 0, module 3 at twice kAuxCReadings.
    const int base = kAuxCReadings * (m_moduleAddress - 1);
    if (m_readStep == kAuxCAlarmStep) {
        float bits = 0;
        if (ReadPointValue(0, g_busAddress, kObjADB, kAdbAuxCAlarms + m_moduleAddress, bits) == kPointOk) {
            for (int bit = 0; bit < 8; ++bit)
                m_alarms[static_cast<std::size_t>(bit)] = (TruncateToInt(bits) >> bit) & 1;
            UpdateData(FALSE);
        }
        // The cycle restarts even if the alarm read failed; the boxes then keep their last state.
        m_readStep = 0;
        return;
    }
    // The same offset picks the register and the text field, so the fields follow register order,
    // whatever order the steps read them in.
    const int offset = AuxCReadingOffset(m_readStep);
    float value = 0;
    int result = ReadPointValue(0, g_busAddress, kObjADI, base + offset, value);
    // A reading of exactly 1 is taken from a second read.
    if (result == kPointOk && value == 1.0f && m_readStep < kReadTwiceSteps)
        result = ReadPointValue(0, g_busAddress, kObjADI, base + offset, value);
    // A reading of 600 or more shows as unknown. A failed read leaves the field alone, and the
    // step still advances, so one unanswered register does not hold up the rest.
    if (result == kPointOk)
        SetDlgItemText(IDC_AUXC_READING_FIRST + offset,
                       value < kReadingLimit ? Format("%1.0f", static_cast<double>(value)) : kUnknown);
    ++m_readStep;
}

void CauxC::OnViewModule(UINT id) {
    m_moduleAddress = static_cast<int>(id) - IDC_AUXC_VIEW_FIRST + 1;
    // Starts over and blanks the readings and alarms, so the previous module's values do not pass
    // for the new one's.
    m_readStep = 0;
    for (int k = 0; k < kAuxCReadings; ++k)
        SetDlgItemText(IDC_AUXC_READING_FIRST + k, kUnknown);
    m_alarms.fill(0);
    UpdateData(FALSE);
}

void CauxC::OnSettings(UINT id) {
    // The modal dialog keeps dispatching messages, timer ticks included; this flag makes OnTimer
    // return before it reads.
    m_paused = 1;
    CAjustesAuxC settings;
    settings.m_moduleAddress = static_cast<int>(id) - IDC_AUXC_SETTINGS_FIRST + 1;
    settings.DoModal();
    m_paused = 0;
}
