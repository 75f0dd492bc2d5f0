/*
 * Turns meter registers into comma-separated text: period energy, tariff costs and instant values.
 * A reading that was not obtained shows as a placeholder rather than as a number. For costs,
 * CostBlocks builds one block per period; each checks its nine energy values with KnownEnergy and
 * passes them to CostLines, which has the sums from ComputeTariffCost. No state is kept between
 * calls.
 */
#include "meter/EnergyExport.h"

#include <cmath>

#include "meter/MeterMap.h"
#include "platform/io/Numbers.h"
#include "platform/io/TextFile.h"

namespace kwatrix {

namespace {

std::string Num(const char* format, const Reading& value) {
    return value ? Format(format, static_cast<double>(*value)) : kNotRead;
}
std::string Two(const Reading& value) {
    return value ? Format("%02d", TruncateToInt(*value)) : kNotRead;
}

// "hh:mm" and "dd/mm" around a text, from minute, hour, day, month at `first`.
std::string PeriodStart(const PeriodRegisters& r, std::size_t first, const char* lead, const char* mid,
                        const char* tail) {
    // The registers run minute, hour, day, month, but the hour is printed first: 30, 8, 1, 3 give
    // "08:30" and "01/03".
    return lead + Two(r[first + 1]) + ":" + Two(r[first]) + mid + Two(r[first + 2]) + "/" + Two(r[first + 3]) +
           tail;
}

} // namespace

std::optional<std::string> CostLines(const PeriodEnergy& period, const TariffPrices& p, const CostTexts& t) {
    const TariffCost c = ComputeTariffCost(period, p);
    // Checked before any text is built, so the caller gets either complete lines or nothing.
    if (!c.finite) return std::nullopt;
    const float prices[] = {p.base, p.intermediate, p.peak};
    std::string text;
    for (std::size_t i = 0; i < 3; ++i)
        text += Format("%1.3f,%1.4f,%1.2f,KWh %s\n", static_cast<double>(period.kwh[i]),
                       static_cast<double>(prices[i]), static_cast<double>(period.kwh[i] * prices[i]),
                       t.energyNames[i]);
    for (std::size_t i = 0; i < 3; ++i)
        text += Format("%1.3f,,,%s\n", static_cast<double>(period.demand[i]), t.demandNames[i]);
    // The amount is dfCharged times the price, while the formula beside it shows df.
    text += Format("%1.3f,%1.2f,%1.2f,%s,DF[%1.3f] = DP[%1.3f] + (FRI[%1.3f] * dDI_DP[%1.3f]) + (FRB[%1.3f] * "
                   "dDB_DPI[%1.3f])\n",
                   static_cast<double>(c.dfCharged), static_cast<double>(p.demand),
                   static_cast<double>(c.dfCharged * p.demand), t.demand, static_cast<double>(c.df),
                   static_cast<double>(period.demand[2]), static_cast<double>(p.fri),
                   static_cast<double>(c.dDI_DP), static_cast<double>(p.frb), static_cast<double>(c.dDB_DPI));
    // Either way adjustment is printed as it stands; the bonus line has its minus in the format.
    // t.bonus is an argument, so a % in it stays single, where the literal of the other branch
    // needs %%.
    if (c.surcharge)
        text += Format("%1.1f,FP,%1.2f,Power factor overcharge < 90%%\n", static_cast<double>(c.powerFactor),
                       static_cast<double>(c.adjustment));
    else
        text += Format("%1.1f,FP,-%1.2f,%s\n", static_cast<double>(c.powerFactor),
                       static_cast<double>(c.adjustment), t.bonus);
    // t.total is itself a format and must hold one floating conversion.
    text += Format(t.total, static_cast<double>(c.total));
    return text;
}

std::optional<PeriodEnergy> KnownEnergy(std::span<const Reading, 9> values) {
    PeriodEnergy period;
    for (std::size_t i = 0; i < 9; ++i) {
        // One missing or non-finite value refuses the set, so no cost rests on a partial period.
        // Otherwise i picks the array and i % 3 the tariff: 4 is kvah[1], 8 is demand[2].
        if (!values[i] || !std::isfinite(*values[i])) return std::nullopt;
        (i < 3 ? period.kwh : i < 6 ? period.kvah : period.demand)[i % 3] = *values[i];
    }
    return period;
}

// Walks a printf-style format and feeds it one reading per conversion, in order. Each conversion
// is cut out and passed to Format alone, which lets the number of readings vary and an unread one
// be replaced: "%1.1f V" then gives the missing text and " V".
std::string FormatReadings(std::string_view format, std::span<const Reading> values, const char* missing) {
    std::string text;
    auto value = values.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            text += format[i];
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            text += '%';
            ++i;
            continue;
        }
        // The conversion runs to the first d, f or s: "%5.2f" is cut out whole. Without such a
        // letter the text ends here.
        const std::size_t end = format.find_first_of("dfs", i);
        if (end == std::string_view::npos) break;
        const std::string conversion(format.substr(i, end - i + 1));
        i = end;
        // With the readings used up, the rest of the format is dropped, plain text included.
        if (value == values.end()) break;
        const Reading& v = *value++;
        if (!v)
            text += missing;
        else if (conversion.back() == 'd')
            text += Format(conversion.c_str(), TruncateToInt(*v));
        else
            text += Format(conversion.c_str(), static_cast<double>(*v));
    }
    return text;
}

