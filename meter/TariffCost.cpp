/*
 * Prices one billing period and keeps the six prices in a text file. ReadTariffPrices hands over
 * prices only when all six lines parse, and ComputeTariffCost turns them and the period's
 * registers into billable demand, energy cost and a power-factor adjustment. Overflow isn't
 * stopped midway: it runs through the arithmetic and shows up in the result's finite flag, which a
 * caller must check before using the figures.
 */
#include "meter/TariffCost.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>

#include "platform/io/TextFile.h"

namespace kwatrix {

namespace {

bool AllFinite(std::initializer_list<float> figures) {
    return std::all_of(figures.begin(), figures.end(), [](float f) { return std::isfinite(f); });
}

} // namespace

TariffCost ComputeTariffCost(const PeriodEnergy& p, const TariffPrices& prices) {
    TariffCost c;
    const float eb = p.kwh[0], ei = p.kwh[1], ep = p.kwh[2];
    const float db = p.demand[0], di = p.demand[1], dp = p.demand[2];
    // Demand above the peak demand counts only in part. With base 50, intermediate 40, peak 30 and
    // factors 0.3 and 0.15, the excesses are 10 and 10, df is 30 + 3 + 1.5 = 34.5, and 35 kW are
    // charged.
    c.dDI_DP = std::max(di - dp, 0.0f);
    const float dpi = std::max(dp, di);
    c.dDB_DPI = std::max(db - dpi, 0.0f);
    c.df = dp + prices.fri * c.dDI_DP + prices.frb * c.dDB_DPI;
    c.dfCharged = std::ceil(c.df);
    c.energyCost = eb * prices.base + ei * prices.intermediate + ep * prices.peak + c.dfCharged * prices.demand;

    // The mean of the three ratios; a kVAh of 0 counts as 1.
    auto kvah = [&](std::size_t i) { return p.kvah[i] == 0.0f ? 1.0f : p.kvah[i]; };
    c.powerFactor = (ei / kvah(1) + eb / kvah(0) + ep / kvah(2)) / 3.0f * 100.0f;

    // Written as a negated test so that NaN lands here too, along with 0 and negative values.
    // percent keeps its 0, and the divisions below are not reached.
    if (!(c.powerFactor > 0.0f)) {
        c.surcharge = true;
    } else if (c.powerFactor < 90.0f) {
        c.surcharge = true;
        // A power factor of 80 gives (90/80 - 1) * 0.6 * 100 = 7.5 % surcharge.
        c.percent = (90.0f / c.powerFactor - 1.0f) * 0.6f * 100.0f;
    } else {
        c.surcharge = false;
        // The bonus starts at 0 for exactly 90 and reaches 2.5 % at 100.
        c.percent = (1.0f - 90.0f / c.powerFactor) * 0.25f * 100.0f;
    }
    c.adjustment = c.energyCost * c.percent / 100.0f;
    c.total = c.surcharge ? c.energyCost + c.adjustment : c.energyCost - c.adjustment;

    c.finite = AllFinite({c.dDI_DP, c.dDB_DPI, c.df, c.energyCost, c.powerFactor, c.percent, c.adjustment,
                          c.total}) &&
               AllFinite({eb * prices.base, ei * prices.intermediate, ep * prices.peak,
                          c.dfCharged * prices.demand});
    return c;
}

namespace {

// One line, one number, nothing else but blanks around it.
bool ParseTariffLine(const std::string& line, float& value) {
    const char* begin = line.c_str();
    char* end = nullptr;
    // strtof sets errno only on a range error and doesn't clear it, so a stale ERANGE would refuse
    // a good line.
    errno = 0;
    const float v = std::strtof(begin, &end);
    // strtof accepts "inf" and "nan" as numbers; isfinite turns them away. An empty line leaves
    // end at begin.
    if (end == begin || errno == ERANGE || !std::isfinite(v)) return false;
    while (*end == ' ' || *end == '\t' || *end == '\r' || *end == '\n')
        ++end;
    if (*end != '\0') return false;
    value = v;
    return true;
}

} // namespace

const char* TariffRefusalText(TariffRefusal why) {
    switch (why) {
    case TariffRefusal::Missing:
        return "There is no tarifas.ini here: \"Energy cost\" sets the prices.";
    case TariffRefusal::NotSixNumbers:
        return "tarifas.ini does not hold six prices, one number a line.";
    case TariffRefusal::Overflow:
        break;
    }
    return "The prices of tarifas.ini are too large: a total overflows.";
}

bool ReadTariffPrices(const std::string& path, TariffPrices& prices, TariffRefusal* why) {
    const auto refuse = [why](TariffRefusal reason) {
        if (why) *why = reason;
        return false;
    };
    TextFile file;
    std::error_code absent;
    // The error_code overload of exists doesn't throw; if the check itself fails, it returns false
    // and the reason is Missing.
    if (!file.OpenToRead(path, 4096))
        return refuse(std::filesystem::exists(path, absent) ? TariffRefusal::NotSixNumbers
                                                            : TariffRefusal::Missing);
    // Parsed into a local, so the caller's prices stay untouched when a later line fails.
    TariffPrices read;
    // This order is the file format and must match the array in WriteTariffPrices.
    float* fields[] = {&read.base, &read.intermediate, &read.peak, &read.demand, &read.fri, &read.frb};
    for (float* field : fields) {
        std::string line;
        if (!file.Gets(line, 250) || !ParseTariffLine(line, *field))
            return refuse(TariffRefusal::NotSixNumbers);
    }
    prices = read;
    return true;
}

bool WriteTariffPrices(const std::string& path, const TariffPrices& prices) {
    // Tested before the file is opened, so a refused price leaves the disk alone.
    if (!AllFinite({prices.base, prices.intermediate, prices.peak, prices.demand, prices.fri, prices.frb}))
        return false;
    const float fields[] = {prices.base,   prices.intermediate, prices.peak,
                            prices.demand, prices.fri,          prices.frb};
    TextFile file;
    if (!file.Open(path, TextMode::Write)) return false;
    // Four decimals are kept: 0.71294 reads back as 0.7129.
    for (float value : fields)
        if (!file.Printf("%1.4f\n", static_cast<double>(value))) {
            file.Abandon();
            return false;
        }
    return file.Close();
}

} // namespace kwatrix
