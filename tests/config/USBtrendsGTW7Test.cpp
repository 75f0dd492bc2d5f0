// The gateway's USB trends: the period mapping and the record frame as tables,
// and the dialog against tq8sim (a stray period shown as 15 minutes and saved so,
// the arrows' ends saving and re-reading the same trend, the clear and its messages).

#include <gtest/gtest.h>

#include "config/USBtrendsGTW7.h"

#include "resources/celmora/CelmoraTemplates.h"
#include "resources/celmora/UsbTrendsTemplates.h"
#include "tests/views/ViewFixtures.h"
#include "tests/views/ViewsTestSupport.h"

namespace {

// Checks the conversion between stored minutes and list indexes, the frames built from it, and
// then the dialog that uses both. The dialog tests put a four-byte record into the simulated
// EEPROM, play a script of clicks, and compare the bytes and frames left behind.
TEST(UsbTrendPeriod, StoredMinutesAndBoxIndexes) {
    // The last three pairs are minutes the list does not offer; they fall back to index 7, the 15
    // minute entry.
    const std::pair<int, int> read[] = {{0, 0}, {1, 1}, {5, 5}, {10, 6}, {15, 7}, {20, 8},
                                        {30, 9}, {60, 10}, {6, 7}, {7, 7}, {255, 7}};
    for (auto [minutes, index] : read)
        EXPECT_EQ(UsbTrendPeriodIndex(minutes), index) << minutes;
    // Indexes outside the list, -1 and 11, give 0 minutes.
    const std::pair<int, int> written[] = {{-1, 0}, {0, 0}, {3, 3}, {6, 10}, {7, 15}, {10, 60}, {11, 0}};
    for (auto [index, minutes] : written)
        EXPECT_EQ(UsbTrendPeriodMinutes(index), minutes) << index;
    // 774C is address 30540 and 04 the byte count. The data is 0F for index 7 (15 minutes), 06 as
    // passed, then 2048 - 1 = 07FF with the low byte first.
    EXPECT_EQ(UsbTrendWriteFrame(1, 7, 6, 2048), ">aa2E7100774C040F06FF07cc\r"); // 30540
    // One byte, the trend number 10 as 0A, goes to address 0044, which is 68.
    EXPECT_EQ(UsbTrendClearFrame(10), ">aa2E7100004401" "0Acc\r");
}

class UsbTrends : public ViewTest {
protected:
    UsbTrends() { RegisterCelmoraTemplates(); }
    // Writes straight into the simulated EEPROM, so it adds no frame to those the tests count.
    void SetRecord(int trend, std::array<std::uint8_t, 4> bytes) {
        for (int i = 0; i < 4; ++i)
            Device().SetEeprom(UsbTrendAddress(trend) + i, bytes[static_cast<std::size_t>(i)]);
    }
    std::array<int, 4> Record(int trend) {
        std::array<int, 4> bytes{};
        for (int i = 0; i < 4; ++i)
            bytes[static_cast<std::size_t>(i)] = Device().Eeprom(UsbTrendAddress(trend) + i);
        return bytes;
    }
};

TEST_F(UsbTrends, AStrayPeriodShowsAndSavesAs15Minutes) {
    SetRecord(1, {7, 9, 0xFF, 0x07});
    desktop.When(IDD_USB_TRENDS_GTW7)
        .Do([](CDialog& d) {
            EXPECT_EQ(TextOf(d, IDC_USBT_PERIOD), "15 min.");
            EXPECT_EQ(TextOf(d, IDC_USBT_VARIABLE), "2048");
            EXPECT_EQ(d.GetWindowText(), "Set trends on the USB memory of the GTW7");
            EXPECT_EQ(TextOf(d, IDCANCEL), "Exit");
        })
        .Click(IDOK);
    CUSBtrendsGTW7 dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // OK alone rewrites the record: the stray 7 becomes 15 and the other three bytes stay as they
    // were.
    EXPECT_EQ(Record(1), (std::array<int, 4>{15, 9, 0xFF, 0x07}));
}

TEST_F(UsbTrends, TheArrowsSaveTheShownTrendAndStopAtTheEnds) {
    SetRecord(10, {30, 2, 4, 0});
    auto script = desktop.When(IDD_USB_TRENDS_GTW7);
    // At trend 1 this step has nowhere to go, yet it still saves the shown trend.
    script.Click(IDC_USBT_PREVIOUS).Do([](CDialog& d) { EXPECT_EQ(TextOf(d, IDC_USBT_NUMBER), "1"); });
    // Nine steps lead from trend 1 to 10; the tenth gives trend 10 its one save.
    for (int step = 0; step < 10; ++step) // the last step is taken at trend 10
        script.Click(IDC_USBT_NEXT);
    script
        .Do([](CDialog& d) {
            EXPECT_EQ(TextOf(d, IDC_USBT_NUMBER), "10");
            EXPECT_EQ(TextOf(d, IDC_USBT_PERIOD), "30 min.");
        })
        .Escape();
    CUSBtrendsGTW7 dialog;
    dialog.DoModal();
    EXPECT_EQ(FramesOf(Format("2E7100%04X", UsbTrendAddress(1))).size(), 2u);  // "<<" and the first ">>"
    EXPECT_EQ(FramesOf(Format("2E7100%04X", UsbTrendAddress(10))).size(), 1u); // saved as read
    EXPECT_EQ(Device().Eeprom(UsbTrendAddress(10)), 30);
}

TEST_F(UsbTrends, TheClearSaysWhetherTheGatewayTookIt) {
    // The answers are used in order: the first clear succeeds, the second runs into the failure
    // set between the clicks.
    desktop.AnswerMessageBox(IDOK, "has been deleted from the file on the USB memory");
    desktop.AnswerMessageBox(IDOK, "Error writing to device");
    desktop.When(IDD_USB_TRENDS_GTW7)
        .Click(IDC_USBT_CLEAR)
        .Do([this](CDialog&) { FailCommand("2E710000440101"); })
        .Click(IDC_USBT_CLEAR)
        .Escape();
    CUSBtrendsGTW7 dialog;
    dialog.DoModal();
    // The 1 was left by the first clear, for trend 1.
    EXPECT_EQ(Device().Eeprom(68), 1);
}

} // namespace
