#pragma once
// The text of the older meters' energy export: registers of both billing
// periods, their tariff cost and the instantaneous values. A register whose
// read failed is std::nullopt and is written as "(not read)", never as a value.

#include <array>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "meter/TariffCost.h"

namespace kwatrix {

using Reading = std::optional<float>;
inline constexpr const char* kNotRead = "(not read)";

// The format with each conversion filled from the next reading in turn ("%d"
// conversions from its truncation), "(not read)" in place of a missing one;
// "%%" is one '%'. Views pass "----" as the missing text.
std::string FormatReadings(std::string_view format, std::span<const Reading> values, const char* missing = kNotRead);
inline std::string FormatReadings(std::string_view format, std::initializer_list<Reading> values,
                                  const char* missing = kNotRead) {
    return FormatReadings(format, std::span<const Reading>(values.begin(), values.size()), missing);
}

// The texts by which the two reports' cost lines differ.
struct CostTexts {
    const char* energyNames[3]; // after "KWh "
    const char* demandNames[3];
    const char* demand;  // the billable demand's line
    const char* bonus;   // the power-factor bonus line
    const char* total;   // the total's line, one %1.2f
};
// The energy, demand, power-factor and total lines of one period's cost, or
// nullopt when the prices make a figure overflow: the prices are then refused
// as a corrupt price file is.
std::optional<std::string> CostLines(const PeriodEnergy& period, const TariffPrices& prices,
                                     const CostTexts& texts);
// kWh, kVAh and demand (base, intermediate, peak) as a period, or nullopt when
// one of them was not read or is no number: no cost is computed from it.
std::optional<PeriodEnergy> KnownEnergy(std::span<const Reading, 9> values);

// Registers 0..27 of the older map.
using PeriodRegisters = std::array<Reading, 28>;

// What register i adds to the energy block as it is read ("Current period"
// before 0, the period line after 13 and 27).
std::string EnergyBlockLine(const PeriodRegisters& registers, int index);
// The cost blocks of both periods, from registers 0..27; nullopt when the
// prices make a figure of either overflow.
std::optional<std::string> CostBlocks(const PeriodRegisters& registers, const TariffPrices& prices);

// The instantaneous block in its steps, each from the registers the step reads
// (index into the older map; 28..40).
using InstantRegisters = std::array<Reading, 41>;
std::string InstantTariffLine(const Reading& tariff);
std::string InstantVoltLines(const InstantRegisters& r);
std::string InstantAmpLines(const InstantRegisters& r);
std::string InstantKwLines(const InstantRegisters& r);
std::string InstantTotalLines(const InstantRegisters& r);

} // namespace kwatrix
