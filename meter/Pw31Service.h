#pragma once
// The Pw31 service dialog's texts and the memory view's frames and navigation,
// as pure functions beside the dialogs.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "meter/MeterMap.h"
#include "meter/SetupFrames.h"

namespace kwatrix {

// --- service panel ---

// "Device ID:\t\t%c%c%c%c\nVersión:\t\t\t%c%c%c%c\nDías en servicio:\t%d" (Windows-1252).
std::string IdentityPanelText(const MeterIdentity& identity);
// "Invalido", "Domingo" .. "Sabado", "Festivo"; "Invalido" above 8.
const char* ServiceWeekdayName(int weekday);
std::string ServiceClockText(const MeterClock& clock);

// Sub-blocks 0..3 of block 0x0B and sub-block 4.
std::string ThreePhaseText(const std::array<InstantValues, 4>& rows);
std::string SummaryText(const InstantSummary& summary);

struct CalibrationReading {
    std::array<float, 3> amps{};
    std::array<float, 3> ctRating{};
    float voltCalibration1 = 0;
    std::array<float, 3> volts{};
    std::array<int, 3> invert{};
};
std::string CalibrationText(const CalibrationReading& c);

// Register 105 from the three inversion boxes: Inv-1 bit 0, Inv-2 bit 1, Inv-3 bit 2.
int InversionBits(const std::array<int, 3>& boxes);

// ">dd1E20" + the guard byte + "00cc\r".
std::string EraseEnergyFrame();
inline constexpr const char* kFactoryResetFrame = ">dd2E1E0000cc\r";

// --- memory view ---

inline constexpr int kMemoryAreas = 3; // controller EEPROM, clock RAM, clock EEPROM
inline constexpr int kSegment = 64;    // bytes the dump shows
// "PIC", "RAM", "XEE"; an area outside 0..2 counts as 0.
const char* MemoryAreaName(int area);
// The last address of the area: 1023, 63, 127.
int MemoryAreaLast(int area);
// An address past the area's last becomes 0, with the area's message; nullopt
// when it is in range.
std::optional<std::string> ClampMemoryAddress(int area, int& address);
// "<<<" and ">>>": area 0 steps by 64 and wraps, area 1 stays at 0, area 2 toggles 0 and 64.
int StepSegment(int area, int start, bool forward);

// The memory view's one-byte write: the value and its fixed filler.
std::string WriteMemoryByteFrame(int busAddress, int area, int address, int value);
std::optional<MemoryRow> DecodeMemoryRow(std::string_view reply);

// "[%04X-%04X] \t%02X ... \t(%04d-%04d)" of the row from `start`.
std::string DumpRowText(int start, const MemoryRow& row);
// "%s [%04X-%04X] Hex. (%d-%d) Decimal"
std::string SegmentTitle(int area, int start);
// "%s [0x%04X] = 0x%02X"
std::string MemoryByteText(int area, int address, int value);

} // namespace kwatrix
