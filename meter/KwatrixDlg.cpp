/*
 * Connects the main dialog's buttons to the steps that lead into each feature. A feature command
 * reads the controls into the members, copies port and bus address into the process-wide state
 * that the link code uses, and then opens its modal dialog, in some cases only after the meter has
 * answered. The order matters: values that fail validation stop a command before settings are
 * saved or a frame goes out. The IP test takes another path, starting the link thread, whose
 * messages come back as a posted window message.
 */
#include "meter/KwatrixDlg.h"

#include "meter/AboutDlg.h"
#include "meter/IpLink.h"
#include "meter/KwatrixFeatures.h"
#include "meter/KwatrixState.h"
#include "meter/MeterIdentify.h"
#include "meter/MeterMap.h"
#include "meter/MeterPort.h"
#include "meter/SendAndWait.h"
#include "meter/ValoresInstantaneos.h"
#include "resources/kwatrix/KwatrixTemplates.h"

namespace kwatrix {

namespace {

constexpr const char* kIpCommTestFrame = ">01FA7\r";
constexpr const char* kBridgeAddressText = "Address for IP bridge must be between 1 and 254, please correct.";
constexpr const char* kCommissioningText =
    "For setting up sure power meter field bus you must be connected directly via USB and press the FUNC push "
    "button to change mode to comissioning.\n\n[I4] LED will blink fast for this mode during ten minutes and "
    "revert to operation mode automatically or after reset.\nThe field bus must be disconnected from the "
    "network.\n\nFirmware must be upgraded to v2.8 for the commissioning mode to work reliably.";

// Turns the zero-based radio index into a port name: 0 gives "COM1", 8 gives "COM9".
std::string PortName(int index) {
    return "COM" + std::to_string(index + 1);
}

} // namespace

CKwatrixDlg::CKwatrixDlg() : CDialog(IDD_KWATRIX_DIALOG) {
    ON_BN_CLICKED(IDC_VIEW_CONSUMPTION, &CKwatrixDlg::OnViewConsumption);
    ON_BN_CLICKED(IDC_VIEW_INSTANT, &CKwatrixDlg::OnViewInstantValues);
    ON_BN_CLICKED(IDC_ENERGY_COST, &CKwatrixDlg::OnEnergyCost);
    ON_BN_CLICKED(IDC_ADVANCED_SETUP, &CKwatrixDlg::OnAdvancedSetup);
    ON_BN_CLICKED(IDC_WAVEFORM_CAPTURE, &CKwatrixDlg::OnWaveformCapture);
    ON_BN_CLICKED(IDC_EXPORT_EXCEL, &CKwatrixDlg::OnExportExcel);
    ON_BN_CLICKED(IDC_PW31_SETUP, &CKwatrixDlg::OnPw31Setup);
    ON_BN_CLICKED(IDC_IP_COMM_TEST, &CKwatrixDlg::OnIpCommTest);
    ON_BN_CLICKED(IDC_USE_IP, &CKwatrixDlg::OnUseIp);
    ON_MESSAGE(WM_IP_LINK_NOTICE, &CKwatrixDlg::OnIpLinkNotice);
}

void CKwatrixDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_BUS_ADDRESS, m_busAddress);
    // The field admits 255, but the bridge does not: with IP in use, AddressFitsBridge turns 255
    // away later.
    DDV_MinMaxInt(pDX, m_busAddress, 1, 255);
    DDX_Radio(pDX, IDC_COM1, m_comPort);
    DDX_Text(pDX, IDC_LEGACY_WINDOWS_VALUE, m_legacyWindowsValue);
    DDV_MinMaxUInt(pDX, m_legacyWindowsValue, 100, 100000);
    DDX_Check(pDX, IDC_LEGACY_WINDOWS, m_legacyWindows);
    DDX_Check(pDX, IDC_USE_IP, m_useIp);
    DDX_Text(pDX, IDC_IP_ADDRESS, m_ipAddress);
    DDV_MaxChars(pDX, m_ipAddress, 250);
}

// The dialog model has no system menu: the about box is the system command
// IDM_ABOUTBOX (OnSysCommand), and the icon is IDR_MAINFRAME.
BOOL CKwatrixDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // Without a settings file the members keep their defaults.
    if (const auto text = ReadCommSettingsFile()) {
        ParseCommSettings(*text, m_settings);
        UpdateData(FALSE);
    }
    ProbePorts();
    // The IP address is not among the saved settings, so each start begins with the default, and a
    // second UpdateData(FALSE) is needed to show it.
    m_ipAddress = kDefaultBridgeAddress;
    UpdateData(FALSE);
    return TRUE;
}

// Each port's radio button names the port when it opens, "----" when it does not.
void CKwatrixDlg::ProbePorts() {
    for (int i = 0; i < kCommPorts; ++i) {
        const std::string name = PortName(i);
        // OpenCommPort returns 0 on success. A port that opens is closed again at once, so that
        // probing does not hold it.
        const bool opens = OpenCommPort(name, 1) == 0;
        SetDlgItemText(IDC_COM1 + i, opens ? name : "----");
        if (opens) OpenCommPort(name, 0);
    }
}

