/*
 * Runs a dialog that reads diagnostics from the GTW7 gateway one exchange at a time, shows them
 * and can write them to a text report. Each timer tick drives one poll, which stops the timer,
 * does its reads through ReadAs and arms the timer again when it is done. Focus changes and the
 * node list just set members that the next poll acts on. The report button does not write the
 * report: StartDiagnosticsReport opens the file and sets m_reportState to 1, and the following
 * poll fills the sections while it reads and closes the file in FinishReport.
 */
#include "remote/DiagnosticsTunnelBridgeIP.h"

#include <cstdlib>

#include "device/DeviceTexts.h"
#include "link/SendAndWait.h"
#include "link/Status.h"
#include "link/Tables.h"
#include "platform/io/Clock.h"
#include "platform/io/Console.h"
#include "platform/io/Encoding.h"
#include "platform/io/ProcessExit.h"
#include "platform/io/TextFile.h"
#include "resources/celmora/GatewayDiagnosticsTemplates.h"
#include "state/Project.h"

namespace {

// The first poll starts 250 ms after opening. Later intervals run from the end of one poll to the
// start of the next, because the timer is armed again only after the reads. kPausedMs is the wait
// after a tick that could not poll.
constexpr UINT kFirstTickMs = 250;
constexpr UINT kPollMs = 2000;
constexpr UINT kPausedMs = 1000;
constexpr int kProgressSteps = 20;

// The entries are positional: Spanish, English, French, German, Italian, Dutch. A new caption must
// keep that order, and here W() wraps the entries with letters outside ASCII.
const Texts6 kTitle = {
    W("Diagnóstico GTW7, túnel IP (Modbus RTU, BACnet/MSTP) y puente (Optomux)"),
    "GTW7 diagnostic, IP tunneling (Modbus RTU, BACnet/MSTP) and bridging (Optomux)",
    "Diagnostic GTW7, tunnel IP (Modbus RTU, BACnet/MSTP) et pont (Optomux)",
    W("GTW7-Diagnose, IP-Tunnel (Modbus RTU, BACnet/MSTP) und Brücke (Optomux)"),
    "Diagnostica GTW7, tunnel IP (Modbus RTU, BACnet/MSTP) e ponte (Optomux)",
    "GTW7-diagnose, IP-tunnel (Modbus RTU, BACnet/MSTP) en brug (Optomux)",
};
const Texts6 kSet = {"Fijar", "Set", "Appliquer", "Setzen", "Imposta", "Instellen"};
const Texts6 kAll = {"Todas", "All", "Toutes", "Alle", "Tutte", "Alle"};
const Texts6 kClearCom1 = {W("Borrar diagnóstico COM1"), "Clear COM1 diagnostics",
                           "Effacer diagnostic COM1",    W("COM1-Diagnose löschen"),
                           "Cancella diagnostica COM1",  "COM1-diagnose wissen"};
const Texts6 kClearMstp = {W("Borrar diag. MSTP COM1"), "ClearCOM1 MSTP diag.",
                           "Effacer diag. MSTP COM1",   W("MSTP-Diag. COM1 löschen"),
                           "Cancella diag. MSTP COM1",  "MSTP-diag. COM1 wissen"};
const Texts6 kClearCom2 = {W("Borrar diagnóstico COM2"), "Clear COM2 diagnostics",
                           "Effacer diagnostic COM2",    W("COM2-Diagnose löschen"),
                           "Cancella diagnostica COM2",  "COM2-diagnose wissen"};
const Texts6 kClearSpi = {W("Borrar diagnóstico SPI.TQ"), "Clear SPI.TQ diagnostics",
                          "Effacer diagnostic SPI.TQ",    W("SPI.TQ-Diagnose löschen"),
                          "Cancella diagnostica SPI.TQ",  "SPI.TQ-diagnose wissen"};
const Texts6 kReport = {"Generar informe",   "Generate report", W("Générer le rapport"),
                        "Bericht erstellen", "Genera rapporto", "Rapport maken"};
const Texts6 kCurrent = {"Actual", "Current", "Actuel", "Aktuell", "Attuale", "Huidig"};
const Texts6 kExit = {"Salir", "Exit", "Quitter", "Beenden", "Esci", "Afsluiten"};

// English only, as the gateway's other diagnostic messages.
constexpr const char* kRangeRefused =
    "The starting MAC must be less than Ending MAC.\nThe valid range for MAC addresses is 0 to 127.";

constexpr const char* kGeneratingText = "=>Generating diagnostics for MSTP...\n";
constexpr const char* kWriteDiscText = "Error writing to disc\n";
constexpr const char* kReadDeviceText = "Error reading from device\n";

} // namespace

