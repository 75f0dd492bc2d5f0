// The live viewers against the simulated controller, on virtual time: what each
// tick reads and shows, how the polling goes on after failures, and when a
// viewer ends by itself.

#include "views/ControlBytes.h"
#include "views/EntradasAnalogicasAUXD.h"
#include "views/ResFlt.h"
#include "views/Timer.h"
#include "views/analogicos.h"
#include "views/binarios.h"

#include "config/TimerWriteAPI.h"
#include "device/FactoryTest.h"
#include "link/Tables.h"
#include "state/Identity.h"
#include "state/RunMode.h"
#include "state/Settings.h"
#include "tests/views/ViewsTestSupport.h"
#include "views/LiveFormats.h"

namespace {

// The viewers keep their bank toggle, row counter and beat in globals that outlive a dialog, so a
// test would otherwise start where the one before it stopped. Expectations such as "the first bank
// read is 01" hold only from zero.
class Viewers : public ViewTest {
protected:
    explicit Viewers(SimLinkOptions options = {}) : ViewTest(std::move(options)) {
        g_binaryBankToggle = 0;
        g_resFltRowCounter = 0;
        g_resBitBeat = 0;
        g_factoryTestStep = 0;
    }
    // The reset is repeated here because a fixture's destructor runs even when an ASSERT leaves
    // the test early. A factory test step of 7 left behind would change how the analog viewer
    // treats failed reads in later tests.
    ~Viewers() override {
        g_binaryBankToggle = 0;
        g_resFltRowCounter = 0;
        g_resBitBeat = 0;
        g_factoryTestStep = 0;
    }
    // When each frame of a kind reached the controller (virtual ms).
    std::vector<std::int64_t> WriteTimes(const std::string& command) const {
        std::vector<std::int64_t> times;
        // Matching starts at position 3, behind the ">FF" that opens a frame, and covers just the
        // length of the command, so "1E6F0" finds reads of either bank. A written frame must have
        // at least three characters, or compare throws.
        for (const LineEvent& e : link.Events())
            if (e.kind == LineEvent::Write && e.bytes.compare(3, command.size(), command) == 0)
                times.push_back(e.atMs);
        return times;
    }
};

// The lowest bit is printed first: 0x90 has bits 4 and 7 set and gives "0000-1001".
TEST(LiveFormats, BitGroupsAndResBitRows) {
    EXPECT_EQ(BitGroupText(0x01), "1000-0000");
    EXPECT_EQ(BitGroupText(0x90), "0000-1001");
    EXPECT_EQ(BitGroupText(0x01, 4), "1000");
    EXPECT_EQ(ResBitRowText(64, 0xF0), "RES_BIT  [065..068 - 069..072]\t\t0000-1111");
    // The row starts at the zero-based bit 248, shown as 249. Its eighth place would be number
    // 256, past the last one, so it shows x although that bit is set in 0xFF.
    EXPECT_EQ(ResBitRowText(248, 0xFF), "RES_BIT  [249..252 - 253..255]\t\t1111-111x");
}

// --- analog inputs and outputs ---

TEST_F(Viewers, AnalogPagesReadOneObjectPerTickWithLabelsOfTheLanguage) {
    // Points count from zero, so 30 is AI-31, the first row of the last page, and 39 is AI-40, its
    // tenth.
    Device().Point(kSimAI, 30).value = 21.5f;
    Device().Point(kSimAI, 39).value = -4.0f;
    Device().Point(kSimAO, 0).value = 3.25f;
    const struct {
        int language;
        const char* input;
        const char* output;
    } cases[] = {{1, "AI-31", "AO-1"}, {0, "EA-31", "SA-1"}, {3, "AE-31", "AA-1"}, {5, "AI-31", "AU-1"}};
    for (const auto& c : cases) {
        // The language is set before the dialog is built, and the script is queued before DoModal,
        // which returns only when the script's Escape closes the dialog.
        g_language = c.language;
        desktop.When(IDD_ANALOGICOS)
            .Click(IDC_ANALOG_NEXT)
            .Click(IDC_ANALOG_NEXT)
            .Click(IDC_ANALOG_NEXT)
            .Click(IDC_ANALOG_NEXT) // the last page stays
            .After(3000)            // 21 ticks of 100 ms and their reads: one whole cycle
            .Do([&c](CDialog& d) {
                EXPECT_EQ(TextOf(d, IDC_AI_LABEL_FIRST), c.input);
                EXPECT_EQ(TextOf(d, IDC_AI_VALUE_FIRST), "21.50");
                EXPECT_EQ(TextOf(d, IDC_AI_VALUE_FIRST + 9), "-4.00");
                EXPECT_EQ(TextOf(d, IDC_AO_LABEL_FIRST), c.output);
                EXPECT_EQ(TextOf(d, IDC_AO_VALUE_FIRST), "3.25");
                EXPECT_TRUE(TextOf(d, IDC_ANALOG_STATUS).starts_with("Updating "));
            })
            .Escape();
        Canalogicos dialog;
        dialog.DoModal();
    }
    // Each run read the last page and the outputs, one object per tick.
    for (int i = 0; i < 10; ++i) {
        // The object number goes out in hexadecimal: AI-31 is object 30, so its frame starts with
        // "111E". Four languages mean four runs, and a whole cycle in each gives at least four
        // reads per object.
        EXPECT_GE(FramesOf(Format("11%02X", 30 + i)).size(), 4u) << "AI-" << 31 + i;
        EXPECT_GE(FramesOf(Format("13%02X", i)).size(), 4u) << "AO-" << i + 1;
    }
    EXPECT_TRUE(FramesOf("1100").empty()) << "the page moved before the first tick";
    const std::size_t ticks = FramesOf("11").size() + FramesOf("13").size();
    // At about 21 ticks a run, four runs make some 84 reads; the bound of 100 leaves a little
    // room.
    EXPECT_LE(ticks, 4u * 25u) << "no more than one read per tick";
}

TEST_F(Viewers, TheAnalogViewerEndsAfterSixFailedReadsInARowButNotInFactoryTestStep7) {
    FailCommand("11"); // every analog input
    Canalogicos dialog;
    // No script is queued for this opening, so nothing but the viewer itself can close it. IDOK
    // tells that ending from the IDCANCEL that Escape gives below.
    EXPECT_EQ(dialog.DoModal(), IDOK) << "ended by itself";
    EXPECT_EQ(FramesOf("11").size(), 6u);

    g_factoryTestStep = 7;
    desktop.When(IDD_ANALOGICOS).After(5000).Escape();
    Canalogicos tolerant;
    EXPECT_EQ(tolerant.DoModal(), IDCANCEL);
    // The count covers both runs. The first left six frames, so more than twelve means that the
    // second went past six failures without ending.
    EXPECT_GT(FramesOf("11").size(), 12u) << "it keeps polling at the period it had";
}

// The options have to reach the link while the fixture is being built, so a failing port needs a
// fixture of its own.
class ViewerPortFailure : public Viewers {
protected:
    ViewerPortFailure() : Viewers({.openFails = true}) {}
};

TEST_F(ViewerPortFailure, AViewerWithoutAPortShowsWhyAndPollsNothing) {
    // The answer is queued ahead of DoModal because the message appears while the dialog is
    // running. The viewer then stays open for five seconds, long enough for ticks to show up as
    // frames.
    desktop.AnswerMessageBox(IDOK, "Error opening serial communication port.");
    desktop.When(IDD_BINARIOS).After(5000).Escape();
    Cbinarios dialog;
    dialog.DoModal();
    EXPECT_TRUE(link.Frames().empty());
}

// --- binary inputs, outputs and lighting groups ---

TEST_F(Viewers, BinaryBanksAlternateAndShowEveryUnitAndTheLightingGroups) {
    // Eight points make a row: input 39 is row 4, place 7, hence "0000-0001". Lighting groups
    // start at output point 40, so point 56 is 16 places on, the first of row 2, which holds just
    // groups 17 to 20.
    Device().Point(kSimBI, 0).value = 1;  // master BI-1
    Device().Point(kSimBI, 8).value = 1;  // unit #100, its first input (BI-9)
    Device().Point(kSimBI, 39).value = 1; // unit #103, its last
    Device().Point(kSimBO, 3).value = 1;  // BO-4
    Device().Point(kSimBO, 56).value = 1; // lighting group 17 (output 57)
    Device().Point(kSimBO, 40).value = 1; // lighting group 1 (output 41)
    desktop.When(IDD_BINARIOS)
        .After(1500) // ticks at 250 (inputs) and a second later (outputs)
        .Do([](CDialog& d) {
            EXPECT_EQ(TextOf(d, IDC_BI_ROW_FIRST), "1000-0000");
            EXPECT_EQ(TextOf(d, IDC_BI_ROW_FIRST + 1), "1000-0000");
            EXPECT_EQ(TextOf(d, IDC_BI_ROW_FIRST + 4), "0000-0001");
            EXPECT_EQ(TextOf(d, IDC_BO_ROW_FIRST), "0001-0000");
            EXPECT_EQ(TextOf(d, IDC_LG_ROW_FIRST), "1000-0000");
            EXPECT_EQ(TextOf(d, IDC_LG_ROW_FIRST + 2), "1000");
            EXPECT_EQ(TextOf(d, IDC_BIN_STATUS), "Updating      ") << "the mark blinks with the bank";
        })
        .Escape();
    Cbinarios first;
    first.DoModal();
    // Two ticks turned the toggle to the other bank and back.
    EXPECT_EQ(g_binaryBankToggle, 0);

    for (int run = 0; run < 2; ++run) { // one tick each
        // Only the tick at 250 ms fits into 500 ms, so each of these openings reads one bank and
        // the next must go on with the other.
        desktop.When(IDD_BINARIOS).After(500).Escape();
        Cbinarios again;
        again.DoModal();
    }
    const std::vector<std::string> reads = FramesOf("1E6F0");
    ASSERT_EQ(reads.size(), 4u);
    // Position 7 follows the three leading characters and the four of "1E6F"; the two digits there
    // are the bank.
    EXPECT_EQ(reads[0].substr(7, 2), "01");
    EXPECT_EQ(reads[1].substr(7, 2), "02");
    EXPECT_EQ(reads[2].substr(7, 2), "01");
    EXPECT_EQ(reads[3].substr(7, 2), "02") << "the bank toggle is kept across openings";
}

TEST_F(Viewers, AFailedBankReadKeepsTheRowsAndThePolling) {
    Device().Point(kSimBI, 0).value = 1;
    // Frame 3 is the second read of the inputs. The row must still show what frame 1 brought, and
    // a fourth read must follow at the usual distance.
    link.Site().AddFault({.match = FaultMatch::NthFrame, .n = 3, .kind = FaultKind::NReply, .code = "10"});
    desktop.When(IDD_BINARIOS)
        .After(3500)
        .Do([](CDialog& d) { EXPECT_EQ(TextOf(d, IDC_BI_ROW_FIRST), "1000-0000"); })
        .Escape();
    Cbinarios dialog;
    dialog.DoModal();
    // Ticks at 250, then a second after each read ended (the link waits 50, later 20 ms
    // before a frame), the third failed or not.
    EXPECT_EQ(WriteTimes("1E6F0"), (std::vector<std::int64_t>{300, 1320, 2340, 3360}));
}

// --- control bytes ---

TEST_F(Viewers, ControlBytesAreWrittenFromTheirBoxesAlone) {
    // Control bytes 1 to 4 are points 30 to 33, and the boxes run through them eight at a time,
    // lowest bit first. Box 8 is therefore bit 1 of byte 2, and box 31 is the top bit of byte 4,
    // set by 0x81.
    Device().Point(kSimADB, 31).value = 0xFF; // control byte 2
    Device().Point(kSimADB, 33).value = 0x81;
    desktop.When(IDD_CONTROL_BYTES)
        .Do([](CDialog& d) {
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_CONTROL_BIT_FIRST + 8), BST_CHECKED);
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_CONTROL_BIT_FIRST + 31), BST_CHECKED);
        })
        .Check(IDC_CONTROL_BIT_FIRST + 8, false) // "Bit 2.1"
        .Click(IDC_CONTROL_WRITE)
        .Escape();
    CControlBytes dialog;
    dialog.DoModal();
    std::vector<float> written;
    for (const WriteRecord& w : Writes())
        if (w.kind == WriteKind::Write) written.push_back(w.value);
    // One click writes all four bytes in order, including those left alone. Clearing the lowest
    // bit turns 0xFF into 0xFE.
    EXPECT_EQ(written, (std::vector<float>{0, 0xFE, 0, 0x81}));
}