void CKwatrixDlg::OnSysCommand(UINT id, LPARAM lParam) {
    // Windows uses the low four bits of a system command's id internally, so they are masked off
    // before comparing.
    if ((id & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg about;
        about.DoModal();
        return;
    }
    CDialog::OnSysCommand(id, lParam);
}

void CKwatrixDlg::OnPaint() {
    if (!IsIconic()) {
        CDialog::OnPaint();
        return;
    }
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // Centres a 32-pixel icon, rounding half pixels up: a client width of 37 gives (37 - 32 + 1) /
    // 2 = 3.
    dc.DrawIcon((client.Width() - 32 + 1) / 2, (client.Height() - 32 + 1) / 2, IDR_MAINFRAME);
}

void CKwatrixDlg::ApplyCommSettings() {
    // With no radio button chosen the index is negative, and g_portName keeps its former value.
    if (m_comPort >= 0 && m_comPort < kCommPorts) g_portName = PortName(m_comPort);
    g_busAddress = m_busAddress;
    WriteCommSettingsFile(m_settings);
}

// --- the steps before a feature dialog ---

bool CKwatrixDlg::AddressFitsBridge() {
    // Tests the global flag, not the check box member, because the IP thread can clear the flag by
    // itself.
    if (g_useIp && (m_busAddress == 0 || m_busAddress > 254)) {
        AfxMessageBox(kBridgeAddressText);
        return false;
    }
    return true;
}

void CKwatrixDlg::Apply() {
    ApplyCommSettings();
    // A latched failure would make serial transactions fail at once, so each command starts with a
    // fresh attempt.
    commFail = 0;
}

bool CKwatrixDlg::PresenceAnswered() {
    std::string reply;
    return SendAndWait(kPresenceFrame, reply) == 0;
}

void CKwatrixDlg::CommissioningNotice() {
    AfxMessageBox(kCommissioningText, MB_ICONINFORMATION);
}

// A dialog that changes the meter's address leaves it in g_busAddress.
void CKwatrixDlg::TakeBackBusAddress() {
    // m_busAddress is a reference into m_settings, so the next ApplyCommSettings also saves the
    // address taken back here.
    m_busAddress = g_busAddress;
    UpdateData(FALSE);
}

void CKwatrixDlg::StartIpCommTest() {
    // Host and frame must be in place before the start, because starting the thread posts them as
    // its first request.
    g_ipAddressText = m_ipAddress;
    g_ipRequestFrame = kIpCommTestFrame;
    StartIpLinkThread(m_hWnd);
}

// --- commands ---

void CKwatrixDlg::OnViewConsumption() {
    if (!UpdateData(TRUE)) return;
    Apply();
    if (!PresenceAnswered()) return;
    OpenKwatrixFeature(KwatrixFeature::Consumption);
}

void CKwatrixDlg::OnViewInstantValues() {
    if (!UpdateData(TRUE) || !AddressFitsBridge()) return;
    Apply();
    if (!IdentifiesAsPw31()) return;
    CValoresInstantaneos dialog;
    dialog.DoModal();
}

void CKwatrixDlg::OnEnergyCost() {
    if (!UpdateData(TRUE) || !AddressFitsBridge()) return;
    Apply();
    OpenKwatrixFeature(KwatrixFeature::EnergyCost);
    // Runs once the modal dialog has closed, when g_busAddress holds its final value.
    TakeBackBusAddress();
}

void CKwatrixDlg::OnAdvancedSetup() {
    CommissioningNotice();
    if (!UpdateData(TRUE) || !AddressFitsBridge()) return;
    Apply();
    OpenKwatrixFeature(KwatrixFeature::AdvancedSetup);
    TakeBackBusAddress();
}

void CKwatrixDlg::OnWaveformCapture() {
    if (!UpdateData(TRUE) || !AddressFitsBridge()) return;
    Apply();
    if (!PresenceAnswered()) return;
    OpenKwatrixFeature(KwatrixFeature::WaveformCapture);
}

void CKwatrixDlg::OnExportExcel() {
    if (!UpdateData(TRUE)) return;
    Apply();
    OpenKwatrixFeature(KwatrixFeature::ExportExcel);
}

void CKwatrixDlg::OnPw31Setup() {
    if (!UpdateData(TRUE)) return;
    CommissioningNotice();
    if (!AddressFitsBridge()) return;
    Apply();
    OpenKwatrixFeature(KwatrixFeature::Pw31Setup);
}

void CKwatrixDlg::OnIpCommTest() {
    if (!UpdateData(TRUE)) return;
    StartIpCommTest();
}

void CKwatrixDlg::OnUseIp() {
    if (!UpdateData(TRUE)) return;
    // The flag is never cleared here, so ticking and unticking again does not repeat the test.
    if (!g_kwatrix.useIpTicked) {
        g_kwatrix.useIpTicked = 1;
        StartIpCommTest();
    }
    g_useIp = m_useIp;
    // Relies on the nine radio buttons having consecutive ids. The serial ports are greyed out
    // while IP is in use.
    for (int id = IDC_COM1; id <= IDC_COM9; ++id)
        GetDlgItem(id)->EnableWindow(!m_useIp);
    // Only a warning: the IP choice above stays in force, and the commands that call
    // AddressFitsBridge refuse the address themselves.
    if (m_busAddress < 1 || m_busAddress > 254) AfxMessageBox(kBridgeAddressText);
}

LRESULT CKwatrixDlg::OnIpLinkNotice(WPARAM, LPARAM) {
    // Empties the whole queue, so a further notice message may find nothing left to show.
    ShowIpLinkNotices();
    return 0;
}

} // namespace kwatrix
