/*
 * Builds the hex-text frames for the meter's setup blocks and decodes their replies, converting
 * between the dialogs' numbering and the meter's where they differ. Frames leave here with their
 * address and checksum letters still in place, for SendAndWait to fill in. Decoders count
 * positions from the reply's leading character, so data starts at 1, and they return nullopt when
 * ReplyHolds rejects the reply.
 */
#include "meter/SetupFrames.h"

#include "link/Frame.h"
#include "meter/MeterMap.h"
#include "platform/io/TextFile.h"

namespace kwatrix {

namespace {

constexpr int kClockEepromArea = 2;
constexpr int kFieldBusAddress = 5; // protocol at 5, baud rate at 6
constexpr int kFieldBusBytes = 2;

constexpr const char* kWeekdays[] = {"Invalid",  "Sunday", "Monday",   "Tuesday", "Wednesday",
                                     "Thursday", "Friday", "Saturday", "Holiday"};

} // namespace

std::string ErrorWritingText(const std::string& item) {
    return item.empty() ? "Error writing." : "Error writing. " + item;
}

std::string ReadHolidayFrame(int k) {
    // The mask keeps the field at exactly two digits, so the checksum letters stay in position:
    // 300 is sent as 2C, not 12C.
    return Format(">nn1E06%02Xcc\r", static_cast<unsigned>(k) & 0xFFu);
}

std::string WriteHolidayFrame(int k, int day, int month) {
    return Format(">nn2E06%02X%02X%02Xcc\r", static_cast<unsigned>(k) & 0xFFu,
                  static_cast<unsigned>(day) & 0xFFu, static_cast<unsigned>(month) & 0xFFu);
}

std::optional<Holiday> DecodeHolidayReply(std::string_view reply) {
    if (!ReplyHolds(reply, 5)) return std::nullopt;
    return Holiday{HexToByte(1, reply), HexToByte(3, reply)};
}

std::string WritePw31TransformersFrame(const Transformers& t) {
    // The header takes positions 0 to 8 and each float eight hex digits, so the ratios start at 9,
    // 17 and 25 and the calibration at 33. The letters are placeholders overwritten in place, and
    // their number must match the field widths.
    std::string frame = ">dd2E1600iiiiiiiiIIIIIIIIiiiiiiiiffffffffcc\r";
    for (std::size_t i = 0; i < 3; ++i)
        FloatToHex(t.ratio[i], 9 + 8 * i, frame);
    FloatToHex(t.voltageCalibration, 33, frame);
    return frame;
}

std::string WriteOldTransformersFrame(const std::array<int, 3>& ratios, float calibration) {
    // Here the ratios are four-digit words at 9, 13 and 17, which brings the calibration forward
    // to 21.
    std::string frame = ">dd2E1600iiiiIIIIiiiiffffffffcc\r";
    for (std::size_t i = 0; i < 3; ++i)
        WordToHex(ratios[i], 9 + 4 * i, frame);
    FloatToHex(calibration, 21, frame);
    return frame;
}

std::optional<MeterClock> DecodeClockReply(std::string_view reply) {
    // 17 is the leading character, four digits of year and six two-digit fields. The values below
    // are listed in the order of MeterClock's members.
    if (!ReplyHolds(reply, 17)) return std::nullopt;
    return MeterClock{HexToWord(1, reply),  HexToByte(5, reply),  HexToByte(7, reply), HexToByte(9, reply),
                      HexToByte(11, reply), HexToByte(13, reply), HexToByte(15, reply)};
}

const char* WeekdayName(int weekday) {
    return weekday >= 0 && weekday <= 8 ? kWeekdays[weekday] : kWeekdays[0];
}

std::string ClockText(const MeterClock& c) {
    return Format("%d:%02d:%02d  %d/%02d/%04d %s", c.hour, c.minute, c.second, c.day, c.month, c.year,
                  WeekdayName(c.weekday));
}

std::string SyncClockFrame(int tmYear, int tmMon, int tmMday, int tmWday, int hour, int minute, int second) {
    // 124 gives 2024 and 99 gives 1999, while a two-digit 24 also gives 2024.
    const int year = tmYear > 80 ? tmYear + 1900 : tmYear + 2000;
    return SetClockFrame(year, tmMon + 1, tmMday, tmWday + 1, hour, minute, second);
}

int DstModeToMeter(int comboIndex) {
    // An empty selection, -1, is written as manual too.
    return comboIndex >= 0 && comboIndex <= 2 ? comboIndex : kDstManual;
}

int DstModeFromMeter(int value) {
    // Negative values also become 3. Any unlisted value, such as 7, therefore shows as manual and
    // is written back as 255.
    return value >= 0 && value <= 2 ? value : 3;
}

std::string ReadFieldBusFrame(int address) {
    return ReadMemoryFrame(address, kClockEepromArea, kFieldBusAddress);
}

std::string WriteFieldBusFrame(int address, int protocol, int baud) {
    // Only the first two bytes are settings, matching the count of kFieldBusBytes. The others are
    // filled with their own index, 2 upwards.
    MemoryRow field{static_cast<std::uint8_t>(protocol), static_cast<std::uint8_t>(baud)};
    for (std::size_t filler = 2; filler < field.size(); ++filler)
        field[filler] = static_cast<std::uint8_t>(filler);
    return WriteMemoryFrame(address, kClockEepromArea, kFieldBusBytes, kFieldBusAddress, field);
}

std::optional<FieldBus> DecodeFieldBusReply(std::string_view reply) {
    if (!ReplyHolds(reply, 5)) return std::nullopt;
    // The read starts at the protocol's address, so the protocol comes first and the baud setting
    // follows.
    return FieldBus{HexToByte(1, reply), HexToByte(3, reply)};
}

} // namespace kwatrix