TEST_F(Viewers, ControlBytesAreNotShownWhileAdb1IsNotZero) {
    Device().Point(kSimADB, 0).value = 1;
    // Had this byte been read, the first box would be ticked. The check at the end also covers the
    // Read button, as 1E is object 30, ADB-31.
    Device().Point(kSimADB, 30).value = 0xFF;
    desktop.When(IDD_CONTROL_BYTES)
        .Do([](CDialog& d) { EXPECT_EQ(d.IsDlgButtonChecked(IDC_CONTROL_BIT_FIRST), BST_UNCHECKED); })
        .Click(IDC_CONTROL_READ)
        .Escape();
    CControlBytes dialog;
    dialog.DoModal();
    EXPECT_TRUE(FramesOf("171E").empty()) << "ADB-31 is never asked for";
}

// --- timers ---

TEST_F(Viewers, TimersAboveTenThousandShowWithoutRangeMessages) {
    Device().Point(kSimTimer, 0).value = 40000; // the controller's 16-bit timer 1 (ADI-101)
    // Timer 16 is reached through ADI point 115, that is 100 + 15, and 65535 is the largest value
    // 16 bits hold.
    Device().Point(kSimADI, 115).value = 65535;
    desktop.When(IDD_TIMER)
        .After(5000)
        .Do([](CDialog& d) {
            EXPECT_EQ(TextOf(d, IDC_TIMER_VALUE_FIRST), "40000");
            EXPECT_EQ(TextOf(d, IDC_TIMER_VALUE_FIRST + 15), "65535");
        })
        .Escape();
    CTimer dialog;
    dialog.DoModal();
    EXPECT_TRUE(desktop.MessageBoxes().empty());
    EXPECT_GE(FramesOf("166402").size(), 4u) << "every tick reads all sixteen, once a second";
}

