// The base EEPROM (table 0x6B) and the memory banks of table 0x71 (bank 0 is the
// base EEPROM again): bytes by address, a write to 0x71 counted by its first byte.
// A configured controller holds a user LCD screen, the fifty LCD names of the
// remote points and no LCD finder yet.

#include <cstdio>
#include <iterator>

#include "sim/Controller.h"

namespace {

namespace reply = sim_reply;

constexpr int kEepromTable = 0x6B;
constexpr int kMemoryTable = 0x71;
constexpr int kLastBank = 5;

// The user LCD screen: byte 32 (200: shown at power-up), the header label - 1 at
// 9593, four RES_FLT - 1 at 9594..9597 (254 and 255: not used).
constexpr int kLcdPowerOn = 32;
constexpr int kLcdScreen = 9593;
constexpr std::uint8_t kLcdScreenBytes[] = {199, 0, 1, 2, 254}; // the name, RES_FLT-1..3, one unused
// The LCD finder: the first ADB, ADI and ADF label at 9590..9592 (255: none);
// the fifty LCD names of 8 bytes at 9592 + 8n; the enhanced finder at 32202.
constexpr int kLcdFinder = 9590;
constexpr int kLcdNames = 9592;
constexpr int kLcdNameBytes = 8;
constexpr int kEnhancedFinder = 32202;
constexpr int kEnhancedFinderBytes = 11;

} // namespace

void Controller::RegisterMemoryTables() {
    tables_.Add(
        {.table = kEepromTable,
         .read = [](Controller& c, const TableAccess& a) { return c.ReadBankBytes(0, a.address, a.count); },
         .write =
             [](Controller& c, TableAccess& a) {
                 if (c.PowerCounterWrite(a)) return std::string(reply::kAck);
                 return c.WriteBankBytes(0, a.address, a.data);
             }});
    tables_.Add({.table = kMemoryTable,
                 .read =
                     [](Controller& c, const TableAccess& a) {
                         if (a.sub > kLastBank) return std::string(reply::kOutOfRange);
                         return c.ReadBankBytes(a.sub, a.address, a.count);
                     },
                 .write = [](Controller& c, TableAccess& a) { return c.CountedBankWrite(a); }});
}

std::string Controller::CountedBankWrite(TableAccess& a) {
    // The first byte says how many data bytes are taken; a byte sent beyond them
    // (the enhanced LCD finder sends one) is not.
    if (a.sub > kLastBank) return std::string(reply::kOutOfRange);
    if (a.data[0] == 0 || a.data[0] > a.data.size() - 1) return std::string(reply::kBadData);
    a.data.resize(1u + a.data[0]);
    a.data.erase(a.data.begin());
    return WriteBankBytes(a.sub, a.address, a.data);
}

void Controller::PresetLcdScreen() {
    SetEeprom(kLcdPowerOn, 0);
    for (std::size_t i = 0; i < std::size(kLcdScreenBytes); ++i)
        SetEeprom(kLcdScreen + static_cast<int>(i), kLcdScreenBytes[i]);
    for (int i = 0; i < 3; ++i)
        SetEeprom(kLcdFinder + i, 255);
    for (int n = 1; n <= 50; ++n) {
        char name[kLcdNameBytes + 1];
        std::snprintf(name, sizeof name, "RMT-%-4d", n);
        for (int i = 0; i < kLcdNameBytes; ++i)
            SetEeprom(kLcdNames + kLcdNameBytes * n + i, static_cast<std::uint8_t>(name[i]));
    }
    for (int i = 0; i <= kEnhancedFinderBytes; ++i)
        SetEeprom(kEnhancedFinder + i, 255);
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
