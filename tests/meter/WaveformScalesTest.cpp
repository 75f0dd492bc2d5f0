// The waveform's channel scales and the plot's scales and points, and the
// simulated Pw31's capture read back through them.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "link/Frame.h"
#include "meter/CapturarExcel.h"
#include "meter/MeterMap.h"
#include "meter/Points.h"
#include "resources/kwatrix/EnergyTemplates.h"
#include "resources/kwatrix/KwatrixTemplates.h"
#include "meter/SendAndWait.h"
#include "meter/WaveformScales.h"
#include "state/BusAddress.h"
#include "tests/meter/MeterTestSupport.h"
#include "tests/support/ScriptedDesktop.h"

namespace {

using namespace kwatrix;

TEST(WaveformScales, CurrentScaleByTransformerSecondary) {
    struct Case {
        int code;
        float expected; // rating 150 A
    };
    const Case cases[] = {
        {0, 150 / 5.0f * 0.0249707f},       {2, 150 / 5.0f * 0.0249707f},     {3, 150 / 1.0f * 0.00469902f},
        {4, 150 / 0.5f * 0.00225101f},      {5, 150 / 0.25f * 0.001209587f},  {6, 150 / 0.1f * 0.000489605f},
        {7, 150 / 0.075f * 0.002f},         {9, 150 / 0.1f * 0.000489605f},   {-1, 150 / 0.1f * 0.000489605f},
    };
    for (const Case& c : cases) {
        WaveformCalibration cal;
        cal.ctRating = {150, 150, 150};
        cal.ctSecondary = c.code;
        cal.specialFactor = 0.002f;
        const ChannelScales s = ComputeChannelScales(cal);
        EXPECT_FLOAT_EQ(s.amps[0], c.expected) << c.code;
        EXPECT_FLOAT_EQ(s.amps[2], c.expected) << c.code;
    }
}

TEST(WaveformScales, InvertBitsNegateTheirPhaseAndVoltsCarryTheirCalibration) {
    WaveformCalibration cal;
    cal.ctRating = {100, 200, 300};
    cal.ctInvert = 2; // phase 2 only
    cal.voltCalibration = {1.0f, 1.5f, 0.5f};
    const ChannelScales s = ComputeChannelScales(cal);
    EXPECT_GT(s.amps[0], 0);
    EXPECT_FLOAT_EQ(s.amps[1], -200 / 5.0f * 0.0249707f);
    EXPECT_GT(s.amps[2], 0);
    EXPECT_FLOAT_EQ(s.volts[1], 1.5f * 1.0001273f);
    EXPECT_FLOAT_EQ(ComputeChannelScales({}).volts[0], 0); // not read yet
    EXPECT_EQ(ScaleSample(0x0900, 0x0800, 0.5f), 128);
    EXPECT_EQ(ScaleSample(0x0700, 0x0800, 0.3f), -76); // -76.8 toward zero
}

TEST(WaveformScales, PlotScalesAtTheirEdges) {
    struct Case {
        const char* what;
        float volts, amps, power; // the largest absolute sample of each
        PlotScales expected;
    };
    const Case cases[] = {
        {"below every step", 199.9f, 49.9f, 0.5f, {200, 50, 1}},
        {"200 V exactly", 200, 10, 1, {500, 50, 2}},
        {"150 A", 100, 150, 12.4f, {200, 200, 13}},
        {"50 A exactly", 100, 50, 0, {200, 100, 1}},
        {"negative peaks count", -250, -99, -3.5f, {500, 100, 4}},
    };
    for (const Case& c : cases) {
        const std::vector<float> v{0, c.volts}, a{c.amps, 0}, p{0, c.power, 0};
        const PlotScales s = ComputePlotScales(v, a, p);
        EXPECT_EQ(s.volts, c.expected.volts) << c.what;
        EXPECT_EQ(s.amps, c.expected.amps) << c.what;
        EXPECT_EQ(s.power, c.expected.power) << c.what;
    }
}

TEST(WaveformScales, CurvePoints) {
    EXPECT_EQ(CurveX(0), 25);
    EXPECT_EQ(CurveX(63), 529);
    EXPECT_EQ(CurveY(0, 200), 250);
    EXPECT_EQ(CurveY(200, 200), 50);
    EXPECT_EQ(CurveY(-500, 500), 450);
    EXPECT_EQ(CurveY(10, 200), 240);
    EXPECT_EQ(CurveY(1, 3), 183); // 183.33 toward zero
}

} // namespace

