// The daylight-saving rules (table 0x6F sub 8): six bytes the PC writes, read
// back with the clock chip's eight registers behind them (BCD, as the chip
// keeps them), which the PC shows as its I2C debug string.

#include "sim/Controller.h"

namespace {

namespace reply = sim_reply;

constexpr int kDstSub = 8;
constexpr std::size_t kRuleBytes = 6;

std::uint8_t Bcd(int value) {
    return static_cast<std::uint8_t>((value / 10) << 4 | value % 10);
}

} // namespace

void Controller::RegisterDstTable() {
    tables_.Add({.table = kSimRamTable,
                 .sub = kDstSub,
                 .read = [](Controller& c, const TableAccess& a) { return c.DstRulesRead(a.address); },
                 .write = [](Controller& c, TableAccess& a) { return c.DstRulesWrite(a); }});
}

std::string Controller::DstRulesRead(int address) const {
    if (address != 0) return std::string(reply::kOutOfRange);
    std::vector<std::uint8_t> bytes = StoredRecord(kSimRamTable, kDstSub, 0, kRuleBytes);
    const LocalTime t = Clock();
    const std::uint8_t chip[] = {Bcd(t.second), Bcd(t.minute),     Bcd(t.hour),         Bcd(t.dayOfWeek + 1),
                                 Bcd(t.day),    Bcd(t.month),       Bcd(t.year % 100),   0x10};
    bytes.insert(bytes.end(), std::begin(chip), std::end(chip));
    bytes.resize(16, 0);
    return MakeReply(HexText().Bytes(bytes).Text());
}

std::string Controller::DstRulesWrite(const TableAccess& a) {
    if (a.address != 0 || a.data.size() != kRuleBytes) return std::string(reply::kBadData);
    if (!Allowed(kLevelModify)) return std::string(reply::kAccessLevel);
    SetRecord(kSimRamTable, kDstSub, 0, a.data);
    return std::string(reply::kAck);
}
