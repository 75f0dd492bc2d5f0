/*
 * Drives a dialog that shows one IP remote point at a time and reads, edits, polls, saves and
 * restores such points over the link. ReadCurrent turns a record into an IpPointView and spreads
 * it over the members; WriteShownPoint checks the members and sends the planned records.
 * Navigation, copy and delete are short sequences around these two. Saving and listing go through
 * ReadForFile, which leaves the shown point alone, while restore and import meet in RunLoad.
 * Transfers pump messages, so the dialog can end in the middle of one. The sockets in
 * g_ipClientSockets must be loaded before points are written, as points are checked against them.
 */
#include "remote/IPclientRemotePoints.h"

#include <algorithm>

#include "device/DeviceTexts.h"
#include "device/ReportWriter.h"
#include "device/SectionFile.h"
#include "link/SendAndWait.h"
#include "link/Status.h"
#include "link/Tables.h"
#include "platform/io/Clock.h"
#include "platform/io/Paths.h"
#include "platform/io/TextFile.h"
#include "platform/ui/MessageLoop.h"
#include "remote/IPclientSockets.h"
#include "remote/RemoteTexts.h"
#include "resources/celmora/IpClientTemplates.h"
#include "resources/celmora/RemoteTemplates.h"
#include "state/Language.h"
#include "state/Project.h"
#include "state/RunMode.h"

namespace {

constexpr UINT kOnLineTimer = 1;
constexpr UINT kRestoreTimer = 2;
constexpr UINT kOnLineMs = 2000;
// Delay of the first on-line read after a command. OnTimer sets the timer again with kOnLineMs, so
// the rhythm goes from 50 ms back to 2000 ms after one tick.
constexpr UINT kCommandMs = 50;
constexpr UINT kRestoreTickMs = 250;
constexpr int kClearPauseMs = 50;
constexpr int kPolledAfterClear = 10;
constexpr int kMostChannel = 4194304;
// Lines past this count are left unread without an error; the byte limit below is handed to
// OpenToRead instead, and a failure there makes the whole read fail.
constexpr std::size_t kMostFileLines = 2000;
constexpr std::uintmax_t kMostFileBytes = 1u << 20;

// Disabled while "On line value" is ticked.
constexpr int kLockedOnLine[] = {
    IDC_IPP_READ,          IDC_IPP_WRITE_CHANGES, IDC_IPP_EDIT_SOCKETS,  IDC_IPP_COPY,
    IDC_IPP_MODBUS_CLIENT, IDC_IPP_ROLLOVER,      IDC_IPP_BACNET_CLIENT, IDC_IPP_OFFLINE_SET,
    IDC_IPP_POLLED_SET,    IDC_IPP_CLEAR_ALL,     IDC_IPP_DOCUMENT,      IDC_IPP_EXPORT,
    IDC_IPP_IMPORT,        IDC_IPP_SAVE_TO_DISK,  IDC_IPP_RESTORE_FROM_DISK, IDC_IPP_COMMAND_WRITE,
    IDC_IPP_OVERRIDE,      IDC_IPP_AUTO};

// The numbers are positions in the list that ModbusFormatItems fills, so a change in that list's
// order must be followed here and in Is64Bit. WriteShownPoint uses both to refuse such formats in
// a multiple read.
bool Is32Bit(int format) {
    return format == 2 || format == 3 || format == 6;
}
bool Is64Bit(int format) {
    return format == 4 || format == 5 || format == 7;
}

// The lines of a file, each at most kIpFileLineLimit - 1 characters (the rest of
// a longer line is dropped) and without its line end; empty when it cannot be read.
std::optional<std::vector<std::string>> ReadFileLines(const std::string& path) {
    TextFile file;
    if (!file.OpenToRead(path, kMostFileBytes)) return std::nullopt;
    std::vector<std::string> lines;
    std::string line;
    while (lines.size() < kMostFileLines && file.Gets(line, kIpFileLineLimit)) {
        // A piece without a newline was either cut at the limit or is the last line of the file.
        bool whole = !line.empty() && line.back() == '\n';
        std::string rest;
        // Reads on to the end of a line that was cut, so that its tail does not come back as a
        // line of its own. On a last line without a newline Gets fails at once and the line is
        // kept.
        while (!whole && file.Gets(rest, kIpFileLineLimit))
            whole = !rest.empty() && rest.back() == '\n';
        lines.emplace_back(WithoutLineEnd(line));
    }
    return lines;
}

std::string PointName(int n) {
    return Format("IP_RMT_%d", n);
}

} // namespace

