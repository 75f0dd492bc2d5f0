// The controller's status bit banks and the time stamp of its label table.

#include "sim/Controller.h"

namespace {

constexpr int kStatusBinaryInputs = 1; // sub 1: binary inputs 1..40, five bytes
constexpr int kBinaryInputs = 40;
constexpr int kBinaryOutputs = 64; // sub 2: binary outputs 1..64, eight bytes
constexpr int kLabelRecords = 200;
constexpr int kEepromLabelStampLow = 33;
constexpr int kEepromLabelStampHigh = 34;

} // namespace

std::string Controller::StatusBank(int sub) const {
    const bool inputs = sub == kStatusBinaryInputs;
    const int type = inputs ? kSimBI : kSimBO;
    const int count = inputs ? kBinaryInputs : kBinaryOutputs;
    HexText text;
    for (int first = 0; first < count; first += 8) {
        int packed = 0;
        for (int bit = 0; bit < 8; ++bit) {
            const PointState& p =
                points_[static_cast<std::size_t>(type)][static_cast<std::size_t>(first + bit)];
            if ((p.overridden ? p.forced : p.value) != 0) packed |= 1 << bit;
        }
        text.Byte(packed);
    }
    return MakeReply(text.Text());
}

// Any change of a label record moves the stamp to the device clock's minute of
// the month, the count the label editor shows as days, hours and minutes.
void Controller::StampLabelChange(int sub) {
    if (sub >= kLabelRecords) return;
    const LocalTime now = Clock();
    const int minutes = ((now.day - 1) * 24 + now.hour) * 60 + now.minute;
    SetEeprom(kEepromLabelStampLow, static_cast<std::uint8_t>(minutes & 0xFF));
    SetEeprom(kEepromLabelStampHigh, static_cast<std::uint8_t>((minutes >> 8) & 0xFF));
}