CDiagnosticsTunnelBridgeIP::CDiagnosticsTunnelBridgeIP() : CDeviceDialog(IDD_DIAGNOSTICS_TUNNEL_BRIDGE) {
    // -1 stands for no node. MAC 0 is valid, so a zeroed table would let MonitorNode find MAC 0 in
    // a row that was never read.
    m_nodeMacs.fill(-1);
    ON_BN_CLICKED(IDC_DIAG_SET, &CDiagnosticsTunnelBridgeIP::OnSet);
    ON_BN_CLICKED(IDC_DIAG_ALL, &CDiagnosticsTunnelBridgeIP::OnAll);
    ON_BN_CLICKED(IDC_DIAG_PLUS, &CDiagnosticsTunnelBridgeIP::OnPlus);
    ON_BN_CLICKED(IDC_DIAG_MINUS, &CDiagnosticsTunnelBridgeIP::OnMinus);
    ON_BN_CLICKED(IDC_DIAG_CLEAR_COM1, &CDiagnosticsTunnelBridgeIP::OnClearCom1);
    ON_BN_CLICKED(IDC_DIAG_CLEAR_MSTP, &CDiagnosticsTunnelBridgeIP::OnClearMstp);
    ON_BN_CLICKED(IDC_DIAG_CLEAR_COM2, &CDiagnosticsTunnelBridgeIP::OnClearCom2);
    ON_BN_CLICKED(IDC_DIAG_CLEAR_SPI, &CDiagnosticsTunnelBridgeIP::OnClearSpi);
    ON_BN_CLICKED(IDC_DIAG_REPORT, &CDiagnosticsTunnelBridgeIP::OnReport);
    ON_CBN_SELCHANGE(IDC_DIAG_NODE_LIST, &CDiagnosticsTunnelBridgeIP::OnNodeChosen);
    // Opening or focusing the list pauses the polls, so that a refill cannot empty it while the
    // user is choosing.
    ON_CBN_DROPDOWN(IDC_DIAG_NODE_LIST, &CDiagnosticsTunnelBridgeIP::OnEditingStarts);
    ON_CBN_SETFOCUS(IDC_DIAG_NODE_LIST, &CDiagnosticsTunnelBridgeIP::OnEditingStarts);
    ON_CBN_KILLFOCUS(IDC_DIAG_NODE_LIST, &CDiagnosticsTunnelBridgeIP::OnEditingEnds);
    ON_EN_SETFOCUS(IDC_DIAG_FIRST_MAC, &CDiagnosticsTunnelBridgeIP::OnEditingStarts);
    ON_EN_SETFOCUS(IDC_DIAG_LAST_MAC, &CDiagnosticsTunnelBridgeIP::OnEditingStarts);
    ON_EN_KILLFOCUS(IDC_DIAG_FIRST_MAC, &CDiagnosticsTunnelBridgeIP::OnRangeEditLeft);
    ON_EN_KILLFOCUS(IDC_DIAG_LAST_MAC, &CDiagnosticsTunnelBridgeIP::OnRangeEditLeft);
}

// A dialog ended while its report was being written keeps the previous report.
CDiagnosticsTunnelBridgeIP::~CDiagnosticsTunnelBridgeIP() {
    AbandonReport();
}

void CDiagnosticsTunnelBridgeIP::DoDataExchange(CDataExchange* pDX) {
    CDeviceDialog::DoDataExchange(pDX);
    // A MAC outside 0..kMstpHighestMac makes UpdateData(TRUE) fail, and the poll and the range
    // buttons stop there. That the first MAC lies below the last is not checked here but in OnSet.
    DDX_Text(pDX, IDC_DIAG_FIRST_MAC, m_firstMac);
    DDV_MinMaxInt(pDX, m_firstMac, 0, kMstpHighestMac);
    DDX_Text(pDX, IDC_DIAG_LAST_MAC, m_lastMac);
    DDV_MinMaxInt(pDX, m_lastMac, 0, kMstpHighestMac);
    DDX_Check(pDX, IDC_DIAG_CURRENT, m_current);
}

