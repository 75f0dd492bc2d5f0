// The schedule table 0x66 (400 records of ten bytes at sub-byte 0, the schedule's
// index as the address) and the holiday table 0x6E (25 records of day and month,
// the holiday's index as the sub-byte): both keep what was written, as written.
// A configured controller's lighting schedules are preset; the factory clear's
// schedule section empties 0x66.

#include "sim/Controller.h"

namespace {

namespace reply = sim_reply;

constexpr int kScheduleTable = 0x66;
constexpr int kSchedules = 400;
constexpr std::size_t kScheduleBytes = 10;
constexpr int kLightingSchedules = 200;
constexpr int kSchedulesPerGroup = 10;
// A lighting schedule switches its group's RES_BIT (type 8) or BO (type 4); a
// configured controller's are disabled turn-offs of their group's RES_BIT.
constexpr std::uint8_t kDisabledResBitTurnOff = 0x88;
constexpr int kHolidayTable = 0x6E;
constexpr int kHolidays = 25;
constexpr std::size_t kHolidayBytes = 2;

bool ScheduleAt(const TableAccess& a) {
    return a.sub == 0 && a.address >= 0 && a.address < kSchedules;
}
bool HolidayAt(const TableAccess& a) {
    return a.sub >= 0 && a.sub < kHolidays && a.address == 0;
}

} // namespace

void Controller::PresetSchedules() {
    for (int i = 0; i < kLightingSchedules; ++i) {
        std::vector<std::uint8_t> record(kScheduleBytes, 0);
        record[0] = kDisabledResBitTurnOff;
        record[1] = static_cast<std::uint8_t>(i / kSchedulesPerGroup);
        SetRecord(kScheduleTable, 0, i, std::move(record));
    }
}

void Controller::RegisterScheduleTables() {
    tables_.Add({.table = kScheduleTable,
                 .read = [](Controller& c, const TableAccess& a) { return c.FixedRecordRead(a, ScheduleAt(a), kScheduleBytes); },
                 .write = [](Controller& c, TableAccess& a) { return c.FixedRecordWrite(a, ScheduleAt(a), kScheduleBytes); }});
    tables_.Add({.table = kHolidayTable,
                 .read = [](Controller& c, const TableAccess& a) { return c.FixedRecordRead(a, HolidayAt(a), kHolidayBytes); },
                 .write = [](Controller& c, TableAccess& a) { return c.FixedRecordWrite(a, HolidayAt(a), kHolidayBytes); }});
}

std::string Controller::FixedRecordRead(const TableAccess& a, bool inTable, std::size_t length) const {
    if (!inTable) return std::string(reply::kOutOfRange);
    return MakeReply(HexText().Bytes(StoredRecord(a.table, a.sub, a.address, length)).Text());
}

// A write of fewer bytes than the record is refused; bytes beyond it are dropped.
std::string Controller::FixedRecordWrite(TableAccess& a, bool inTable, std::size_t length) {
    if (!inTable || a.data.size() < length) return std::string(reply::kOutOfRange);
    if (!Allowed(kLevelModify)) return std::string(reply::kAccessLevel);
    SetRecord(a.table, a.sub, a.address, std::vector<std::uint8_t>(a.data.begin(), a.data.begin() + static_cast<std::ptrdiff_t>(length)));
    return std::string(reply::kAck);
}