IPclientRemotePoints::IPclientRemotePoints() : CDeviceDialog(IDD_IP_CLIENT_POINTS, kIpSectionCodec) {
    ON_BN_CLICKED(IDC_IPP_READ, &IPclientRemotePoints::OnReadCurrent);
    ON_BN_CLICKED(IDC_IPP_WRITE_CHANGES, &IPclientRemotePoints::OnWriteChanges);
    ON_BN_CLICKED(IDC_IP_PREVIOUS, &IPclientRemotePoints::OnPrevious);
    ON_BN_CLICKED(IDC_IP_NEXT, &IPclientRemotePoints::OnNext);
    ON_BN_CLICKED(IDC_IPP_FIRST, &IPclientRemotePoints::OnFirst);
    ON_BN_CLICKED(IDC_IPP_LAST, &IPclientRemotePoints::OnLast);
    ON_BN_CLICKED(IDC_IPP_PREV_GROUP, &IPclientRemotePoints::OnPrevGroup);
    ON_BN_CLICKED(IDC_IPP_NEXT_GROUP, &IPclientRemotePoints::OnNextGroup);
    ON_BN_CLICKED(IDC_IPP_COPY, &IPclientRemotePoints::OnCopy);
    ON_BN_CLICKED(IDC_IPP_DELETE, &IPclientRemotePoints::OnDelete);
    ON_BN_CLICKED(IDC_IPP_EDIT_SOCKETS, &IPclientRemotePoints::EditIpAddresses);
    ON_BN_CLICKED(IDC_IPP_COMMAND_WRITE, &IPclientRemotePoints::OnCommandWrite);
    ON_BN_CLICKED(IDC_IPP_OVERRIDE, &IPclientRemotePoints::OnOverride);
    ON_BN_CLICKED(IDC_IPP_AUTO, &IPclientRemotePoints::OnAuto);
    ON_BN_CLICKED(IDC_IPP_ON_LINE, &IPclientRemotePoints::OnOnLine);
    ON_BN_CLICKED(IDC_IPP_CLEAR_STATISTICS, &IPclientRemotePoints::OnClearStatistics);
    // One handler serves a range of ids. OnOptionBox tells the Modbus and BACnet boxes apart and
    // takes any other id for the rollover box, so no foreign control may get an id inside this
    // range.
    ON_COMMAND_RANGE(IDC_IPP_MODBUS_CLIENT, IDC_IPP_ROLLOVER, &IPclientRemotePoints::OnOptionBox);
    ON_BN_CLICKED(IDC_IPP_OFFLINE_SET, &IPclientRemotePoints::OnOfflineSet);
    ON_BN_CLICKED(IDC_IPP_ZERO_BASE, &IPclientRemotePoints::OnZeroBase);
    ON_BN_CLICKED(IDC_IPP_POLLED_SET, &IPclientRemotePoints::OnPolledSet);
    ON_BN_CLICKED(IDC_IPP_CLEAR_ALL, &IPclientRemotePoints::OnClearAll);
    ON_BN_CLICKED(IDC_IPP_SAVE_TO_DISK, &IPclientRemotePoints::OnSaveToDisk);
    ON_BN_CLICKED(IDC_IPP_RESTORE_FROM_DISK, &IPclientRemotePoints::OnRestoreFromDisk);
    ON_BN_CLICKED(IDC_IPP_EXPORT, &IPclientRemotePoints::OnExport);
    ON_BN_CLICKED(IDC_IPP_IMPORT, &IPclientRemotePoints::OnImport);
    ON_BN_CLICKED(IDC_IPP_DOCUMENT, &IPclientRemotePoints::OnDocument);
    ON_CBN_SELCHANGE(IDC_IP_PROTOCOL, &IPclientRemotePoints::OnProtocolChange);
    ON_CBN_SELCHANGE(IDC_IPP_TYPE, &IPclientRemotePoints::OnTypeChange);
    ON_CBN_SELCHANGE(IDC_IPP_QUANTITY, &IPclientRemotePoints::OnQuantityChange);
}

// UpdateData(TRUE) copies the controls into the members through here and UpdateData(FALSE) copies
// them back. A number outside its DDV range makes UpdateData(TRUE) return FALSE, on which the
// handlers stop before they send anything.
void IPclientRemotePoints::DoDataExchange(CDataExchange* pDX) {
    CDeviceDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_IPP_POINT, m_point);
    DDV_MinMaxInt(pDX, m_point, 1, kIpPoints);
    DDX_Text(pDX, IDC_IPP_POLLED, m_polled);
    DDV_MinMaxInt(pDX, m_polled, 1, kIpPoints);
    DDX_Text(pDX, IDC_IPP_CHANNEL, m_channel);
    DDV_MinMaxInt(pDX, m_channel, 0, kMostChannel);
    DDX_Text(pDX, IDC_IPP_VALUE, m_value);
    DDX_Check(pDX, IDC_IPP_ON_LINE, m_onLine);
    DDX_Check(pDX, IDC_IPP_INCLUDE_STATUS, m_includeStatus);
    // Combo boxes are exchanged by position, so these members hold list indexes, and -1 when
    // nothing is selected. The order in which the lists are filled is therefore part of their
    // meaning.
    DDX_CBIndex(pDX, IDC_IP_PROTOCOL, m_protocol);
    DDX_CBIndex(pDX, IDC_IP_SOCKET, m_socket);
    DDX_CBIndex(pDX, IDC_IPP_TYPE, m_type);
    DDX_CBIndex(pDX, IDC_IPP_QUANTITY, m_quantity);
    DDX_CBIndex(pDX, IDC_IPP_FORMAT, m_format);
    DDX_CBIndex(pDX, IDC_IPP_ORDER, m_order);
    DDX_Check(pDX, IDC_IPP_MODBUS_CLIENT, m_modbusClient);
    DDX_Check(pDX, IDC_IPP_ROLLOVER, m_rollover);
    DDX_Check(pDX, IDC_IPP_BACNET_CLIENT, m_bacnetClient);
    DDX_Text(pDX, IDC_IPP_OFFLINE, m_offline);
    DDV_MinMaxInt(pDX, m_offline, 5, 255);
    DDX_Check(pDX, IDC_IPP_ZERO_BASE, m_zeroBase);
    DDX_Check(pDX, IDC_IPP_CLEAR_STATISTICS, m_clearStatistics);
}

// True for a project restore started from the command line or a batch run. OnInitDialog then
// starts the restore by timer, and OnCancel does not ask about unsaved changes.
bool IPclientRemotePoints::Unattended() const {
    return g_projectTransferActive && g_projectRestore && (g_commandLineMode || g_batchRunActive);
}

BOOL IPclientRemotePoints::OnInitDialog() {
    CDeviceDialog::OnInitDialog();
    const auto fill = [this](int id, const std::vector<std::string>& items) {
        auto* combo = static_cast<CComboBox*>(GetDlgItem(id));
        combo->ResetContent();
        for (const std::string& item : items)
            combo->AddString(item);
    };
    fill(IDC_IP_PROTOCOL, IpProtocolItems());
    std::vector<std::string> quantities;
    // Starts at 0 so that the position in the list equals the quantity: index 5 is the text "5",
    // and m_quantity needs no conversion.
    for (int q = 0; q <= kIpMostQuantity; ++q)
        quantities.push_back(Format("%d", q));
    fill(IDC_IPP_QUANTITY, quantities);
    fill(IDC_IPP_FORMAT, ModbusFormatItems());
    fill(IDC_IPP_ORDER, ModbusByteOrderItems());
    m_busy = m_bulk = false;
    // Makes the first EditIpAddresses call ask the socket dialog for a full read; later calls from
    // the button do not ask for it up front.
    m_reloadSockets = true;
    m_unattended = Unattended();
    BeginTransferRecord();
    // Runs the socket dialog and ends with ReadCurrent, which fetches the client enable options.
    // The check for both clients being disabled has to come after it.
    EditIpAddresses();
    if (m_unattended) {
        // The restore is started by a timer so that OnInitDialog can return first; OnTimer then
        // does the work and closes the dialog.
        SetTimer(kRestoreTimer, kRestoreTickMs);
    } else if (!m_modbusClient && !m_bacnetClient) {
        AfxMessageBox("Both Modbus-TCP and BACnet/IP clients are disabled.\n\nEnable any one of them to start polling "
                      "the IP remote points.");
    }
    return TRUE;
}