namespace {

using namespace kwatrix;

class WaveformCapture : public DialogTest {
protected:
    WaveformCapture() { RegisterKwatrixTemplates(); }
    MeterLink link;
};

// The simulated Pw31's capture read back through its own calibration points
// gives its electrical state: phase 1 peaks at 127.3 V x sqrt 2 and 41.2 A x
// sqrt 2, phase 2 a third of a cycle later, and the current follows the voltage.
TEST_F(WaveformCapture, TheSimulatedCycleScalesBackToTheMeterState) {
    std::string reply;
    ASSERT_EQ(SendAndWait(ReadBlockFrame(g_busAddress, kTableCapture, 1), reply), 0);
    WaveformCalibration cal;
    for (std::size_t k = 0; k < 3; ++k)
        cal.ctRating[k] = link.Meter().Point(5, 100 + static_cast<int>(k));
    cal.voltCalibration = {link.Meter().Point(5, 126), link.Meter().Point(5, 130), link.Meter().Point(5, 131)};
    const ChannelScales scales = ComputeChannelScales(cal);
    std::array<std::array<float, 64>, 6> channel{}; // V1, I1, V2, I2, V3, I3
    for (int n = 0; n < 64; n += 2) {
        ASSERT_EQ(SendAndWait(ReadBlockFrame(g_busAddress, kTableWaveform, n), reply), 0) << n;
        for (int s = 0; s < 2; ++s) {
            const int zero = HexToWord(static_cast<std::size_t>(49 + 4 * s), reply);
            for (std::size_t c = 0; c < 6; ++c) {
                const float scale = c % 2 == 0 ? scales.volts[c / 2] : scales.amps[c / 2];
                channel[c][static_cast<std::size_t>(n + s)] =
                    ScaleSample(HexToWord(1 + 24 * static_cast<std::size_t>(s) + 4 * c, reply), zero, scale);
            }
        }
    }
    auto peakAt = [&](std::size_t c) {
        return static_cast<int>(std::max_element(channel[c].begin(), channel[c].end()) - channel[c].begin());
    };
    EXPECT_NEAR(channel[0][static_cast<std::size_t>(peakAt(0))], 180, 1.5);
    EXPECT_NEAR(channel[1][static_cast<std::size_t>(peakAt(1))], 58, 1.5);
    EXPECT_EQ(peakAt(0), 16);
    EXPECT_NEAR(peakAt(2) - peakAt(0), 21, 1); // 120 degrees
    EXPECT_EQ(peakAt(1) - peakAt(0), 3);       // the current lags by acos 0.95: 3.2 samples
    EXPECT_EQ(link.Frames().size(), 33u);
}

} // namespace

