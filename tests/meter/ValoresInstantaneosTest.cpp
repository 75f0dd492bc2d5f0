// The instantaneous values and gauges against the simulated Pw31: one poll's
// frames, what the statics show and what the drawing holds.

#include <gtest/gtest.h>

#include "meter/KwatrixState.h"
#include "meter/ValoresInstantaneos.h"
#include "platform/io/TextFile.h"
#include "resources/kwatrix/InstantValuesTemplates.h"
#include "resources/kwatrix/KwatrixTemplates.h"
#include "tests/meter/MeterTestSupport.h"
#include "tests/support/ScriptedDesktop.h"

namespace {

using namespace kwatrix;

class InstantValues : public DialogTest {
protected:
    InstantValues() { RegisterKwatrixTemplates(); }

    MeterLink link;
};

TEST_F(InstantValues, OnePollReadsSixBlocksAndPoints) {
    std::vector<std::string> shown;
    desktop.When(IDD_VALORES_INSTANTANEOS)
        .After(300) // the first poll comes at 250 ms
        .Do([&shown](CDialog& d) {
            for (int id : std::initializer_list<int>{IDC_VOLTS_LN_A, IDC_VOLTS_LN_A + 2, IDC_VOLTS_LL_AB, IDC_AMPS_A + 1, IDC_KW_A, IDC_KVA_A + 2,
                           IDC_KW_TOTAL, IDC_KVA_TOTAL, IDC_POWER_FACTOR, IDC_TARIFF_TEXT, IDC_POLL_STATUS})
                shown.push_back(d.GetDlgItemText(id));
        })
        .Escape();
    {
        CValoresInstantaneos dialog;
        dialog.DoModal();
    }
    EXPECT_EQ(link.Frames(), (std::vector<std::string>{
                                 Finished(">nn1E1600cc\r"),  // the transformers, first poll only
                                 Finished(">nn1E0B00cc\r"), Finished(">nn1E0B01cc\r"), Finished(">nn1E0B02cc\r"),
                                 Finished(">nn1E0B03cc\r"), Finished(">nn1E0B04cc\r"), Finished(">nn152502cc\r"),
                             }));
    const SimPowerMeter& m = link.Meter();
    EXPECT_EQ(shown, (std::vector<std::string>{
                         "127.3", "127.8", "220.4", "39.8", Format("%2.3f", m.Point(5, 12)),
                         Format("%2.3f", m.Point(5, 18)), Format("%2.3f", m.Point(5, 15)),
                         Format("%2.3f", m.Point(5, 19)), Format("%2.2f", m.Point(5, 26)), "Tariff: INTERM / Summer",
                         "Reading Pw31...",
                     }));
    EXPECT_EQ(g_CommDeviceOpen, 0); // closed with the dialog

    // The drawing after the poll: the amperes gauges end at the Pw31's 150 A
    // (its four floats, not three words).
    const PaintRecord* paint = desktop.LastPaint(IDD_VALORES_INSTANTANEOS, IDC_GAUGES);
    ASSERT_NE(paint, nullptr);
    const RecordingCanvas& canvas = paint->canvas;
    for (const char* text : {"150A", "75A", "127V", "221V", "41A", "1.000 FP"})
        EXPECT_NE(canvas.FindText(text), nullptr) << text;
    // Nine needles; the control of the test's grid (8 pixels a row) is lower than
    // the drawing, which is shrunk alike in both directions to stand in it.
    int needles = 0;
    for (const LineOp& line : canvas.All<LineOp>()) {
        needles += line.pen.color == RGB(255, 0, 0) && line.pen.width > 1 ? 1 : 0;
        for (const CanvasPoint p : {line.from, line.to}) {
            EXPECT_GE(p.x, 0);
            EXPECT_LE(p.x, canvas.Size().x);
            EXPECT_GE(p.y, 0);
            EXPECT_LE(p.y, canvas.Size().y);
        }
    }
    EXPECT_EQ(needles, 9) << canvas.Dump();
}

// The latch left by an earlier failure stops only the transformer read, which
// comes before the poll clears it.
TEST_F(InstantValues, PollsEverySecondAndEveryPollTriesTheMeterAgain) {
    commFail = 1;
    desktop.When(IDD_VALORES_INSTANTANEOS).After(2300).Escape();
    CValoresInstantaneos dialog;
    dialog.DoModal();
    // Polls at 250 ms and a second after the first one ended (about 1.6 s): six frames each.
    const std::vector<std::string> frames = link.Frames();
    ASSERT_EQ(frames.size(), 2u * 6u) << ::testing::PrintToString(frames);
    EXPECT_EQ(frames[0], Finished(">nn1E0B00cc\r"));
    EXPECT_EQ(frames[6], Finished(">nn1E0B00cc\r"));
}

TEST_F(InstantValues, ATimerThatCannotStartIsReported) {
    desktop.FailTimers(true);
    desktop.AnswerMessageBox(IDOK, "Error setting timer. ");
    desktop.When(IDD_VALORES_INSTANTANEOS).Escape();
    CValoresInstantaneos dialog;
    dialog.DoModal();
    EXPECT_TRUE(link.Frames().empty());
}

} // namespace
