#pragma once
// Frames and reply decoders of the setup dialogs, as pure functions beside
// them: holidays (block 0x06), transformers (block 0x16 of either map), the
// clock (block 0x00), the field-bus settings (block 0x22, the clock's EEPROM),
// factory values (block 0x1E), and the daylight-saving mode of point 116.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "meter/MeterMap.h"

namespace kwatrix {

inline constexpr int kHolidays = 20;

// The text every failed write shows, with the item that failed: "Error writing."
// alone, or followed by " " and the item ("Holiday[3]", "Day type 2", ...).
std::string ErrorWritingText(const std::string& item = {});

// --- holidays ---
std::string ReadHolidayFrame(int k);                      // ">nn1E06%02Xcc\r"
std::string WriteHolidayFrame(int k, int day, int month); // ">nn2E06%02X%02X%02Xcc\r"
struct Holiday {
    int day = 0;
    int month = 0;
};
std::optional<Holiday> DecodeHolidayReply(std::string_view reply);
// Holidays 1 to 9 of Mexico, day/month.
inline constexpr std::array<Holiday, 9> kMexicoHolidays = {
    {{1, 1}, {5, 2}, {21, 3}, {5, 5}, {16, 9}, {12, 10}, {20, 11}, {25, 12}, {31, 12}}};

// --- transformers ---
inline constexpr const char* kReadTransformersFrame = ">dd1E1600cc\r";
// The Pw31's four floats at 9, 17, 25, 33.
std::string WritePw31TransformersFrame(const Transformers& t);
// The older map's three words at 9, 13, 17 and the float at 21.
std::string WriteOldTransformersFrame(const std::array<int, 3>& ratios, float calibration);

// --- clock ---
inline constexpr const char* kReadClockFrame = ">dd1E00cc\r";
struct MeterClock {
    int year = 0;
    int month = 0;
    int day = 0;
    int weekday = 0; // 0 invalid, 1 Sunday .. 7 Saturday, 8 holiday
    int hour = 0;
    int minute = 0;
    int second = 0;
};
std::optional<MeterClock> DecodeClockReply(std::string_view reply);
// "Invalid", "Sunday" .. "Saturday", "Holiday"; "Invalid" above 8.
const char* WeekdayName(int weekday);
// "%d:%02d:%02d  %d/%02d/%04d %s"
std::string ClockText(const MeterClock& clock);
// The set-the-clock frame for a local time (struct tm fields: years since 1900,
// month 0..11, weekday 0 Sunday): years above 80 count from 1900, others from 2000.
std::string SyncClockFrame(int tmYear, int tmMon, int tmMday, int tmWday, int hour, int minute, int second);

// --- daylight-saving mode (point 116) ---
inline constexpr int kDstManual = 255;
int DstModeToMeter(int comboIndex); // 0, 1, 2 as they are; 3 or none as 255
int DstModeFromMeter(int value);    // 0..2 as they are; anything above as 3

// --- field bus (clock EEPROM, area 2, addresses 5 and 6) ---
std::string ReadFieldBusFrame(int address);
std::string WriteFieldBusFrame(int address, int protocol, int baud);
struct FieldBus {
    int protocol = 0;
    int baud = 0;
};
std::optional<FieldBus> DecodeFieldBusReply(std::string_view reply);

// --- factory values ---
inline constexpr const char* kFactoryValuesFrame = ">dd2E1E0000cc\r";

} // namespace kwatrix
