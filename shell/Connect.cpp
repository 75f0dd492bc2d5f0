// Connect-and-identify: the routine that opens the link, identifies the
// controller and learns its version, name, alarms, clock and PLC state; the
// feature buttons it enables; the clock-set and firmware-version buttons.

#include "device/Identify.h"
#include "device/IdentityDecode.h"
#include "device/PortReport.h"
#include "device/VersionID.h"
#include "link/CommIO.h"
#include "link/CommPort.h"
#include "link/ControllerFacts.h"
#include "link/Frame.h"
#include "link/IpLink.h"
#include "link/LinkState.h"
#include "link/Points.h"
#include "link/SendAndWait.h"
#include "link/Tables.h"
#include "platform/io/Clock.h"
#include "platform/io/Console.h"
#include "platform/io/Paths.h"
#include "platform/io/TextFile.h"
#include "resources/celmora/ShellTemplates.h"
#include "schedules/PointLabels.h"
#include "shell/CelmoraDlg.h"
#include "shell/FeatureGates.h"
#include "shell/MainWindow.h"
#include "shell/ProjectFolder.h"
#include "shell/ShellTexts.h"
#include "state/Identity.h"
#include "state/Language.h"
#include "state/Project.h"
#include "state/RunMode.h"
#include "state/Settings.h"
#include "views/HwRevision.h"

namespace {

// Every control EnableFeatureButtons switches, in its order.
constexpr int kFeatureButtons[] = {1000, 1434, 1326, 1022, 1023, 1024, 1027, 1289, 1324, 1290, 1325,
                                   1007, 1279, 1385, 1183, 1243, 1244, 1354, 1400, 1350, 1275, 1155,
                                   1008, 1381, 1403, 1425, 1025, 1386, 1387, 1415, 1156, 1388, 1568,
                                   1569, 1570, 1572, 1573, 1577, 1718, 1724, 1726, 1720, 1721, 1722,
                                   1725, 1719, 1723, 1727, 1800, 1834, 1801, 2868};

constexpr float kVersionStatusRecord = 2.26f; // the identity record tells the PLC state
constexpr float kVersionBuggyFirst = 2.77f;   // 2.77.0 to 2.78.3 can damage the XEEPROM
constexpr float kVersionExact = 2.79f;        // table 0x77 holds the exact version
constexpr std::size_t kPathWarningLength = 230;
constexpr std::size_t kNameReplyLength = 44;

// Gives a port search's flag a readable index.
std::size_t Index(int n) {
    return static_cast<std::size_t>(n);
}

} // namespace

void CCelmoraDlg::SetStatusText(const std::string& text) {
    SetDlgItemText(IDC_STATUS_TEXT, text);
}

