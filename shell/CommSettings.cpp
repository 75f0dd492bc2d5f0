// The main window's connection fields: ApplyCommSettings with the port search,
// the enabling of the connection controls and their handlers.

#include "link/CommPort.h"
#include "link/IpLink.h"
#include "link/LinkLog.h"
#include "link/LinkState.h"
#include "link/Tables.h"
#include "platform/io/Clock.h"
#include "platform/io/Console.h"
#include "platform/io/TextFile.h"
#include "resources/celmora/ShellTemplates.h"
#include "shell/CelmoraDlg.h"
#include "shell/CommSettingsFile.h"
#include "shell/MainWindow.h"
#include "shell/ShellTexts.h"
#include "state/Identity.h"
#include "state/RunMode.h"
#include "state/Settings.h"

namespace {

// Takes the zero-based index that m_commPort and the port tables use: 0 gives "COM1", 9 gives
// "COM10".
std::string PortName(int index) {
    return "COM" + std::to_string(index + 1);
}

std::size_t Index(int n) {
    return static_cast<std::size_t>(n);
}

} // namespace

// Takes the same timer id on each call, so a new period replaces the running one rather than
// adding a second timer. A result of 0 means that no timer was set and polling stands still.
void CCelmoraDlg::SetMainTimer(UINT periodMs, bool reportFailure) {
    m_timerId = SetTimer(kMainTimer, periodMs);
    if (m_timerId == 0 && reportFailure) AfxMessageBox(Tr6(kTimerFailureText));
}

// Turns the fields into the link's globals, in an order that matters: mark the ports, search or
// show them, then set port name and bus address, save, and hand over the IP choice. A refused
// field ends it before anything changes.
void CCelmoraDlg::ApplyCommSettings() {
    if (!UpdateData(TRUE)) return;
    if (m_commAddress > 255) m_commAddress = 255;

    // This loop only adds pending marks; SearchPorts removes one when a port fails to open. With
    // the lock on and neither search asked for, no port is added here and the line after the loop
    // adds just the chosen one.
    for (int n = 0; n < 10; ++n) {
        g_portFoundThisSearch[Index(n)] = 0;
        if (m_autoSearch) g_portSearchPending[Index(n)] = 1;
        if (!m_commLock || g_searchAllPorts == 1) g_portSearchPending[Index(n)] = 1;
    }
    g_searchAllPorts = 0;
    if (m_commLock == 1 && m_commPort >= 0 && m_commPort < 10) g_portSearchPending[Index(m_commPort)] = 1;

    // USB overrides the typed address: 12 becomes 255 in the field, on the bus and in the saved
    // file.
    if (m_usb) {
        m_commAddress = 255;
        UpdateData(FALSE);
    }
    if (CWnd* address = GetDlgItem(IDC_COMM_ADDRESS)) address->EnableWindow(TRUE);

    // Probing opens and closes ports, so it is done only on a serial link with no device open.
    // OnTq8OnLineAbout clears the open flag early, which lets a connect search again.
    if (m_useIpCheck) {
        for (int n = 0; n < 10; ++n)
            SetDlgItemText(PortButtonId(n), "----");
    } else if (g_deviceOpenedAndOnLine != 0) {
        ShowPortButtons();
    } else {
        SearchPorts();
    }

    // SearchPorts leaves g_portName at the last port it probed; this puts the chosen one back.
    if (m_commPort >= 0 && m_commPort < 10) g_portName = PortName(m_commPort);

    // A nonzero g_portNumber means the command line chose the port. On a serial link without it
    // the address is taken as typed, even 0; over IP a typed 0 becomes 255.
    if (g_portNumber == 0 && g_useIp == 0)
        g_busAddress = m_commAddress;
    else if (g_commandLineMode)
        g_busAddress = g_cliBusAddress;
    else
        g_busAddress = m_commAddress == 0 ? 255 : m_commAddress;

    WriteCommSettingsFile(CommSettings{m_commPort, m_commAddress, m_winXp, m_kWinXp, m_usb, m_useIpCheck,
                                       m_ipText, m_autoProgChange, m_language, m_commLock},
                          g_zoomFactor);

    // With a port from the command line, the window's fields must not replace the IP choice
    // already in force.
    if (g_portNumber == 0) {
        g_ipAddressText = m_ipText;
        g_useIp = m_useIpCheck;
    }
}

// While a device is open the buttons show the ports an earlier search found.
void CCelmoraDlg::ShowPortButtons() {
    for (int n = 0; n < 10; ++n) {
        std::string caption = "----";
        if (g_portAvailable[Index(n)]) caption = PortName(n) + (m_commLock ? "  [ X ]" : "");
        SetDlgItemText(PortButtonId(n), caption);
    }
}