namespace {

std::optional<std::string> CostBlock(const PeriodRegisters& r, std::size_t first, const TariffPrices& p,
                                     const char* title, const char* startLead, const char* startMid,
                                     const CostTexts& t) {
    std::string text = title;
    text += PeriodStart(r, first + 10, startLead, startMid, "\n");
    text += "KWh/KW,Precio,Total $\n";
    // From first on lie nine energy values, the no-power register and the four start registers.
    const auto period = KnownEnergy(std::span<const Reading, 9>(r.data() + first, 9));
    // An unread period still gives a block, whereas a cost that is not finite gives nullopt.
    if (!period) return text + "(not read): no cost computed\n";
    const auto lines = CostLines(*period, p, t);
    if (!lines) return std::nullopt;
    return text + *lines;
}

constexpr CostTexts kExportCost{{"BASE", "INTERM", "PEAK"}, {"DB  BASE", "DI  INTERM", "DP  PEAK"},
                                "Demanda  KW", "Power factor bonus >= 90%", ",,%1.2f,$ TOTAL\n"};

} // namespace

std::string EnergyBlockLine(const PeriodRegisters& r, int index) {
    static const char* const kNames[] = {"KWH base=,%1.3f\n", "KWH Interm=,%1.3f\n", "KWH peak=,%1.3f\n",
                                         "KVAH base=,%1.3f\n", "KVAH Interm=,%1.3f\n", "KVAH peak=,%1.3f\n",
                                         "MD base=,%1.3f\n",   "MD Interm=,%1.3f\n",   "MD peak=,%1.3f\n",
                                         "Min. no power=,%1.0f\n"};
    // Within a period, offsets 0 to 8 are energy and demand, 9 is no power and 10 to 13 are the
    // start; 10 to 12 give an empty text and 13 prints the whole start.
    const int first = index < kOldLastEnergy ? kOldCurrentEnergy : kOldLastEnergy;
    const int offset = index - first;
    std::string text;
    if (offset == 0) text = index == 0 ? "Current period\n" : "Last period\n";
    if (offset < 10) {
        // The comma parts label from conversion: when unread, "KWH base=,%1.3f" keeps "KWH base=,"
        // and kNotRead follows.
        const std::string format = kNames[offset];
        const std::size_t comma = format.find(',');
        text += r[static_cast<std::size_t>(index)]
                    ? Format(format.c_str(), static_cast<double>(*r[static_cast<std::size_t>(index)]))
                    : format.substr(0, comma + 1) + kNotRead + "\n";
    } else if (offset == 13) {
        text += PeriodStart(r, static_cast<std::size_t>(first + 10), "Period ", " time ", "\n\n");
    }
    return text;
}