void IPclientRemotePoints::OnCancel() {
    KillTimer(kOnLineTimer);
    // HandleUnsaved fails when a field holds an invalid value, and the dialog then stays open.
    if (!m_unattended && !HandleUnsaved()) return;
    if (g_projectTransferActive) CommitTransfer();
    CDeviceDialog::OnCancel();
}

BOOL IPclientRemotePoints::OnCommand(WPARAM wParam, LPARAM lParam) {
    // Transfers pump messages, so a click can arrive in the middle of one. While m_working is
    // above zero commands are swallowed here, which keeps a second transfer from starting inside
    // the first; Cancel still passes so that the user can leave.
    if (m_working > 0 && LOWORD(wParam) != IDCANCEL) return TRUE;
    return CDeviceDialog::OnCommand(wParam, lParam);
}

void IPclientRemotePoints::OnTimer(UINT_PTR idEvent) {
    if (idEvent == kRestoreTimer) {
        // Stopped before the restore starts, because the restore pumps messages and a second tick
        // would start it again from inside itself.
        KillTimer(kRestoreTimer);
        if (!RestoreSectionFile()) NoteProblem(Section() + " was not restored whole");
        CommitTransfer();
        EndDialog(IDOK);
        return;
    }
    if (idEvent != kOnLineTimer) return;
    // Polling also ends here when m_onLine was cleared elsewhere, as ReadCurrent does on invalid
    // fields and OnDocument does after its listing.
    if (!m_onLine) {
        KillTimer(kOnLineTimer);
        return;
    }
    // ReadCurrent pumps messages while m_busy is still set, so a tick may arrive during a read. It
    // is skipped and the running timer brings the next one.
    if (m_busy) return;
    ReadCurrent();
    // Setting the same timer id again replaces its interval, which ends the short delay that
    // Command uses. The read may have ended the dialog or switched polling off, hence the test
    // first.
    if (!IsEnded() && m_onLine) SetTimer(kOnLineTimer, kOnLineMs);
}

// --- the point ---

IpPointView IPclientRemotePoints::Shown() const {
    // These fields are what HandleUnsaved compares with m_snapshot. The number of polled points is
    // among them, so changing it counts as an edit, while the point number, the value and the
    // options do not.
    return {.protocol = m_protocol,
            .socket = m_socket,
            .type = m_type,
            .quantity = m_quantity,
            .multiple = m_multiple,
            .channel = m_channel,
            .format = m_format,
            .order = m_order,
            .polled = m_polled};
}

void IPclientRemotePoints::ShowView(const IpPointView& v) {
    m_protocol = v.protocol;
    // Keeps the index inside the socket table and its combo list, whatever the record or file
    // held.
    m_socket = std::clamp(v.socket, 0, kIpSockets - 1);
    m_type = v.type;
    m_quantity = std::clamp(v.quantity, 0, kIpMostQuantity);
    m_multiple = v.multiple;
    m_channel = v.channel;
    m_format = v.format;
    m_order = v.order;
    m_polled = v.polled;
    // The type list depends on the protocol and must be filled before UpdateData(FALSE) selects an
    // entry by index. Filling it may also correct m_type.
    FillTypeList();
    UpdateData(FALSE);
    UpdateControls();
}

void IPclientRemotePoints::FillTypeList() {
    const std::vector<std::string>& items = m_protocol == kIpEntryBacnet   ? IpBacnetTypeItems()
                                            : m_protocol == kIpEntryModbus ? IpModbusTypeItems()
                                                                           : IpNoneTypeItems();
    auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_IPP_TYPE));
    combo->ResetContent();
    for (const std::string& item : items)
        combo->AddString(item);
    // An index outside the new list becomes its last entry: in a list of five, both 7 and -1 turn
    // into 4.
    if (m_type < 0 || m_type >= static_cast<int>(items.size())) m_type = static_cast<int>(items.size()) - 1;
    if (m_protocol == kIpEntryNone) m_type = 0;
}

void IPclientRemotePoints::UpdateControls() {
    const bool bacnet = m_protocol == kIpEntryBacnet;
    const bool modbus = m_protocol == kIpEntryModbus;
    // Format and byte order are shown for Modbus types at list positions 3 and 4 and hidden for
    // the others.
    const bool withFormat = modbus && (m_type == 3 || m_type == 4);
    for (int id : {IDC_IPP_FORMAT, IDC_IPP_ORDER, IDC_IPP_FORMAT_CAPTION, IDC_IPP_ORDER_CAPTION})
        GetDlgItem(id)->ShowWindow(withFormat ? SW_SHOW : SW_HIDE);
    GetDlgItem(IDC_IPP_ZERO_BASE)->ShowWindow(bacnet ? SW_SHOW : SW_HIDE);
    // Points inside a multiple read are written by the first point of their group, so their own
    // fields are locked and the group buttons are enabled instead.
    const bool inGroup = InMultipleRead(Shown());
    for (int id : {IDC_IP_SOCKET, IDC_IPP_TYPE, IDC_IPP_CHANNEL, IDC_IPP_COMMAND_WRITE, IDC_IPP_OVERRIDE, IDC_IPP_AUTO})
        GetDlgItem(id)->EnableWindow(!inGroup);
    GetDlgItem(IDC_IPP_PREV_GROUP)->EnableWindow(inGroup);
    GetDlgItem(IDC_IPP_NEXT_GROUP)->EnableWindow(inGroup);
    GetDlgItem(IDC_IPP_QUANTITY)->EnableWindow((bacnet || modbus) && !inGroup);
    // Overrides what the loop above set for the socket list, since a point without a protocol has
    // no use for a socket.
    GetDlgItem(IDC_IP_SOCKET)->EnableWindow((bacnet || modbus) && !inGroup);
    GetDlgItem(IDC_IPP_COPY)->EnableWindow(!inGroup && m_quantity == 1);
    // Must come last: while on line it disables controls that the lines above may just have
    // enabled.
    EnableForOnLine();
}

void IPclientRemotePoints::EnableForOnLine() {
    // This only disables. Leaving the on-line state is handled in OnOnLine, which enables the
    // whole list again and then calls UpdateControls.
    if (!m_onLine) return;
    for (int id : kLockedOnLine)
        GetDlgItem(id)->EnableWindow(FALSE);
}

void IPclientRemotePoints::Info(const std::string& text) {
    SetDlgItemText(IDC_IP_INFO, text);
}

