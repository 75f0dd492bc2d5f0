// "Timer write" against the simulated controller, on virtual time.

#include <gtest/gtest.h>

#include "config/TimerWriteAPI.h"
#include "device/FactoryTest.h"
#include "link/Tables.h"
#include "state/Identity.h"
#include "state/RunMode.h"
#include "state/Settings.h"
#include "tests/views/ViewFixtures.h"
#include "tests/views/ViewsTestSupport.h"

namespace {

// Runs the dialog twice: firmware 3.14 gets a message box and sends no frame, then 3.141 lets a
// script read one timer, set it to 600 and leave, after which the frames and the simulated point
// are checked.
TEST_F(Viewers, TheTimerWriteDialogNeedsFirmware3141AndAddressesEitherApi) {
    g_firmwareVersion = 3.14f;
    desktop.AnswerMessageBox(IDOK, "The timer write API needs version 3.14.1 or higher");
    CTimerWriteAPI refused;
    EXPECT_EQ(refused.DoModal(), IDOK);
    EXPECT_TRUE(link.Frames().empty());

    // Version 3.14.1 is held as the float 3.141, which passes the check that 3.14 failed.
    g_firmwareVersion = 3.141f;
    // Index 15, here and in the channel list, is timer 16 and appears as 0F in the frames.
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
    // Exactly one write may go out; the last read is the one compared, since TMR already read the
    // timer before it.
    const std::vector<std::int64_t> write = WriteTimes("2A0F");
    const std::vector<std::int64_t> reads = WriteTimes("1A0F02");
    ASSERT_EQ(write.size(), 1u);
    ASSERT_FALSE(reads.empty());
    EXPECT_GE(reads.back() - write.front(), 1000) << "read back a second after the write";
}

} // namespace