// Resets the poll state, opens the port and starts the timer. Nothing is read from the gateway
// here; the first tick does that.
BOOL CDiagnosticsTunnelBridgeIP::OnInitDialog() {
    CDeviceDialog::OnInitDialog();
    SetCaptions(kTitle, {{IDC_DIAG_SET, &kSet},
                         {IDC_DIAG_ALL, &kAll},
                         {IDC_DIAG_CLEAR_COM1, &kClearCom1},
                         {IDC_DIAG_CLEAR_MSTP, &kClearMstp},
                         {IDC_DIAG_CLEAR_COM2, &kClearCom2},
                         {IDC_DIAG_CLEAR_SPI, &kClearSpi},
                         {IDC_DIAG_REPORT, &kReport},
                         {IDC_DIAG_CURRENT, &kCurrent},
                         {IDCANCEL, &kExit}});
    m_pollRunning = false;
    m_editing = false;
    // With this flag set and m_tickCount at 0, the first poll reads the nodes and fills the list.
    m_refreshNodeList = true;
    m_reportState = 0;
    m_tickCount = 0;
    m_nodeIndex = 0;
    m_spi = {};
    UpdateData(FALSE);
    OpenPort();
    // Without a timer an attended dialog stays open but does not poll. In an unattended run
    // FailUnattended ends the process, so the return below it serves the attended case.
    if (!StartTimer(kFirstTickMs)) {
        // No tick would ever come to write the report.
        if (m_commandLine) FailUnattended(Tr6(kTimerFailureText, 1) + "\n");
        return TRUE;
    }
    Sleep(50);
    // The unattended run only announces itself here. The first poll starts the report when it
    // ends, and the second poll writes it and closes the dialog.
    if (m_commandLine) {
        ConsoleWrite(Format("\n=>[%s] ", g_ProyectoTq8.c_str()));
        ConsoleWrite(std::string("\n") + kGeneratingText);
        ReportStatus(kGeneratingText, 50);
        ShowWindow(SW_MINIMIZE);
        Sleep(50);
    }
    return TRUE;
}

void CDiagnosticsTunnelBridgeIP::OnTimer(UINT_PTR idEvent) {
    if (idEvent == 1) PollGatewayDiagnostics();
}

void CDiagnosticsTunnelBridgeIP::OnCancel() {
    // With m_report released, a poll that is still under way writes no more rows, and FinishReport
    // returns at once.
    AbandonReport();
    CloseDeviceDialog(*this);
}

// --- the poll ---

void CDiagnosticsTunnelBridgeIP::PollGatewayDiagnostics() {
    // The timer is stopped for the whole poll, since the exchanges can take longer than one period
    // and ticks must not pile up behind them. Each path that goes on polling arms it again.
    KillTimer(1);
    // A poll is put off while the user is editing, while another poll runs or while a control
    // holds an invalid value. UpdateData comes last, so it does not overwrite members while an
    // edit is in progress.
    if (m_editing || m_pollRunning || !UpdateData(TRUE)) {
        SetTimer(1, kPausedMs);
        return;
    }
    m_pollRunning = true;
    if (auto* bar = static_cast<CProgressCtrl*>(GetDlgItem(IDC_DIAG_PROGRESS))) {
        bar->SetRange(1, kProgressSteps);
        bar->SetPos(0);
    }
    // The node list comes first because MonitorNode looks up its node in the MACs that it reads.
    if (m_refreshNodeList) RefreshNodeList();
    MonitorNode();
    ReadTunnelCounters();
    ReadFrameCounters();
    ReadSegment();
    ReadPollStatistics();
    // State 3 is reached inside RefreshNodeList of this same poll, so the tunnel, frame, segment
    // and poll figures written by FinishReport were read just now, under the same failure check.
    if (m_reportState == 3) {
        FinishReport();
        if (m_commandLine) {
            // The run ends with this poll: the report is written once.
            if (IsEnded()) return;
            EndDialog(IDOK);
            return;
        }
    }
    Sleep(20);
    // Counts polls from 0 to 9 and round again: after 9 comes 0, where ReadNodes may refill the
    // list.
    m_tickCount = (m_tickCount + 1) % 10;
    m_pollRunning = false;
    // Started after the counter has stepped, because starting a report sets m_tickCount to 0. The
    // other way round the next poll would see 1 and not refill the list.
    if (m_commandLine) StartDiagnosticsReport();
    SetTimer(1, kPollMs);
}

