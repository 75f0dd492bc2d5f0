// RES_BITs through their tables: one at a time by zero-based index (table 0x6C),
// and in groups of 64 from an index (table 0x6F sub 3); a write of either sets
// one RES_BIT per data byte from the address on.

#include "sim/Controller.h"

namespace {

namespace reply = sim_reply;

constexpr int kResBitTable = 0x6C;
constexpr int kResBitGroupsSub = 3;

} // namespace

void Controller::RegisterResBitTables() {
    auto write = [](Controller& c, TableAccess& a) { return c.WriteResBits(a); };
    tables_.Add({.table = kResBitTable,
                 .read = [](Controller& c, const TableAccess& a) { return c.ResBitRead(a.address); },
                 .write = write});
    tables_.Add({.table = kSimRamTable,
                 .sub = kResBitGroupsSub,
                 .read = [](Controller& c, const TableAccess& a) { return c.ResBitGroups(a.address); },
                 .write = write});
}

// The index, then the RES_BIT.
std::string Controller::ResBitRead(int address) const {
    if (address >= static_cast<int>(resBits_.size())) return std::string(reply::kOutOfRange);
    return MakeReply(HexText().Byte(address).Byte(resBits_[static_cast<std::size_t>(address)]).Text());
}

// Eight bytes of eight bits from the zero-based index, bit 0 first.
std::string Controller::ResBitGroups(int address) const {
    HexText text;
    for (int g = 0; g < 8; ++g) {
        int packed = 0;
        for (int bit = 0; bit < 8; ++bit) {
            const int index = address + 8 * g + bit;
            if (index < static_cast<int>(resBits_.size()) && resBits_[static_cast<std::size_t>(index)] != 0)
                packed |= 1 << bit;
        }
        text.Byte(packed);
    }
    return MakeReply(text.Text());
}

std::string Controller::WriteResBits(const TableAccess& a) {
    if (a.address + static_cast<int>(a.data.size()) > static_cast<int>(resBits_.size()))
        return std::string(reply::kOutOfRange);
    if (!Allowed(kLevelModify)) return std::string(reply::kAccessLevel);
    for (std::size_t i = 0; i < a.data.size(); ++i)
        resBits_[static_cast<std::size_t>(a.address) + i] = a.data[i] != 0;
    return std::string(reply::kAck);
}
