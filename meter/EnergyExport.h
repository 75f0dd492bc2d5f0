#pragma once
// The text of the older meters' energy export: registers of both billing
// periods, their tariff cost and the instantaneous values. A register whose
// read failed is std::nullopt and is written as "(not read)", never as a value.

#include <array>
#include <optional>
#include <string>

#include "meter/TariffCost.h"

namespace kwatrix {

using Reading = std::optional<float>;
inline constexpr const char* kNotRead = "(not read)";

// Registers 0..27 of the older map.
using PeriodRegisters = std::array<Reading, 28>;

// What register i adds to the energy block as it is read ("Current period"
// before 0, the period line after 13 and 27).
std::string EnergyBlockLine(const PeriodRegisters& registers, int index);
// The cost blocks of both periods, from registers 0..27.
std::string CostBlocks(const PeriodRegisters& registers, const TariffPrices& prices);

// The instantaneous block in its steps, each from the registers the step reads
// (index into the older map; 28..40).
using InstantRegisters = std::array<Reading, 41>;
std::string InstantTariffLine(const Reading& tariff);
std::string InstantVoltLines(const InstantRegisters& r);
std::string InstantAmpLines(const InstantRegisters& r);
std::string InstantKwLines(const InstantRegisters& r);
std::string InstantTotalLines(const InstantRegisters& r);

} // namespace kwatrix