namespace {

using namespace kwatrix;

// The dialog against the simulated Pw31: identity and calibration on the first
// tick, the 33 transactions of a capture, phase A shown after it.
TEST_F(WaveformCapture, TheDialogCapturesAndShowsPhaseA) {
    desktop.When(IDD_CAPTURAR_EXCEL)
        .After(300)
        .Do([](CDialog& d) {
            for (int id : std::array<int, 5>{IDC_VIEW_A_CHECK, IDC_VIEW_B_CHECK, IDC_VIEW_C_CHECK, IDC_INV_1, IDC_INV_1 + 1})
                EXPECT_FALSE(d.IsDlgButtonChecked(id)) << id;
        })
        .Click(IDC_WAVE_CAPTURE)
        .After(5000) // the capture dispatches pending input between its blocks: wait past its end
        .Do([](CDialog& d) {
            EXPECT_EQ(d.GetDlgItemText(IDC_WAVE_STATUS), "Data stored'");
            EXPECT_TRUE(d.IsDlgButtonChecked(IDC_VIEW_A_CHECK));
            EXPECT_TRUE(d.GetDlgItem(IDC_WAVE_CAPTURE)->IsWindowEnabled());
        })
        .Click(IDC_VIEW_PHASE_A + 2)
        .Do([](CDialog& d) {
            EXPECT_TRUE(d.IsDlgButtonChecked(IDC_VIEW_C_CHECK));
            EXPECT_FALSE(d.IsDlgButtonChecked(IDC_VIEW_A_CHECK));
        })
        .Escape();
    CCapturarExcel dialog;
    dialog.DoModal();
    EXPECT_EQ(dialog.m_phase, 3);
    EXPECT_NEAR(dialog.m_samples[0][16], 180, 1.5); // volts of phase 1 at its peak
    EXPECT_NEAR(*std::max_element(dialog.m_samples[3].begin(), dialog.m_samples[3].end()), 58, 1.5);
    EXPECT_EQ(link.Frames().size(), 1u + 9u + 33u);

    // Phase C's plot: 180 V peaks below 200, 61 A above 50, 10.8 kVA; the volt
    // and ampere curves of 64 segments each and the five grid lines.
    const PaintRecord* paint = desktop.LastPaint(IDD_CAPTURAR_EXCEL, IDC_WAVE_PLOT);
    ASSERT_NE(paint, nullptr);
    const RecordingCanvas& canvas = paint->canvas;
    for (const char* text : {"Line-3", "Zero", "+200 V", "-200 V", "+100 A", "-100 A", "+11 KVA"})
        EXPECT_NE(canvas.FindText(text), nullptr) << text << canvas.Dump();
    int red = 0, blue = 0, grid = 0;
    for (const LineOp& line : canvas.All<LineOp>()) {
        red += line.pen.color == RGB(255, 0, 0);
        blue += line.pen.color == RGB(0, 0, 255);
        grid += line.pen.color == RGB(66, 180, 66);
    }
    EXPECT_EQ(red, 64);
    EXPECT_EQ(blue, 64);
    EXPECT_EQ(grid, 5);
}

// Invert bit 1 (phase 2) shows in Inv-2 and turns phase 2's current over.
TEST_F(WaveformCapture, TheInvertBitOfPhaseTwoTurnsItsCurrentOver) {
    std::array<float, 64> plain{}, inverted{};
    for (int bits : {0, 2}) {
        ASSERT_EQ(WritePoint(g_busAddress, kPointFloat, kPw31CtInversion, static_cast<float>(bits)), 0);
        desktop.When(IDD_CAPTURAR_EXCEL)
            .After(300)
            .Do([bits](CDialog& d) { EXPECT_EQ(d.IsDlgButtonChecked(IDC_INV_1 + 1), bits ? 1u : 0u); })
            .Click(IDC_WAVE_CAPTURE)
            .After(5000)
            .Escape();
        CCapturarExcel dialog;
        dialog.DoModal();
        (bits ? inverted : plain) = dialog.m_samples[4];
        if (bits) {
            for (std::size_t i = 0; i < 64; ++i)
                EXPECT_EQ(inverted[i], -plain[i]) << i;
        }
    }
}

TEST_F(WaveformCapture, AnotherMeterIsRefused) {
    MeterLink older({.meters = {PowerMeterConfig{.model = PowerMeterModel::Pw29, .direct = true}}});
    desktop.AnswerMessageBox(IDOK, "Device installed on this address is not an PW31");
    CCapturarExcel dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(older.Frames().size(), 1u); // the identity only
}

} // namespace