void CCelmoraDlg::OnTq8OnLineAbout() {
    m_identifyAnswered = false; // until a try of this run is answered
    m_identifyReply.clear();
    // 1. - 3. A message taken here may have started a transaction of its own.
    g_deviceOpenedAndOnLine = 0;
    g_reentryCount = 0;
    g_reentryLock = 0;
    PumpMessage();
    Sleep(10);
    if (g_emulatorMode) {
        m_gtw7StandaloneCheck = 0;
        g_gtw7Standalone = 0;
        UpdateData(FALSE);
    }
    if (m_gtw7StandaloneCheck != g_gtw7Standalone) {
        m_gtw7StandaloneCheck = g_gtw7Standalone;
        UpdateData(FALSE);
    }
    if (g_reentryLock == 1) {
        ConsoleWrite("\nOnTq8OnLineAbout()--g_reentryLock==TRUE\n");
        return;
    }

    // 4. - 6.
    ConsoleWrite("\nOnTq8OnLineAbout()\n");
    GetDlgItem(IDC_GTW7)->EnableWindow(g_useIp ? TRUE : FALSE);
    GetDlgItem(IDC_IP_DIAG)->EnableWindow(g_useIp && m_gtw7StandaloneCheck ? TRUE : FALSE);
    if (m_gtw7PortChoice != 0) {
        m_gtw7StandaloneCheck = 0;
        g_gtw7Standalone = 0;
        UpdateData(TRUE);
    }
    g_gtw7DatabaseMode = m_gtw7StandaloneCheck;
    if (m_portQuestionOpen == 1 || g_labelDialogActive == 1 || g_mainPollingEnabled == 0 ||
        g_connectRunning == 1)
        return;
    g_connectRunning = 1;

    // 7. The link's delay, and a new start for the IP host when the link is serial.
    if (!g_useIp) ForgetIpHost();
    CalibrateLinkDelay();
    if (m_commLock && best == 0) best = 20;

    // 8. A run that offers the clock correction identifies nothing.
    if (OfferClockCorrection()) {
        g_connectRunning = 0;
        return;
    }

    // 9. - 12.
    BeginWaitCursor();
    ApplyLanguageTexts();
    Sleep(20);
    g_identityText = "TQ8-0.00 Hw?";
    if (!UpdateData(TRUE)) {
        g_connectRunning = 0;
        EndWaitCursor();
        return;
    }
    g_pinnedAddress = m_commAddress;
    g_emulatorMode = m_emulatorCheck;
    if (m_emulatorCheck) {
        m_useIpCheck = 1;
        UpdateData(FALSE);
    }
    if (g_commandLineMode && g_gtw7Port != 0)
        m_gtw7PortChoice = g_gtw7Port;
    else
        g_gtw7Port = m_gtw7PortChoice;
    g_noAutoUpdate = m_noAutoUpdate;

    // 13. - 15.
    CreateFolder(MapWindowsPath("c:\\helvane\\tq8"));
    SetStatusText("COMM --> [X0]");
    SetStatusText(Tr6(kWaitCommunication));
    m_clearTexts = 1;
    SetStatusText("COMM --> [Z0]");
    ApplyCommSettings();
    SetStatusText("COMM --> [Z1]");
    g_dualCoreDetected = m_emulatorCheck ? 0 : (DetectDualCore() ? 1 : 0);

    // 16. The project folder the marker remembers.
    if (!g_cliProjectGiven) {
        std::optional<std::string> marker = ReadProjectMarker();
        if (!marker) {
            g_ProyectoTq8 = kProjectMarker;
            WriteProjectMarkers(g_ProyectoTq8);
            marker = g_ProyectoTq8;
        }
        g_ProyectoTq8 = *marker;
        ConsoleWrite("\n" + g_ProyectoTq8);
        g_ProyectoTq8 = ProjectFolderPart(g_ProyectoTq8);
        ConsoleWrite("\n" + g_ProyectoTq8);
    }
    CheckProjectFile();
    SetDlgItemText(IDC_PROJECT_FOLDER, g_ProyectoTq8);
    if (g_ProyectoTq8.size() > kPathWarningLength) AfxMessageBox(Tr6(kPathTooLong));

    // 17.
    g_mainPollingEnabled = 1;
    GetDlgItem(IDC_CONNECT)->EnableWindow(FALSE);
    EnableFeatureButtons(FALSE);
    g_controllerIdentified = 0;

    // 18. The tries: the chosen port (or IP), then the ports the search found.
    std::string reply;
    std::string statusText;
    bool answered = false;
    for (int attempt = 0;;) {
        if (TryIdentify(attempt, reply)) {
            statusText = DecodeIdentity(reply, attempt);
            answered = true;
            break;
        }
        ReportIdentifyFailure();
        if (!m_autoSearch) break;
        int next = attempt + 1; // after the first try the walk starts at COM1
        while (next <= 10 && !g_portFoundThisSearch[Index(next - 1)])
            ++next;
        if (next > 10) break;
        g_portName = "COM" + std::to_string(next);
        UpdateData(FALSE);
        attempt = next;
    }
    m_identifyAnswered = answered;
    m_identifyReply = reply;
    if (m_autoSearch) {
        m_autoSearch = 0;
        UpdateData(FALSE);
    }

    // 20. The PLC state, after any outcome (a failure left the version at 0).
    if (g_firmwareVersion >= kVersionStatusRecord) {
        SetStatusText("COMM --> [XN0]");
        if (SendAndWait(TableReadFrame(kTableIdentity, 0, 0), reply) == 0)
            g_plcStopped = reply.size() > 37 && reply[37] != '1' ? 1 : 0;
        SetStatusText("COMM --> [XN1]");
    }

    // 21. - 24.
    GetDlgItem(IDC_CONNECT)->EnableWindow(TRUE);
    GetDlgItem(IDCANCEL)->EnableWindow(TRUE);
    if (!answered) {
        g_connectRunning = 0;
        EndWaitCursor();
        g_identifyCount = 0;
        return;
    }
    if (!g_controllerRecognized) {
        if (!g_unknownDeviceShown) {
            AfxMessageBox(Tr6(kUnknownDevice));
            g_unknownDeviceShown = 1;
        }
        g_connectRunning = 0;
        g_identifyCount = 0;
        EndWaitCursor(); // else the wait cursor would stay for good
        return;
    }
    TrendLogStep();
    if (g_identifyCount >= 1) {
        EnableFeatureButtons(TRUE);
        g_identifyCount = 2;
    } else {
        g_identifyCount = 1;
        Sleep(10);
    }
    g_controllerIdentified = 1;
    g_connectRunning = 0;
    SetStatusText(statusText);
    EndWaitCursor();
}

