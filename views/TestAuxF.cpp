/*
 * Exercises LED and switch modules from a timer whose action depends on m_testMode. The buttons
 * choose a module and toggle a mode, and each tick then performs one step: an exchange with the
 * module itself, or a read of one unit through the controller. The port is opened with the dialog
 * and held until its destructor, so the steps do not open it themselves.
 */
#include "views/TestAuxF.h"

#include "link/Frame.h"
#include "link/Points.h"
#include "link/SendAndWait.h"
#include "link/Tables.h"
#include "platform/io/Encoding.h"
#include "resources/celmora/ModuleTemplates.h"
#include "views/ModuleFormats.h"

namespace {

constexpr UINT kPeriodMs = 500;
constexpr int kBroadcast = 255; // the module on the programming line answers it
constexpr int kUnits = 8;       // 0..3 LEDs of modules 13..16, 4..7 their inputs
constexpr const char* kUnknownInputs = "EB1..12 = ????"
                                       "-????"
                                       "-????";

} // namespace

CTestAuxF::CTestAuxF() : CDeviceDialog(IDD_TEST_AUX_F) {
    ON_BN_CLICKED(IDC_AUXF_SET_ADDRESS, &CTestAuxF::OnSetAddress);
    ON_BN_CLICKED(IDC_AUXF_READ_INPUTS, &CTestAuxF::OnReadInputs);
    ON_BN_CLICKED(IDC_AUXF_LED_TEST, &CTestAuxF::OnLedTest);
    ON_BN_CLICKED(IDC_AUXF_READ_STOP, &CTestAuxF::OnReadStop);
}

CTestAuxF::~CTestAuxF() {
    if (m_portOpen) ClosePort();
}

void CTestAuxF::DoDataExchange(CDataExchange* pDX) {
    CDeviceDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_AUXF_MODULE_FIRST, m_moduleChoice);
}

BOOL CTestAuxF::OnInitDialog() {
    CDeviceDialog::OnInitDialog();
    m_testMode = 0;
    m_portOpen = OpenPort();
    // Without a port no timer runs, so the mode buttons have no visible effect.
    if (m_portOpen) StartTimer(kPeriodMs);
    return TRUE;
}

void CTestAuxF::OnSetAddress() {
    if (!UpdateData(TRUE)) return;
    const int address = ChosenModule();
    std::string reply;
    int result = 0;
    {
        // The broadcast address applies to this one exchange only; the brace ends it before the
        // message is shown.
        ScopedDeviceAddress module(kBroadcast);
        result = SendAndWait(LedModuleAddressFrame(address, address), reply);
    }
    if (result == 0) Tell(W("Dirección modificada"));
    m_moduleAddress = address;
}

void CTestAuxF::ToggleMode(int mode) {
    // Any mode button stops a running test, whichever mode it was: pressing the LED test while
    // mode 1 runs gives 0, and a second press starts mode 2.
    m_testMode = m_testMode == 0 ? mode : 0;
}

void CTestAuxF::OnReadInputs() {
    if (!UpdateData(TRUE)) return;
    m_moduleAddress = ChosenModule();
    ToggleMode(1);
}

void CTestAuxF::OnLedTest() {
    if (!UpdateData(TRUE)) return;
    m_moduleAddress = ChosenModule();
    ToggleMode(2);
}

void CTestAuxF::OnReadStop() {
    if (!UpdateData(TRUE)) return;
    ToggleMode(3); // through the controller, at its own address
}

void CTestAuxF::OnTimer(UINT_PTR idEvent) {
    // A tick while an exchange waits (an IP exchange dispatches messages) would only get
    // the busy answer, which would stop the test as if the module had failed.
    if (idEvent != 1 || m_ticking) return;
    m_ticking = true;
    TestStep();
    m_ticking = false;
}

void CTestAuxF::TestStep() {
    switch (m_testMode) {
    // Both modes do the same step, because the direct exchange sets the LEDs and returns the
    // inputs together.
    case 1:
    case 2:
        DirectTest();
        break;
    case 3:
        ControllerTest();
        break;
    default:
        SetDlgItemText(IDC_AUXF_INPUTS, "??????");
        SetDlgItemText(IDC_AUXF_PATTERN, "??????");
        SetDlgItemText(IDC_AUXF_STATE, "OFF-LINE");
        break;
    }
}

void CTestAuxF::DirectTest() {
    SetDlgItemText(IDC_AUXF_STATE, "ON-LINE-AUX-F");
    // The pattern advances before sending, on every tick, whether or not the module answers.
    g_ledPattern = NextLedPattern(g_ledPattern);
    std::string reply;
    int result = 0;
    {
        ScopedDeviceAddress module(m_moduleAddress);
        result = SendAndWait(LedModuleTestFrame(g_ledPattern, g_ledPattern), reply);
    }
    SetDlgItemText(IDC_AUXF_PATTERN, Format("Shifter = %d", g_ledPattern));
    // The two input bytes must both be present before they are converted.
    if (result != 0 || !ReplyHasBytes(reply, 2)) {
        // Visible only until the next tick, when mode 0 replaces it with the off-line display.
        SetDlgItemText(IDC_AUXF_INPUTS, kUnknownInputs);
        m_testMode = 0; // one failed exchange stops the test
        return;
    }
    SetDlgItemText(IDC_AUXF_INPUTS, AuxFInputsText(HexToByte(ReplyByteOffset(0), reply),
                                                   HexToByte(ReplyByteOffset(1), reply)));
}

// Handles one unit per tick, so a full round of eight takes eight ticks, about 4 s. A failed read
// leaves that row as it was and the round goes on, unlike the direct test, which stops.
void CTestAuxF::ControllerTest() {
    SetDlgItemText(IDC_AUXF_STATE, Format("ON-LINE-QZ/PLKV/R8HN (%d)", g_auxFUnit + 1));
    const int u = g_auxFUnit;
    float low = 0;
    if (u < 4) {
        if (ReadPointValue(0, g_busAddress, kObjADB, kAdbAuxFLeds + u, low) == kPointOk)
            SetDlgItemText(IDC_AUXF_OUTPUTS_ROW_FIRST + u, AuxFLedsText(TruncateToInt(low)));
    } else {
        float high = 0;
        // Both reads must succeed before the row changes. For u = 5 they use offset 5 from each
        // base and fill input row 1.
        if (ReadPointValue(0, g_busAddress, kObjADB, kAdbAuxFLeds + u, low) == kPointOk &&
            ReadPointValue(0, g_busAddress, kObjADB, kAdbAuxFInputsLow + u, high) == kPointOk)
            SetDlgItemText(IDC_AUXF_INPUTS_ROW_FIRST + u - 4,
                           AuxFInputsText(TruncateToInt(low), TruncateToInt(high)));
    }
    // Wraps from 7 back to 0, which keeps the offsets within the eight units.
    g_auxFUnit = u >= kUnits - 1 ? 0 : u + 1;
}
