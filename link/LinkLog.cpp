#include "link/LinkLog.h"

#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/io/Clock.h"
#include "platform/io/LogFile.h"
#include "platform/io/Paths.h"
#include "platform/io/TextFile.h"
#include "platform/ui/MessageBox.h"

namespace {

// EEPROM bytes 60..83 hold the controller's three 8-byte level passwords.
constexpr int kFirstPasswordByte = 60;
constexpr int kLastPasswordByte = 83;
constexpr int kEepromTable = 0x6B;
constexpr int kMemoryTable = 0x71;      // bank 0 is the same EEPROM
constexpr int kAccessTable = 0x72;      // a write submits a password
constexpr std::size_t kDataOffset = 13; // after ">", address, command, table, sub-byte, address

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

int HexField(std::string_view text, std::size_t at, std::size_t digits) {
    if (at + digits > text.size()) return -1;
    int value = 0;
    for (std::size_t i = 0; i < digits; ++i) {
        const int digit = HexValue(text[at + i]);
        if (digit < 0) return -1;
        value = value * 16 + digit;
    }
    return value;
}

// A table read ("1E") or write ("2E") as the frame (or its template) spells it.
struct TableAccess {
    bool write = false;
    int table = 0;
    int sub = 0;
    int address = 0;
};

std::optional<TableAccess> ParseTableAccess(std::string_view frame) {
    if (frame.size() < kDataOffset || frame[0] != '>') return std::nullopt;
    const std::string_view command = frame.substr(3, 2);
    if (command != "1E" && command != "2E") return std::nullopt;
    TableAccess access;
    access.write = command == "2E";
    access.table = HexField(frame, 5, 2);
    access.sub = HexField(frame, 7, 2);
    access.address = HexField(frame, 9, 4);
    if (access.table < 0 || access.sub < 0 || access.address < 0) return std::nullopt;
    return access;
}

bool HoldsEeprom(const TableAccess& access) {
    return access.table == kEepromTable || (access.table == kMemoryTable && access.sub == 0);
}

bool IsPasswordByte(int address) {
    return address >= kFirstPasswordByte && address <= kLastPasswordByte;
}

// End of the data digits: the checksum's two characters (and the CR) follow.
std::size_t DataEnd(std::string_view text) {
    const std::size_t tail = !text.empty() && text.back() == '\r' ? 3 : 2;
    return text.size() > tail ? text.size() - tail : 0;
}

void MaskByteAt(std::string& text, std::size_t at, std::size_t end) {
    if (at + 2 > end) return;
    text[at] = '*';
    text[at + 1] = '*';
}

} // namespace

std::string LinkLogPath(const char* windowsPath) {
    return MapWindowsPath(windowsPath);
}

namespace {

// The logs a run appends to stay open while it goes on; each entry is flushed.
// Never destroyed: the link thread may log until the process ends.
struct OpenLog {
    std::unique_ptr<LogFile> file;
    unsigned checkedIn = 0;        // the transaction whose first entry looked at the name
    std::int64_t checkedAtMs = 0; // when it looked
};

struct OpenLogs {
    std::mutex mutex;
    std::map<std::string, OpenLog> files;
    unsigned transaction = 1; // counted by RecheckLinkLogs
    // The fixed logs' paths, as the environment maps them, and HELVANE_HOME and
    // HOME as they were then.
    std::map<std::string, std::string, std::less<>> mapped;
    std::string helvaneHome;
    std::string home;
};

// Whether the log's name is looked at before this entry: on the first entry of a
// transaction, and at least once a second for entries outside transactions. A log
// moved away within a transaction gets the rest of that transaction's entries in
// its old place, where nothing is lost.
bool DueForCheck(const OpenLogs& logs, OpenLog& log) {
    constexpr std::int64_t kLongestUncheckedMs = 1000;
    const std::int64_t now = MonotonicMs();
    if (log.checkedIn == logs.transaction && now - log.checkedAtMs < kLongestUncheckedMs) return false;
    log.checkedIn = logs.transaction;
    log.checkedAtMs = now;
    return true;
}

OpenLogs& TheOpenLogs() {
    static auto* logs = new OpenLogs;
    return *logs;
}

constexpr std::size_t kMostOpenLogs = 8; // a run that moves its folder often keeps no stale ones

} // namespace

namespace {

std::string_view Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// everyEntry: the name is looked at before every entry, not only when due.
bool AppendOpenLog(OpenLogs& logs, const std::string& path, std::string_view entry, bool everyEntry) {
    auto found = logs.files.find(path);
    if (found != logs.files.end() && (everyEntry || DueForCheck(logs, found->second)) &&
        found->second.file->Moved()) { // removed or rotated: a fresh file
        logs.files.erase(found);
        found = logs.files.end();
    }
    if (found == logs.files.end()) {
        auto file = std::make_unique<LogFile>();
        if (!file->Open(path)) return false;
        if (logs.files.size() >= kMostOpenLogs) logs.files.clear();
        found = logs.files.emplace(path, OpenLog{std::move(file), logs.transaction, MonotonicMs()}).first;
    }
    if (found->second.file->Append(entry)) return true;
    logs.files.erase(found);
    return false;
}

} // namespace