// Sends one frame and hands the reply to the decoder, which returns an optional. A failed exchange
// and a reply the decoder rejects end alike, as nullopt, and callers then keep or replace their
// old value themselves. While a report runs, one such failure is enough to drop the whole report,
// even for a figure that is merely shown.
template <class Decode>
auto CDiagnosticsTunnelBridgeIP::ReadAs(const std::string& frame, Decode decode)
    -> decltype(decode(std::string_view())) {
    std::string reply;
    if (SendAndWait(frame, reply) == 0)
        if (auto value = decode(reply)) return value;
    // A report keeps no counters the gateway did not give.
    if (m_reportRunning) m_reportReadFailed = true;
    return std::nullopt;
}

void CDiagnosticsTunnelBridgeIP::RefreshNodeList() {
    // Cleared before the reads, so that a request made while they run is still there for the next
    // poll.
    m_refreshNodeList = false;
    ReadOnlineMap();
    // The map section is written as soon as the map is read, ahead of the node table, which fixes
    // the order of the sections in the file.
    if (m_reportState == 1 && m_report) m_report->Text(ReportMapSection(m_map));

    const std::optional<int> maxInfoFrames = ReadAs(EepromReadFrame(kMaxInfoFramesAddress), DecodeEepromByte);
    // An unanswered read shows 1, not the value of an earlier poll.
    m_maxInfoFrames = maxInfoFrames.value_or(1);
    Show(IDC_DIAG_MAX_INFO_FRAMES, m_maxInfoFrames);

    // Rows beyond the nodes now diagnosed must not keep old MACs, or MonitorNode could match a
    // node that has left the segment.
    m_nodeMacs.fill(-1);
    // State 2 lasts just for ReadNodes and lets it write table rows; state 3 then lets this poll
    // finish the report. A report started at state 0 or outside this method cannot skip a section.
    if (m_reportState == 1) m_reportState = 2;
    ReadNodes();
    if (m_reportState == 2) m_reportState = 3;
    // Until the user picks a node, the first one read is monitored. Later refreshes leave the
    // choice alone.
    if (m_nodeText.empty()) m_nodeText = std::to_string(m_nodeMacs[0]);
}

void CDiagnosticsTunnelBridgeIP::ReadOnlineMap() {
    m_map = {};
    auto* bar = static_cast<CProgressCtrl*>(GetDlgItem(IDC_DIAG_PROGRESS));
    int block = 0;
    // The number of exchanges is fixed, and a failed one leaves block unchanged so that the next
    // asks for it again. One failure among kMapBlocks exchanges therefore leaves the last block
    // unread, with its MACs still at the cleared value.
    for (int exchange = 0; exchange < kMapBlocks; ++exchange) {
        // The next block only once this one has been read.
        if (const std::optional<OnlineBlock> read =
                ReadAs(OnlineMapFrame(block * kMapBlockMacs), DecodeOnlineBlock)) {
            for (int j = 0; j < kMapBlockMacs; ++j)
                m_map[static_cast<std::size_t>(block * kMapBlockMacs + j)] =
                    read->online[static_cast<std::size_t>(j)];
            ++block;
        }
        if (bar) bar->StepIt();
        Sleep(20);
    }
}