void IPclientRemotePoints::ReadCurrent() {
    // With an invalid field nothing is read. The members get values inside their ranges and are
    // shown, so that the next UpdateData(TRUE) is not stopped by the same field, and polling is
    // switched off.
    if (!UpdateData(TRUE)) {
        m_polled = kIpPoints;
        m_point = 1;
        m_channel = 1;
        m_onLine = 0;
        UpdateData(FALSE);
        return;
    }
    // Holds off timer ticks until the end of this method, where messages are pumped.
    m_busy = true;
    std::string reply;
    // Fetched before the point because ViewOfRecord needs it to convert the record. A failed or
    // short reply counts as "not zero based".
    m_zeroBase = SendAndWait(EepromReadFrame(kIpOptionZeroBase), reply) == 0 && ReplyHasBytes(reply, 1) &&
                 HexToByte(ReplyByteOffset(0), reply) != 0;
    // If this read or its decoding fails, the option members keep their former values.
    if (SendAndWait(OptionBlockReadFrame(), reply) == 0)
        if (const std::optional<IpClientOptions> options = DecodeOptionBlock(reply)) {
            m_modbusClient = options->modbusEnabled;
            m_rollover = options->closeOnRollover;
            m_bacnetClient = options->bacnetEnabled;
            m_offline = options->offlineSeconds;
        }
    // Starts from what is shown, so a point that cannot be read leaves the fields as they are
    // instead of blanking them.
    IpPointView view = Shown();
    std::optional<IpPointRecord> record;
    // Points are counted from 1 in the dialog and from 0 in the frames: point 1 is sent as index
    // 0.
    if (SendAndWait(PointReadFrame(m_point - 1), reply) == 0) record = DecodePointReply(reply);
    if (record) view = ViewOfRecord(*record, m_zeroBase != 0);
    std::string prefix;
    if (view.protocol == kIpEntryBacnet && !m_bacnetClient) prefix = "BACNET/IP IS DISABLED !\n";
    if (view.protocol == kIpEntryModbus && !m_modbusClient) prefix = "MODBUS-TCP IS DISABLED !\n";
    // Placeholder that stays on screen when the dialog is not on line or the status could not be
    // read.
    m_statusText = prefix + "\n???.";
    if (m_onLine) {
        std::optional<IpPointStatus> status;
        // The request to clear the statistics travels with the status read itself, so it is sent
        // only while on line.
        if (SendAndWait(StatusReadFrame(m_point - 1, m_clearStatistics != 0), reply) == 0)
            status = DecodeStatusReply(reply);
        if (status) {
            m_statusText = StatusText(prefix, *status);
            m_value = status->value;
        }
    }
    // The request lasts for one call. It is dropped here even when no status read was sent.
    m_clearStatistics = 0;
    CorrectViewForProtocol(view);
    ShowView(view);
    // Taken from the members after ShowView has clamped and corrected them; taken from the raw
    // record, those corrections would look like edits by the user.
    m_snapshot = Shown();
    m_snapshotTaken = true;
    // The low seven bits of m_multiple are shown as a number next to the whole byte in
    // hexadecimal: 0x83 appears as "3 (83)".
    if (InMultipleRead(view))
        Info(Format("Read IP Remote point %d\nMultiple read %d (%02X)\n%s", m_point, m_multiple & 0x7F, m_multiple,
                    m_statusText.c_str()));
    else
        Info(Format("Read IP Remote point %d, qtty.=%d\n%s", m_point, m_quantity, m_statusText.c_str()));
    PumpMessage();
    m_busy = false;
}

bool IPclientRemotePoints::WriteShownPoint() {
    // Channel 0 exists only with zero-based numbering; otherwise numbering starts at 1.
    if (!m_zeroBase && m_channel == 0) {
        AfxMessageBox("Channel number must be >= 1");
        return false;
    }
    std::string reply;
    SendAndWait(EepromWriteFrame(kIpOptionOffline, m_offline), reply);
    IpPointView v = Shown();
    // The clamp guards the table access, since m_socket is -1 when the combo box has no selection.
    const IpSocket& socket = g_ipClientSockets.m_sockets[static_cast<std::size_t>(std::clamp(v.socket, 0, kIpSockets - 1))];
    // Two numberings meet here: the view holds a list position (kIpEntry...), the socket a
    // protocol code (kIpCode...). They must not be compared with each other directly.
    if (v.protocol == kIpEntryModbus && socket.protocol != kIpCodeModbus) {
        AfxMessageBox("Modbus-TCP remote points need an IP address socket that is set for the Modbus protocol.\nPlease "
                      "selecct an appropriate IP address from the pool of IP sockets.");
        AfxMessageBox("Wrong modbus socket.\nNothing changed.");
        return false;
    }
    if (v.protocol == kIpEntryBacnet && socket.protocol != kIpCodeBacnet) {
        AfxMessageBox("BACnet/IP remote points need an IP address that is set for the BACnet protocol.\nPlease "
                      "selecct an appropriate IP address from the pool of IP sockets.");
        AfxMessageBox("Wrong bacnet socket.\nNothing changed.");
        return false;
    }
    if (v.protocol == kIpEntryModbus && v.quantity >= 2 && v.quantity <= kIpMostQuantity) {
        if (Is32Bit(v.format)) {
            AfxMessageBox("Modbus 32 bit formats support only single register reads.");
            return false;
        }
        if (Is64Bit(v.format)) {
            AfxMessageBox("Modbus 64 bit formats support only single register reads.");
            return false;
        }
        // The shown point holds the first value, so a quantity of 5 takes over the 4 points after
        // it.
        const int others = v.quantity - 1;
        // RunLoad sets m_bulk so that this question and the one about clearing are not asked for
        // each point of a file.
        if (!m_bulk &&
            AfxMessageBox(Format("You have requested a multiple modbus register read, this will use the following %d "
                                 "remote points to store the incoming values.\nAny configuration on these following "
                                 "%d remote points will be overwritten.\n\nDo you want to continue?",
                                 others, others),
                          MB_YESNO) != IDYES) {
            AfxMessageBox("User cancelled action.\nNothing changed.");
            return false;
        }
    } else if (v.protocol == kIpEntryModbus && v.quantity > kIpMostQuantity) {
        AfxMessageBox("Wrong quantity selected, must be between 1 and 25");
        AfxMessageBox("Wrong quantity.\nNothing changed.");
        return false;
    }
    if (v.protocol == kIpEntryNone) {
        if (v.quantity == 0 && !m_bulk &&
            AfxMessageBox("Are you sure to clear this remote point register?", MB_YESNO) != IDYES) {
            // Reads the stored point again so that the screen no longer shows the rejected edit.
            ReadCurrent();
            AfxMessageBox("User cancelled clear action.\nNothing changed.");
            return false;
        }
        // A cleared point is stored with no group mark and a quantity of 1. The members are
        // changed along with the view, because the snapshot at the end is taken from them.
        v.multiple = m_multiple = 0;
        v.quantity = m_quantity = 1;
    }
    // A point inside a multiple read is written by the group's first point.
    if (InMultipleRead(v)) return false;
    // The whole group is worked out before anything is sent. With 250 points, 25 contiguous ones
    // starting at point 240 would need points up to 264, which is reported as overflow.
    const IpPointWrite plan = PlanPointWrite(m_point, v, m_zeroBase != 0);
    Working working(*this);
    if (plan.overflow) {
        // Refused before its first record, so no half group is left behind.
        AfxMessageBox("Can\xB4t fit all the contiguous multiple reads within the available 250 remote points.");
        AfxMessageBox("Not enough space to save all contiguous remote points from multiple read command");
        return false;
    }
    for (const auto& [index, record] : plan.records) {
        // Records sent before a failure stay written. The snapshot is not renewed in that case, so
        // the point still counts as changed if it differed before.
        if (SendAndWait(PointWriteFrame(index, record), reply) != 0) {
            AfxMessageBox("Error writing IP client remote data");
            return false;
        }
        m_polled = record.polled;
        Info(Format("Write IP Remote point %d", index + 1));
        PumpMessage();
        // The pumped messages may have closed the dialog, and the code below works on its
        // controls.
        if (IsEnded()) return false;
    }
    m_polled = plan.polled;
    SetDlgItemText(IDC_IPP_POLLED, Format("%d", m_polled));
    // What is shown now matches what was sent, so HandleUnsaved has nothing to ask until the next
    // edit.
    m_snapshot = Shown();
    return true;
}

