/*
 * Edits the active flag, group and address of the wireless links, the link timer and the RF
 * switch, and moves the link settings to and from a section file. The free functions translate
 * between record bytes, frames and file lines. The dialog keeps two copies: m_links, cleaned up
 * for the fields, and m_readRecords, the bytes as the controller sent them. Saving reads the
 * controller again and takes the second copy; restoring fills the first and sends it through
 * WriteToDevice. The port must be open before any of these exchanges.
 */
#include "config/WirelessSetup.h"

#include "device/DeviceTexts.h"
#include "device/SectionFile.h"
#include "link/SendAndWait.h"
#include "link/Status.h"
#include "link/Tables.h"
#include "platform/io/TextFile.h"
#include "resources/celmora/WirelessTemplates.h"
#include "state/Language.h"

namespace {

constexpr int kRecordSub = 19;
constexpr int kSetupSub = 1;
constexpr int kLinkTimerSub = 17;
constexpr int kLastGroup = 10;
constexpr int kLastAddress = 199;
constexpr UINT kTransferTickMs = 100;
constexpr const char* kSection = "WIRELESS.INI";
constexpr const char* kHeader = "[INICIO INALAMBRICOS]";
constexpr const char* kRestoreTag = "WirelessSetup";
const Texts6 kWriteFailure = {"Error writing WIRELESS.INI", "Error writing WIRELESS.INI", "Error writing WIRELESS.INI",
                              "Error writing WIRELESS.INI", "Error writing WIRELESS.INI", "Error writing WIRELESS.INI"};
const Texts6 kReadFailure = {"Error reading WIRELESS.INI", "Error reading WIRELESS.INI",
                             "Error reading WIRELESS.INI", "Error reading WIRELESS.INI",
                             "Error reading WIRELESS.INI", "Error reading WIRELESS.INI"};

std::uint8_t Byte(int value) {
    return static_cast<std::uint8_t>(value);
}

} // namespace

std::string WirelessRecordFrame(int link) {
    return TableReadFrame(kTableWireless, kRecordSub, link - 1);
}

// Values beyond the field limits become 0, so the fields never start with numbers their own range
// check refuses. A record of 255, 255, 255 gives active 1, group 0, address 0.
WirelessLink WirelessLinkFromRecord(int active, int group, int address) {
    return {active != 0 ? 1 : 0, group > kLastGroup ? 0 : group, address > kLastAddress ? 0 : address};
}

// The frame carries two bytes per link and no active flag; group 0 stands for inactive. Group 3
// with address 12 is sent as 3, 12 when active and as 0, 12 when not.
std::string WirelessSetupFrame(const WirelessLinks& links) {
    std::vector<std::uint8_t> bytes;
    for (const WirelessLink& l : links) {
        bytes.push_back(Byte(l.active ? l.group : 0));
        bytes.push_back(Byte(l.address));
    }
    return TableWriteFrame(kTableWireless, kSetupSub, 0, bytes);
}

std::string WirelessLinkTimerFrame(int seconds) {
    const std::uint8_t byte[] = {Byte(seconds)};
    return TableWriteFrame(kTableWireless, kLinkTimerSub, 0, byte);
}

