/*
 * Shows one IP client socket at a time, checks edits and writes them to the gateway, and lists all
 * sockets in a report. A reply goes through DecodeSocketReply into m_sockets and then by Show to
 * the controls; edits come back through Shown into a write frame. m_snapshot keeps the values last
 * read or written, and HandleUnsaved compares against it before Step, OnSocketChoice or OnCancel
 * leaves the socket. With m_readAll set before the dialog runs, a timer fills m_sockets and closes
 * it instead.
 */
#include "remote/IPclientSockets.h"

#include <algorithm>

#include "device/ReportWriter.h"
#include "device/DeviceTexts.h"
#include "link/SendAndWait.h"
#include "platform/io/TextFile.h"
#include "remote/IPclientFiles.h"
#include "remote/RemoteTexts.h"
#include "resources/celmora/IpClientTemplates.h"
#include "state/Language.h"

namespace {

constexpr UINT kReadAllTimerMs = 250;
constexpr int kBacnetPort = 47808;
constexpr int kModbusPort = 502;
constexpr std::uint32_t kBroadcast = 0xFFFFFFFFu;

constexpr int kLockedButtons[] = {IDC_IPS_READ, IDC_IPS_SAVE, IDC_IPS_DOCUMENT, IDCANCEL, IDC_IP_PREVIOUS, IDC_IP_NEXT};

} // namespace

IPclientSockets::IPclientSockets() : CDeviceDialog(IDD_IP_CLIENT_SOCKETS) {
    ON_BN_CLICKED(IDC_IPS_READ, &IPclientSockets::OnRead);
    ON_BN_CLICKED(IDC_IPS_SAVE, &IPclientSockets::OnSave);
    ON_BN_CLICKED(IDC_IP_PREVIOUS, &IPclientSockets::OnPrevious);
    ON_BN_CLICKED(IDC_IP_NEXT, &IPclientSockets::OnNext);
    ON_BN_CLICKED(IDC_IPS_USE_NETWORK, &IPclientSockets::OnUseNetwork);
    ON_BN_CLICKED(IDC_IPS_DOCUMENT, &IPclientSockets::OnDocument);
    ON_CBN_SELCHANGE(IDC_IP_PROTOCOL, &IPclientSockets::OnProtocolChange);
    ON_CBN_SELCHANGE(IDC_IP_SOCKET, &IPclientSockets::OnSocketChoice);
}

void IPclientSockets::DoDataExchange(CDataExchange* pDX) {
    CDeviceDialog::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_IP_SOCKET, m_index);
    DDX_CBIndex(pDX, IDC_IP_PROTOCOL, m_protocol);
    DDX_Text(pDX, IDC_IPS_PORT, m_port);
    DDV_MinMaxInt(pDX, m_port, 0, 65535);
    DDX_Text(pDX, IDC_IPS_ID, m_id);
    DDV_MinMaxInt(pDX, m_id, 0, 255);
    DDX_Text(pDX, IDC_IPS_NETWORK, m_network);
    DDV_MinMaxInt(pDX, m_network, 0, 65535);
    DDX_Check(pDX, IDC_IPS_USE_NETWORK, m_useNetwork);
    DDX_Text(pDX, IDC_IPS_RETRY, m_retry);
    DDV_MinMaxInt(pDX, m_retry, 3, 255);
    auto* address = static_cast<CIPAddressCtrl*>(GetDlgItem(IDC_IPS_ADDRESS));
    if (pDX->m_bSaveAndValidate) {
        DWORD value = 0;
        address->GetAddress(value);
        m_address = static_cast<std::uint32_t>(value);
    } else {
        address->SetAddress(static_cast<DWORD>(m_address));
    }
}