TEST_F(Viewers, WhileTheTimerWriteDialogRunsTheViewerReadsNothing) {
    // With an older version the write dialog would refuse to open, and its script would never run.
    g_firmwareVersion = 3.141f;
    std::size_t timersReadWhileOpen = 0;
    desktop.When(IDD_TIMER).After(1500).Click(IDC_TIMER_SET_VALUE);
    // The second When is chained to this script, so its steps wait until the write dialog has
    // closed. The 1100 ms then leave time for one more tick, which shows that polling resumes.
    desktop.When(IDD_TIMER_WRITE_API)
        .After(3000)
        .Do([&](CDialog&) { timersReadWhileOpen = FramesOf("1664").size(); })
        .Escape()
        .When(IDD_TIMER)
        .After(1100)
        .Escape();
    CTimer dialog;
    dialog.DoModal();
    // Two ticks before the write dialog (timer 1 of it: ADI-101 also read by the write dialog).
    EXPECT_EQ(timersReadWhileOpen, 2u + 1u)
        << "two ticks of the viewer, the write dialog's own read; then none";
    EXPECT_GT(FramesOf("1664").size(), timersReadWhileOpen);
}

TEST_F(Viewers, TheTimerWriteDialogNeedsFirmware3141AndAddressesEitherApi) {
    // 3.14 lies just below the needed 3.141. The refusal comes before any frame is sent.
    g_firmwareVersion = 3.14f;
    desktop.AnswerMessageBox(IDOK, "The timer write API needs version 3.14.1 or higher");
    CTimerWriteAPI refused;
    EXPECT_EQ(refused.DoModal(), IDOK);
    EXPECT_TRUE(link.Frames().empty());

    g_firmwareVersion = 3.141f;
    Device().Point(kSimTimer, 15).value = 12;
    desktop.When(IDD_TIMER_WRITE_API)
        .Select(IDC_TIMER_API_CHANNEL, 15)
        .Click(IDC_TIMER_API_TMR)
        .Do([](CDialog& d) { EXPECT_EQ(TextOf(d, IDC_TIMER_API_VALUE), "12"); })
        .SetText(IDC_TIMER_API_VALUE, "600")
        .Click(IDC_TIMER_API_SET)
        .After(10)
        .Escape();
    CTimerWriteAPI dialog;
    dialog.DoModal();
    EXPECT_FALSE(FramesOf("166402").empty()) << "opening: ADI + 100 with timer 1";
    EXPECT_FALSE(FramesOf("1A0F02").empty()) << "TMR with timer 16: TIMER object 15";
    EXPECT_EQ(Device().Point(kSimTimer, 15).value, 600);
    const std::vector<std::int64_t> write = WriteTimes("2A0F");
    const std::vector<std::int64_t> reads = WriteTimes("1A0F02");
    // Both lists must hold something before front and back are used on them. The last read counts,
    // because choosing TMR already caused an earlier one.
    ASSERT_EQ(write.size(), 1u);
    ASSERT_FALSE(reads.empty());
    EXPECT_GE(reads.back() - write.front(), 1000) << "read back a second after the write";
}

