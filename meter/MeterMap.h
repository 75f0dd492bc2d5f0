#pragma once
// What Kwatrix asks of a meter, named once: the request kinds, the points of
// the Pw31 map and of the older map (Pw29, Pw27), the blocks, and the frame
// builders and reply decoders as pure functions. In templates "aa", "nn" and
// "dd" stand for the bus address and "cc" for the checksum (SetFrameChecksum).
//
// Replies: "A", the data as hexadecimal text, two checksum digits, CR. Data byte
// i stands at offset 1 + 2i. A decoder reads only an accepted reply; one too
// short for it gives nullopt, which callers treat as a failed read.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kwatrix {

// --- request kinds ---

struct RequestKind {
    const char* name;
    const char* frame; // template, or the printf form the builder below fills
    const char* reply;
};
inline constexpr RequestKind kRequestKinds[] = {
    {"presence", ">nnFcc\r", "A"},
    {"identification", ">nn09cc\r", "twelve bytes: name (0..3), firmware (4..7); days in service at 17"},
    {"set clock", ">nn00yyyymmddwwhhmmsscc\r", "A"},
    {"read point", ">%02X1%X%02X02cc\r", "status byte at 1, value at 3"},
    {"write point, type 5", ">%02X25%02Xnnnnnnnncc\r", "A"},
    {"read block", ">%02X1%X%02X%02Xcc\r", "block data"},
    {"write block", ">aa2E", "A"},
};
inline constexpr const char* kPresenceFrame = ">nnFcc\r";
inline constexpr const char* kIdentityFrame = ">nn09cc\r";

// --- point types ---

inline constexpr int kPointHistory = 1; // floats: the Pw31's energy history
inline constexpr int kPointFloat = 5;   // floats; integer settings held as floats
inline constexpr int kPointByte = 7;    // signed bytes: the older map's time stamps
inline constexpr int kBlockType = 14;   // the "1E" and "2E" block commands

// --- the Pw31 map ---

enum Pw31Point : int {
    // type 5
    kPw31InstantFirst = 0, // 0..36: instantaneous values, named by Pw31InstantName
    kPw31InstantLast = 36,
    kPw31Tariff = 37, // current tariff 0..5: summer base, intermediate, peak; winter base, intermediate, peak
    kPw31CtRating1 = 100, // 100..102: current-transformer ratings of phases 1..3 (amperes)
    kPw31CtRating3 = 102,
    kPw31CtSecondary = 103, // current-transformer secondary code 0..7
    kPw31CtInversion = 105, // bit 0 phase 1, bit 1 phase 2, bit 2 phase 3
    kPw31BusAddress = 109,  // 1..254
    kPw31DstMode = 116,     // 0 disabled, 1 automatic (summer), 2 automatic (winter), 255 manual dates
    kPw31PeriodMinute = 122, // 122..125: billing-period change minute, hour, day, month (0 every month)
    kPw31PeriodMonth = 125,
    kPw31VoltCalibration1 = 126,
    kPw31SpecialFactor = 128, // with secondary code 7
    kPw31LastMonth = 129,     // last month register 0..12
    kPw31VoltCalibration2 = 130,
    kPw31VoltCalibration3 = 131,
    kPw31EnergyFirst = 200, // 200..219: energy of the current period, named by Pw31EnergyName
    kPw31EnergyLast = 219,
    // type 1
    kPw31HourFirst = 0, // 0..23: kWh of hours 00..23
    kPw31HourLast = 23,
    kPw31DayFirst = 30, // 30..36: kWh of Sunday..Saturday
    kPw31DayLast = 36,
};

// "Volts_L1_N" .. "Curr_tariff__BIP" for 0..36, "KWh base" .. "Period power
// factor" for 200..219; nullptr for any other index.
const char* Pw31InstantName(int index);
const char* Pw31EnergyName(int index);

// --- the older map (Pw29, Pw27) ---

enum OldMapPoint : int {
    // type 5
    kOldCurrentEnergy = 0,  // 0..8: kWh, kVAh, maximum demand (base, intermediate, peak) of this period
    kOldCurrentNoPower = 9, // minutes without power
    kOldCurrentStart = 10,  // 10..13: period start minute, hour, day, month
    kOldLastEnergy = 14,    // 14..22: the nine values of the last period
    kOldLastNoPower = 23,
    kOldLastStart = 24,   // 24..27
    kOldVolts = 28,       // 28..30: volts, phases A, B, C to neutral
    kOldAmps = 31,        // 31..33
    kOldKwTotal = 34,     // kW total, 35 kVA total, 36 power factor
    kOldKw = 37,          // 37..39: kW of phases A, B, C
    kOldTariff = 40,      // current tariff 1..6
    kOldSummerTariff = 117, // 117..120: summer tariff start day, month, end day, month
    kOldPeriodChange = 122, // 122..125: billing-period change minute, hour, day, month
    // type 7
    kOldStampsCurrent = 0, // 0..8: time stamps of this period's maximum demands (minute, hour, day per tariff)
    kOldStampsLast = 9,    // 9..17: the same for the last period
};

// --- the maps as data ---

struct PointRange {
    int type;
    int first;
    int last;
    const char* meaning;
};
extern const PointRange kPw31Map[];
extern const std::size_t kPw31MapSize;
extern const PointRange kOldMap[];
extern const std::size_t kOldMapSize;