BOOL IPclientSockets::OnInitDialog() {
    CDeviceDialog::OnInitDialog();
    auto* sockets = static_cast<CComboBox*>(GetDlgItem(IDC_IP_SOCKET));
    for (int n = 1; n <= kIpSockets; ++n)
        sockets->AddString(Format("%d", n));
    auto* protocols = static_cast<CComboBox*>(GetDlgItem(IDC_IP_PROTOCOL));
    for (const std::string& item : IpProtocolItems())
        protocols->AddString(item);
    m_written = false;
    m_index = 0;
    // Both lists must be filled by now, because a selection cannot be set in an empty list. The
    // snapshot that follows matches the controls even if the first read fails.
    Show(IpSocket{});
    m_snapshot = Shown();
    if (m_readAll) SetTimer(1, kReadAllTimerMs);
    else ReadSocket(0);
    return TRUE;
}

void IPclientSockets::OnCancel() {
    KillTimer(1);
    if (!HandleUnsaved()) return;
    CDeviceDialog::OnCancel();
}

IpSocket IPclientSockets::Shown() const {
    IpSocket s;
    s.protocol = IpCodeOfEntry(m_protocol);
    s.address = m_address;
    s.port = m_port;
    s.retry = m_retry;
    s.id = m_id;
    s.useNetwork = m_useNetwork ? 1 : 0;
    s.network = m_network;
    return s;
}

void IPclientSockets::Show(const IpSocket& s) {
    m_protocol = IpEntryOfCode(s.protocol);
    m_address = s.address;
    m_port = s.port;
    m_retry = s.retry;
    m_id = s.id;
    m_useNetwork = s.useNetwork;
    m_network = s.network;
    UpdateData(FALSE);
    ShowNetworkControls();
}

void IPclientSockets::ShowNetworkControls() {
    const bool bacnet = m_protocol == kIpEntryBacnet;
    for (int id : {IDC_IPS_NETWORK, IDC_IPS_NETWORK_CAPTION, IDC_IPS_USE_NETWORK})
        GetDlgItem(id)->ShowWindow(bacnet ? SW_SHOW : SW_HIDE);
    GetDlgItem(IDC_IPS_NETWORK)->EnableWindow(m_useNetwork != 0);
}

// A failed send or undecodable reply returns false and leaves the copy, controls, m_index and
// snapshot alone, so the dialog stays on the socket it showed. With show false, only the copy
// changes.
bool IPclientSockets::ReadSocket(int index, bool show) {
    std::string reply;
    std::optional<IpSocket> socket;
    if (SendAndWait(SocketReadFrame(index), reply) == 0) socket = DecodeSocketReply(reply);
    if (!socket) return false;
    if (index >= 0 && index < kIpSockets) m_sockets[static_cast<std::size_t>(index)] = *socket;
    if (show) {
        m_index = index;
        Show(*socket);
        // Taken back through Shown rather than from the reply, so that both sides of a later
        // comparison have passed the same protocol code and list entry conversion.
        m_snapshot = Shown();
    }
    return true;
}

void IPclientSockets::OnRead() {
    if (!UpdateData(TRUE)) return;
    ReadSocket(m_index);
}

bool IPclientSockets::WriteShown() {
    if (!UpdateData(TRUE)) return false;
    // Set before the checks, so even a refused or failed write counts as tried. The copy in
    // m_sockets is not touched here; ReadSocket fills it.
    m_written = true;
    IpSocket s = Shown();
    if (s.protocol != kIpCodeNone && (s.address == 0 || s.address == kBroadcast)) {
        AfxMessageBox("Invalid IP address");
        return false;
    }
    if (s.protocol == kIpCodeModbus && (s.id < 1 || s.id > 247)) {
        AfxMessageBox("Modbus ID must be from 1 up to 247 (default = 1).");
        return false;
    }
    if (s.protocol == kIpCodeBacnet && s.id > 127) {
        AfxMessageBox("BACnet/MSTP MAC must be from 0 to 127.");
        return false;
    }
    // An unused socket is sent with ID 1 whatever the control holds. The snapshot below comes from
    // the fields, so this substitution is not taken for an edit later.
    if (s.protocol == kIpCodeNone) s.id = 1;
    std::string reply;
    if (SendAndWait(SocketWriteFrame(m_index, s), reply) != 0) {
        AfxMessageBox("Error writing socket data");
        return false;
    }
    m_snapshot = Shown();
    return true;
}