// Probes each pending port by closing it, opening it and closing it again; OpenCommPort returns 0
// when the open succeeds. A port that opens stays pending and is probed again next time, while one
// that fails is skipped until something marks it again.
void CCelmoraDlg::SearchPorts() {
    std::string log = "========================================\n"
                      "======> COMM PORTS SEARCH START ========\n"
                      "========================================\n\n\n";
    OpenCommPort("COM1", 0);
    g_deviceOpenedAndOnLine = 0;
    for (int n = 0; n < 10; ++n) {
        g_deviceOpenedAndOnLine = 0;
        if (!g_portSearchPending[Index(n)]) continue;
        if (n == 0) {
            for (int k = 0; k < 9; ++k)
                g_portAvailable[Index(k)] = 0;
            OpenCommPort("COM1", 0);
        }
        g_portName = PortName(n);
        OpenCommPort(g_portName, 0);
        if (OpenCommPort(g_portName, 1) != 0) {
            SetDlgItemText(PortButtonId(n), "----");
            g_portSearchPending[Index(n)] = 0;
        } else {
            SetDlgItemText(PortButtonId(n), PortName(n) + (m_commLock ? " [ X ]" : ""));
            g_portFoundThisSearch[Index(n)] = 1;
            g_portAvailable[Index(n)] = 1;
        }
        OpenCommPort(g_portName, 0);
    }
    g_deviceOpenedAndOnLine = 0;

    // Lists what is known as available, so a port found earlier and not probed now can still show
    // 1.
    for (int n = 0; n < 10; ++n)
        log += Format("\tCOM%d = %d\n", n + 1, g_portAvailable[Index(n)]);
    if (g_portNumber != 0) log += Format("\tCOM%d = selected for command line interface\n", m_commPort + 1);
    log += "======================================\n"
           "======> COMM PORTS SEARCH END ========\n"
           "======================================\n\n\n";
    AppendLinkLog(kCommOkLog, log);
}

// Serial and IP controls exclude each other: "Use IP" opens the IP field and greys the port
// buttons, the autosearch and the lock. It reads the controls first, so members changed in code
// must be sent to them before the call.
void CCelmoraDlg::EnableConnectionControls() {
    if (!UpdateData(TRUE)) return;
    for (int id : {IDC_SPI_TQ, IDC_GTW7_COM1, IDC_GTW7_COM2, IDC_USB})
        GetDlgItem(id)->EnableWindow(TRUE);
    const BOOL serial = m_useIpCheck ? FALSE : TRUE;
    GetDlgItem(IDC_IP_TEXT)->EnableWindow(!serial);
    for (int n = 0; n < 10; ++n)
        GetDlgItem(PortButtonId(n))->EnableWindow(serial);
    GetDlgItem(IDC_AUTOSEARCH)->EnableWindow(serial);
    GetDlgItem(IDC_COMM_LOCK)->EnableWindow(serial);
}

// --- focus on the address and IP fields: no connecting while the person types ---

void CCelmoraDlg::OnAddressFocus() {
    // Without the timer no tick can start a connection on a half-typed address; OnAddressFocusLost
    // starts it again.
    KillTimer(kMainTimer);
    m_editingConnection = 1;
}

void CCelmoraDlg::OnAddressFocusLost() {
    m_editingConnection = 0;
    SetMainTimer(1000, true);
}

void CCelmoraDlg::OnIpFieldFocusLost() {
    m_editingConnection = 0;
    SetMainTimer(2000, true);
}

// --- the link choice ---

// The master-control question when an IP link addresses a slave; on No the
// address becomes 255. Returns whether the person kept the address.
bool CCelmoraDlg::ConfirmMasterAddress() {
    // Only asks; OnUseIp and OnSpiTq put in the 255 themselves. Each translation of the text must
    // keep its one integer placeholder for the address.
    const std::string question = Format(Tr6(kMasterAddressQuestion).c_str(), m_commAddress);
    return AfxMessageBox(question, MB_YESNO) == IDYES;
}

void CCelmoraDlg::OnUseIp() {
    if (!UpdateData(TRUE)) return;
    // From 0, the first successful identification only raises the count to 1; the second enables
    // the feature buttons.
    g_identifyCount = 0;
    g_ipStartCountdown = 0;
    g_useIp = m_useIpCheck;
    if (!m_useIpCheck) {
        m_gtw7StandaloneCheck = 0;
        g_gtw7Standalone = 0;
        UpdateData(FALSE);
    } else if (m_commAddress != 255 && !ConfirmMasterAddress()) {
        m_commAddress = 255;
        UpdateData(FALSE);
        return;
    }
    EnableConnectionControls();
    SetStatusText(Tr6(kWaitCommunication));
    UpdateStatusLine();
    if (m_useIpCheck) {
        BeginWaitCursor();
        Sleep(g_emulatorMode ? 50 : 500);
        EndWaitCursor();
    }
    g_ipStartCountdown = 0;
}

