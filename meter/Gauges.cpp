/*
 * Draws the readings as nine round gauges, three rows of three phases, with bars for KW, KVA and
 * the totals to their right. DrawGauges owns the pens, brushes and fonts and passes them to the
 * drawing helpers, which get their positions and texts from the pure functions in the second half,
 * such as NeedleEnd and BarHeight. Order matters when drawing: later shapes cover earlier ones,
 * and the device context keeps the last pen and brush selected until another replaces it.
 */
#include "meter/Gauges.h"

#include <algorithm>
#include <cmath>

#include "platform/io/Encoding.h"
#include "platform/io/Numbers.h"
#include "platform/io/TextFile.h"
#include "platform/ui/Afx.h"
#include "platform/ui/Gdi.h"

namespace kwatrix {

namespace {

constexpr float kPi = 3.1415927f;
// Besides setting the smallest ampere scale, this keeps the divisor in GaugePercent above zero.
constexpr int kMinimumCtMax = 50;
constexpr int kBarPixels = 100;

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr COLORREF kGreen = RGB(48, 145, 13);
constexpr COLORREF kCyan = RGB(0, 255, 255);

// The drawing's pens, brushes and fonts.
struct Tools {
    Tools() {
        scaleFont.CreateFont(12, 0, 0, 0, FW_NORMAL, TRUE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "Arial");
        valueFont.CreateFont(14, 0, 0, 0, FW_HEAVY, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "Arial");
        lightGrey.CreateStockObject(LTGRAY_BRUSH);
    }
    CPen blue{PS_SOLID, 1, kBlue};
    CPen red{PS_SOLID, 3, kRed};
    // GDI draws a dotted pen only at width 1; a wider one would come out solid.
    CPen dotted{PS_DOT, 1, kBlack};
    CBrush blueBrush{kBlue};
    CBrush greenBrush{kGreen};
    CBrush cyanBrush{kCyan};
    CBrush lightGrey;
    CFont scaleFont;
    CFont valueFont;
};

void Text(CDC& dc, CFont& font, COLORREF color, int x, int y, const std::string& text) {
    dc.SelectObject(&font);
    dc.SetTextColor(color);
    dc.TextOut(x, y, text);
}

// The gauge fills a square of 100 pixels whose corner is left, top, so its centre is at + 50, +
// 50. NeedleEnd's result is an offset from the same corner.
void DrawGauge(CDC& dc, Tools& tools, int left, int top, int row, float value, int ctMax) {
    const GaugePoint end = NeedleEnd(GaugePercent(row, value, ctMax));
    const CPoint needle(left + end.x, top + end.y);

    dc.SelectObject(&tools.dotted);
    dc.SelectObject(&tools.lightGrey);
    // GDI draws arcs counterclockwise by default: from the lower right over the top to the lower
    // left, which leaves the gap at the bottom.
    dc.Arc(left - 2, top - 2, left + 102, top + 102, left + 102, top + 102, left + 12, top + 98);
    dc.SelectObject(&tools.blue);
    // Also counterclockwise, from the needle back to the scale's start, so the light grey brush
    // selected above fills the part of the scale already passed.
    dc.Pie(left, top, left + 100, top + 100, needle.x, needle.y, left + 14, top + 100);
    dc.SelectObject(&tools.red);
    dc.MoveTo(left + 50, top + 50);
    dc.LineTo(needle);
    dc.SelectObject(&tools.blue);
    dc.SelectObject(&tools.blueBrush);
    // Drawn after the needle so that the hub covers its inner end.
    dc.Ellipse(left + 35, top + 35, left + 65, top + 65);

    const GaugeScale scale = GaugeScaleLabels(row, ctMax);
    Text(dc, tools.scaleFont, kMagenta, left + 10, top + 92, scale.zero);
    Text(dc, tools.scaleFont, kMagenta, left + 42, top - 14, scale.middle);
    Text(dc, tools.scaleFont, kMagenta, left + 70, top + 92, scale.end);
    Text(dc, tools.valueFont, kBlack, left + 38, top + 80, GaugeValueText(row, value));
}

void GridLine(CDC& dc, int y, int from, int to) {
    dc.MoveTo(from, y);
    dc.LineTo(to, y);
}

// A bar standing on the panel's base: bottom at base + 1, top the bar's height above base.
void Bar(CDC& dc, int x0, int x1, int base, int height) {
    dc.Rectangle(x0, base - height, x1, base + 1);
}

void DrawPhaseBars(CDC& dc, Tools& tools, const std::array<float, 3>& values, int base, const char* unit) {
    constexpr int kBars[3][2] = {{400, 450}, {470, 520}, {540, 590}};
    dc.SelectObject(&tools.dotted);
    GridLine(dc, base + 2, 380, 610);
    // The upper line stands 3 pixels above the tallest possible bar, which reaches base - 100.
    GridLine(dc, base - 103, 380, 610);
    // The three phases share one scale, so their heights can be compared; the label above the bars
    // tells what a full bar stands for.
    const float scale = BarScale(values[0], values[1], values[2]);
    dc.SelectObject(&tools.red);
    dc.SelectObject(&tools.blueBrush);
    for (int phase = 0; phase < 3; ++phase)
        Bar(dc, kBars[phase][0], kBars[phase][1], base, BarHeight(values[static_cast<std::size_t>(phase)], scale));
    Text(dc, tools.scaleFont, kBlack, 400, base - 115, Format("%1.0f %s", static_cast<double>(scale), unit));
}

void DrawTotalBars(CDC& dc, Tools& tools, const GaugeReadings& r) {
    constexpr int kBase = 410;
    dc.SelectObject(&tools.dotted);
    GridLine(dc, 412, 380, 610);
    // The upper line is broken between 520 and 550 because the power factor's bar to the right has
    // a scale of its own.
    GridLine(dc, 307, 380, 520);
    GridLine(dc, 307, 550, 610);
    const float scale = BarScale(r.kwTotal, r.kvaTotal);
    dc.SelectObject(&tools.red);
    dc.SelectObject(&tools.greenBrush);
    Bar(dc, 400, 450, kBase, BarHeight(r.kwTotal, scale));
    Bar(dc, 470, 520, kBase, BarHeight(r.kvaTotal, scale));
    dc.SelectObject(&tools.cyanBrush);
    // The scale is fixed at 1, so 0.5 gives 50 pixels; a negative power factor gives no height.
    Bar(dc, 555, 590, kBase, BarHeight(r.powerFactor, 1.0f));
    Text(dc, tools.scaleFont, kBlack, 400, 295, Format(W("%1.0f  (KW´'s ó KVA's)").c_str(), static_cast<double>(scale)));
    Text(dc, tools.scaleFont, kBlack, 550, 295, "1.000 FP");
}

} // namespace

// One maximum serves all phases, so their ampere gauges can be compared. Ratings of 5, 20 and 30
// give 50; 100, 200 and 150 give 200.
int CtMax(const std::array<int, 3>& ratings) {
    return std::max({ratings[0], ratings[1], ratings[2], kMinimumCtMax});
}

// Full scale is 300 V in the first row, 500 V in the second and ctMax in the third: 150 V, 250 V,
// or 100 A of 200, each give 50. The result is not limited here; NeedleEnd does that.
float GaugePercent(int row, float value, int ctMax) {
    switch (row) {
    case kVoltsLnRow:
        return value / 3.0f;
    case kVoltsLlRow:
        return value / 5.0f;
    default:
        return value * 100.0f / static_cast<float>(std::max(ctMax, kMinimumCtMax));
    }
}

GaugePoint NeedleEnd(float percent) {
    // NaN is tested first because std::clamp would hand it on unchanged.
    const float p = std::isnan(percent) ? 0.0f : std::clamp(percent, 0.0f, 100.0f);
    const float f = p / 100.0f;
    // The scale is drawn in four pieces that meet at the left edge (a sixth), the top (a half) and
    // the right edge (five sixths). The tip moves from about (13, 75) at 0 through (0, 50), (50,
    // 0) and (100, 50) to (85, 85) at 100, with y growing downwards. Changing one piece's angle
    // would make the needle jump where it meets the next.
    if (f <= 0.16666667f) {
        const float u = kPi + (0.16666667f - f) * kPi;
        return {TruncateToInt(100.0f * (1.0f + std::cos(u))), TruncateToInt(50.0f - 50.0f * std::sin(u))};
    }
    if (f <= 0.5f) {
        const float u = kPi / 2.0f + (0.5f - f) * 3.0f * kPi * 0.5f;
        return {TruncateToInt(50.0f * (1.0f + std::cos(u))), TruncateToInt(50.0f * (1.0f - std::sin(u)))};
    }
    if (f <= 0.8333333f) {
        const float u = (1.0f - (f - 0.5f) * 3.0f) * kPi / 2.0f;
        return {TruncateToInt(50.0f + 50.0f * std::cos(u)), TruncateToInt(50.0f * (1.0f - std::sin(u)))};
    }
    // 5.4977873 is seven quarters of pi, the angle at full scale; the first term falls from a
    // quarter of pi to 0 on the way there.
    const float u = (1.0f - (f - 0.8333333f) * 6.0f) * kPi / 4.0f + 5.4977873f;
    return {TruncateToInt(50.0f + 50.0f * std::cos(u)), TruncateToInt(50.0f - 50.0f * std::sin(u))};
}

GaugeScale GaugeScaleLabels(int row, int ctMax) {
    switch (row) {
    case kVoltsLnRow:
        return {"0 V", "150V", "300V"};
    case kVoltsLlRow:
        return {"0 V", "250V", "500V"};
    default:
        // The middle label is an integer half, so a ctMax of 75 is labelled 37A.
        return {"0 A", Format("%dA", ctMax / 2), Format("%1dA", ctMax)};
    }
}

std::string GaugeValueText(int row, float value) {
    // The text shows the value itself, so a reading beyond the scale can still be read when the
    // needle has stopped at its end.
    return Format(row == kAmpsRow ? "%1.0fA" : "%1.0fV", static_cast<double>(value));
}

float BarScale(float a, float b, float c) {
    float largest = 0; // negative values and NaN leave the scale at 1
    for (const float v : {a, b, c})
        if (v > largest) largest = v;
    // The scale is the next whole number above the largest value: 12.4 and 12.0 both give 13. It
    // is thus at least 1, and BarHeight can divide by it.
    return std::trunc(largest) + 1.0f;
}

int BarHeight(float value, float scale) {
    // Written as a negated comparison so that a NaN scale is refused along with zero and negative
    // ones. For a value of 12 on a scale of 13 the height is 92.
    if (!(scale > 0.0f)) return 0;
    return std::clamp(TruncateToInt(static_cast<float>(kBarPixels) * value / scale), 0, kBarPixels);
}

std::string TariffText(float value) {
    static constexpr const char* kTariffs[] = {
        "Tariff: BASE / Summer", "Tariff: INTERM / Summer", "Tariff: PEAK / Summer",
        "Tariff: BASE / Winter", "Tariff: INTERM / Winter", "Tariff: PEAK / Winter",
    };
    // The fraction is dropped, so 2.9 is index 2, "PEAK / Summer". A number outside 0..5 gets the
    // last text and does not index the table.
    const int index = TruncateToInt(value);
    return index >= 0 && index < 6 ? kTariffs[index] : "Tariff: Uknown";
}

void DrawGauges(CDC& dc, const GaugeReadings& r) {
    Tools tools;
    const int ctMax = CtMax(r.ctRatings);
    const std::array<float, 3>* rows[] = {&r.voltsLn, &r.voltsLl, &r.amps};
    // Gauges are 105 pixels apart across and 140 down: phase 2 of row 1 has its corner at 240,
    // 170.
    for (int row = 0; row < 3; ++row)
        for (int phase = 0; phase < 3; ++phase)
            DrawGauge(dc, tools, 30 + 105 * phase, 30 + 140 * row, row, (*rows[row])[static_cast<std::size_t>(phase)],
                      ctMax);
    DrawPhaseBars(dc, tools, r.kw, 130, "KW");
    DrawPhaseBars(dc, tools, r.kva, 270, "KVA");
    DrawTotalBars(dc, tools, r);
    // Stock objects replace the pen, brush and font before tools is destroyed at the end of this
    // function, since a GDI object must not be deleted while it is selected.
    dc.SelectStockObject(BLACK_PEN);
    dc.SelectStockObject(WHITE_BRUSH);
    dc.SelectStockObject(SYSTEM_FONT);
}

} // namespace kwatrix