namespace {

std::string WirelessName(int index) {
    return Format("wireless link %d", index + 1);
}

bool WirelessRecordUnused(int, std::span<const std::uint8_t> record) {
    return record[0] == 0 || record[1] == 0 || record[1] > kLastGroup;
}

// An unused slot loses flag and group but keeps its address: record 1, 0, 25 becomes the lines
// "0", "0", "25".
std::vector<std::string> WirelessRecordLines(int index, std::span<const std::uint8_t> record) {
    WirelessLink l = WirelessLinkFromRecord(record[0], record[1], record[2]);
    if (WirelessRecordUnused(index, record)) l.active = l.group = 0;
    return {std::to_string(l.active), std::to_string(l.group), std::to_string(l.address)};
}

// The live record the setup write leaves: the controller takes a link whose group
// is not 0 as active.
RecordFromLines WirelessRecordOfLines(int, std::span<const std::string> lines) {
    RecordFromLines record;
    const std::optional<long> active = ScanInteger(lines[0]);
    const std::optional<long> group = ScanInteger(lines[1]);
    const std::optional<long> address = ScanInteger(lines[2]);
    // Each optional is tested before it is dereferenced, and only the first fault is reported. A
    // faulty record returns with no bytes.
    if (!active || *active < 0 || *active > 255)
        record.fault = "its active flag is no number in 0..255";
    else if (!group || *group < 0 || *group > kLastGroup)
        record.fault = Format("its group is no number in 0..%d", kLastGroup);
    else if (!address || *address < 0 || *address > kLastAddress)
        record.fault = Format("its address is no number in 0..%d", kLastAddress);
    if (!record.fault.empty()) return record;
    const std::uint8_t written = *active != 0 ? Byte(static_cast<int>(*group)) : 0;
    record.bytes = {Byte(written != 0 ? 1 : 0), written, Byte(static_cast<int>(*address))};
    return record;
}

} // namespace

const SectionCodec kWirelessCodec = {
    kSection,
    kHeader,
    kWirelessLinks,
    3,
    false,
    WirelessName,
    WirelessRecordLines,
    WirelessRecordOfLines,
    WirelessRecordUnused,
};

// --- the dialog ---

CWirelessSetup::CWirelessSetup() : CDeviceDialog(IDD_WIRELESS_SETUP, kWirelessCodec) {
    MapStandardButtons(IDC_WLSS_READ, IDC_WLSS_SAVE, IDC_WLSS_SAVE_DISK, IDC_WLSS_RESTORE_DISK);
    UseSectionFileTexts({&kTextOverwrite, &kWriteFailure, nullptr, &kReadFailure});
    ON_BN_CLICKED(IDC_WLSS_SET_TIMER, &CWirelessSetup::SetLinkTimer);
    ON_BN_CLICKED(IDC_WLSS_ENABLE, &CWirelessSetup::SetRfEnable);
}

void CWirelessSetup::DoDataExchange(CDataExchange* pDX) {
    CDeviceDialog::DoDataExchange(pDX);
    // The control ids of each column must be consecutive, since row k is found by adding k to the
    // first id. Each range check directly follows the transfer of its field, so a refusal points
    // at the right control.
    for (int k = 0; k < kWirelessLinks; ++k) {
        WirelessLink& l = m_links[static_cast<std::size_t>(k)];
        DDX_Check(pDX, IDC_WLSS_ACTIVE + k, l.active);
        DDX_Text(pDX, IDC_WLSS_GROUP + k, l.group);
        DDV_MinMaxInt(pDX, l.group, 0, kLastGroup);
        DDX_Text(pDX, IDC_WLSS_ADDRESS + k, l.address);
        DDV_MinMaxInt(pDX, l.address, 0, kLastAddress);
    }
    DDX_Check(pDX, IDC_WLSS_ENABLE, m_rfEnable);
    DDX_Text(pDX, IDC_WLSS_LINK_TIMER, m_linkTimer);
    // This check runs on every UpdateData(TRUE), so a timer outside 60..250 also holds up writing
    // and saving the links. ReadLinks does not fetch the timer; the field starts at the default of
    // 90.
    DDV_MinMaxInt(pDX, m_linkTimer, 60, 250);
}

BOOL CWirelessSetup::OnInitDialog() {
    CDeviceDialog::OnInitDialog();
    OpenForCommandLine("wireless links", 65);
    if (!OpenPort()) {
        // A project transfer never waits for a person: the section fails at once.
        if (InProjectTransfer()) AbandonProjectTransfer();
        return TRUE;
    }
    ReadLinks();
    StartTimer(kTransferTickMs);
    return TRUE;
}

void CWirelessSetup::OnTimer(UINT_PTR idEvent) {
    if (idEvent == 1 && TakeTransferTick()) RunProjectTransfer();
}

