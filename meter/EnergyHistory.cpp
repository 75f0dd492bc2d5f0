/*
 * Builds the text shown and exported for the energy history and decodes the replies it comes from.
 * The decoders return the parts of which a PeriodRecord is made; ValuesOf takes a record apart
 * again, adds the totals, and FormatReadings fills fixed templates with the result. Views and
 * files take the same path and differ in two arguments: freshOnly, which decides whether an older
 * good value may appear, and the text put for a missing one. No state is kept between calls.
 */
#include "meter/EnergyHistory.h"

#include <algorithm>

#include "link/Frame.h"
#include "meter/MeterMap.h"
#include "platform/io/TextFile.h"

namespace kwatrix {

namespace {

constexpr const char* kNeverRead = "----";

// With freshOnly false the last good value is given however old it is; with true, only one that
// the last read brought. The slot is tested first in both modes, because the line below
// dereferences it whatever the fresh flag says.
Reading Slot(const PeriodRecord& r, std::size_t t, float TariffSlot::*field, bool freshOnly) {
    if (!r.slots[t] || (freshOnly && !r.fresh[t])) return std::nullopt;
    return (*r.slots[t]).*field;
}

// The stamp's integers become floats because FormatReadings takes nothing but Readings; its "%02d"
// conversions truncate them back, so a byte's whole number comes through unchanged.
Reading Stamp(const PeriodRecord& r, std::size_t t, std::size_t i, bool freshOnly) {
    if (!r.slots[t] || (freshOnly && !r.fresh[t])) return std::nullopt;
    return static_cast<float>(r.slots[t]->stamp[i]);
}

// The span is sub-block 3, so its flag is fresh[3], after the three tariffs' flags. The index i
// must stay within 0..7.
Reading SpanAt(const PeriodRecord& r, std::size_t i, bool freshOnly) {
    if (!r.span || (freshOnly && !r.fresh[3])) return std::nullopt;
    return static_cast<float>((*r.span)[i]);
}

// One missing tariff makes the sum missing, so that a partial sum is never printed as the period's
// total.
Reading Sum(const Reading& a, const Reading& b, const Reading& c) {
    if (!a || !b || !c) return std::nullopt;
    return *a + *b + *c;
}

// The largest of the three tariff demands.
Reading Largest(const Reading& a, const Reading& b, const Reading& c) {
    // With 5, missing and 3 the answer is missing and not 5, as the unread demand could be the
    // largest.
    if (!a || !b || !c) return std::nullopt;
    return std::max(std::max(*a, *b), *c);
}

struct Values {
    std::array<Reading, 3> kwh, kvah, demand;
    Reading totalKwh, totalKvah, maxDemand;
};

// The totals are computed from the readings already filtered by freshOnly, so they agree with the
// tariff figures printed beside them. A stale slot in a report thus blanks its own column and the
// totals too.
Values ValuesOf(const PeriodRecord& r, bool freshOnly) {
    Values v;
    for (std::size_t t = 0; t < 3; ++t) {
        v.kwh[t] = Slot(r, t, &TariffSlot::kwh, freshOnly);
        v.kvah[t] = Slot(r, t, &TariffSlot::kvah, freshOnly);
        v.demand[t] = Slot(r, t, &TariffSlot::demand, freshOnly);
    }
    v.totalKwh = Sum(v.kwh[0], v.kwh[1], v.kwh[2]);
    v.totalKvah = Sum(v.kvah[0], v.kvah[1], v.kvah[2]);
    v.maxDemand = Largest(v.demand[0], v.demand[1], v.demand[2]);
    return v;
}

// The format needs four conversions in the stamp's order: hour, minute, day, month. A template
// that swaps them would print a date as a time.
std::string Stamps(const PeriodRecord& r, std::size_t t, std::string_view format, bool freshOnly,
                   const char* missing) {
    return FormatReadings(format,
                          {Stamp(r, t, 0, freshOnly), Stamp(r, t, 1, freshOnly), Stamp(r, t, 2, freshOnly),
                           Stamp(r, t, 3, freshOnly)},
                          missing);
}

// The parameter first is 0 for the period's start and 4 for its end; four values are taken from
// there, so anything above 4 would index past the eight.
std::string Span(const PeriodRecord& r, std::size_t first, std::string_view format, bool freshOnly,
                 const char* missing) {
    return FormatReadings(format,
                          {SpanAt(r, first, freshOnly), SpanAt(r, first + 1, freshOnly),
                           SpanAt(r, first + 2, freshOnly), SpanAt(r, first + 3, freshOnly)},
                          missing);
}

// The template must hold exactly N conversions, 24 for the hours and 7 for the days, since values
// are matched to them by position alone.
template <std::size_t N>
std::string Row(std::string_view format, const std::array<Reading, N>& values, const char* missing) {
    return FormatReadings(format, values, missing);
}

} // namespace

const char* PeriodName(int period) {
    static const char* const kNames[kPeriodCount] = {
        "Accumulated (Total)", "January", "February", "March",    "April",      "May",        "June",
        "July",                "August",  "September", "October", "November",   "December",   "Previous",
        "Previous 2",          "Previous 3", "Current"};
    // The check keeps the index inside the table. A period of 17 gives "" and not a null pointer,
    // so callers can append the result to a string without a test.
    return period >= 0 && period < kPeriodCount ? kNames[period] : "";
}

std::string ReadPeriodFrame(int address, int period, int sub) {
    return ReadBlockFrame(address, kTablePeriod, period, sub);
}

std::optional<TariffSlot> DecodePeriodSlot(std::string_view reply) {
    // The reply is checked before any field is decoded. The 33 characters are one leading
    // character, three floats of 8 hex digits at 1, 9 and 17, and four bytes of 2 digits from 25:
    // 1 + 24 + 8 = 33.
    if (!ReplyHolds(reply, 33)) return std::nullopt;
    TariffSlot s;
    s.kwh = HexToFloat(1, reply);
    s.kvah = HexToFloat(9, reply);
    s.demand = HexToFloat(17, reply);
    for (std::size_t i = 0; i < 4; ++i)
        s.stamp[i] = HexToByte(25 + 2 * i, reply);
    return s;
}

std::optional<PeriodSpan> DecodePeriodSpan(std::string_view reply) {
    // One leading character and eight 2-digit bytes make 17; the last pair starts at 1 + 2 * 7 =
    // 15.
    if (!ReplyHolds(reply, 17)) return std::nullopt;
    PeriodSpan span{};
    for (std::size_t i = 0; i < span.size(); ++i)
        span[i] = HexToByte(1 + 2 * i, reply);
    return span;
}

std::string PeriodViewText(int period, const PeriodRecord& record) {
    const Values v = ValuesOf(record, false);
    // The template's twelve conversions take the twelve values in order: kWh, kVAh and demand by
    // tariff, then the three totals. A change to one list needs the same change to the other.
    return std::string("Period:\t[ ") + PeriodName(period) + " ]\n\nTariff\t B - I - P\n" +
           FormatReadings("KWh\t %1.2f\t %1.2f\t %1.2f\t\nKVAh\t %1.2f\t %1.2f\t %1.2f\t\nDM\t %1.2f\t %1.2f\t "
                          "%1.2f\t\n\nTOTAL KWh,KVAh,DM\n\t%1.2f\t %1.2f\t %1.2f\t\n",
                          {v.kwh[0], v.kwh[1], v.kwh[2], v.kvah[0], v.kvah[1], v.kvah[2], v.demand[0],
                           v.demand[1], v.demand[2], v.totalKwh, v.totalKvah, v.maxDemand},
                          kNeverRead);
}

std::string PeriodStampsText(const PeriodRecord& r) {
    return "Tariff\t B - I - P\n" + Stamps(r, 0, "Max.D. Base \t%02d:%02d from %02d/%02d\n", false, kNeverRead) +
           Stamps(r, 1, "Max.D. Inter.\t%02d:%02d from %02d/%02d\n", false, kNeverRead) +
           Stamps(r, 2, "Max.D. Peak\t%02d:%02d from %02d/%02d\n\n", false, kNeverRead) +
           "\t\tStart\t\t\tal\tEnd\n" + Span(r, 0, "Period from:\t%02d:%02d date %02d/%02d", false, kNeverRead) +
           Span(r, 4, "\t\tto\t%02d:%02d date %02d/%02d", false, kNeverRead);
}

std::string CaptureSeparator() {
    return " ( Pw31 ) ," + std::string(58, '-');
}

std::string PeriodReportText(int period, const PeriodRecord& r) {
    const Values v = ValuesOf(r, true);
    return CaptureSeparator() + "\nPeriod:,[ " + PeriodName(period) +
           " ]\n\ntariff,Base,Intermediate,Peak\n" +
           FormatReadings("KWh,%1.3f,%1.3f,%1.3f\nKVAh,%1.3f,%1.3f,%1.3f,\nDM,%1.3f,%1.3f,%1.3f\nTOTAL,KWh,KVAh, "
                          "DM (max)\n,%1.3f,%1.3f,%1.3f\t\n\n",
                          {v.kwh[0], v.kwh[1], v.kwh[2], v.kvah[0], v.kvah[1], v.kvah[2], v.demand[0],
                           v.demand[1], v.demand[2], v.totalKwh, v.totalKvah, v.maxDemand}) +
           "Max demand,Hora,Fecha\n" + Stamps(r, 0, "DM-Base,%02d:%02d,%02d/%02d\n", true, kNotRead) +
           Stamps(r, 1, "DM-Inter,%02d:%02d,%02d/%02d\n", true, kNotRead) +
           Stamps(r, 2, "DM-Peak,%02d:%02d,%02d/%02d\n", true, kNotRead) + ",Time,Date\n" +
           Span(r, 0, "Start,%02d:%02d,%02d/%02d\n", true, kNotRead) +
           Span(r, 4, "End,%02d:%02d,%02d/%02d\n\n", true, kNotRead);
}

// The two ways of having no cost are kept apart: a missing reading still gives a section, with a
// note in it, while nullopt is left for prices that cannot be used. Readings are checked first, so
// with one missing the prices are not looked at.
std::optional<std::string> PeriodCostText(const PeriodRecord& r, const TariffPrices& prices) {
    static constexpr CostTexts kTexts{{"BASE", "INTERMEDIATE", "PEAK"},
                                      {"DB  BASE", "DI  INTERMEDIATE", "DP  PEAK"},
                                      "Demand KW",
                                      "Power factor bonus >= 90%",
                                      ",,%1.2f,$$$ TOTAL period cost.\n\n"};
    // Only fresh values are charged, so the cost matches the report's figures and not an older
    // value that a view may still show.
    const Values v = ValuesOf(r, true);
    const std::array<Reading, 9> values = {v.kwh[0],  v.kwh[1],    v.kwh[2],    v.kvah[0],  v.kvah[1],
                                           v.kvah[2], v.demand[0], v.demand[1], v.demand[2]};
    std::string text = "tariff prices:\nKWh,Price.,Total $\n";
    const auto period = KnownEnergy(std::span<const Reading, 9>(values));
    if (!period) return text + "(not read): no cost computed\n\n";
    const auto lines = CostLines(*period, prices, kTexts);
    // The heading built above is dropped here, so the caller writes its own message in place of
    // the whole section.
    if (!lines) return std::nullopt;
    return text + *lines;
}

std::string HoursViewText(const HourReadings& h) {
    // Each row takes the next six readings, so the second row starts with h[6], the hour from 06.
    return Row("KWh por 24 horas:\n\n00..05 hrs\t%1.1f\t%1.1f\t%1.1f\t%1.1f\t%1.1f\t%1.1f\n06..11 "
               "hrs\t%1.1f\t%1.1f\t%1.1f\t%1.1f\t%1.1f\t%1.1f\n12..17 "
               "hrs\t%1.1f\t%1.1f\t%1.1f\t%1.1f\t%1.1f\t%1.1f\n18..23 hrs\t%1.1f\t%1.1f\t%1.1f\t%1.1f\t%1.1f\t%1.1f",
               h, kNeverRead);
}

std::string DaysViewText(const DayReadings& d) {
    return Row("KWh 7 days:\n\nSunday to Saturday\t%1.1f\t%1.1f\t%1.1f\t%1.1f\t%1.1f\t%1.1f\t%1.1f", d, kNeverRead);
}

std::string HoursCsvText(const HourReadings& h) {
    return Row("KWh 24 hr:\n00..05 hrs,%1.3f,%1.3f,%1.3f,%1.3f,%1.3f,%1.3f\n06..11 "
               "hrs,%1.3f,%1.3f,%1.3f,%1.3f,%1.3f,%1.3f\n12..17 hrs,%1.3f,%1.3f,%1.3f,%1.3f,%1.3f,%1.3f\n18..23 "
               "hrs,%1.3f,%1.3f,%1.3f,%1.3f,%1.3f,%1.3f\n\n",
               h, kNotRead);
}

std::string DaysCsvText(const DayReadings& d) {
    // The second line starts with a comma to leave the first column empty, which puts the values
    // under the day names; d[0] is Sunday. The text has no line end of its own, unlike
    // HoursCsvText.
    return Row("KWh 7 days,Sunday,Monday,Tuesday,Wednesday,Thursday,Friday,Saturday\n,%1.3f,%1.3f,%1.3f,%1.3f,%1."
               "3f,%1.3f,%1.3f",
               d, kNotRead);
}

std::string PointCsvLine(int index, const Reading& value, const char* name) {
    // Register index 0 is written as "ADF-1". The value goes through FormatReadings and not Format
    // so that a missing one becomes "(not read)" and the line keeps its three columns.
    return Format("ADF-%d,", index + 1) + FormatReadings("%1.3f", {value}) + "," + name + "\n";
}

} // namespace kwatrix