void IPclientRemotePoints::OnWriteChanges() {
    if (!UpdateData(TRUE)) return;
    WriteShownPoint();
}

bool IPclientRemotePoints::HandleUnsaved() {
    // An invalid field is the one case that returns false and keeps the caller where it is.
    // Declining to save returns true, and so does a write that was refused or failed.
    if (!UpdateData(TRUE)) return false;
    // Before the first completed read there is no snapshot to compare with, and nothing is asked.
    if (m_snapshotTaken && Shown() != m_snapshot &&
        AfxMessageBox("Do you want to save changes?", MB_YESNO) == IDYES)
        WriteShownPoint();
    return true;
}

void IPclientRemotePoints::GoTo(int point) {
    m_point = std::clamp(point, 1, kIpPoints);
    // ReadCurrent begins with UpdateData(TRUE) and takes the point number from this control, so
    // the text must be set before the call or the old point would be read.
    SetDlgItemText(IDC_IPP_POINT, Format("%d", m_point));
    ReadCurrent();
}

void IPclientRemotePoints::Step(int delta) {
    if (!HandleUnsaved()) return;
    int next = std::clamp(m_point + delta, 1, kIpPoints);
    // Going forward stops at the last polled point. With 10 polled points, Next on point 10 gives
    // 11, falls back to 10 and reads that point again; going back is limited by 1 alone.
    if (delta > 0 && next > m_polled) next = m_point;
    GoTo(next);
}

void IPclientRemotePoints::OnFirst() {
    if (!HandleUnsaved()) return;
    GoTo(1);
}

void IPclientRemotePoints::OnLast() {
    if (!HandleUnsaved()) return;
    GoTo(m_polled);
}

void IPclientRemotePoints::StepGroup(int delta) {
    if (!HandleUnsaved()) return;
    // Moves on until it lands on a point outside a multiple read or runs out of points. Each step
    // has to read the point, because only its record tells whether it belongs to a group; the
    // question about unsaved edits comes once, before the first step.
    while (!IsEnded()) {
        const int next = m_point + delta;
        if (next < 1 || next > kIpPoints || (delta > 0 && next > m_polled)) break;
        GoTo(next);
        if (!InMultipleRead(Shown())) break;
    }
}

void IPclientRemotePoints::OnCopy() {
    // The shown point is saved first, and nothing is copied if that fails or if there is no point
    // after it.
    if (!UpdateData(TRUE) || !WriteShownPoint() || m_point >= kIpPoints) return;
    ++m_point;
    // The count of polled points grows with a copy placed behind the last one. Copying point 7,
    // channel 12, with 7 points polled gives point 8, channel 13, and 8 polled points.
    if (m_point > m_polled && m_polled < kIpPoints) ++m_polled;
    ++m_channel;
    // The new point is not read first: the fields on screen are its content, and whatever it held
    // before is overwritten.
    UpdateData(FALSE);
    WriteShownPoint();
}

void IPclientRemotePoints::OnDelete() {
    if (AfxMessageBox("Do you want to delete the currently selected remote point?", MB_YESNO) != IDYES) return;
    if (!UpdateData(TRUE)) return;
    m_protocol = kIpEntryNone;
    m_type = m_quantity = m_format = m_order = 0;
    // WriteShownPoint refuses channel 0 unless numbering is zero based, so an emptied point gets
    // channel 1.
    m_channel = 1;
    FillTypeList();
    UpdateData(FALSE);
    WriteShownPoint();
    // Shows what is stored now, whether or not the clearing went through.
    ReadCurrent();
}

void IPclientRemotePoints::OnProtocolChange() {
    if (!UpdateData(TRUE)) return;
    IpPointView v = Shown();
    // Each protocol has its own type list, so the old index would select an unrelated type.
    v.type = 0;
    // Quantity 0 goes with clearing a point; one that gets a protocol needs at least 1.
    if (v.protocol != kIpEntryNone && v.quantity == 0) v.quantity = 1;
    CorrectViewForProtocol(v);
    ShowView(v);
}

void IPclientRemotePoints::OnTypeChange() {
    if (!UpdateData(TRUE)) return;
    IpPointView v = Shown();
    CorrectViewForProtocol(v);
    ShowView(v);
}

void IPclientRemotePoints::OnQuantityChange() {
    OnTypeChange();
}

// --- sockets ---

void IPclientRemotePoints::RunSocketDialog() {
    g_ipClientSockets.DoModal();
}

