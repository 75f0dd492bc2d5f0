#pragma once
// The meter's time-of-use schedule: six day types of six bytes, two bits an
// hour (00 base, 01 intermediate, 10 peak; 11 reads as intermediate), the first
// hour of each byte in bits 7-6. The five regions' schedules and switch dates
// as data, and the frames of blocks 0x05 (switch dates) and 0x15 (day types).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kwatrix {

inline constexpr int kDayTypes = 6;
inline constexpr int kScheduleBytesPerDay = 6;
inline constexpr int kHoursPerDay = 24;
inline constexpr int kRegions = 5;

enum TariffCode : int { kTariffBase = 0, kTariffIntermediate = 1, kTariffPeak = 2 };

using TariffTable = std::array<std::uint8_t, kDayTypes * kScheduleBytesPerDay>;
using HourCodes = std::array<int, kHoursPerDay>;

// The 24 hour codes of one day type (0..5).
HourCodes DecodeDayType(const TariffTable& table, int dayType);
// Packs the codes into the day type's six bytes; a code outside 0..2 (nothing
// chosen) goes as base.
void EncodeDayType(TariffTable& table, int dayType, const HourCodes& codes);

// "B", "I", "P" per hour, and back; nullopt for a text that is not 24 of them.
std::string HourLetters(const HourCodes& codes);
std::optional<HourCodes> CodesFromLetters(std::string_view letters);

struct RegionDates {
    int summerDay;
    int summerMonth;
    const char* summerText; // static 1157
    int winterDay;
    int winterMonth;
    const char* winterText; // static 1158, Windows-1252
};
// A region's whole table (0..4), and its switch dates.
TariffTable RegionSchedule(int region);
const RegionDates& RegionSwitchDates(int region);
// "Baja California" .. "Peninsular".
extern const char* const kRegionNames[kRegions];

// --- frames ("dd" and "cc" filled by SetFrameChecksum) ---

// ">dd1E15##cc\r"
std::string ReadDayTypeFrame(int dayType);
// ">dd2E15##001122334455rrcc\r": the region -1 (none chosen) goes as FF.
std::string WriteDayTypeFrame(int dayType, const TariffTable& table, int region);

// One day type's reply: its six bytes land in the table; the region byte returned.
std::optional<int> DecodeDayTypeReply(std::string_view reply, int dayType, TariffTable& table);

// Block 0x05: summer start hour, day, month, then winter start hour, day, month.
struct DstDates {
    int summerHour = 0;
    int summerDay = 0;
    int summerMonth = 0;
    int winterHour = 0;
    int winterDay = 0;
    int winterMonth = 0;
};
inline constexpr const char* kReadDstFrame = ">dd1E05cc\r";
std::string WriteDstFrame(const DstDates& dates);
std::optional<DstDates> DecodeDstReply(std::string_view reply);

} // namespace kwatrix
