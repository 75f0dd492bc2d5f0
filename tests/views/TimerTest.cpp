// The timer viewer against the simulated controller, on virtual time.

#include <gtest/gtest.h>

#include "views/Timer.h"

#include "config/TimerWriteAPI.h"
#include "device/FactoryTest.h"
#include "link/Tables.h"
#include "state/Identity.h"
#include "state/RunMode.h"
#include "state/Settings.h"
#include "tests/views/ViewFixtures.h"
#include "tests/views/ViewsTestSupport.h"

namespace {

TEST_F(Viewers, TimersAboveTenThousandShowWithoutRangeMessages) {
    Device().Point(kSimTimer, 0).value = 40000; // the controller's 16-bit timer 1 (ADI-101)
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
    g_firmwareVersion = 3.141f;
    std::size_t timersReadWhileOpen = 0;
    desktop.When(IDD_TIMER).After(1500).Click(IDC_TIMER_SET_VALUE);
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

} // namespace
