#pragma once
// The instantaneous-value drawing: nine analog gauges (volts line to neutral,
// volts line to line and amperes of phases A, B, C) and three bar panels (kW and
// kVA per phase, the totals with the power factor), in pixels from the drawing
// control's top-left corner. Geometry, scales and texts are pure functions; one
// routine draws them through a CDC.

#include <array>
#include <string>

class CDC;

namespace kwatrix {

// The drawing's extent in pixels.
inline constexpr int kGaugesWidth = 620;
inline constexpr int kGaugesHeight = 430;

// What the poll leaves for the drawing.
struct GaugeReadings {
    std::array<float, 3> voltsLn{}; // phases A, B, C
    std::array<float, 3> voltsLl{}; // AB, BC, CA
    std::array<float, 3> amps{};
    std::array<float, 3> kw{};
    std::array<float, 3> kva{};
    float kwTotal = 0;
    float kvaTotal = 0;
    float powerFactor = 0;
    std::array<int, 3> ctRatings{}; // current-transformer ratings, amperes
};

enum GaugeRow { kVoltsLnRow = 0, kVoltsLlRow = 1, kAmpsRow = 2 };

// The largest rating, at least 50 A.
int CtMax(const std::array<int, 3>& ratings);

// Percent of full scale: volts / 3 (300 V), volts / 5 (500 V), amperes × 100 / CTmax.
float GaugePercent(int row, float value, int ctMax);

// The needle's end relative to its 100 × 100 box, for a percent clamped to
// 0..100 (NaN as 0), in single precision as the dial was drawn.
struct GaugePoint {
    int x = 0;
    int y = 0;
    bool operator==(const GaugePoint&) const = default;
};
GaugePoint NeedleEnd(float percent);

// "0 V", "150V", "300V"; "0 V", "250V", "500V"; "0 A", CTmax / 2 "A", CTmax "A".
struct GaugeScale {
    std::string zero;
    std::string middle;
    std::string end;
};
GaugeScale GaugeScaleLabels(int row, int ctMax);
// "%1.0fV", or "%1.0fA" on the amperes row.
std::string GaugeValueText(int row, float value);

// A bar panel's scale: the largest value cut to a whole number, plus 1, at
// least 1 (a meter that only exports power still draws its panel).
float BarScale(float a, float b, float c = 0);
// 100 × value / scale pixels, truncated, kept within 0..100.
int BarHeight(float value, float scale);

// The current-tariff register's text: its value cut to a whole number, plus 1,
// selects "Tariff: BASE / Summer" (1) .. "Tariff: PEAK / Winter" (6); any other
// "Tariff: Uknown".
std::string TariffText(float value);

void DrawGauges(CDC& dc, const GaugeReadings& readings);

} // namespace kwatrix