// --- RES_FLT ---

TEST_F(Viewers, ResFltRowsOnePerTickClampedWhileLimitsAreTicked) {
    // RES_FLT-1 is ADF point 100. The first two values lie outside the limits on either side, so
    // they appear in full at first and as 100000 and -100000 once the box is ticked.
    Device().Point(kSimADF, 100).value = 250000;
    Device().Point(kSimADF, 101).value = -3e9f;
    Device().Point(kSimADF, 120).value = 1.5f; // RES_FLT-21
    desktop.When(IDD_RES_FLT_VIEW)
        .After(500) // rows 1 and 2
        .Do([](CDialog& d) {
            EXPECT_EQ(TextOf(d, IDC_RESFLT_ROW_FIRST), "RES_FLT-1\t\t250000.00");
            EXPECT_EQ(TextOf(d, IDC_RESFLT_ROW_FIRST + 1), "RES_FLT-2\t\t-3000000000.00");
            EXPECT_EQ(TextOf(d, IDC_RESFLT_STATUS), "Updating      \xA9\xA9");
        })
        .Check(IDC_RESFLT_LIMITS)
        .Click(IDC_RESFLT_PAGE_2)
        .After(3000) // around the page: rows 3..20, then 1 and 2 again
        .Do([](CDialog& d) {
            // 1.5 is within the limits and stays as it is. Each page needs the long wait because
            // the row counter runs on through a page change instead of starting again at row 1.
            EXPECT_EQ(TextOf(d, IDC_RESFLT_ROW_FIRST), "RES_FLT-21\t\t 1.50");
            EXPECT_EQ(TextOf(d, IDC_RESFLT_ROW_FIRST + 1), "RES_FLT-22\t\t 0.00");
        })
        .Click(IDC_RESFLT_PAGE_1)
        .After(3000)
        .Do([](CDialog& d) {
            EXPECT_EQ(TextOf(d, IDC_RESFLT_ROW_FIRST), "RES_FLT-1\t\t100000.00");
            EXPECT_EQ(TextOf(d, IDC_RESFLT_ROW_FIRST + 1), "RES_FLT-2\t\t-100000.00");
        })
        .Escape();
    CEntradasAnalogicasAUXD dialog;
    dialog.DoModal();
    EXPECT_GT(g_resFltRowCounter, 0) << "the row counter carries over to the next opening";
}

