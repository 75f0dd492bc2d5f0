#pragma once
// The energy and demand prices of "tarifas.ini" and the cost of one billing
// period under them, shared by the energy export and the period report.

#include <array>
#include <string>

namespace kwatrix {

inline constexpr const char* kTariffPricesFile = "tarifas.ini";

// Base, intermediate and peak price per kWh, price per kW of billable demand,
// and the demand factors FRI and FRB: the line order of the file.
struct TariffPrices {
    float base = 0, intermediate = 0, peak = 0, demand = 0, fri = 0, frb = 0;
};

// The values of "Default values" in the price dialog.
inline constexpr TariffPrices kDefaultTariffPrices{0.7129f, 0.8527f, 1.8143f, 188.67f, 0.3f, 0.15f};

// One period's registers, each by tariff: base, intermediate, peak.
struct PeriodEnergy {
    std::array<float, 3> kwh{};
    std::array<float, 3> kvah{};
    std::array<float, 3> demand{}; // maximum demand, kW
};

struct TariffCost {
    float dDI_DP = 0;     // intermediate demand above peak demand
    float dDB_DPI = 0;    // base demand above the larger of the two
    float df = 0;         // billable demand
    float dfCharged = 0;  // billable demand rounded up to whole kW
    float energyCost = 0; // energy and demand, before the power-factor term
    float powerFactor = 0;
    bool surcharge = true; // false: a bonus for a power factor of 90 % or more
    float percent = 0;
    float adjustment = 0; // surcharge or bonus, money
    float total = 0;
    // Every figure above and each energy and demand charge is a number: false
    // when the prices are so large that a product or a sum overflows.
    bool finite = true;
};

// In single precision, as the meter's values are held. A power factor of 0 (no
// energy at all) gets neither surcharge nor bonus: the surcharge would be
// infinite.
TariffCost ComputeTariffCost(const PeriodEnergy& period, const TariffPrices& prices);

// Why no cost comes from the price file.
enum class TariffRefusal {
    Missing,       // no file: the price dialog ("Energy cost") writes it
    NotSixNumbers, // not six lines each holding one finite number
    Overflow,      // prices so large that a total overflows
};
// The line that follows the file's message in a box.
const char* TariffRefusalText(TariffRefusal why);

// False when the file is missing or is not six lines each holding one finite
// number (why says which): no cost is computed from a corrupt file.
bool ReadTariffPrices(const std::string& path, TariffPrices& prices, TariffRefusal* why = nullptr);
// Replaces the file whole; false (the old file kept) when it cannot be written,
// or when a price is not a finite number, which the reader would refuse.
bool WriteTariffPrices(const std::string& path, const TariffPrices& prices);

} // namespace kwatrix