// --- blocks ---

enum MeterTable : int {
    kTableClock = 0x00,         // year (word) at 1, month 5, day 7, weekday 9, hour 11, minute 13, second 15
    kTableDst = 0x05,           // summer hour, day, month; winter hour, day, month
    kTableHoliday = 0x06,       // holiday 0..19: day, month
    kTableServiceClock = 0x07,  // sub-block 0: the clock, as table 0x00
    kTableCapture = 0x08,       // sub-block 1 starts a waveform capture
    kTableWaveform = 0x0A,      // sub-block n (even): samples n and n + 1 of every channel
    kTableInstant = 0x0B,       // sub-blocks 0..4: instantaneous values
    kTableTariff = 0x15,        // day type 0..5: six schedule bytes and the region
    kTableTransformers = 0x16,  // sub-block 0: the transformer settings
    kTableFactory = 0x1E,       // restores factory values
    kTablePeriod = 0x1F,        // period 0..16, sub-block 0..3: energy record
    kTableEraseEnergy = 0x20,   // clears the accumulated energy
    kTableTariffMessage = 0x21, // the special tariff message
    kTableMemory = 0x22,        // memory area, address: 16 bytes
};

// The one guard byte that table 0x20 takes (">dd1E20A500cc\r").
inline constexpr int kEraseGuard = 0xA5;

struct BlockEntry {
    int table;
    const char* address; // the sub-block or address bytes
    const char* content;
};
extern const BlockEntry kBlocks[];
extern const std::size_t kBlockCount;

// --- frame builders ---

// ">%02X1%X%02X02cc\r": address, type (one hexadecimal digit), index.
std::string ReadPointFrame(int address, int type, int index);
// ">%02X25%02Xnnnnnnnncc\r" with the value's IEEE pattern written at offset 7.
std::string WriteFloatPointFrame(int address, int index, float value);
// ">%02X1%X%02X%02Xcc\r": address, type 14, table, sub-block.
std::string ReadBlockFrame(int address, int table, int sub);
// ">%02X1%X%02X%02X%02Xcc\r": address, type 14, table, two sub-block bytes.
std::string ReadBlockFrame(int address, int table, int sub, int sub2);
// Block 0x22: ">%02X1%X%02X%02X%04Xcc\r", the 16 bytes from an address of a
// memory area; a write carries area, count, address and a 16-byte field of
// which the first `count` bytes are stored.
inline constexpr int kMemoryRow = 16;
using MemoryRow = std::array<std::uint8_t, kMemoryRow>;
std::string ReadMemoryFrame(int busAddress, int area, int address);
std::string WriteMemoryFrame(int busAddress, int area, int count, int address, const MemoryRow& field);

// ">nn00yyyymmddwwhhmmsscc\r": the numbers as hexadecimal digits, year at 5.
std::string SetClockFrame(int year, int month, int day, int weekday, int hour, int minute, int second);

// --- reply decoders ---

// An accepted reply holds data up to dataEnd (exclusive) before its checksum and CR.
inline bool ReplyHolds(std::string_view reply, std::size_t dataEnd) {
    return reply.size() >= dataEnd + 3;
}
// ... and nothing more: the length of a reply whose layout the map fixes.
inline bool ReplyEndsAt(std::string_view reply, std::size_t dataEnd) {
    return reply.size() == dataEnd + 3;
}

// A point read's value: types 1 and 5 the float at 3 (0 when a status bit other
// than bit 1 is set), type 7 the byte at 3 as a signed number; nullopt for a
// reply of another length (the status byte and the value, no more), or a type
// without a decoding.
std::optional<float> DecodePointReply(int type, std::string_view reply);

struct MeterIdentity {
    std::string text; // the twelve characters at offsets 1, 3, ..., 23
    int daysInService = 0;
    bool IsPw31() const { return text.starts_with("PW31"); }
    // A meter of the older register map.
    bool IsOlderModel() const { return text.starts_with("PW29") || text.starts_with("PW27"); }
};
std::optional<MeterIdentity> DecodeIdentity(std::string_view reply);

// Block 0x0B, sub-blocks 0..3: volts line-neutral, volts line-line, amperes, kW,
// kVA, kVAR, THD (sub-block 3: the averages and totals).
using InstantValues = std::array<float, 7>;
enum InstantColumn { kVoltsLn, kVoltsLl, kAmps, kKw, kKva, kKvar, kThd };
std::optional<InstantValues> DecodeInstantBlock(std::string_view reply);

// Block 0x0B, sub-block 4.
struct InstantSummary {
    float frequency = 0;
    float powerFactor = 0;
    float voltageUnbalance = 0;
    float currentUnbalance = 0;
    int phaseRotation = 0;
};
std::optional<InstantSummary> DecodeInstantSummary(std::string_view reply);

// Block 0x16: the Pw31 holds four floats (ratios of phases A, B, C and the
// voltage calibration); the older map three words and a float.
struct Transformers {
    std::array<float, 3> ratio{};
    float voltageCalibration = 0;
};
std::optional<Transformers> DecodePw31Transformers(std::string_view reply);
std::optional<Transformers> DecodeOldTransformers(std::string_view reply);

} // namespace kwatrix