// Reads the node records in order, fills the list when a refill is due and writes one report row
// for each record while m_reportState is 2.
void CDiagnosticsTunnelBridgeIP::ReadNodes() {
    const bool refill = m_tickCount == 0;
    auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_DIAG_NODE_LIST));
    // Emptied only when it is refilled: a node chosen meanwhile stays listed.
    if (refill && list) list->ResetContent();
    auto* bar = static_cast<CProgressCtrl*>(GetDlgItem(IDC_DIAG_PROGRESS));
    // The number of nodes is not known beforehand: one read is made, and its reply sets the real
    // count. If the first reply gives 5, the loop goes on to n = 4. A reply of 0 ends it after the
    // first node, and a count above kMstpMaxNodes is ignored.
    int count = 1;
    for (int n = 0; n < count && n < kMstpMaxNodes; ++n) {
        const auto i = static_cast<std::size_t>(n);
        if (const std::optional<MstpNode> node = ReadAs(MstpReadFrame(kMstpNodeFirst + n), DecodeMstpNode)) {
            m_nodes[i] = *node;
            if (node->nodesDiagnosed <= kMstpMaxNodes) count = node->nodesDiagnosed;
        }
        // When the read failed, m_nodes[i] still holds its earlier record, and the MAC is taken
        // from that.
        m_nodeMacs[i] = m_nodes[i].mac;
        if (refill && list)
            list->AddString(n == 0 ? Format("%d (This GTW7)", m_nodeMacs[i]) : Format("%d", m_nodeMacs[i]));
        Sleep(20);
        if (bar) bar->StepIt();
        if (m_reportState == 2 && m_report) {
            // The header needs the MAC range held in the first node's record, so it waits until
            // that record has been read.
            if (n == 0) m_report->Text(ReportNodeHeader(m_nodes[0].firstMac, m_nodes[0].lastMac));
            m_report->Text(ReportNodeRow(m_nodes[i]));
        }
    }
    if (refill && list && list->GetCount() > 0) {
        // The refill dropped the selection, so the monitored node is looked up again. Entry 0 is
        // chosen when it is not found.
        const int entry = list->FindString(-1, m_nodeText);
        list->SetCurSel(entry >= 0 ? entry : 0);
    }
}

void CDiagnosticsTunnelBridgeIP::MonitorNode() {
    // Only the leading digits count, so the first entry's suffix does no harm. Text without a
    // number gives 0.
    const int mac = std::atoi(m_nodeText.c_str());
    // A MAC that is not in the table falls back to record 0.
    m_nodeIndex = 0;
    for (int n = 0; n < kMstpMaxNodes; ++n)
        if (m_nodeMacs[static_cast<std::size_t>(n)] == mac) {
            m_nodeIndex = n;
            break;
        }
    int listIndex = -1;
    if (auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_DIAG_NODE_LIST)))
        for (int e = 0; e < list->GetCount(); ++e)
            if (std::atoi(list->GetLBText(e).c_str()) == mac) {
                listIndex = e;
                break;
            }
    // Both positions are shown counted from 1, L for the list entry and N for the gateway record.
    // A node in the second place of both reads [L2/N2], and L0 means that the list has no such
    // entry.
    SetDlgItemText(IDC_DIAG_NODE_GROUP,
                   Format("Per node frame counters, MAC=%d, [L%d/N%d]", mac, listIndex + 1, m_nodeIndex + 1));
    if (const std::optional<MstpNode> node =
            ReadAs(MstpReadFrame(kMstpNodeFirst + m_nodeIndex), DecodeMstpNode))
        ShowNode(*node);
}

// A failed read leaves the last counters in place, and these are shown again.
void CDiagnosticsTunnelBridgeIP::ReadTunnelCounters() {
    if (const auto counters = ReadAs(TunnelCountersFrame(kDiagCom1TunnelSub), DecodeTunnelCounters))
        m_com1 = *counters;
    ShowTunnel(m_com1, false);
    if (const auto counters = ReadAs(TunnelCountersFrame(kDiagCom2TunnelSub), DecodeTunnelCounters))
        m_com2 = *counters;
    ShowTunnel(m_com2, true);
}

void CDiagnosticsTunnelBridgeIP::ReadFrameCounters() {
    // A report holds the accumulated counters, whatever the dialog shows.
    const int address = m_reportRunning || !m_current ? kMstpAccumulatedFrames : kMstpWindowFrames;
    SetDlgItemText(IDC_DIAG_FRAMES_GROUP, address == kMstpWindowFrames
                                              ? "Total frame counters, curr. 10 sec window"
                                              : "Total frame counters, accumulated");
    if (const auto frames = ReadAs(MstpReadFrame(address), DecodeMstpFrames)) m_frames = *frames;
    m_totalPackets = TotalPackets(m_frames, m_segment.missedFrames);
    ShowFrames();
}

