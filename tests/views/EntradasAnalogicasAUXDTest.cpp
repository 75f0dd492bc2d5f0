// The RES_FLT viewer against the simulated controller, on virtual time.

#include <gtest/gtest.h>

#include "views/EntradasAnalogicasAUXD.h"

#include "device/FactoryTest.h"
#include "link/Tables.h"
#include "state/Identity.h"
#include "state/RunMode.h"
#include "state/Settings.h"
#include "tests/views/ViewFixtures.h"
#include "tests/views/ViewsTestSupport.h"

namespace {

TEST_F(Viewers, ResFltRowsOnePerTickClampedWhileLimitsAreTicked) {
    // One value beyond each limit, so that ticking the limits later has to change both rows. Point
    // 100 is RES_FLT-1, which puts RES_FLT-n at 99 + n.
    Device().Point(kSimADF, 100).value = 250000;
    Device().Point(kSimADF, 101).value = -3e9f;
    Device().Point(kSimADF, 120).value = 1.5f; // RES_FLT-21
    // A new page or limit setting shows up in a row only when the tick for that row comes round.
    // The script therefore waits for a full round of the page before it looks at the first two
    // rows again.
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
            EXPECT_EQ(TextOf(d, IDC_RESFLT_ROW_FIRST), "RES_FLT-21\t\t 1.50");
            EXPECT_EQ(TextOf(d, IDC_RESFLT_ROW_FIRST + 1), "RES_FLT-22\t\t 0.00");
        })
        .Click(IDC_RESFLT_PAGE_1)
        .After(3000)
        .Do([](CDialog& d) {
            // With limits ticked, 250000 is shown as 100000 and -3000000000 as -100000.
            EXPECT_EQ(TextOf(d, IDC_RESFLT_ROW_FIRST), "RES_FLT-1\t\t100000.00");
            EXPECT_EQ(TextOf(d, IDC_RESFLT_ROW_FIRST + 1), "RES_FLT-2\t\t-100000.00");
        })
        .Escape();
    CEntradasAnalogicasAUXD dialog;
    dialog.DoModal();
    EXPECT_GT(g_resFltRowCounter, 0) << "the row counter carries over to the next opening";
}

} // namespace
