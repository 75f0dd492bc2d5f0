// What the live views read besides the database objects: the historic event log
// (table 0x6A), the limit records (table 0x6F sub 14) and the active system
// alarms (ADB-141, from the alarms' RES_BITs in EEPROM); and the clear command
// (table 0x6F sub 15, FactoryClear.cpp). The tables are registered here.

#include "sim/Controller.h"

namespace {

namespace reply = sim_reply;

// Event log: sub 1 is the header (address 0) and the erase command (address 1,
// no data); sub 0 addresses entries 1..200.
constexpr int kLogEntrySub = 0;
constexpr int kLogHeaderSub = 1;
constexpr int kLogEraseAddress = 1;
constexpr int kLogStored = 1; // kind byte of a stored entry; 0 marks the end
constexpr int kEraseLogEvent = 10;

constexpr int kEventLogTable = 0x6A;

// Limit records 1..16 at addresses 0..15, twelve bytes each.
constexpr int kLimitRecords = 16;
constexpr std::size_t kLimitRecordBytes = 12;
constexpr int kLimitsSub = 14; // table 0x6F
constexpr int kClearSub = 15;  // table 0x6F: the clear command, the section code as address

// Alarms 1..8: the RES_BIT number - 1 that triggers each, from EEPROM byte 9450.
constexpr int kAlarmResBits = 9450;
constexpr int kAlarmCount = 8;
constexpr int kNoResBit = 255; // RES_BIT-256 does not exist
// The LCD message of alarm a (1..8): 16 characters from EEPROM byte 9458 + 16 (a - 1).
constexpr int kAlarmMessages = 9458;
constexpr std::size_t kAlarmMessageBytes = 16;
// A limit record as the limits' reset leaves it: disabled (mode 255), NULL,
// objects 1..1, minimum and maximum 0.
constexpr std::uint8_t kLimitDisabled = 255;

// A configured controller's alarms: bound to RES_BIT-201..208 (off until set),
// with their LCD messages.
constexpr int kPresetAlarmResBit = 201;
constexpr const char* kPresetAlarmMessages[kAlarmCount] = {
    "Supply failure", "Low battery",  "Comm. failure", "Sensor fault",
    "High temperature", "Low pressure", "Door open",     "Service due"};

} // namespace

void Controller::PresetLimits() {
    for (int n = 0; n < kLimitRecords; ++n) {
        std::vector<std::uint8_t> record(kLimitRecordBytes, 0);
        record[0] = kLimitDisabled;
        SetRecord(kSimRamTable, kLimitsSub, n, std::move(record));
    }
}

void Controller::PresetAlarms() {
    if (config_.erasedAlarms) return;
    for (int a = 0; a < kAlarmCount; ++a) {
        SetEeprom(kAlarmResBits + a, static_cast<std::uint8_t>(kPresetAlarmResBit + a - 1));
        std::string message = kPresetAlarmMessages[a];
        message.resize(kAlarmMessageBytes, ' ');
        for (std::size_t i = 0; i < kAlarmMessageBytes; ++i)
            SetEeprom(kAlarmMessages + static_cast<int>(kAlarmMessageBytes) * a + static_cast<int>(i),
                      static_cast<std::uint8_t>(message[i]));
    }
}

void Controller::RegisterViewTables() {
    // The erase command carries no data.
    tables_.Add({.table = kEventLogTable,
                 .read = [](Controller& c, const TableAccess& a) { return c.EventLogRead(a.sub, a.address); },
                 .write = [](Controller& c, TableAccess& a) { return c.EventLogWrite(a.sub, a.address, a.data); },
                 .commands = true});
    tables_.Add({.table = kSimRamTable,
                 .sub = kLimitsSub,
                 .read = [](Controller& c, const TableAccess& a) { return c.LimitRecordRead(a.address); },
                 .write =
                     [](Controller& c, TableAccess& a) {
                         const std::string refusal = c.LimitRecordCheck(a.address, a.data);
                         return refusal.empty() ? c.StoredWrite(a) : refusal;
                     }});
    // With data, the clear sub-block is a record like the others.
    tables_.Add({.table = kSimRamTable,
                 .sub = kClearSub,
                 .write =
                     [](Controller& c, TableAccess& a) {
                         return a.data.empty() ? c.ClearSections(a.address) : c.StoredWrite(a);
                     },
                 .commands = true});
}

void Controller::AddLogEvent(int code, int p1, int p2, int p3) {
    const LocalTime now = Clock();
    AddLogEvent(SimLogEvent{now.hour, now.minute, now.day, now.month, code, p1, p2, p3});
}

void Controller::AddLogEvent(const SimLogEvent& event) {
    const int slot = logHead_ % kSimLogEntries + 1;
    const auto index = static_cast<std::size_t>(slot - 1);
    if (logUsed_[index]) logTail_ = slot % kSimLogEntries + 1; // overwritten: the oldest is the next one
    log_[index] = event;
    logUsed_[index] = true;
    logHead_ = slot;
}

std::string Controller::EventLogRead(int sub, int address) const {
    if (sub == kLogHeaderSub && address == 0)
        return MakeReply(HexText().Byte(0).Word(logHead_).Word(logTail_).Text());
    if (sub != kLogEntrySub || address < 1 || address > kSimLogEntries)
        return std::string(reply::kOutOfRange);
    const auto index = static_cast<std::size_t>(address - 1);
    if (!logUsed_[index]) return MakeReply(HexText().Bytes(std::vector<std::uint8_t>(9, 0)).Text());
    const SimLogEvent& e = log_[index];
    return MakeReply(HexText()
                         .Byte(kLogStored)
                         .Byte(e.hour)
                         .Byte(e.minute)
                         .Byte(e.day)
                         .Byte(e.month)
                         .Byte(e.code)
                         .Byte(e.p1)
                         .Byte(e.p2)
                         .Byte(e.p3)
                         .Text());
}

std::string Controller::EventLogWrite(int sub, int address, const std::vector<std::uint8_t>& data) {
    if (sub != kLogHeaderSub || address != kLogEraseAddress || !data.empty())
        return std::string(reply::kNotAccepted);
    if (!Allowed(kLevelModify)) return std::string(reply::kAccessLevel);
    logUsed_.fill(false);
    logHead_ = 0;
    logTail_ = 0;
    AddLogEvent(kEraseLogEvent); // the controller records who emptied it
    return std::string(reply::kAck);
}

std::string Controller::LimitRecordRead(int address) const {
    if (address >= kLimitRecords) return std::string(reply::kOutOfRange);
    return MakeReply(HexText().Bytes(StoredRecord(kSimRamTable, kLimitsSub, address, kLimitRecordBytes)).Text());
}

std::string Controller::LimitRecordCheck(int address, const std::vector<std::uint8_t>& data) const {
    if (address >= kLimitRecords) return std::string(reply::kOutOfRange);
    if (data.size() != kLimitRecordBytes) return std::string(reply::kBadData);
    return {};
}

int Controller::ActiveAlarms() const {
    int active = 0;
    for (int a = 0; a < kAlarmCount; ++a) {
        const int resBit = Eeprom(kAlarmResBits + a);
        if (resBit != kNoResBit && resBits_[static_cast<std::size_t>(resBit)] != 0) active |= 1 << a;
    }
    return active;
}