void CDiagnosticsTunnelBridgeIP::ReadSegment() {
    if (const auto segment = ReadAs(MstpReadFrame(kMstpSegmentInfo), DecodeMstpSegment)) m_segment = *segment;
    ShowSegment();
}

void CDiagnosticsTunnelBridgeIP::ReadPollStatistics() {
    // The request carries m_firstMac, so plus and minus also change the MAC whose statistics the
    // next poll asks for.
    if (const auto poll = ReadAs(PollStatisticsFrame(m_firstMac), DecodePollStatistics)) {
        m_poll = *poll;
        ShowPollStatistics();
    }
}

// --- the report ---

void CDiagnosticsTunnelBridgeIP::StartDiagnosticsReport() {
    // The new writer is opened before the old one is given up, so a failure to open leaves a
    // report in progress untouched.
    auto report =
        std::make_unique<ReportWriter>(ProjectFilePath(kMstpReportName), ReportOptions{.failureText = ""});
    if (!report->TryOpen()) {
        if (m_commandLine) FailUnattended(kWriteDiscText);
        Tell(Tr6(kTextWriteDisc));
        return;
    }
    AbandonReport();
    m_report = std::move(report);
    Sleep(20);
    // The node list must be read again in the next poll, because the map and the node rows are
    // written during that reading.
    RequestNodeList(true);
    // From here on ReadAs records failures and ReadFrameCounters reads the accumulated counters.
    // Clearing the old failure and setting state 1 then let the next poll begin the report with
    // the map.
    m_reportRunning = true;
    m_reportReadFailed = false;
    m_reportState = 1;
    GetDlgItem(IDC_DIAG_REPORT)->EnableWindow(FALSE);
    Sleep(20);
}

// Writes the closing sections and puts the report in place, or gives it up when a read has failed.
// The state is reset before either outcome, so another report can be started afterwards.
void CDiagnosticsTunnelBridgeIP::FinishReport() {
    if (!m_report) return;
    // The SPI counters have no place in the dialog and are read just for the report. The read
    // comes before m_reportReadFailed is looked at, so its own failure counts too.
    if (const auto counters = ReadAs(TunnelCountersFrame(kDiagSpiTunnelSub), DecodeTunnelCounters))
        m_spi = *counters;
    const bool readFailed = m_reportReadFailed;
    if (!readFailed) {
        m_report->Text(
            ReportInformationSection({m_segment, m_frames, m_maxInfoFrames, m_totalPackets, m_poll}));
        m_report->Text(ReportTunnelSection(TunnelPort::Com1, m_com1));
        m_report->Text(ReportTunnelSection(TunnelPort::Com2, m_com2));
        m_report->Text(ReportTunnelSection(TunnelPort::Spi, m_spi));
    }
    m_reportRunning = false;
    m_reportReadFailed = false;
    m_reportState = 0;
    GetDlgItem(IDC_DIAG_REPORT)->EnableWindow(TRUE);
    if (readFailed) {
        // What the gateway did not answer is not written as counters: the previous report stays.
        AbandonReport();
        if (m_commandLine) FailUnattended(kReadDeviceText);
        Tell(Tr6(kTextReadDevice));
        return;
    }
    const bool written = m_report->Close();
    // The path is taken before reset() destroys the writer that holds it.
    const std::string path = m_report->Path();
    m_report.reset();
    if (!written) {
        if (m_commandLine) FailUnattended(kWriteDiscText);
        Tell(Tr6(kTextWriteDisc));
        return;
    }
    // Counted only after a successful close, as ReportWritten() relies on it.
    ++m_reportsWritten;
    if (!m_commandLine) ShowInTextViewer(path);
}

// Can be called at any time and repeatedly, since it does nothing without a report. It leaves
// m_reportState and the button as they are.
void CDiagnosticsTunnelBridgeIP::AbandonReport() {
    if (m_report) m_report->Abandon();
    m_report.reset();
}