std::optional<std::string> CostBlocks(const PeriodRegisters& r, const TariffPrices& p) {
    CostTexts last = kExportCost;
    last.demand = "Demand KW";
    last.bonus = "Power factor bonus>= 90%";
    // Octal, because \xED would take the following a as another hex digit.
    const char* day = " hrs del d\355a "; // "día" in the file's code page
    const auto current =
        CostBlock(r, 0, p, "Tariff price current period\n", "Inicio periodo ", day, kExportCost);
    const auto previous = CostBlock(r, 14, p, "Tariff price last period\n", "Period start ", " time ", last);
    // One block that cannot be computed refuses both.
    if (!current || !previous) return std::nullopt;
    return *current + *previous;
}

std::string InstantTariffLine(const Reading& tariff) {
    static const char* const kTariffs[] = {"BASE / Summer", "INTERM / Summer", "PEAK / Summer",
                                           "BASE / Winter", "INTERM / Winter", "PEAK / Winter"};
    if (!tariff) return std::string("Tariff: ,").append(kNotRead).append("\n");
    const int code = TruncateToInt(*tariff);
    // A code outside 1 to 6 gives no line at all, unlike an unread one; 4 gives "BASE / Winter".
    if (code < 1 || code > 6) return {};
    return std::string("Tariff: ,") + kTariffs[code - 1] + "\n";
}

namespace {

Reading KiloVa(const Reading& amps, const Reading& volts) {
    if (!amps || !volts) return std::nullopt;
    return *amps * *volts / 1000.0f;
}
Reading LineToLine(const Reading& a, const Reading& b) {
    if (!a || !b) return std::nullopt;
    return 0.8666025f * (*a + *b);
}

} // namespace

std::string InstantVoltLines(const InstantRegisters& r) {
    const Reading& va = r[kOldVolts];
    const Reading& vb = r[kOldVolts + 1];
    const Reading& vc = r[kOldVolts + 2];
    // One unread phase also marks the two line voltages that use it as not read: without B, C-A is
    // still printed.
    return "VAC phase A-Neu.=," + Num("%1.1f", va) + "\nVAC phase B-Neu.=," + Num("%1.1f", vb) +
           "\nVAC phase C-Neu.=," + Num("%1.1f", vc) + "\nVAC fase A-B=," + Num("%1.1f", LineToLine(va, vb)) +
           "\nVAC fase B-C=," + Num("%1.1f", LineToLine(vb, vc)) + "\nVAC fase C-A=," +
           Num("%1.1f", LineToLine(vc, va)) + "\n";
}

std::string InstantAmpLines(const InstantRegisters& r) {
    return "Amperes phase A=," + Num("%1.1f", r[kOldAmps]) + "\nAmperes phase B=," +
           Num("%1.1f", r[kOldAmps + 1]) + "\nAmperes phase C=," + Num("%1.1f", r[kOldAmps + 2]) + "\n";
}

std::string InstantKwLines(const InstantRegisters& r) {
    std::string text;
    const char* phases = "ABC";
    for (int i = 0; i < 3; ++i)
        text += std::string("Kilowatts phase ") + phases[i] + "=," + Num("%1.3f", r[kOldKw + static_cast<std::size_t>(i)]) + "\n";
    // No kVA register is used per phase; the value is computed from the amperes and volts of the
    // same phase, and both must have been read.
    for (int i = 0; i < 3; ++i)
        text += std::string("KiloVA fase ") + phases[i] + "=," +
                Num("%1.3f", KiloVa(r[kOldAmps + static_cast<std::size_t>(i)], r[kOldVolts + static_cast<std::size_t>(i)])) +
                "\n";
    return text;
}

std::string InstantTotalLines(const InstantRegisters& r) {
    return "KiloWatts total=," + Num("%1.3f", r[kOldKwTotal]) + "\nKiloVA total=," +
           Num("%1.3f", r[kOldKwTotal + 1]) + "\nPower factor=," + Num("%1.2f", r[kOldKwTotal + 2]) + "\n";
}

} // namespace kwatrix