bool CCelmoraDlg::OfferClockCorrection() {
    if (g_commandLineMode || g_clockMismatch != 1) return false;
    g_clockMismatch = 2;
    if (AfxMessageBox(Tr6(kClockQuestion), MB_YESNO) == IDYES) {
        std::string reply;
        if (SendAndWait(ClockSetFrameFor(GetLocalTime()), reply) == 0)
            AfxMessageBox(Tr6(kClockSynchronized), MB_ICONINFORMATION);
    }
    return true;
}

// One try on the port in g_portName (or over IP); true when the controller answered.
bool CCelmoraDlg::TryIdentify(int attempt, std::string& reply) {
    commFail = 0;
    SetStatusText(Format("COMM --> [X0]:%d", attempt));
    OpenCommPort(g_portName, 1);
    SetStatusText(Format("COMM --> [X1]:%d", attempt));
    commFail = 0;
    Sleep(10);
    return IdentifyController(reply) == 0;
}

void CCelmoraDlg::ReportIdentifyFailure() {
    SetStatusText("COMM --> [XE-0]");
    std::string error;
    if (g_useIp) {
        if (++g_ipFailCount > 3) { // the fourth failure in a row goes back to the serial link
            g_useIp = 0;
            m_useIpCheck = 0;
            UpdateData(FALSE);
            EnableConnectionControls();
        }
        error = Format(Tr6(kIpErrorText).c_str(), g_ipAddressText.c_str(),
                       static_cast<unsigned>(g_ipFailCount), static_cast<unsigned>(g_ipThreadCount.load()));
    } else {
        error =
            Format(Tr6(m_usb ? kUsbErrorText : kSerialErrorText).c_str(), g_portName.c_str(), g_busAddress);
    }
    SetStatusText("COMM --> [XE-1]");
    OpenCommPort(g_portName, 0);
    SetStatusText("COMM --> [XE-2]");
    SetStatusText(error);
    g_firmwareVersion = 0;
}

// Decodes an accepted identify reply and reads what goes with it; returns the
// status text to show once the routine ends.
std::string CCelmoraDlg::DecodeIdentity(const std::string& identifyReply, int attempt) {
    SetStatusText("COMM --> [X2]");
    const std::string model = ModelText(identifyReply);
    g_identityPrefix = model.substr(0, 7);
    g_controllerRecognized = model.starts_with("TQ") ? 1 : 0;
    if (g_controllerRecognized) g_unknownDeviceShown = 0;
    char mark = HardwareMark(model.size() > 3 ? model[3] : '?', g_gtw7DatabaseMode != 0);
    g_identityText = IdentityTextFor(model, mark);
    g_identityRecord = identifyReply;

    const int days = DaysInService(identifyReply);
    const double volts = SupplyVolts(identifyReply);
    const std::string& daysLabel = Tr6(kDaysInService);
    std::string statusText;
    if (g_useIp && g_busAddress == 255)
        statusText = Format("%s (IP) Ok [%u]\nVer.: %s\nVolts: %1.1f\n%s: %d", g_ipAddressText.c_str(),
                            static_cast<unsigned>(g_ipThreadCount.load()), g_identityText.c_str(), volts,
                            daysLabel.c_str(), days);
    else if (g_useIp)
        statusText =
            Format("%s/COM%d (IP) Ok [%u] Slave: %d\nVer.: %s\nVolts: %1.1f vdc\n%s: %d",
                   g_ipAddressText.c_str(), m_gtw7PortChoice, static_cast<unsigned>(g_ipThreadCount.load()),
                   m_commAddress, g_identityText.c_str(), volts, daysLabel.c_str(), days);
    else if (m_usb)
        statusText = Format("%s (USB) Ok\nVer.: %s\nVolts: %1.1f\n%s: %d", g_portName.c_str(),
                            g_identityText.c_str(), volts, daysLabel.c_str(), days);
    else
        statusText = Format("%s (RS485/RS232) %d Ok\nVer.: %s\nVolts: %1.1f\n%s: %d", g_portName.c_str(),
                            g_busAddress, g_identityText.c_str(), volts, daysLabel.c_str(), days);
    g_ipFailCount = 0;

    // 19.5 A port found by the walk becomes the chosen one.
    if (attempt != 0) m_commPort = attempt - 1;
    UpdateData(FALSE);
    OpenCommPort(g_portName, 0);
    ApplyCommSettings();

    // 19.6 - 19.8 The firmware version, exact from 2.79 on.
    g_firmwareVersion = FirmwareVersionOf(model);
    if (g_firmwareVersion >= kVersionBuggyFirst && g_firmwareVersion < kVersionExact)
        AfxMessageBox(Tr6(kUrgentNotice), MB_OK);

    // 19.9 The hardware revision.
    const int v = ThreeDigitVersion(model);
    if (v == 900) {
        mark = '1';
    } else if (mark == '?' && v >= 102 && !g_hwRevisionOpen) {
        g_hwRevisionOpen = 1;
        CHwRevision revision;
        revision.DoModal();
        g_hwRevisionOpen = 0;
    }
    g_hardwareRev2 = mark == '2' && v >= 102 ? 1 : 0;

    std::string reply;
    if (g_controllerRecognized) {
        // 19.10 The controller's name, from the label that holds it.
        SendAndWait(CommandFFrame(), reply);
        Sleep(10);
        SetStatusText("COMM --> [X3]");
        if (SendAndWait(TableReadFrame(kTableLabels, 199, 0), reply) == 0)
            g_controllerModelText =
                reply.size() >= kNameReplyLength ? ControllerNameFromLabel(reply) : "Name uknown.......";
        SetStatusText("COMM --> [X4]");
    }

    // 19.11 A controller other than the last one may belong to another project.
    OfferProjectChange();

    // 19.12, 19.13 Alarms (ADB-141) and the clock.
    SetStatusText("COMM --> [X5]");
    float alarms = 0;
    g_alarmsPresent =
        ReadPointValue(0, g_busAddress, kObjADB, 140, alarms) == kPointOk && alarms != 0 ? 1 : 0;
    SetStatusText("COMM --> [X6]");
    if (SendAndWait(TableReadFrame(kTableRam, kRamClock, 0), reply) == 0) g_lastClockReply = reply;
    SetStatusText("COMM --> [X7]");
    return statusText;
}

