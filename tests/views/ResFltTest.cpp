// The RES_BIT viewer against the simulated controller, on virtual time.

#include <gtest/gtest.h>

#include "views/ResFlt.h"

#include "device/FactoryTest.h"
#include "link/Tables.h"
#include "state/Identity.h"
#include "state/RunMode.h"
#include "state/Settings.h"
#include "tests/views/ViewFixtures.h"
#include "tests/views/ViewsTestSupport.h"

namespace {

// Checks the RES_BIT dialog from two sides: the text its controls show and the frames it puts on
// the line. The tests queue their user actions on desktop first, then DoModal plays them on
// virtual time, so the After delays decide how many polling ticks run. Bits are set by zero-based
// index, one less than the number shown.
TEST_F(Viewers, ResBitPagesShowEightGroupsAndTheLastEndsAt255) {
    Device().SetResBit(248, true); // RES_BIT-249
    Device().SetResBit(254, true); // RES_BIT-255
    desktop.When(IDD_RES_BIT_VIEW)
        .Click(IDC_RESBIT_PAGE_FIRST + 3)
        .After(300)
        .Do([](CDialog& d) {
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
    // C0 is 192, the zero-based index of RES_BIT-193, three pages of 64 bits in. Two reads of that
    // page fit into the 1500 ms.
    EXPECT_EQ(FramesOf("1E6F0300C0").size(), 2u);
}

TEST_F(Viewers, AFailedResBitReadKeepsThePeriodItHad) {
    link.Site().AddFault({.match = FaultMatch::NthFrame, .n = 1, .kind = FaultKind::NReply, .code = "10"});
    desktop.When(IDD_RES_BIT_VIEW).After(1600).Escape();
    CResFlt dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(WriteTimes("1E6F03"), (std::vector<std::int64_t>{300, 550, 1550}))
        << "the failed tick at 250 left the period: the next 250 ms on; after the success (the line "
           "answers at once) a second";
}

} // namespace
