// The SMS controller's live sending state (table 0x6F sub 12, record n - 1 for
// slot n): its state, the sends still due and the minutes to the next. The slots
// themselves are EEPROM bytes from 24008, 100 a slot. A slot sends while it is
// enabled and its RES_BIT is on. Other models have no such records.

#include "sim/Controller.h"

namespace {

namespace reply = sim_reply;

constexpr int kSmsSub = 12;
constexpr int kSmsSlots = 20;
constexpr int kFirstSlotByte = 24008;
constexpr int kSlotBytes = 100;
constexpr char kSmsModelLetter = 'M';

} // namespace

void Controller::RegisterSmsTable() {
    tables_.Add({.table = kSimRamTable,
                 .sub = kSmsSub,
                 .read = [](Controller& c, const TableAccess& a) { return c.SmsStateRead(a.address); },
                 .write = RefuseWrite});
}

std::string Controller::SmsStateRead(int address) const {
    const bool smsModel = config_.model.size() >= 3 && config_.model[2] == kSmsModelLetter;
    if (!smsModel || address < 0 || address >= kSmsSlots) return std::string(reply::kOutOfRange);
    const int base = kFirstSlotByte + kSlotBytes * address;
    const bool sending = Eeprom(base) == 1 && ResBit(Eeprom(base + 1));
    const std::vector<std::uint8_t> state = {static_cast<std::uint8_t>(sending ? 1 : 0),
                                  static_cast<std::uint8_t>(sending ? Eeprom(base + 2) + 1 : 0),
                                  static_cast<std::uint8_t>(sending ? Eeprom(base + 3) : 0)};
    return MakeReply(HexText().Bytes(state).Text());
}
