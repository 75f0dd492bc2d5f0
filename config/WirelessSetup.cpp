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
constexpr const char* kReadFailure = "Error reading WIRELESS.INI";
constexpr std::size_t kMostLines = 2 + 3 * kWirelessLinks + 8; // a little room after "[FIN]"

const Texts6 kWriteFailure = {"Error writing WIRELESS.INI", "Error writing WIRELESS.INI", "Error writing WIRELESS.INI",
                              "Error writing WIRELESS.INI", "Error writing WIRELESS.INI", "Error writing WIRELESS.INI"};

std::uint8_t Byte(int value) {
    return static_cast<std::uint8_t>(value);
}

} // namespace

std::string WirelessRecordFrame(int link) {
    return TableReadFrame(kTableWireless, kRecordSub, link - 1);
}

WirelessLink WirelessLinkFromRecord(int active, int group, int address) {
    return {active != 0 ? 1 : 0, group > kLastGroup ? 0 : group, address > kLastAddress ? 0 : address};
}

std::string WirelessLinkUnrepresentable(int link, int active, int group, int address) {
    const WirelessLink l = WirelessLinkFromRecord(active, group, address);
    if ((l.active ? l.group : 0) == (active != 0 ? group : 0) && l.address == address) return "";
    return Format("wireless link %d holds group %d and address %d, which a restore writes as %d and %d", link,
                  group, address, l.group, l.address);
}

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

std::vector<std::string> WirelessIniLines(const WirelessLinks& links) {
    std::vector<std::string> lines;
    for (const WirelessLink& l : links) {
        lines.push_back(std::to_string(l.active));
        lines.push_back(std::to_string(l.group));
        lines.push_back(std::to_string(l.address));
    }
    return lines;
}

std::optional<WirelessLinks> ReadWirelessIni(const std::string& path, std::string* why) {
    std::string fault;
    SectionFileReader file;
    if (!file.Open(path, kMostLines))
        fault = file.LastError().empty() ? path + " cannot be read" : file.LastError();
    std::string line;
    auto value = [&](int most, int& out) {
        if (!fault.empty()) return false;
        if (!file.Next(line) || file.Refused()) {
            fault = Format("%s holds no valid link value at line %d", path.c_str(), file.LineNumber() + 1);
            return false;
        }
        const std::optional<long> n = ScanInteger(line);
        if (!n || *n < 0 || *n > most) {
            fault = Format("line %d of %s holds no link value in 0..%d", file.LineNumber(), path.c_str(), most);
            return false;
        }
        out = static_cast<int>(*n);
        return true;
    };
    WirelessLinks links{};
    for (WirelessLink& l : links) {
        if (!value(255, l.active) || !value(kLastGroup, l.group) || !value(kLastAddress, l.address)) {
            if (why) *why = fault;
            return std::nullopt;
        }
        l.active = l.active != 0 ? 1 : 0;
    }
    return links;
}

// --- the dialog ---

CWirelessSetup::CWirelessSetup() : CDeviceDialog(IDD_WIRELESS_SETUP, kSection) {
    MapStandardButtons(IDC_WLSS_READ, IDC_WLSS_SAVE, IDC_WLSS_SAVE_DISK, IDC_WLSS_RESTORE_DISK);
    UseSectionFileTexts({&kTextOverwrite, &kWriteFailure, kSectionEnd, nullptr});
    ON_BN_CLICKED(IDC_WLSS_SET_TIMER, &CWirelessSetup::SetLinkTimer);
    ON_BN_CLICKED(IDC_WLSS_ENABLE, &CWirelessSetup::SetRfEnable);
}

void CWirelessSetup::DoDataExchange(CDataExchange* pDX) {
    CDeviceDialog::DoDataExchange(pDX);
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

bool CWirelessSetup::ReadLinks() {
    m_uncarried.clear();
    BeginWaitCursor();
    bool ok = true;
    std::string reply;
    for (int k = 1; k <= kWirelessLinks; ++k) {
        if (SendAndWait(WirelessRecordFrame(k), reply) != 0 || !ReplyHasBytes(reply, 3)) {
            ok = false;
            continue;
        }
        auto b = [&reply](int i) { return HexToByte(ReplyByteOffset(i), reply); };
        m_links[static_cast<std::size_t>(k - 1)] = WirelessLinkFromRecord(b(0), b(1), b(2));
        if (const std::string why = WirelessLinkUnrepresentable(k, b(0), b(1), b(2)); !why.empty())
            m_uncarried.push_back(why);
    }
    if (SendAndWait(EepromReadFrame(kWirelessRfSwitch), reply) == 0 && ReplyHasBytes(reply, 1))
        m_rfEnable = HexToByte(ReplyByteOffset(0), reply) != 0 ? 1 : 0;
    else
        ok = false;
    EndWaitCursor();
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

void CWirelessSetup::SetRfEnable() {
    if (!UpdateData(TRUE)) return;
    std::string reply;
    SendAndWait(EepromWriteFrame(kWirelessRfSwitch, m_rfEnable ? 1 : 0), reply);
    UpdateData(FALSE);
}

void CWirelessSetup::SaveToDisk() {
    if (!UpdateData(TRUE)) return;
    SectionFileWriter file;
    if (!BeginSectionSave(file)) return;
    file.Line(kHeader);
    // The file takes the controller's settings, not unsaved edits; nothing stale is saved.
    if (!ReadLinks()) {
        file.Abandon();
        NoteProblem("the links could not be read; " + SectionPath() + " was left as it was");
        if (!InProjectTransfer()) Tell(Tr6(kTextReadDevice));
        return;
    }
    for (const std::string& line : WirelessIniLines(m_links))
        file.Line(line);
    LongOperation work(*this, nullptr);
    FinishSectionSave(file, work, m_uncarried);
}

void CWirelessSetup::RestoreFromDisk() {
    const std::string path = SectionPath();
    if (!InProjectTransfer() && !AskYesNo(Format(Tr6(kTextReplace).c_str(), path.c_str()))) return;
    // Checked whole before the first write: a bad file writes nothing.
    std::string why;
    const std::optional<WirelessLinks> links = ReadWirelessIni(path, &why);
    if (!links) {
        NoteProblem(why);
        CliFileOpenError(path, kRestoreTag, why);
        Tell(kReadFailure);
        return;
    }
    MarkRecord();
    m_links = *links;
    UpdateData(FALSE);
    WriteToDevice();
    MarkRestoreDone();
}
