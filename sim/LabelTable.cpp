// The label table 0x68: one record per label (sub-byte 0..199: type, number and
// 18 name bytes), and the time stamp in EEPROM that every change of one moves.

#include <algorithm>

#include "sim/Controller.h"

namespace {

namespace reply = sim_reply;

constexpr std::size_t kLabelBytes = 20; // type, number, 18 name bytes
constexpr std::size_t kReadBytes = 21;  // and the last used label index
constexpr int kEepromLabelStampLow = 33;
constexpr int kEepromLabelStampHigh = 34;

} // namespace

void Controller::RegisterLabelTable() {
    tables_.Add({.table = kSimLabelTable,
                 .read = [](Controller& c, const TableAccess& a) { return c.LabelRead(a); },
                 .write = [](Controller& c, TableAccess& a) { return c.LabelWrite(a); }});
}

std::string Controller::LabelRead(const TableAccess& a) const {
    std::vector<std::uint8_t> record = StoredRecord(kSimLabelTable, a.sub, a.address, kReadBytes);
    // Byte 20: the controller keeps the index of the last used label itself.
    int last = -1;
    for (const auto& [key, bytes] : records_)
        if (std::get<0>(key) == kSimLabelTable && std::get<1>(key) < kSimLabelRecords && !bytes.empty() &&
            bytes[0] != 0)
            last = std::max(last, std::get<1>(key));
    record[kLabelBytes] = static_cast<std::uint8_t>(last < 0 ? 255 : last);
    return MakeReply(HexText().Bytes(record).Text());
}

std::string Controller::LabelWrite(const TableAccess& a) {
    if (!Allowed(kLevelModify)) return std::string(reply::kAccessLevel);
    std::vector<std::uint8_t> record = a.data;
    if (record.size() > kLabelBytes) record.resize(kLabelBytes);
    SetRecord(kSimLabelTable, a.sub, a.address, std::move(record));
    StampLabelChange(a.sub);
    return std::string(reply::kAck);
}

// Any change of a label record moves the stamp to the device clock's minute of
// the month, the count the label editor shows as days, hours and minutes.
void Controller::StampLabelChange(int sub) {
    if (sub >= kSimLabelRecords) return;
    const LocalTime now = Clock();
    const int minutes = ((now.day - 1) * 24 + now.hour) * 60 + now.minute;
    SetEeprom(kEepromLabelStampLow, static_cast<std::uint8_t>(minutes & 0xFF));
    SetEeprom(kEepromLabelStampHigh, static_cast<std::uint8_t>((minutes >> 8) & 0xFF));
}
