// The access level and its table 0x72: a read answers the power-on level, the
// level in force, the minutes it stays open and the configured minutes; a write
// of eight bytes submits a password, which opens its level for those minutes.

#include <algorithm>

#include "sim/Controller.h"

namespace {

namespace reply = sim_reply;

constexpr int kAccessTable = 0x72;

// A submitted password matches a stored one when the stored text is not empty and
// equal up to its end (a zero or an erased byte ends it).
bool PasswordMatches(const std::vector<std::uint8_t>& typed, const std::uint8_t* stored) {
    int length = 0;
    while (length < 8 && stored[length] != 0 && stored[length] != 0xFF)
        ++length;
    if (length == 0) return false;
    for (int i = 0; i < 8; ++i) {
        const std::uint8_t want = i < length ? stored[i] : 0;
        const std::uint8_t got =
            typed[static_cast<std::size_t>(i)] == 0xFF ? 0 : typed[static_cast<std::size_t>(i)];
        if (want != got) return false;
    }
    return true;
}

} // namespace

void Controller::RegisterAccessTable() {
    tables_.Add({.table = kAccessTable,
                 .read =
                     [](Controller& c, const TableAccess& a) {
                         return a.sub == 0 && a.address == 0 ? c.AccessRecord()
                                                             : std::string(reply::kOutOfRange);
                     },
                 .write = [](Controller& c, TableAccess& a) { return c.Unlock(a.data); }});
}

int Controller::AccessLevel() const {
    return OpenMinutesLeft() > 0 ? std::min(accessLevel_, openLevel_) : accessLevel_;
}

int Controller::OpenMinutesLeft() const {
    if (openLevel_ < 0) return 0;
    const std::int64_t left = openUntilMs_ - ProcessClock().MonotonicMs();
    return left > 0 ? static_cast<int>((left + 59999) / 60000) : 0;
}

void Controller::ApplyPowerOnAccess() {
    const int powerOn = Eeprom(kEepromPowerOnLevel);
    accessLevel_ = powerOn > 3 ? kLevelFull : powerOn;
    openLevel_ = -1;
}

std::string Controller::AccessRecord() const {
    return MakeReply(HexText()
                         .Byte(Eeprom(kEepromPowerOnLevel))
                         .Byte(AccessLevel())
                         .Byte(OpenMinutesLeft())
                         .Byte(Eeprom(kEepromAccessMinutes))
                         .Text());
}

std::string Controller::Unlock(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() != 8) return std::string(reply::kBadData);
    // A wrong password leaves the level as it is; the PC does not examine the reply.
    for (int level = kLevelFull; level <= kLevelModify; ++level) {
        std::uint8_t stored[8];
        for (int i = 0; i < 8; ++i)
            stored[i] = Eeprom(kEepromPasswords + 8 * level + i);
        if (PasswordMatches(bytes, stored)) {
            // Access stays open for the configured minutes, then falls back.
            openLevel_ = OpenMinutesLeft() > 0 ? std::min(openLevel_, level) : level;
            openUntilMs_ = ProcessClock().MonotonicMs() + 60000LL * Eeprom(kEepromAccessMinutes);
            break;
        }
    }
    return std::string(reply::kAck);
}
