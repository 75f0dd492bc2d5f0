// The tables tq8sim holds as plain records until their feature defines more:
// a read answers the record last written (16 bytes, zeros where nothing was
// written, or the blank memory's byte), a write needs the modify level and stores the bytes as they came.

#include <algorithm>

#include "sim/Controller.h"

namespace {

namespace reply = sim_reply;

constexpr int kRecordBytes = 16;

// The gateway's USB delete; the BACnet tables 0xCE..0xDF no query uses.
constexpr int kStoredTables[] = {0xEC, 0xD4, 0xD5, 0xD6, 0xD7, 0xD8, 0xD9, 0xDA, 0xDB};

} // namespace

void Controller::RegisterStoredTables() {
    for (int table : kStoredTables)
        tables_.Add({.table = table});
    tables_.Add({.table = kSimRamTable}); // the sub-blocks no feature claims
}

// The stored bytes, padded with zeros or cut to the record's length.
std::vector<std::uint8_t> Controller::StoredRecord(int table, int sub, int address,
                                                   std::size_t length) const {
    std::vector<std::uint8_t> record(length, config_.blankMemory.value_or(0));
    if (auto it = records_.find({table, sub, address}); it != records_.end())
        std::copy_n(it->second.begin(), std::min(it->second.size(), record.size()), record.begin());
    return record;
}

std::string Controller::StoredRead(const TableAccess& a) const {
    return MakeReply(HexText().Bytes(StoredRecord(a.table, a.sub, a.address, kRecordBytes)).Text());
}

std::string Controller::StoredWrite(const TableAccess& a) {
    if (!Allowed(kLevelModify)) return std::string(reply::kAccessLevel);
    SetRecord(a.table, a.sub, a.address, a.data);
    return std::string(reply::kAck);
}