void IPclientSockets::OnProtocolChange() {
    auto* protocols = static_cast<CComboBox*>(GetDlgItem(IDC_IP_PROTOCOL));
    // With nothing selected GetCurSel returns -1, which becomes entry 0. Only this field is
    // fetched, since a full UpdateData would validate fields still being edited.
    m_protocol = std::max(protocols->GetCurSel(), 0);
    const int port = m_protocol == kIpEntryBacnet ? kBacnetPort : m_protocol == kIpEntryModbus ? kModbusPort : 0;
    // The protocol's default port replaces whatever was typed: 47808 for BACnet, 502 for Modbus,
    // otherwise 0. It reaches m_port at the next UpdateData(TRUE).
    SetDlgItemText(IDC_IPS_PORT, Format("%d", port));
    ShowNetworkControls();
}

void IPclientSockets::OnUseNetwork() {
    m_useNetwork = IsDlgButtonChecked(IDC_IPS_USE_NETWORK) ? 1 : 0;
    GetDlgItem(IDC_IPS_NETWORK)->EnableWindow(m_useNetwork != 0);
}

// Answering No still returns true, and the edits are lost when the next socket is read. m_written
// is set by either answer.
bool IPclientSockets::HandleUnsaved() {
    if (!UpdateData(TRUE)) return false;
    if (Shown() != m_snapshot) {
        m_written = true;
        if (AfxMessageBox("Do you want to save changes?", MB_YESNO) == IDYES) WriteShown();
    }
    return true;
}

void IPclientSockets::Step(int delta) {
    if (!HandleUnsaved()) return;
    // The clamp makes a step past either end read the same socket again: index 19 plus 1 stays 19.
    ReadSocket(std::clamp(m_index + delta, 0, kIpSockets - 1));
}

void IPclientSockets::OnSocketChoice() {
    auto* sockets = static_cast<CComboBox*>(GetDlgItem(IDC_IP_SOCKET));
    // The choice has to be fetched before the list is set back to m_index, which HandleUnsaved
    // reads from the control and writes to.
    const int chosen = std::clamp(sockets->GetCurSel(), 0, kIpSockets - 1);
    // The changes belong to the socket shown until now.
    sockets->SetCurSel(m_index);
    if (!HandleUnsaved()) return;
    ReadSocket(chosen);
}

void IPclientSockets::EnableButtons(bool enable) {
    for (int id : kLockedButtons)
        GetDlgItem(id)->EnableWindow(enable);
}

void IPclientSockets::OnDocument() {
    // Written without a question, because the loop below shows each socket it reads and so
    // replaces the edits in the controls.
    WriteShown();
    ReportWriter report = ReportWriter::InProject(kIpSocketListingFile, {.failureText = Tr6(kRemoteWriteDiscText)});
    if (!report.Open()) return;
    BeginWaitCursor();
    EnableButtons(false);
    report.Row("[IP_CLIENT SOCKETS]");
    report.Row("[#] = protocolUsed, IP address, IPport, retry timer, ID_MAC, Network nr., [Used]");
    for (int i = 0; i < kIpSockets; ++i) {
        // A socket that could not be read is named so, not shown with old values.
        if (ReadSocket(i)) report.Row(SocketListingRow(i + 1, m_sockets[static_cast<std::size_t>(i)]));
        else report.NotRead(Format("[IP_CLIENT_SOCKET_%d]", i + 1));
    }
    report.Row("[END]");
    report.Close();
    EnableButtons(true);
    EndWaitCursor();
    ReadSocket(0);
    report.Show(kNotepadError);
}

void IPclientSockets::OnTimer(UINT_PTR idEvent) {
    if (idEvent != 1 || !m_readAll) return;
    KillTimer(1);
    // Cleared at once, so the next run of this single instance is an ordinary dialog again.
    m_readAll = false;
    BeginWaitCursor();
    EnableButtons(false);
    for (int i = 0; i < kIpSockets && !IsEnded(); ++i)
        ReadSocket(i, false);
    EnableButtons(true);
    EndWaitCursor();
    EndDialog(IDOK);
}