void CCelmoraDlg::OnEmulator() {
    if (!UpdateData(TRUE)) return;
    m_emulatorConnects = 0;
    g_emulatorMode = m_emulatorCheck;
    if (!m_emulatorCheck) {
        g_useIp = 0;
        m_useIpCheck = 0;
    } else {
        m_useIpCheck = 1;
        m_usb = 1;
    }
    // Must precede EnableConnectionControls, which reads the controls back and would otherwise
    // restore the old ticks.
    UpdateData(FALSE);
    EnableConnectionControls();
    UpdateStatusLine();
    BeginWaitCursor();
    Sleep(500);
    OnTq8OnLineAbout();
    EndWaitCursor();
}

void CCelmoraDlg::OnGtw7() {
    if (!UpdateData(TRUE)) return;
    // The global must follow the tick before connecting: OnTq8OnLineAbout resets the box from it
    // when the two differ, which would undo the click.
    g_gtw7Standalone = m_gtw7StandaloneCheck;
    OnTq8OnLineAbout();
}

void CCelmoraDlg::OnUsb() {
    OnTq8OnLineAbout();
}

void CCelmoraDlg::OnPortButton(UINT /*id*/) {
    // Makes ApplyCommSettings mark all ten ports once, even with the lock on. The chosen port
    // itself comes from the radio buttons through UpdateData.
    g_searchAllPorts = 1;
    OnTq8OnLineAbout();
}

void CCelmoraDlg::OnAutoSearch() {
    UpdateData(TRUE); // a refused field does not stop the search
    g_portSearchPending.fill(1);
    g_searchAllPorts = 1;
    g_portAvailable.fill(0);
    OnTq8OnLineAbout();
}

// The three port buttons of the gateway begin and end alike: the link is off while
// their question is open, and on IP again afterwards.
bool CCelmoraDlg::BeginPortChoice() {
    // False means a field was refused and nothing changed, so the caller must return without
    // EndPortChoice.
    if (!UpdateData(TRUE)) return false;
    g_gtw7DatabaseMode = 0;
    g_ipStartCountdown = 0;
    m_useIpCheck = 0;
    g_useIp = 0;
    UpdateData(FALSE);
    // Messages still run while the question is open; this flag makes OnTq8OnLineAbout return
    // before it connects.
    m_portQuestionOpen = 1;
    return true;
}

void CCelmoraDlg::EndPortChoice() {
    // Cleared before the connect below, which would otherwise return at once.
    m_portQuestionOpen = 0;
    m_useIpCheck = 1;
    g_useIp = 1;
    UpdateData(FALSE);
    OnTq8OnLineAbout();
}

void CCelmoraDlg::OnSpiTq() {
    if (!BeginPortChoice()) return;
    if (m_commAddress != 255 && !ConfirmMasterAddress()) {
        m_commAddress = 255;
        m_usb = 1;
        UpdateData(FALSE);
    }
    EndPortChoice();
}

void CCelmoraDlg::OnGtw7Com1() {
    OnGtw7Com(1);
}

void CCelmoraDlg::OnGtw7Com2() {
    OnGtw7Com(2);
}

void CCelmoraDlg::OnGtw7Com(int port) {
    if (!BeginPortChoice()) return;
    // Only 255 leads to the question. For port 2, the field shows 1 while it is open; Yes keeps 1
    // and clears USB, since ApplyCommSettings would turn the address back to 255, and No returns
    // the choice to SPI_TQ.
    if (m_commAddress == 255) {
        m_commAddress = 1;
        UpdateData(FALSE);
        if (AfxMessageBox(Format(Tr6(kGtw7ComQuestion).c_str(), port), MB_YESNO) == IDYES) {
            m_commAddress = 1;
            m_usb = 0;
        } else {
            m_gtw7PortChoice = 0;
        }
        UpdateData(FALSE);
    }
    EndPortChoice();
}

void CCelmoraDlg::OnIpButton() {
    if (!UpdateData(TRUE)) return;
    // Timer and polling stay off while the settings change and the IP thread starts, so no connect
    // runs in between. A refused field returns earlier and leaves polling as it was.
    KillTimer(kMainTimer);
    g_mainPollingEnabled = 0;
    ApplyCommSettings();
    // The command-F frame is only left in the request buffer here, with the hand-over
    // state unchanged: it is never carried, so nothing is posted.
    ConsoleWrite("\nAfxBeginThread(5)");
    StartIpLinkThread();
    g_mainPollingEnabled = 1;
    SetMainTimer(500, true);
}
