/*
 * Shows the live record of one wireless link and keeps it fresh by timer. Opening the dialog opens
 * the port and draws link 1; each tick then reads and draws the record of m_link and arms the next
 * tick only if the read worked. The buttons that step through the links just change m_link, so the
 * screen follows at the next tick. A failed read sets m_stop and closes the view, while the setup
 * button gives up timer and port before the other dialog opens.
 */
#include "config/Wireless.h"

#include "config/WirelessSetup.h"
#include "link/CommPort.h"
#include "link/SendAndWait.h"
#include "link/Tables.h"
#include "platform/io/Encoding.h"
#include "platform/io/TextFile.h"
#include "resources/celmora/WirelessTemplates.h"
#include "state/Language.h"
#include "state/Settings.h"

namespace {

constexpr int kClearSub = 20;
constexpr UINT kRefreshTimer = 1;
constexpr UINT kRefreshMs = 1000;

const Texts6 kRfDisabled = {
    "MODULO RF DESHABILITADO", "RF MODULE DISABLED",  W("MODULE RF DÉSACTIVÉ"),
    "RF-MODUL DEAKTIVIERT",    "MODULO RF DISABILITATO", "RF-MODULE UITGESCHAKELD",
};

// The separator depends on text being non-empty, so an empty first line would vanish and shift the
// rest. The values begin with the link number, which keeps them level with the labels.
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : "\n") + line;
    return text;
}

} // namespace

const std::vector<std::string>& WirelessRecordLabels() {
    static const std::vector<std::string> labels = {
        "#",          "Active",     "Group",          "Address",    "Link timer", "Rx#",     "No link",
        W("Temp °F"), W("Temp °C"), "% Hum. rel.",    "Mode",       "Fan speed",  "Keyboard", "SP temp OCC",
        "SP Hum ",    "Prog T1",    "PB temp",        "SP unocc.",  "Batt. voltage", "AIn aux",
    };
    return labels;
}

// The entries follow WirelessRecordLabels one for one, so a change here needs the same change
// there. Words sit at bytes 4 and 6 and the float fills 9 to 12; byte 23 is the last one used,
// hence the 24 bytes the caller checks. The battery byte is in tenths: 125 shows as 12.5 vdc.
std::vector<std::string> WirelessRecordValues(int link, const std::string& reply) {
    auto b = [&reply](int i) { return HexToByte(ReplyByteOffset(i), reply); };
    auto w = [&reply](int i) { return HexToWord(ReplyByteOffset(i), reply); };
    const std::string degrees = W("%d °C");
    return {
        Format("%d", link),
        Format("%d", b(0)),
        Format("%d", b(1)),
        Format("%d", b(2)),
        Format("%d seg.", b(3)),
        Format("%d", w(4)),
        Format("%d seg.", w(6)),
        Format("%d", b(8)),
        Format("%2.1f", static_cast<double>(HexToFloat(ReplyByteOffset(9), reply))),
        Format("%d", b(13)),
        Format("%d", b(14)),
        Format("%d", b(15)),
        Format("%02X", b(16)),
        Format(degrees.c_str(), b(17)),
        Format("%d %%HR", b(18)),
        Format("%d seg.", b(19)),
        Format(degrees.c_str(), b(20)),
        Format(degrees.c_str(), b(21)),
        Format("%2.1f vdc", b(22) / 10.0),
        Format("%d %%", b(23)),
    };
}

std::string WirelessClearFrame(int link) {
    return TableWriteFrame(kTableWireless, kClearSub, link - 1, {});
}

CWireless::CWireless() : CDeviceDialog(IDD_WIRELESS) {
    ON_BN_CLICKED(IDC_WLS_PREVIOUS, &CWireless::OnPrevious);
    ON_BN_CLICKED(IDC_WLS_NEXT, &CWireless::OnNext);
    ON_BN_CLICKED(IDC_WLS_CLEAR, &CWireless::ClearLinkStatistics);
    ON_BN_CLICKED(IDC_WLS_SETUP, &CWireless::OpenSetup);
}

BOOL CWireless::OnInitDialog() {
    CDeviceDialog::OnInitDialog();
    m_stop = false;
    m_rfWarningShown = false;
    SetDlgItemText(IDC_WLS_LABELS, Joined(WirelessRecordLabels()));
    // The message alone, in every run: the live view opens for a person only.
    if (OpenCommPort(g_portName, 1) != 0) {
        Tell(Tr6(kSerialPortErrorText));
        return TRUE;
    }
    m_link = 1;
    if (ShowWirelessLink()) ArmTimer(kRefreshTimer, kRefreshMs);
    return TRUE;
}

void CWireless::OnCancel() {
    KillTimer(kRefreshTimer);
    CloseDeviceDialog(*this);
}

void CWireless::OnTimer(UINT_PTR idEvent) {
    if (idEvent != kRefreshTimer) return;
    // Stopped before the exchange, so a slow controller cannot pile up ticks; the next second
    // counts from the end of this refresh.
    KillTimer(kRefreshTimer);
    if (m_stop) {
        EndDialog(IDCANCEL);
        return;
    }
    if (ShowWirelessLink()) ArmTimer(kRefreshTimer, kRefreshMs);
}

// A failed read is passed over without a message. The flag is set before the box opens, because
// the box runs its own message loop, and the warning comes once per opening of the dialog.
void CWireless::CheckRfModule() {
    std::string reply;
    if (SendAndWait(EepromReadFrame(kWirelessRfSwitch), reply) != 0 || !ReplyHasBytes(reply, 1)) return;
    if (HexToByte(ReplyByteOffset(0), reply) != 0 || m_rfWarningShown) return;
    m_rfWarningShown = true;
    AfxMessageBox(Tr6(kRfDisabled));
}

// False when the record could not be read: the view has ended.
bool CWireless::ShowWirelessLink() {
    CheckRfModule();
    std::string reply;
    if (SendAndWait(WirelessRecordFrame(m_link), reply) != 0 || !ReplyHasBytes(reply, kWirelessRecordBytes)) {
        // Set before closing, so a tick that still arrives ends the dialog instead of starting
        // another exchange.
        m_stop = true;
        OnCancel();
        return false;
    }
    SetDlgItemInt(IDC_WLS_NUMBER, static_cast<UINT>(m_link));
    SetDlgItemText(IDC_WLS_VALUES, Joined(WirelessRecordValues(m_link, reply)));
    // The first refresh of a program run makes the count 1, which reads the RF switch again and
    // shows "|"; the second makes it 2 and shows "--".
    if (++g_wirelessHeartbeat % 2 == 0) {
        SetDlgItemText(IDC_WLS_HEARTBEAT, "--");
    } else {
        CheckRfModule();
        SetDlgItemText(IDC_WLS_HEARTBEAT, "|");
    }
    return true;
}

void CWireless::OnPrevious() {
    if (m_link > 1) --m_link;
}

void CWireless::OnNext() {
    if (m_link < kWirelessLinks) ++m_link;
}

void CWireless::ClearLinkStatistics() {
    std::string reply;
    SendAndWait(WirelessClearFrame(m_link), reply);
}

void CWireless::OpenSetup() {
    // A tick during DoModal would use the port that the setup opens for itself, so both timer and
    // port are released first.
    KillTimer(kRefreshTimer);
    ClosePort();
    CWirelessSetup setup;
    setup.DoModal();
    EndDialog(IDCANCEL);
}
