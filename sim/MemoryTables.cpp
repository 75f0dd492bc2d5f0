// The base EEPROM (table 0x6B) and the memory banks of table 0x71 (bank 0 is the
// base EEPROM again): bytes by address, a write to 0x71 counted by its first byte.

#include "sim/Controller.h"

namespace {

namespace reply = sim_reply;

constexpr int kEepromTable = 0x6B;
constexpr int kMemoryTable = 0x71;
constexpr int kLastBank = 5;

} // namespace

void Controller::RegisterMemoryTables() {
    tables_.Add(
        {.table = kEepromTable,
         .read = [](Controller& c, const TableAccess& a) { return c.ReadBankBytes(0, a.address, a.count); },
         .write = [](Controller& c, TableAccess& a) { return c.WriteBankBytes(0, a.address, a.data); }});
    tables_.Add({.table = kMemoryTable,
                 .read =
                     [](Controller& c, const TableAccess& a) {
                         if (a.sub > kLastBank) return std::string(reply::kOutOfRange);
                         return c.ReadBankBytes(a.sub, a.address, a.count);
                     },
                 .write =
                     [](Controller& c, TableAccess& a) {
                         // A counted write: the first byte says how many data bytes follow.
                         if (a.sub > kLastBank) return std::string(reply::kOutOfRange);
                         if (a.data[0] == 0 || a.data[0] != a.data.size() - 1)
                             return std::string(reply::kBadData);
                         a.data.erase(a.data.begin());
                         return c.WriteBankBytes(a.sub, a.address, a.data);
                     }});
}

std::string Controller::ReadBankBytes(int bank, int address, int count) const {
    HexText text;
    for (int i = 0; i < count; ++i)
        text.Byte(banks_[static_cast<std::size_t>(bank)].Read(address + i));
    return MakeReply(text.Text());
}

std::string Controller::WriteBankBytes(int bank, int address, const std::vector<std::uint8_t>& bytes) {
    // The base memory holds the access passwords and settings: only full access changes them.
    const int end = address + static_cast<int>(bytes.size());
    const bool accessBytes = bank == 0 && address <= kEepromAccessMinutes && end > kEepromPasswords;
    if (!Allowed(accessBytes ? kLevelFull : kLevelModify)) return std::string(reply::kAccessLevel);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        banks_[static_cast<std::size_t>(bank)].Write(address + static_cast<int>(i), bytes[i]);
    if (bank == 0) ++eepromWrites_;
    return std::string(reply::kAck);
}
