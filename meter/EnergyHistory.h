#pragma once
// The Pw31's energy history as text: the billing-period records of block 0x1F,
// the kWh of the last 24 hours and 7 days, and the lines of the service
// dialog's CSV files. Pure functions; a value not read is a missing Reading.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "meter/EnergyExport.h"
#include "meter/TariffCost.h"

namespace kwatrix {

inline constexpr int kPeriodCount = 17; // 0 the total, 1..12 the months, 13..15 previous, 16 current
// "Accumulated (Total)" .. "Current"; "" outside 0..16.
const char* PeriodName(int period);

// ">%02X1%X%02X%02X%02Xcc\r": the bus address, type 14, table 0x1F, period, sub-block.
std::string ReadPeriodFrame(int address, int period, int sub);

// Sub-blocks 0..2: one tariff's kWh, kVAh and maximum demand, and the demand's
// time stamp (hh, mm, dd, mm).
struct TariffSlot {
    float kwh = 0, kvah = 0, demand = 0;
    std::array<int, 4> stamp{};
};
std::optional<TariffSlot> DecodePeriodSlot(std::string_view reply);
// Sub-block 3: start hh, mm, dd, mm, then end hh, mm, dd, mm.
using PeriodSpan = std::array<int, 8>;
std::optional<PeriodSpan> DecodePeriodSpan(std::string_view reply);

// One period as last read: the last good value of each sub-block (views show
// it), and which sub-blocks the last read brought (files write only those).
struct PeriodRecord {
    std::array<std::optional<TariffSlot>, 3> slots; // base, intermediate, peak
    std::optional<PeriodSpan> span;
    std::array<bool, 4> fresh{};
};

// The views of the service dialog: the energy panel and the time-stamp panel;
// "----" for what was never read.
std::string PeriodViewText(int period, const PeriodRecord& record);
std::string PeriodStampsText(const PeriodRecord& record);

// The separator line of "Pw31captureFull.csv", without its line end.
std::string CaptureSeparator();
// One period's report: the separator, the energy, demand time stamps and span;
// "(not read)" for what the last read did not bring.
std::string PeriodReportText(int period, const PeriodRecord& record);
// The tariff-cost section; no cost from a period with a value not read.
// nullopt when the prices make a figure overflow: refused as a price file that
// does not load.
std::optional<std::string> PeriodCostText(const PeriodRecord& record, const TariffPrices& prices);
inline constexpr const char* kTariffsNotLoadedText = "\n*** Error loading tariffs ***\n\n";

using HourReadings = std::array<Reading, 24>;
using DayReadings = std::array<Reading, 7>;
std::string HoursViewText(const HourReadings& hours); // "----" before a first good read
std::string DaysViewText(const DayReadings& days);
std::string HoursCsvText(const HourReadings& hours);
std::string DaysCsvText(const DayReadings& days);

// "ADF-%d,%1.3f,%s\n": the register + 1, its value and name.
std::string PointCsvLine(int index, const Reading& value, const char* name);

} // namespace kwatrix