bool AppendLinkLog(const char* windowsPath, std::string_view entry) {
    OpenLogs& logs = TheOpenLogs();
    std::lock_guard lock(logs.mutex);
    // The fixed names are mapped once for each place the environment names.
    if (Variable("HELVANE_HOME") != logs.helvaneHome || Variable("HOME") != logs.home) {
        logs.helvaneHome = Variable("HELVANE_HOME");
        logs.home = Variable("HOME");
        logs.mapped.clear();
    }
    auto mapped = logs.mapped.find(std::string_view(windowsPath));
    if (mapped == logs.mapped.end()) mapped = logs.mapped.emplace(windowsPath, LinkLogPath(windowsPath)).first;
    return AppendOpenLog(logs, mapped->second, entry, false);
}

bool AppendKeptLog(const std::string& path, std::string_view entry) {
    OpenLogs& logs = TheOpenLogs();
    std::lock_guard lock(logs.mutex);
    return AppendOpenLog(logs, path, entry, true);
}

void RecheckLinkLogs() {
    OpenLogs& logs = TheOpenLogs();
    std::lock_guard lock(logs.mutex);
    ++logs.transaction;
}

void CloseLinkLogs() {
    OpenLogs& logs = TheOpenLogs();
    std::lock_guard lock(logs.mutex);
    logs.files.clear();
}

void AppendEmulatorLog(std::string_view entry) {
    if (!AppendLinkLog(kEmulatorLog, entry))
        AfxMessageBox("Error opening: IP-Emulator.LOG\nIt might be in use by another application.");
}

void AppendBridgeLog(std::string_view entry) {
    if (!AppendLinkLog(kIpBridgeLog, entry))
        AfxMessageBox("Error opening: IP-Opto22_bridge.LOG\nIt might be in use by another application.");
}

std::string TimeLine(const LocalTime& t) {
    return Format("TIME: %02d:%02d:%02d.%03d DATE: %02d/%02d/%04d\n", t.hour, t.minute, t.second,
                  t.millisecond, t.day, t.month, t.year);
}

std::string TimeStamp(const LocalTime& t) {
    return Format("[TIME: %02d:%02d:%02d.%03d DATE: %02d/%02d/%04d] ", t.hour, t.minute, t.second,
                  t.millisecond, t.day, t.month, t.year);
}

std::string ShortTimeStamp(const LocalTime& t) {
    return Format("[TIME: %02d:%02d:%02d.%03d] ", t.hour, t.minute, t.second, t.millisecond);
}

std::string MaskFrameSecrets(std::string_view frame) {
    std::string masked(frame);
    const auto access = ParseTableAccess(frame);
    if (!access || !access->write) return masked;
    const std::size_t end = DataEnd(frame);
    if (access->table == kAccessTable) {
        for (std::size_t at = kDataOffset; at + 2 <= end; at += 2)
            MaskByteAt(masked, at, end);
        return masked;
    }
    if (!HoldsEeprom(*access)) return masked;
    // A bank write carries a byte count before the data.
    const std::size_t first = access->table == kMemoryTable ? kDataOffset + 2 : kDataOffset;
    for (std::size_t at = first, address = static_cast<std::size_t>(access->address); at + 2 <= end;
         at += 2, ++address)
        if (IsPasswordByte(static_cast<int>(address))) MaskByteAt(masked, at, end);
    return masked;
}

std::string MaskReplySecrets(std::string_view frame, std::string_view reply) {
    std::string masked(reply);
    const auto access = ParseTableAccess(frame);
    if (!access || access->write || !HoldsEeprom(*access)) return masked;
    const std::size_t start = reply.find('A');
    if (start == std::string_view::npos) return masked;
    const std::size_t end = DataEnd(reply);
    for (std::size_t at = start + 1, address = static_cast<std::size_t>(access->address); at + 2 <= end;
         at += 2, ++address)
        if (IsPasswordByte(static_cast<int>(address))) MaskByteAt(masked, at, end);
    return masked;
}

std::string MaskRequestSecrets(std::string_view requestAddress) {
    const std::size_t cmd = requestAddress.find("cmd=");
    if (cmd == std::string_view::npos) return std::string(requestAddress);
    const std::size_t start = cmd + 4;
    std::size_t end = requestAddress.find("\\r", start);
    if (end == std::string_view::npos) end = requestAddress.size();
    // The relay frame has no CR: give it one so the data ends where the checksum starts.
    std::string frame = MaskFrameSecrets(std::string(requestAddress.substr(start, end - start)) + "\r");
    frame.pop_back();
    std::string masked(requestAddress.substr(0, start));
    masked += frame;
    masked += requestAddress.substr(end);
    return masked;
}