void IPclientRemotePoints::EditIpAddresses() {
    if (m_reloadSockets) {
        g_ipClientSockets.m_readAll = true;
        m_reloadSockets = false;
    }
    RunSocketDialog();
    // After a write the socket dialog runs a second time with a full read requested.
    if (g_ipClientSockets.m_written) {
        g_ipClientSockets.m_readAll = true;
        RunSocketDialog();
    }
    // The entries are built from the socket table and must be filled after the dialog has run;
    // ReadCurrent then selects the socket of the point again.
    FillSocketList();
    ReadCurrent();
}

void IPclientRemotePoints::FillSocketList() {
    auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_IP_SOCKET));
    combo->ResetContent();
    for (int i = 0; i < kIpSockets; ++i)
        combo->AddString(SocketListEntry(i + 1, g_ipClientSockets.m_sockets[static_cast<std::size_t>(i)]));
    // ResetContent dropped the selection. Entries are labelled from 1, but m_socket is the index
    // from 0, so entry 3 is selected by 2.
    combo->SetCurSel(m_socket);
}

// --- commands, status, options ---

void IPclientRemotePoints::Command(int mode) {
    if (!UpdateData(TRUE)) return;
    if (m_protocol == kIpEntryModbus) {
        AfxMessageBox("Modbus TCP write support is not yet ready, will be added soon.");
        return;
    }
    std::string reply;
    // The result is not tested here. The dialog goes on line below, and the next status reads show
    // the state of the point.
    SendAndWait(PointCommandFrame(m_point - 1, mode, m_value), reply);
    m_onLine = 1;
    CheckDlgButton(IDC_IPP_ON_LINE, BST_CHECKED);
    // Entering the on-line state from code does not run OnOnLine, so the controls are locked here
    // as well.
    EnableForOnLine();
    SetTimer(kOnLineTimer, kCommandMs);
}

void IPclientRemotePoints::OnOnLine() {
    // The box is remembered before the read, because ReadCurrent clears it when a field is
    // invalid. The choice is put back afterwards in both the member and the control.
    const bool ticked = IsDlgButtonChecked(IDC_IPP_ON_LINE) != 0;
    ReadCurrent();
    m_onLine = ticked ? 1 : 0;
    CheckDlgButton(IDC_IPP_ON_LINE, ticked ? BST_CHECKED : BST_UNCHECKED);
    if (ticked) {
        SetTimer(kOnLineTimer, kOnLineMs);
        EnableForOnLine();
    } else {
        KillTimer(kOnLineTimer);
        // First everything in the list is enabled, then UpdateControls disables again what the
        // shown point does not allow. The reverse order would leave locked fields open.
        for (int id : kLockedOnLine)
            GetDlgItem(id)->EnableWindow(TRUE);
        UpdateControls();
    }
}

void IPclientRemotePoints::OnClearStatistics() {
    if (!IsDlgButtonChecked(IDC_IPP_CLEAR_STATISTICS)) return;
    ReadCurrent(); // takes the box: this status read clears the counters
    CheckDlgButton(IDC_IPP_CLEAR_STATISTICS, BST_UNCHECKED);
}

bool IPclientRemotePoints::WriteOption(int address, int value) {
    std::string reply;
    if (SendAndWait(EepromWriteFrame(address, value), reply) == 0) return true;
    AfxMessageBox("Error setting register.");
    return false;
}

// These boxes take effect at once: the new state is written on the click, without waiting for the
// write button.
void IPclientRemotePoints::OnOptionBox(UINT id) {
    const int value = IsDlgButtonChecked(static_cast<int>(id)) ? 1 : 0;
    const int address = id == IDC_IPP_MODBUS_CLIENT ? kIpOptionModbus
                        : id == IDC_IPP_BACNET_CLIENT ? kIpOptionBacnet
                                                      : kIpOptionRollover;
    WriteOption(address, value);
}

void IPclientRemotePoints::OnOfflineSet() {
    if (!UpdateData(TRUE)) return;
    WriteOption(kIpOptionOffline, m_offline);
}

void IPclientRemotePoints::OnZeroBase() {
    WriteOption(kIpOptionZeroBase, IsDlgButtonChecked(IDC_IPP_ZERO_BASE) ? 1 : 0);
    // The numbering base changes how a stored channel is shown, so the point has to be converted
    // anew.
    ReadCurrent();
}

void IPclientRemotePoints::OnPolledSet() {
    if (!UpdateData(TRUE)) return;
    // The number of polled points is carried in the point records, so setting it means writing the
    // shown point.
    WriteShownPoint();
    AfxMessageBox("Set new max. points to poll");
    GoTo(m_polled);
}

void IPclientRemotePoints::OnClearAll() {
    if (AfxMessageBox("If you continue the whole IP remote point database and its IP socket information will be "
                      "cleared.\n\nDo you want to proceed?",
                      MB_YESNO) != IDYES)
        return;
    std::string reply;
    if (SendAndWait(ClearAllFrame(), reply) != 0) {
        AfxMessageBox("Error clearing all IP remote points");
        return;
    }
    Sleep(kClearPauseMs);
    GoTo(1);
    Sleep(kClearPauseMs);
    // The clearing covers the sockets as well, so the table is loaded anew before the list is
    // filled from it and before a point is checked against it.
    g_ipClientSockets.m_readAll = true;
    RunSocketDialog();
    FillSocketList();
    // The count is stored by writing point 1, which GoTo has just shown. A quantity of 1 keeps
    // WriteShownPoint from asking whether to clear that point.
    m_polled = kPolledAfterClear;
    m_quantity = 1;
    UpdateData(FALSE);
    WriteShownPoint();
    AfxMessageBox("Done!");
}

// --- files ---

bool IPclientRemotePoints::ReadForFile(int n, IpPointView& view, IpPointStatus* status) {
    // Reads point n into the caller's view and leaves the shown members untouched. It converts
    // with the numbering base found by the last ReadCurrent. A null status means that none is
    // wanted.
    std::string reply;
    std::optional<IpPointRecord> record;
    if (SendAndWait(PointReadFrame(n - 1), reply) == 0) record = DecodePointReply(reply);
    if (!record) return false;
    view = ViewOfRecord(*record, m_zeroBase != 0);
    CorrectViewForProtocol(view);
    if (status != nullptr) {
        std::optional<IpPointStatus> read;
        if (SendAndWait(StatusReadFrame(n - 1, false), reply) == 0) read = DecodeStatusReply(reply);
        // When a status was asked for, a point without one counts as unread, even though its
        // record arrived.
        if (!read) return false;
        *status = *read;
    }
    return true;
}

