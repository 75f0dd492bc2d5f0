// The PLC's logic blocks, table 0x69: one 10-byte record per block (type and
// p1..p9), the PLC and block number in the address. Sub-byte 0 reads and writes
// the block; 1 and 2 are the PLC editor's other views of the same record.

#include <algorithm>

#include "sim/Controller.h"

namespace {

constexpr int kLogicTable = 0x69;
constexpr std::size_t kBlockBytes = 10;
constexpr int kBlockSub = 0;   // every view reads the record written with sub 0
constexpr int kResultsSub = 2; // the block's results: none simulated

} // namespace

void Controller::RegisterLogicBlockTable() {
    tables_.Add({.table = kLogicTable,
                 .read = [](Controller& c, const TableAccess& a) { return c.LogicBlockRead(a); },
                 .write = [](Controller& c, TableAccess& a) { return c.LogicBlockWrite(a); }});
}

std::string Controller::LogicBlockRead(const TableAccess& a) const {
    std::vector<std::uint8_t> record = StoredRecord(kLogicTable, kBlockSub, a.address, kBlockBytes);
    if (a.sub == kResultsSub) std::fill(record.begin() + 1, record.end(), 0);
    return MakeReply(HexText().Bytes(record).Text());
}

std::string Controller::LogicBlockWrite(const TableAccess& a) {
    if (!Allowed(kLevelModify)) return std::string(sim_reply::kAccessLevel);
    SetRecord(kLogicTable, kBlockSub, a.address, a.data);
    return std::string(sim_reply::kAck);
}
