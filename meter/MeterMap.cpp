/*
 * Translates between numbers and the meter's hexadecimal text frames, without doing any transfer
 * itself. The builders fill in the request but leave "cc" in place, so the checksum has to be set
 * before a frame goes out. The decoders check the reply's length first and then read at fixed
 * offsets, because the text carries no field marks. The maps and block list describe the same
 * points and tables as data.
 */
#include "meter/MeterMap.h"

#include <cstdint>

#include "link/Frame.h"
#include "platform/io/TextFile.h"

namespace kwatrix {

namespace {

// Entry i names point kPw31InstantFirst + i, so the order carries the meaning. The first six rows
// hold four names each, which makes "Freq_Hz" point 25.
constexpr const char* kInstantNames[] = {
    "Volts_L1_N",     "Volts_L2_N",     "Volts_L3_N",       "Volts_avg_L_N",
    "Volts_L1_L2",    "Volts_L2_L3",    "Volts_L1_L3",      "Volts_avg_L_L",
    "Amps_L1",        "Amps_L2",        "Amps_L3",          "Amps_avg_L3",
    "Kilo_Watts_L1",  "Kilo_Watts_L2",  "Kilo_Watts_L3",    "Kilo_Watts_Total",
    "Kilo_VA_L1",     "Kilo_VA_L2",     "Kilo_VA_L3",       "Kilo_VA_Total",
    "Kilo_VAR_L1",    "Kilo_VAR_L2",    "Kilo_VAR_L3",      "Kilo_VAR_total",
    "Mult_modbus_KW_KVA_KVAR_x1000",    "Freq_Hz",          "Power factor",
    "Crest factor",   "Phase_umbalance_volts",              "Phase_umbalance_amps",
    "THD_L1",         "THD_L2",         "THD_L3",           "THD_TOTAL",
    "Phase_rotation_123_o_132",         "Phase_inversion_0_o_1",
    "Curr_tariff__BIP",
};
// Catches a missing or extra name (36 - 0 + 1 = 37), but not two names swapped.
static_assert(std::size(kInstantNames) == kPw31InstantLast - kPw31InstantFirst + 1);

// Also found by position: "KWh Total" is entry 9, hence point 209.
constexpr const char* kEnergyNames[] = {
    "KWh base",
    "KWh intermediate",
    "KWh peak",
    "KVAh base",
    "KVAh intermediate",
    "KVAh peak",
    "Maximum demand base",
    "Maximum demand intermedia",
    "Maximum demand  peak",
    "KWh Total",
    "KVAh Total",
    "Maximum demand Total",
    "Multiplier KWh/KVAh modbus x1000",
    "MD hr:min base",
    "MD month/day base",
    "MD hr:min intermediate",
    "MD month/day intermediate",
    "MD hr:min  peak",
    "MD month/day  punta",
    "Period power factor",
};
static_assert(std::size(kEnergyNames) == kPw31EnergyLast - kPw31EnergyFirst + 1);

// Sizes in hexadecimal digits, two to a byte, not in bytes.
constexpr std::size_t kFloatDigits = 8;
constexpr std::size_t kWordDigits = 4;
constexpr std::size_t kByteDigits = 2;
// Status 02 keeps the value; 01 or 03 voids it, since 03 & FD leaves 01.
constexpr int kStatusBitsThatVoid = 0xFD; // any status bit but bit 1

} // namespace

// Both ends of a range are included, and a single point has first equal to last. An index means
// something only with its type: 0..23 are instantaneous values in type 5 and hourly energy in type
// 1.
const PointRange kPw31Map[] = {
    {kPointFloat, kPw31InstantFirst, kPw31InstantLast, "instantaneous values (named)"},
    {kPointFloat, kPw31Tariff, kPw31Tariff, "current tariff 0..5"},
    {kPointFloat, kPw31CtRating1, kPw31CtRating3, "current-transformer ratings of phases 1, 2, 3 (A)"},
    {kPointFloat, kPw31CtSecondary, kPw31CtSecondary, "current-transformer secondary code 0..7"},
    {kPointFloat, kPw31CtInversion, kPw31CtInversion, "current-transformer inversion bits"},
    {kPointFloat, kPw31BusAddress, kPw31BusAddress, "bus address 1..254"},
    {kPointFloat, kPw31DstMode, kPw31DstMode, "daylight-saving mode"},
    {kPointFloat, kPw31PeriodMinute, kPw31PeriodMonth, "billing-period change: minute, hour, day, month"},
    {kPointFloat, kPw31VoltCalibration1, kPw31VoltCalibration1, "voltage calibration of phase 1"},
    {kPointFloat, kPw31SpecialFactor, kPw31SpecialFactor, "special factor (secondary code 7)"},
    {kPointFloat, kPw31LastMonth, kPw31LastMonth, "last month register 0..12"},
    {kPointFloat, kPw31VoltCalibration2, kPw31VoltCalibration3, "voltage calibration of phases 2, 3"},
    {kPointFloat, kPw31EnergyFirst, kPw31EnergyLast, "energy of the current period (named)"},
    {kPointHistory, kPw31HourFirst, kPw31HourLast, "kWh of hours 00..23"},
    {kPointHistory, kPw31DayFirst, kPw31DayLast, "kWh of Sunday..Saturday"},
};
// Exported because the header declares the array without a bound, so other sources cannot take its
// size.
const std::size_t kPw31MapSize = std::size(kPw31Map);

// Indexes 41..116 and 121 of type 5 have no entry. Each type 7 range is nine bytes: three tariffs
// with minute, hour and day.
const PointRange kOldMap[] = {
    {kPointFloat, 0, 8, "kWh, kVAh, maximum demand (base, intermediate, peak) of the current period"},
    {kPointFloat, 9, 9, "minutes without power in the current period"},
    {kPointFloat, 10, 13, "current period start: minute, hour, day, month"},
    {kPointFloat, 14, 22, "the nine energy and demand values of the last period"},
    {kPointFloat, 23, 23, "minutes without power in the last period"},
    {kPointFloat, 24, 27, "last period start: minute, hour, day, month"},
    {kPointFloat, 28, 30, "volts, phases A, B, C to neutral"},
    {kPointFloat, 31, 33, "amperes, phases A, B, C"},
    {kPointFloat, 34, 36, "kW total, kVA total, power factor"},
    {kPointFloat, 37, 39, "kW, phases A, B, C"},
    {kPointFloat, 40, 40, "current tariff 1..6"},
    {kPointFloat, 117, 120, "summer tariff: start day, start month, end day, end month"},
    {kPointFloat, 122, 125, "billing-period change: minute, hour, day, month"},
    {kPointByte, 0, 8, "time stamps of the current period's maximum demands (minute, hour, day per tariff)"},
    {kPointByte, 9, 17, "the same for the last period"},
};
const std::size_t kOldMapSize = std::size(kOldMap);

// The address column is descriptive text, not frame bytes. For the waveform, even n from 0 to 62
// makes 32 sub-blocks of two samples, 64 per channel.
const BlockEntry kBlocks[] = {
    {kTableClock, "none", "clock: year (word) 1, month 5, day 7, weekday 9, hour 11, minute 13, second 15"},
    {kTableDst, "none", "daylight-saving dates: summer hour, day, month; winter hour, day, month"},
    {kTableHoliday, "holiday 0..19", "holiday: day, month"},
    {kTableServiceClock, "0", "clock, as table 0x00"},
    {kTableCapture, "1", "starts a waveform capture"},
    {kTableWaveform, "n, even, 0..62", "waveform samples n and n + 1 of every channel (words)"},
    {kTableInstant, "0..4", "instantaneous values: phases, totals; frequency, power factor, unbalances, rotation"},
    {kTableTariff, "day type 0..5", "tariff schedule of one day type: six bytes and the region"},
    {kTableTransformers, "00", "transformer settings: Pw31 four floats; older map three words and a float"},
    {kTableFactory, "0000", "restore factory values"},
    {kTablePeriod, "period 0..16, sub-block 0..3", "energy record of one billing period"},
    {kTableEraseEnergy, "guard byte 0xA5, 00", "clears the accumulated energy; any other guard is refused"},
    {kTableTariffMessage, "0", "special tariff message"},
    {kTableMemory, "area, address (word)", "memory access: 16 bytes from the address"},
};
const std::size_t kBlockCount = std::size(kBlocks);

// The range check keeps the subtraction inside the table; callers must be ready for nullptr.
const char* Pw31InstantName(int index) {
    if (index < kPw31InstantFirst || index > kPw31InstantLast) return nullptr;
    return kInstantNames[index - kPw31InstantFirst];
}

const char* Pw31EnergyName(int index) {
    if (index < kPw31EnergyFirst || index > kPw31EnergyLast) return nullptr;
    return kEnergyNames[index - kPw31EnergyFirst];
}

// The masks keep each field at its width, because %02X sets a minimum and would print 256 as three
// digits, shifting everything after it. An out-of-range number therefore wraps instead. Address 1,
// type 5, index 37 gives ">01152502cc\r".
std::string ReadPointFrame(int address, int type, int index) {
    return Format(">%02X1%X%02X02cc\r", static_cast<unsigned>(address) & 0xFFu, static_cast<unsigned>(type) & 0xFu,
                  static_cast<unsigned>(index) & 0xFFu);
}

std::string WriteFloatPointFrame(int address, int index, float value) {
    std::string frame = Format(">%02X25%02Xnnnnnnnncc\r", static_cast<unsigned>(address) & 0xFFu,
                               static_cast<unsigned>(index) & 0xFFu);
    // Offset 7 is the first "n": one character for ">", two for the address, two for "25" and two
    // for the index. The eight digits replace the placeholders, so the length stays the same.
    FloatToHex(value, 7, frame);
    return frame;
}

// The block type 14 prints as the single digit E: address 1, table 0x0B, sub-block 4 gives
// ">011E0B04cc\r".
std::string ReadBlockFrame(int address, int table, int sub) {
    return Format(">%02X1%X%02X%02Xcc\r", static_cast<unsigned>(address) & 0xFFu, kBlockType,
                  static_cast<unsigned>(table) & 0xFFu, static_cast<unsigned>(sub) & 0xFFu);
}

// The extra byte serves tables addressed in two steps, such as period 3, sub-block 1:
// ">011E1F0301cc\r".
std::string ReadBlockFrame(int address, int table, int sub, int sub2) {
    return Format(">%02X1%X%02X%02X%02Xcc\r", static_cast<unsigned>(address) & 0xFFu, kBlockType,
                  static_cast<unsigned>(table) & 0xFFu, static_cast<unsigned>(sub) & 0xFFu,
                  static_cast<unsigned>(sub2) & 0xFFu);
}

// The memory address takes four digits, as it can exceed one byte: bus address 1, area 0, address
// 1023 gives ">011E220003FFcc\r".
std::string ReadMemoryFrame(int busAddress, int area, int address) {
    return Format(">%02X1%X%02X%02X%04Xcc\r", static_cast<unsigned>(busAddress) & 0xFFu, kBlockType, kTableMemory,
                  static_cast<unsigned>(area) & 0xFFu, static_cast<unsigned>(address) & 0xFFFFu);
}

std::string WriteMemoryFrame(int busAddress, int area, int count, int address, const MemoryRow& field) {
    std::string frame = Format(">%02X2%X%02X%02X%02X%04X", static_cast<unsigned>(busAddress) & 0xFFu, kBlockType,
                               kTableMemory, static_cast<unsigned>(area) & 0xFFu, static_cast<unsigned>(count) & 0xFFu,
                               static_cast<unsigned>(address) & 0xFFFFu);
    // All sixteen bytes are sent whatever the count, so the frame length is fixed; the count tells
    // the meter how many to store.
    for (std::uint8_t byte : field)
        frame += Format("%02X", byte);
    return frame + "cc\r";
}

// Fields are placed by offset, as "mm" stands for both month (9) and minute (17). The numbers are
// plain hexadecimal, not decimal digits: 2024 becomes 07E8 and 59 becomes 3B. "nn" is left for the
// bus address.
std::string SetClockFrame(int year, int month, int day, int weekday, int hour, int minute, int second) {
    std::string frame = ">nn00yyyymmddwwhhmmsscc\r";
    PutHexWord(year, 5, frame);
    PutHexByte(month, 9, frame);
    PutHexByte(day, 11, frame);
    PutHexByte(weekday, 13, frame);
    PutHexByte(hour, 15, frame);
    PutHexByte(minute, 17, frame);
    PutHexByte(second, 19, frame);
    return frame;
}

std::optional<float> DecodePointReply(int type, std::string_view reply) {
    switch (type) {
    case kPointHistory:
    case kPointFloat:
        // Exactly 14 characters: "A", two status digits, eight for the float, two for the checksum
        // and CR.
        if (!ReplyEndsAt(reply, 3 + kFloatDigits)) return std::nullopt;
        // A voided value counts as a successful read of 0, so the caller cannot tell it from a
        // true zero.
        if (HexToByte(1, reply) & kStatusBitsThatVoid) return 0.0f;
        return HexToFloat(3, reply);
    case kPointByte:
        if (!ReplyEndsAt(reply, 3 + kByteDigits)) return std::nullopt;
        // The cast through int8_t restores the sign: FF becomes -1, not 255.
        return static_cast<float>(static_cast<std::int8_t>(HexToByte(3, reply)));
    default:
        return std::nullopt;
    }
}

std::optional<MeterIdentity> DecodeIdentity(std::string_view reply) {
    constexpr std::size_t kCharacters = 12;
    if (!ReplyHolds(reply, 1 + kByteDigits * kCharacters)) return std::nullopt;
    MeterIdentity identity;
    for (std::size_t i = 0; i < kCharacters; ++i)
        identity.text.push_back(static_cast<char>(HexToByte(1 + kByteDigits * i, reply)));
    // Offset 17 is where characters 8 and 9 start (1 + 2 * 8), so these two bytes also stand in
    // the text, where they may be unprintable.
    identity.daysInService = HexToWord(17, reply);
    return identity;
}

// Seven floats need 60 characters in all. Value i starts at 1 + 8i, so kKw, column 3, is read at
// 25. The order must stay that of InstantColumn.
std::optional<InstantValues> DecodeInstantBlock(std::string_view reply) {
    InstantValues values{};
    if (!ReplyHolds(reply, 1 + kFloatDigits * values.size())) return std::nullopt;
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = HexToFloat(1 + kFloatDigits * i, reply);
    return values;
}

std::optional<InstantSummary> DecodeInstantSummary(std::string_view reply) {
    if (!ReplyHolds(reply, 33 + kByteDigits)) return std::nullopt;
    // The values fill the struct by position, so its fields must keep the order of the reply.
    return InstantSummary{HexToFloat(1, reply), HexToFloat(9, reply), HexToFloat(17, reply), HexToFloat(25, reply),
                          HexToByte(33, reply)};
}

std::optional<Transformers> DecodePw31Transformers(std::string_view reply) {
    if (!ReplyHolds(reply, 25 + kFloatDigits)) return std::nullopt;
    return Transformers{{HexToFloat(1, reply), HexToFloat(9, reply), HexToFloat(17, reply)}, HexToFloat(25, reply)};
}

// Needs only 24 characters where the Pw31 layout needs 36, so a Pw31 reply would pass this check
// and be read wrongly. The caller must choose the decoder by meter model.
std::optional<Transformers> DecodeOldTransformers(std::string_view reply) {
    if (!ReplyHolds(reply, 13 + kFloatDigits)) return std::nullopt;
    return Transformers{{static_cast<float>(HexToWord(1, reply)), static_cast<float>(HexToWord(1 + kWordDigits, reply)),
                         static_cast<float>(HexToWord(1 + 2 * kWordDigits, reply))},
                        HexToFloat(13, reply)};
}

} // namespace kwatrix