bool IPclientRemotePoints::BeginPointFile(const std::string& path, SectionFileWriter& file) {
    if (!UpdateData(TRUE)) return false;
    // During a project transfer an existing file is replaced without a question.
    if (!g_projectTransferActive && FileExists(path) &&
        AfxMessageBox(Format(Tr6(kRemoteOverwriteText).c_str(), path.c_str()), MB_YESNO) != IDYES)
        return false;
    if (file.Open(path)) return true;
    AfxMessageBox(Tr6(kRemoteWriteDiscText));
    return false;
}

std::optional<std::vector<IpPointView>> IPclientRemotePoints::ReadPointsForFile(
    SectionFileWriter& file, const std::string& path, int polled,
    const std::function<std::string(int, const IpPointView&)>& lineOf) {
    // The points are collected in memory and returned as a whole; lineOf serves here only for the
    // progress text. An empty optional tells the caller not to commit.
    std::vector<IpPointView> views;
    int unread = 0;
    for (int n = 1; n <= polled && !IsEnded(); ++n) {
        IpPointView view;
        if (!ReadForFile(n, view, nullptr)) {
            unread = n;
            break;
        }
        Info(lineOf(n, view));
        views.push_back(view);
        PumpMessage();
    }
    // Ends the wait cursor that the caller began, before a message box can appear. Callers must
    // not end it a second time.
    EndWaitCursor();
    if (IsEnded()) return std::nullopt; // left meanwhile: the previous file stays
    // A file with a point that could not be read would look whole: the previous one stays.
    if (unread != 0) {
        file.Abandon();
        AfxMessageBox(Format(Tr6(kRemoteSaveKeptText).c_str(), PointName(unread).c_str(), path.c_str()));
        return std::nullopt;
    }
    return views;
}

bool IPclientRemotePoints::CommitPointFile(SectionFileWriter& file) {
    if (file.Commit()) return true;
    AfxMessageBox(Tr6(kRemoteWriteDiscText));
    return false;
}

void IPclientRemotePoints::OnSaveToDisk() {
    const std::string path = SectionPath();
    SectionFileWriter file;
    if (!BeginPointFile(path, file)) return;
    Working working(*this);
    BeginWaitCursor();
    const std::optional<std::vector<IpPointView>> points =
        ReadPointsForFile(file, path, m_polled, IpSectionPointLine);
    if (points) {
        std::vector<SectionBytes> records;
        // Sockets come first and points follow, the order on which the record numbers rest: the
        // first point is record kIpSockets, counted from 0. RunLoad relies on the same order when
        // it names a record that was not written.
        for (int i = 0; i < kIpSockets; ++i)
            records.push_back(IpSocketRecordBytes(i + 1, g_ipClientSockets.m_sockets[static_cast<std::size_t>(i)]));
        for (std::size_t n = 1; n <= points->size(); ++n)
            records.push_back(IpPointRecordBytes(static_cast<int>(n), (*points)[n - 1]));
        // A point whose bytes its line cannot carry (a format or byte order past
        // the lists, as erased memory reads) is saved in its best form and named.
        const SectionSaveText text = EncodeSection(*Codec(), records);
        for (const std::string& line : text.lines)
            file.Line(line);
        if (CommitPointFile(file)) NameInexactRecords(text.inexact);
    }
    if (!IsEnded()) GoTo(1);
}

bool IPclientRemotePoints::RestoreSectionFile() {
    const std::string path = SectionPath();
    if (!g_projectTransferActive &&
        AfxMessageBox(Format(Tr6(kRemoteReplaceText).c_str(), path.c_str()), MB_YESNO) != IDYES)
        return false;
    // The whole file is read and checked before its first write.
    const IpLoad load = IpLoadOf(ReadSection(*Codec(), path));
    // A file with a fault is refused here as a whole, before the sockets or points are touched.
    if (!load.fault.empty()) {
        NoteProblem(path + " cannot be restored: " + load.fault);
        CliFileOpenError(path, "IPclientRemotePoints(2057)", load.fault);
        AfxMessageBox(Tr6(kRemoteReadDiskText));
        return false;
    }
    return RunLoad(load, "Restoring IP sockets [%d]");
}

void IPclientRemotePoints::OnImport() {
    const std::string path = ProjectFilePath(kIpCsvFile);
    if (!g_projectTransferActive &&
        AfxMessageBox(Format(Tr6(kRemoteReplaceText).c_str(), path.c_str()), MB_YESNO) != IDYES)
        return;
    const std::optional<std::vector<std::string>> lines = ReadFileLines(path);
    if (!lines) {
        CliFileOpenError(path, "IPclientRemotePoints(1860)");
        AfxMessageBox(Tr6(kRemoteReadDiskText));
        return;
    }
    // Import and restore share RunLoad. What ReadIpCsv found wrong travels in the load as messages
    // and stop flags, which RunLoad acts on at the matching step.
    RunLoad(ReadIpCsv(*lines), "Importing from CSV IP sockets [%d]");
}

void IPclientRemotePoints::ShowLoadMessages(const IpLoad& load, IpLoadStep step, int index) {
    // Messages were collected while the file was read and are shown when the write reaches the
    // item they concern. Steps that occur once use index 0.
    for (const IpLoadMessage& m : load.messages)
        if (m.step == step && m.index == index) AfxMessageBox(m.text, m.parse ? MB_ICONEXCLAMATION : MB_OK);
}

bool IPclientRemotePoints::WriteSocket(int index, const IpSocket& socket) {
    // Works on a copy, because the id may be replaced for writing while the loaded data stays as
    // read.
    IpSocket s = socket;
    s.id = RestoredSocketId(s.protocol, s.id);
    std::string reply;
    return SendAndWait(SocketWriteFrame(index, s), reply) == 0;
}

