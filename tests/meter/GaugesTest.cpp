// The gauges' geometry, scales and texts, and the drawing they make.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "meter/Gauges.h"
#include "platform/io/Encoding.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/RecordingCanvas.h"

namespace {

using namespace kwatrix;

TEST(Gauges, NeedleEndsFollowThePiecewiseDial) {
    struct Case {
        float percent;
        GaugePoint end;
    };
    const Case cases[] = {
        {0.0f, {13, 75}},      // the zero end
        {-40.0f, {13, 75}},    // a negative value stays at zero
        {std::numeric_limits<float>::quiet_NaN(), {13, 75}},
        {10.0f, {2, 60}},      // first piece
        {16.666667f, {0, 49}}, // where the first piece meets the second
        {50.0f, {49, 0}},      // the top (cos of the single-precision pi/2 is below 0)
        {75.0f, {96, 30}},     // third piece
        {83.33333f, {100, 49}}, // where the third meets the fourth
        {100.0f, {85, 85}},    // full scale
        {250.0f, {85, 85}},    // above full scale stays there
        {std::numeric_limits<float>::infinity(), {85, 85}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NeedleEnd(c.percent), c.end) << c.percent;
}

TEST(Gauges, ScalesOfTheThreeRows) {
    EXPECT_FLOAT_EQ(GaugePercent(kVoltsLnRow, 150.0f, 50), 50.0f);
    EXPECT_FLOAT_EQ(GaugePercent(kVoltsLlRow, 250.0f, 50), 50.0f);
    EXPECT_FLOAT_EQ(GaugePercent(kAmpsRow, 75.0f, 150), 50.0f);

    // Ratings 150, 100, 100: the amperes gauges end at 150 A, 75 A in the middle.
    EXPECT_EQ(CtMax({150, 100, 100}), 150);
    const GaugeScale amps = GaugeScaleLabels(kAmpsRow, CtMax({150, 100, 100}));
    EXPECT_EQ(amps.zero, "0 A");
    EXPECT_EQ(amps.middle, "75A");
    EXPECT_EQ(amps.end, "150A");
    // All ratings below 50 (or not read): 50 A.
    EXPECT_EQ(CtMax({20, 30, 0}), 50);
    EXPECT_EQ(GaugeScaleLabels(kAmpsRow, 50).middle, "25A");
    EXPECT_EQ(GaugeScaleLabels(kVoltsLnRow, 50).end, "300V");
    EXPECT_EQ(GaugeScaleLabels(kVoltsLlRow, 50).middle, "250V");
    EXPECT_EQ(GaugeValueText(kVoltsLnRow, 127.6f), "128V");
    EXPECT_EQ(GaugeValueText(kAmpsRow, 41.2f), "41A");
}

TEST(Gauges, BarScalesAndHeights) {
    EXPECT_FLOAT_EQ(BarScale(0, 0, 0), 1.0f); // all kW at 0: scale 1, empty bars
    EXPECT_EQ(BarHeight(0.0f, 1.0f), 0);
    EXPECT_FLOAT_EQ(BarScale(4.98f, 4.7f, 5.29f), 6.0f);
    EXPECT_EQ(BarHeight(5.29f, 6.0f), 88);
    EXPECT_FLOAT_EQ(BarScale(-3.5f, -1.2f, -7.0f), 1.0f); // a meter exporting power
    EXPECT_EQ(BarHeight(-3.5f, 1.0f), 0);
    EXPECT_EQ(BarHeight(0.95f, 1.0f), 95); // the power factor bar
    EXPECT_EQ(BarHeight(1.2f, 1.0f), 100);
    EXPECT_EQ(BarHeight(std::numeric_limits<float>::quiet_NaN(), 1.0f), 0);
}

TEST(Gauges, TariffTexts) {
    EXPECT_EQ(TariffText(0.0f), "Tariff: BASE / Summer");
    EXPECT_EQ(TariffText(2.0f), "Tariff: PEAK / Summer");
    EXPECT_EQ(TariffText(5.0f), "Tariff: PEAK / Winter");
    EXPECT_EQ(TariffText(-1.0f), "Tariff: Uknown");
    EXPECT_EQ(TariffText(6.0f), "Tariff: Uknown");
    EXPECT_EQ(TariffText(std::numeric_limits<float>::max()), "Tariff: Uknown");
}

// The drawing's primitives for one set of readings: needle, bars and labels where
// the dial puts them.
TEST(Gauges, DrawsNeedlesBarsAndLabels) {
    RecordingCanvas canvas(640, 440);
    CDC dc(canvas);
    GaugeReadings r;
    r.voltsLn = {150.0f, 0.0f, 400.0f}; // middle, zero end, beyond full scale
    r.amps = {75.0f, 0.0f, 0.0f};
    r.ctRatings = {150, 100, 100};
    r.kw = {1.0f, 2.0f, 3.5f};
    r.kwTotal = 6.5f;
    r.kvaTotal = 7.0f;
    r.powerFactor = 0.9f;
    DrawGauges(dc, r);

    const auto hasLine = [&](CanvasPoint from, CanvasPoint to, int width) {
        for (const LineOp& line : canvas.All<LineOp>())
            if (line.from == from && line.to == to && line.pen.width == width) return true;
        return false;
    };
    const auto hasRect = [&](CanvasRect rect, COLORREF fill) {
        for (const RectangleOp& r : canvas.All<RectangleOp>())
            if (r.rect == rect && r.brush.color == fill) return true;
        return false;
    };
    const auto hasText = [&](CanvasPoint at, const std::string& text) {
        for (const TextOp& t : canvas.All<TextOp>())
            if (t.at == at && t.text == text) return true;
        return false;
    };
    EXPECT_TRUE(hasLine({80, 80}, {79, 30}, 3));   // phase A volts at the top (150 V of 300)
    EXPECT_TRUE(hasLine({185, 80}, {148, 105}, 3)); // phase B at its zero end
    EXPECT_TRUE(hasLine({290, 80}, {325, 115}, 3)); // phase C at full scale
    EXPECT_TRUE(hasLine({80, 360}, {79, 310}, 3));  // 75 A of a 150 A transformer
    EXPECT_TRUE(hasText({240 + 42, 310 - 14}, "75A"));
    EXPECT_TRUE(hasText({240 + 70, 310 + 92}, "150A"));
    EXPECT_TRUE(hasText({30 + 38, 30 + 80}, "150V"));
    // kW bars on a scale of 4: 25, 50 and 87 pixels above y = 130.
    EXPECT_TRUE(hasRect({400, 105, 450, 131}, RGB(0, 0, 255)));
    EXPECT_TRUE(hasRect({540, 43, 590, 131}, RGB(0, 0, 255)));
    EXPECT_TRUE(hasText({400, 15}, "4 KW"));
    // Totals on a scale of 8, green; the power factor in cyan.
    EXPECT_TRUE(hasRect({400, 329, 450, 411}, RGB(48, 145, 13)));
    EXPECT_TRUE(hasRect({555, 320, 590, 411}, RGB(0, 255, 255)));
    EXPECT_TRUE(hasText({400, 295}, W("8  (KW´'s ó KVA's)")));
    EXPECT_TRUE(hasText({550, 295}, "1.000 FP"));
}

} // namespace
