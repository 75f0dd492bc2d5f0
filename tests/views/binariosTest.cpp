// The binary input, output and lighting group viewer against the simulated
// controller, on virtual time.

#include <gtest/gtest.h>

#include "views/binarios.h"

#include "device/FactoryTest.h"
#include "link/Tables.h"
#include "state/Identity.h"
#include "state/RunMode.h"
#include "state/Settings.h"
#include "tests/views/ViewFixtures.h"
#include "tests/views/ViewsTestSupport.h"

namespace {

class ViewerPortFailure : public Viewers {
protected:
    ViewerPortFailure() : Viewers({.openFails = true}) {}
};

TEST_F(ViewerPortFailure, AViewerWithoutAPortShowsWhyAndPollsNothing) {
    desktop.AnswerMessageBox(IDOK, "Error opening serial communication port.");
    desktop.When(IDD_BINARIOS).After(5000).Escape();
    Cbinarios dialog;
    dialog.DoModal();
    EXPECT_TRUE(link.Frames().empty());
}

// --- binary inputs, outputs and lighting groups ---

TEST_F(Viewers, BinaryBanksAlternateAndShowEveryUnitAndTheLightingGroups) {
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
    EXPECT_EQ(g_binaryBankToggle, 0);

    for (int run = 0; run < 2; ++run) { // one tick each
        desktop.When(IDD_BINARIOS).After(500).Escape();
        Cbinarios again;
        again.DoModal();
    }
    const std::vector<std::string> reads = FramesOf("1E6F0");
    ASSERT_EQ(reads.size(), 4u);
    EXPECT_EQ(reads[0].substr(7, 2), "01");
    EXPECT_EQ(reads[1].substr(7, 2), "02");
    EXPECT_EQ(reads[2].substr(7, 2), "01");
    EXPECT_EQ(reads[3].substr(7, 2), "02") << "the bank toggle is kept across openings";
}

TEST_F(Viewers, AFailedBankReadKeepsTheRowsAndThePolling) {
    Device().Point(kSimBI, 0).value = 1;
    link.Site().AddFault({.match = FaultMatch::NthFrame, .n = 3, .kind = FaultKind::NReply, .code = "10"});
    desktop.When(IDD_BINARIOS)
        .After(3500)
        .Do([](CDialog& d) { EXPECT_EQ(TextOf(d, IDC_BI_ROW_FIRST), "1000-0000"); })
        .Escape();
    Cbinarios dialog;
    dialog.DoModal();
    // Ticks at 250, then a second after each read ended (the link waits 50 ms before
    // the first frame; the line answers at once), the third failed or not.
    EXPECT_EQ(WriteTimes("1E6F0"), (std::vector<std::int64_t>{300, 1300, 2300, 3300}));
}

} // namespace