bool IPclientRemotePoints::RunLoad(const IpLoad& load, const char* socketBeat) {
    // Writes the sockets, loads them back, then writes the points. The result is true only if the
    // file was read successfully and no write failed; a single failure is noted by name and the
    // rest goes on.
    bool whole = load.succeeded;
    std::vector<std::string> notWritten; // the sockets and points the gateway or the fields refused
    Working working(*this);
    m_bulk = true;
    BeginWaitCursor();
    for (std::size_t i = 0; i < load.sockets.size() && !IsEnded(); ++i) {
        const int index = static_cast<int>(i);
        ShowLoadMessages(load, IpLoadStep::Socket, index);
        if (WriteSocket(index, load.sockets[i])) {
            Info(Format(socketBeat, index + 1));
        } else {
            whole = false;
            notWritten.push_back(Codec()->recordName(index));
            AfxMessageBox("Error writing socket configuration");
        }
        PumpMessage();
    }
    // Shared ending for the ways out below. It must run on each of them, since it clears m_bulk;
    // left set, later writes by the user would skip their questions.
    const auto finish = [this, &notWritten](const IpLoad& l) {
        ShowLoadMessages(l, IpLoadStep::End, 0);
        if (!notWritten.empty()) NoteProblem("not written: " + JoinNames(notWritten));
        m_bulk = false;
        EndWaitCursor();
    };
    if (load.stopAfterSockets || IsEnded()) {
        finish(load);
        return false;
    }
    // WriteShownPoint compares a point's protocol with that of its socket in this table, so the
    // sockets just written must be loaded before the first point.
    g_ipClientSockets.m_readAll = true;
    RunSocketDialog();
    FillSocketList();
    ShowLoadMessages(load, IpLoadStep::Header, 0);
    if (load.stopAtHeader) {
        finish(load);
        return false;
    }
    m_polled = load.count;
    for (const IpFilePoint& p : load.points) {
        if (IsEnded()) break;
        ShowLoadMessages(load, IpLoadStep::Point, p.number);
        m_point = p.number;
        IpPointView view = p.view;
        // Each point takes the current count of polled points, not one of its own.
        view.polled = m_polled;
        m_protocol = view.protocol;
        m_type = view.type;
        FillTypeList();
        // FillTypeList may have moved the type into the range of the protocol's list. The
        // corrected value is taken over so that view and members agree.
        view.type = m_type;
        m_protocol = view.protocol;
        m_socket = view.socket;
        m_quantity = view.quantity;
        m_multiple = view.multiple;
        m_channel = view.channel;
        m_format = view.format;
        m_order = view.order;
        UpdateData(FALSE);
        // Points inside a multiple read are written by the group's first point.
        if (!InMultipleRead(view) && !WriteShownPoint()) {
            whole = false;
            // Record names count sockets and points together from 0, so point 1 is record
            // kIpSockets and point 3 is kIpSockets + 2.
            notWritten.push_back(Codec()->recordName(kIpSockets + p.number - 1));
        }
    }
    finish(load);
    if (IsEnded()) return false;
    if (load.succeeded) AfxMessageBox("IP remote points restored from disk successfully.");
    GoTo(1);
    return whole;
}

void IPclientRemotePoints::OnExport() {
    const std::string path = ProjectFilePath(kIpCsvFile);
    SectionFileWriter file;
    if (!BeginPointFile(path, file)) return;
    Working working(*this);
    BeginWaitCursor();
    for (const std::string& line : IpCsvSocketComments())
        file.Line(line);
    file.Line("[START]");
    for (int i = 0; i < kIpSockets; ++i)
        file.Line(IpCsvSocketLine(i + 1, g_ipClientSockets.m_sockets[static_cast<std::size_t>(i)]));
    file.Line("[END]");
    for (const std::string& line : IpCsvPointComments())
        file.Line(line);
    file.Line("[Number of of IP remote points]");
    // One copy of the count serves the count line and the reading loop, so the number in the file
    // agrees with the rows that follow.
    const int polled = m_polled;
    file.Line(Format("%d", polled));
    file.Line("[START]");
    const std::optional<std::vector<IpPointView>> points = ReadPointsForFile(file, path, polled, IpCsvPointLine);
    // The header lines already given to the writer are not committed when the points could not all
    // be read.
    if (!points) return;
    for (std::size_t n = 1; n <= points->size(); ++n)
        file.Line(IpCsvPointLine(static_cast<int>(n), (*points)[n - 1]));
    file.Line("[END]");
    if (!CommitPointFile(file)) return;
    AfxMessageBox("Export of CSV file was successfull, you can edit it in Excel if need to change it.");
    ShowInTextViewer(path, kNotepadError);
}

void IPclientRemotePoints::OnDocument() {
    if (!UpdateData(TRUE)) return;
    // Saves the shown point first, because the listing is made from what is read back and not from
    // the screen.
    WriteShownPoint();
    const bool withStatus = m_includeStatus != 0;
    ReportWriter report = ReportWriter::InProject(kIpListingFile, {.failureText = Tr6(kRemoteWriteDiscText)});
    if (!report.Open()) return;
    Working working(*this);
    BeginWaitCursor();
    report.Row("[List of active IP addresses to use for IP remote points polling]");
    int valid = 0;
    for (int i = 0; i < kIpSockets; ++i) {
        const IpSocket& s = g_ipClientSockets.m_sockets[static_cast<std::size_t>(i)];
        // Unused sockets are left out, but the others keep their numbers: with sockets 1 and 3 in
        // use the rows say 1 and 3 and the total is 2.
        if (s.protocol == kIpCodeNone) continue;
        ++valid;
        report.Row(IpListingSocketRow(i + 1, s));
    }
    report.Row(Format("[There are %d valid IP addresses available for use]", valid));
    const int polled = m_polled;
    report.Row(Format("\n[List of %d IP remote points]", polled));
    report.Row("\t[#]       \tBACnet/IP,\tIP[ socketUsed ], protocolUsed,\t dataType-#,\t (Updated, stat, value), "
               "(modbusQuantity, modbusFormat, modbusEndianess)");
    for (int n = 1; n <= polled && !IsEnded(); ++n) {
        IpPointView view;
        IpPointStatus status;
        // Unlike saving and exporting, the listing goes on past an unreadable point and marks it
        // as not read.
        if (!ReadForFile(n, view, withStatus ? &status : nullptr)) {
            report.NotRead(Format("\t[IP_RMT_%d]", n));
            continue;
        }
        const bool disabled = (view.protocol == kIpEntryBacnet && !m_bacnetClient) ||
                              (view.protocol == kIpEntryModbus && !m_modbusClient);
        report.Row(IpListingPointRow(n, view, IpListingStatus(withStatus ? &status : nullptr, disabled)));
        PumpMessage();
    }
    report.Row("[END]");
    report.Close();
    EndWaitCursor();
    // The report is closed by now even if the user left early, but then it is not shown and the
    // controls are not touched.
    if (IsEnded()) return;
    // Both the member and the box are cleared, because ReadCurrent, called through GoTo, takes
    // m_onLine from the box again. A timer still running stops itself on its next tick.
    m_onLine = 0;
    CheckDlgButton(IDC_IPP_ON_LINE, BST_UNCHECKED);
    GoTo(1);
    report.Show(kNotepadError);
}