// Asks the next poll to read the nodes again. With refill the list's entries are rebuilt as well;
// without it they are kept unless m_tickCount happens to be 0.
void CDiagnosticsTunnelBridgeIP::RequestNodeList(bool refill) {
    m_refreshNodeList = true;
    if (refill) m_tickCount = 0;
}

// Does not return. The report is abandoned here, before the process ends, and is not left to the
// destructor.
void CDiagnosticsTunnelBridgeIP::FailUnattended(const std::string& text) {
    AbandonReport();
    ReportStatus(text, 0);
    ConsoleWrite(text);
    ConsoleWrite("Press any key to continue\n");
    EndProcess(kMstpDiagnosticExitCode);
}

// --- showing ---

void CDiagnosticsTunnelBridgeIP::Show(int id, int value) {
    SetDlgItemText(id, std::to_string(value));
}

void CDiagnosticsTunnelBridgeIP::ShowNode(const MstpNode& n) {
    Show(IDC_DIAG_NODE_MAXPFM, n.maxPfm);
    Show(IDC_DIAG_NODE_TOKEN, n.token);
    Show(IDC_DIAG_NODE_MISS, n.miss);
    Show(IDC_DIAG_NODE_TREPLY, n.treply);
    Show(IDC_DIAG_NODE_TUSAGE, n.tusage);
    Show(IDC_DIAG_NODE_PFM, n.pfm);
    Show(IDC_DIAG_NODE_RPFM, n.rpfm);
    Show(IDC_DIAG_NODE_DER, n.der);
    Show(IDC_DIAG_NODE_DNER, n.dner);
    Show(IDC_DIAG_NODE_POSTP, n.postp);
    Show(IDC_DIAG_NODE_TUNNEL, n.tunnel);
}

// The edits of the two ports are told apart by com2; the SPI counters are not shown this way.
void CDiagnosticsTunnelBridgeIP::ShowTunnel(const TunnelCounters& counters, bool com2) {
    for (int i = 0; i < kTunnelCounters; ++i)
        Show(TunnelCounterEdit(i, com2), counters[static_cast<std::size_t>(i)]);
}

void CDiagnosticsTunnelBridgeIP::ShowFrames() {
    // The control ids must run on from IDC_DIAG_FRAME_FIRST in the order of m_frames.frames.
    for (int i = 0; i < kMstpFrameTypes; ++i)
        Show(IDC_DIAG_FRAME_FIRST + i, m_frames.frames[static_cast<std::size_t>(i)]);
    Show(IDC_DIAG_FRAME_TUNNEL, m_frames.tunnelling);
    Show(IDC_DIAG_POLL_REQUESTS, m_frames.pollRequests);
    Show(IDC_DIAG_POLL_RESPONSES, m_frames.pollResponses);
    Show(IDC_DIAG_POLL_TIMEOUTS, m_frames.pollTimeouts);
    Show(IDC_DIAG_TOTAL_PACKETS, m_totalPackets);
}

void CDiagnosticsTunnelBridgeIP::ShowSegment() {
    const MstpSegment& s = m_segment;
    Show(IDC_DIAG_ACTIVE_NODES, s.activeNodes);
    Show(IDC_DIAG_HIGHEST_NODE, s.highestNode);
    Show(IDC_DIAG_LATENCY_MAX, s.latencyMax);
    Show(IDC_DIAG_LATENCY_AVERAGE, s.latencyAverage);
    Show(IDC_DIAG_TENANCY_MAX, s.tenancyMax);
    Show(IDC_DIAG_TENANCY_AVERAGE, s.tenancyAverage);
    Show(IDC_DIAG_FRAMES_PER_TOKEN, s.framesPerToken);
    Show(IDC_DIAG_BOUNDARY_ERRORS, s.boundaryErrors);
    Show(IDC_DIAG_OFFLINE_ERRORS, s.offlineErrors);
    Show(IDC_DIAG_SELF_ADDRESS_ERRORS, s.selfAddressErrors);
    Show(IDC_DIAG_MISSED_FRAMES, s.missedFrames);
    Show(IDC_DIAG_OWN_MAC, s.ownMac);
    // These figures are not read from the gateway but worked out from the segment's counters on
    // each display.
    const SegmentFigures f = DeriveSegmentFigures(s);
    Show(IDC_DIAG_FULL_CYCLE, f.fullCycle);
    SetDlgItemText(IDC_DIAG_BANDWIDTH, Format("%1.2f", f.bandwidth));
    SetDlgItemText(IDC_DIAG_HEAL_TIME, Format("%1.2f", f.healTime));
}