// --- RES_BIT ---

TEST_F(Viewers, ResBitPagesShowEightGroupsAndTheLastEndsAt255) {
    Device().SetResBit(248, true); // RES_BIT-249
    Device().SetResBit(254, true); // RES_BIT-255
    desktop.When(IDD_RES_BIT_VIEW)
        .Click(IDC_RESBIT_PAGE_FIRST + 3)
        .After(300)
        .Do([](CDialog& d) {
            // A page holds 64 bits, so the fourth starts at 3 * 64 + 1 = 193 and its eighth row at
            // 249. Bits 249 and 255 are places 1 and 7 of that row: "1000-001x".
            EXPECT_EQ(TextOf(d, IDC_RESBIT_ROW_FIRST), "RES_BIT  [193..196 - 197..200]\t\t0000-0000");
            EXPECT_EQ(TextOf(d, IDC_RESBIT_ROW_FIRST + 7), "RES_BIT  [249..252 - 253..255]\t\t1000-001x");
            EXPECT_EQ(TextOf(d, IDC_RESBIT_BEAT), "|");
            EXPECT_EQ(TextOf(d, IDC_RESBIT_LEGEND_FIRST), "RES_BIT-1..20\t\tLighting groups 1..20");
        })
        .After(1200)
        .Do([](CDialog& d) { EXPECT_EQ(TextOf(d, IDC_RESBIT_BEAT), "--"); })
        .Escape();
    CResFlt dialog;
    dialog.DoModal();
    // C0 is 192, the zero-based first bit of the fourth page. The two reads match the two beats
    // seen above.
    EXPECT_EQ(FramesOf("1E6F0300C0").size(), 2u);
}

TEST_F(Viewers, AFailedResBitReadKeepsThePeriodItHad) {
    link.Site().AddFault({.match = FaultMatch::NthFrame, .n = 1, .kind = FaultKind::NReply, .code = "10"});
    desktop.When(IDD_RES_BIT_VIEW).After(1600).Escape();
    CResFlt dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // The second read succeeds at 550; a second's period and the link's 20 ms wait give 1570, just
    // before the Escape at 1600.
    EXPECT_EQ(WriteTimes("1E6F03"), (std::vector<std::int64_t>{300, 550, 1570}))
        << "the failed tick at 250 left the period: the next 250 ms on; after the success a second";
}

} // namespace