void CWirelessSetup::OnCancel() {
    CloseDeviceDialog(*this);
}

// Goes on after a failed link, so one silent record does not cost the others. The record is
// emptied before the exchange, which marks a link that could not be read, while m_links keeps its
// earlier value. A group of 255 stays 255 in the record but becomes 0 in m_links.
bool CWirelessSetup::ReadLinks() {
    BeginWaitCursor();
    bool ok = true;
    std::string reply;
    for (int k = 1; k <= kWirelessLinks; ++k) {
        std::optional<SectionBytes>& record = m_readRecords[static_cast<std::size_t>(k - 1)];
        record.reset();
        if (SendAndWait(WirelessRecordFrame(k), reply) != 0 || !ReplyHasBytes(reply, 3)) {
            ok = false;
            continue;
        }
        auto b = [&reply](int i) { return Byte(HexToByte(ReplyByteOffset(i), reply)); };
        record = SectionBytes{b(0), b(1), b(2)};
        m_links[static_cast<std::size_t>(k - 1)] = WirelessLinkFromRecord(b(0), b(1), b(2));
    }
    if (SendAndWait(EepromReadFrame(kWirelessRfSwitch), reply) == 0 && ReplyHasBytes(reply, 1))
        m_rfEnable = HexToByte(ReplyByteOffset(0), reply) != 0 ? 1 : 0;
    else
        ok = false;
    EndWaitCursor();
    // Runs after a partial read too, and replaces edits in the fields that were not yet taken into
    // the members.
    UpdateData(FALSE);
    return ok;
}

void CWirelessSetup::WriteToDevice() {
    if (!UpdateData(TRUE)) {
        NoteProblem("the fields refused the values");
        return;
    }
    for (WirelessLink& l : m_links)
        if (!l.active) l.group = 0;
    std::string reply;
    // Both writes are sent whatever the first one returns, and a failure of either gives a single
    // note.
    const bool links = SendAndWait(WirelessSetupFrame(m_links), reply) == 0;
    const bool rf = SendAndWait(EepromWriteFrame(kWirelessRfSwitch, m_rfEnable ? 1 : 0), reply) == 0;
    if (!links || !rf) NoteProblem("the controller refused the wireless settings");
    // A project restore closes the dialog once its record is kept.
    if (!InProjectTransfer()) OnCancel();
}

void CWirelessSetup::SetLinkTimer() {
    if (!UpdateData(TRUE)) return;
    std::string reply;
    SendAndWait(WirelessLinkTimerFrame(m_linkTimer), reply);
    OnCancel();
}

// Sends the switch alone: link edits are taken into m_links but not written. The dialog stays
// open, unlike after setting the link timer.
void CWirelessSetup::SetRfEnable() {
    if (!UpdateData(TRUE)) return;
    std::string reply;
    SendAndWait(EepromWriteFrame(kWirelessRfSwitch, m_rfEnable ? 1 : 0), reply);
    UpdateData(FALSE);
}

void CWirelessSetup::SaveToDisk() {
    if (!UpdateData(TRUE)) return;
    // Link 0 has to be asked for first, because that call refreshes all the records the later
    // calls return. A link that could not be read yields an empty optional.
    RunSectionSave([this](int k) -> std::optional<SectionBytes> {
        // The file takes the controller's settings, not unsaved edits.
        if (k == 0) ReadLinks();
        return m_readRecords[static_cast<std::size_t>(k)];
    });
}

void CWirelessSetup::RestoreFromDisk() {
    RunSectionRestore(kRestoreTag, [this](const std::vector<RecordFromLines>& links) {
        for (std::size_t k = 0; k < links.size(); ++k) {
            const SectionBytes& b = links[k].bytes;
            m_links[k] = {b[0], b[1], b[2]};
        }
        // The fields must show the restored links before the write, because WriteToDevice starts
        // by copying the fields back into m_links and would otherwise send the old ones. The file
        // holds no RF switch, so the write sends the m_rfEnable the dialog already had.
        UpdateData(FALSE);
        WriteToDevice();
    });
}