void CDiagnosticsTunnelBridgeIP::ShowPollStatistics() {
    Show(IDC_DIAG_POLLED_POINTS, m_poll.polledPoints);
    SetDlgItemText(IDC_DIAG_SCAN_TIME, Format("%1.2f", static_cast<double>(m_poll.scanTime)));
}

// --- the buttons ---

void CDiagnosticsTunnelBridgeIP::OnSet() {
    m_editing = true; // the polls pause until the range is sent or the user moves on
    if (!UpdateData(TRUE)) return;
    // Equal MACs are refused too: 5..5 fails, 5..6 passes. After a refusal m_editing stays set, so
    // the polls wait until an edit or the list loses the focus.
    if (m_firstMac >= m_lastMac) {
        Tell(kRangeRefused);
        return;
    }
    std::string reply;
    SendAndWait(MacRangeFrame(m_firstMac, m_lastMac), reply);
    UpdateData(FALSE);
    // The list is asked for again whether or not the gateway answered, so the next poll shows the
    // nodes it then reports.
    RequestNodeList(true);
    m_editing = false;
}

void CDiagnosticsTunnelBridgeIP::OnAll() {
    m_firstMac = 0;
    m_lastMac = kMstpHighestMac;
    // OnSet reads the range back from the controls, so the new values must be in them first.
    UpdateData(FALSE);
    OnSet();
}

// Steps the first MAC within its limits without sending the range to the gateway; that takes
// OnSet.
void CDiagnosticsTunnelBridgeIP::OnPlus() {
    if (!UpdateData(TRUE)) return;
    if (m_firstMac < kMstpHighestMac) ++m_firstMac;
    UpdateData(FALSE);
}

void CDiagnosticsTunnelBridgeIP::OnMinus() {
    if (!UpdateData(TRUE)) return;
    if (m_firstMac > 0) --m_firstMac;
    UpdateData(FALSE);
}

// Clears two sets of counters, those of the COM1 tunnel and those of MS/TP. OnClearMstp clears the
// second set alone. The dialog shows the effect at the next poll.
void CDiagnosticsTunnelBridgeIP::OnClearCom1() {
    std::string reply;
    SendAndWait(DiagnosticsClearFrame(kDiagCom1TunnelSub), reply);
    SendAndWait(DiagnosticsClearFrame(kDiagMstpSub), reply);
}

void CDiagnosticsTunnelBridgeIP::OnClearMstp() {
    std::string reply;
    SendAndWait(DiagnosticsClearFrame(kDiagMstpSub), reply);
}

void CDiagnosticsTunnelBridgeIP::OnClearCom2() {
    std::string reply;
    SendAndWait(DiagnosticsClearFrame(kDiagCom2TunnelSub), reply);
}

void CDiagnosticsTunnelBridgeIP::OnClearSpi() {
    std::string reply;
    SendAndWait(DiagnosticsClearFrame(kDiagSpiTunnelSub), reply);
}

void CDiagnosticsTunnelBridgeIP::OnReport() {
    StartDiagnosticsReport();
}

void CDiagnosticsTunnelBridgeIP::OnNodeChosen() {
    if (auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_DIAG_NODE_LIST))) {
        const int entry = list->GetCurSel();
        // The entry's text is kept, not its index, because a refill can move the node to another
        // place.
        if (entry >= 0) m_nodeText = list->GetLBText(entry);
    }
    RequestNodeList(false);
}

void CDiagnosticsTunnelBridgeIP::OnEditingStarts() {
    m_editing = true;
}

void CDiagnosticsTunnelBridgeIP::OnEditingEnds() {
    m_editing = false;
}

// Leaving a range edit ends the pause and has the nodes read again, but sends no range.
void CDiagnosticsTunnelBridgeIP::OnRangeEditLeft() {
    RequestNodeList(false);
    m_editing = false;
}