void CCelmoraDlg::EnableFeatureButtons(BOOL enable) {
    for (int id : kFeatureButtons)
        if (CWnd* button = GetDlgItem(id)) button->EnableWindow(enable);

    // "RZ HW" only for the RZ model, only with the Spanish interface, only for a person.
    CWnd* rz = GetDlgItem(IDC_RZ_HW);
    rz->ShowWindow(SW_HIDE);
    if (g_language == 0 && !g_commandLineMode) {
        std::string reply;
        if (IdentifyController(reply) == 0 && ReplyHasBytes(reply, 13) && ModelCode(reply) == 5)
            rz->ShowWindow(SW_SHOW);
    }
    GetDlgItem(IDC_FIRMWARE_VERSION)->EnableWindow(enable);
}

void CCelmoraDlg::OnSetClock() {
    if (!UpdateData(TRUE)) return;
    ApplyCommSettings();
    if (OpenPortOrReport()) SynchronizeControllerClock(kClockSynchronized);
}

void CCelmoraDlg::OnFirmwareVersion() {
    {
        CVersionID gate;
        gate.m_requiredVersion = kVersionExact;
        gate.DoModal();
        if (!gate.m_versionOk) return;
    }
    std::string reply;
    std::optional<ExactVersion> digits;
    // A reply without the four digits is read as nothing, never shown as a version.
    if (SendAndWait(TableReadFrame(kTableFirmware, 0, 0), reply) == 0) digits = ExactVersionDigits(reply);
    if (!digits) {
        MessageBox(Tr6(kFirmwareReadError), AfxGetAppName(), MB_OK);
        return;
    }
    const ExactVersion& d = *digits;
    const std::string version = Format("Firmware version: %d.%d%d.%d", d[0], d[1], d[2], d[3]);
    if (!m_gtw7StandaloneCheck) {
        AfxMessageBox(version, MB_ICONINFORMATION);
        return;
    }
    if (ExactVersionNumber(d) < 3064) {
        AfxMessageBox(version + "\n\nNo IP info, upgrade GTW7", MB_ICONINFORMATION);
        return;
    }
    std::string info = "Error reading IP info from GTW7";
    if (SendAndWait(TableReadFrame(kTableGatewayIpInfo, 0, 0), reply) == 0 && ReplyHasBytes(reply, 14)) {
        auto b = [&reply](int i) { return HexToByte(ReplyByteOffset(i), reply); };
        info = Format(
            "IP info GTW7:\nDHCP:\t\t %c\nIP address:\t %d.%d.%d.%d\nMask:\t\t %d.%d.%d.%d\nGateway:\t\t "
            "%d.%d.%d.%d\n",
            b(0) != 0 ? 'Y' : 'N', b(2), b(3), b(4), b(5), b(6), b(7), b(8), b(9), b(10), b(11), b(12),
            b(13));
    }
    AfxMessageBox(version + "\n\n" + info, MB_ICONINFORMATION);
}
