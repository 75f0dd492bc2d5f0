// The older meter's energy registers against the simulated Pw29: three ticks of
// reading, what a failed read leaves, and the next period change written.

#include <gtest/gtest.h>

#include "meter/Consumos.h"
#include "resources/kwatrix/EnergyTemplates.h"
#include "resources/kwatrix/KwatrixTemplates.h"
#include "tests/meter/MeterTestSupport.h"
#include "tests/support/ScriptedDesktop.h"

namespace {

using namespace kwatrix;

// Runs the energy dialog against a simulated direct Pw29. Each dialog test first queues its script
// on the desktop, then calls DoModal, which plays the steps and returns at Escape; only after that
// does it look at what reached the meter.
class EnergyRegisters : public DialogTest {
protected:
    EnergyRegisters() { RegisterKwatrixTemplates(); }
    MeterLink link{{.meters = {PowerMeterConfig{.model = PowerMeterModel::Pw29, .direct = true}}}};
};

TEST_F(EnergyRegisters, ReadOverThreeTicksThenThePeriodChangeIsWritten) {
    // The waits add up: the checks run 300, 1800, 3300 and 4800 ms after the dialog opens, each
    // between two ticks, so shifting one wait moves all the later checks.
    desktop.When(IDD_CONSUMOS)
        .After(300) // tick 1: the period change only
        .Do([](CDialog& d) {
            EXPECT_EQ(d.GetDlgItemText(IDC_CONS_DAY), "1");
            EXPECT_EQ(d.GetDlgItemText(IDC_CONS_MONTH), "0");
            // The dashes prove that this block has not been read yet, so a dialog that read
            // everything in its first tick would fail here.
            EXPECT_EQ(d.GetDlgItemText(kConsLastValues[0]), "----");
        })
        .After(1500) // tick 2: the last period
        .Do([](CDialog& d) {
            EXPECT_EQ(d.GetDlgItemText(kConsLastValues[0]), "1490.000");
            EXPECT_EQ(d.GetDlgItemText(kConsLastValues[8]), "106.250");
            EXPECT_EQ(d.GetDlgItemText(kConsLastStamps[0]), "12:24 dia=06");
            EXPECT_EQ(d.GetDlgItemText(IDC_CONS_LAST_TEXT), "0:00 day 1 de February, (no power=45).");
            EXPECT_EQ(d.GetDlgItemText(kConsCurrentValues[0]), "----");
        })
        .After(1500) // tick 3: the current period
        .Do([](CDialog& d) {
            EXPECT_EQ(d.GetDlgItemText(kConsCurrentValues[0]), "1520.250");
            EXPECT_EQ(d.GetDlgItemText(kConsCurrentValues[5]), "1010.500");
            EXPECT_EQ(d.GetDlgItemText(kConsCurrentStamps[2]), "11:21 dia=05");
            EXPECT_EQ(d.GetDlgItemText(IDC_CONS_CURRENT_TEXT), "0:00 day 1 de March, (no power=12).");
        })
        .After(1500)
        .Do([](CDialog& d) { EXPECT_EQ(d.GetDlgItemText(IDC_CONS_STATUS), "Ready."); })
        .SetText(IDC_CONS_MINUTE, "30")
        .SetText(IDC_CONS_HOUR, "23")
        .SetText(IDC_CONS_DAY, "15")
        .SetText(IDC_CONS_MONTH, "12")
        .Click(IDC_CONS_APPLY)
        .Escape();
    CConsumos dialog;
    dialog.DoModal();
    const auto& writes = link.Meter().Writes();
    // The loop below indexes four writes, so a wrong count has to end the test here.
    ASSERT_EQ(writes.size(), 4u);
    const char* order[] = {"257A", "257B", "257C", "257D"}; // minute, hour, day, month
    // Skips the ">" and the two address digits to reach the command and the point in hex: "257A"
    // is command 25 on point 0x7A, which is 122.
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(writes[i].substr(3, 4), order[i]) << i;
    // The frames above show only the order; these show that each value landed in its own point.
    EXPECT_EQ(link.Meter().Point(5, 122), 30);
    EXPECT_EQ(link.Meter().Point(5, 123), 23);
    EXPECT_EQ(link.Meter().Point(5, 124), 15);
    EXPECT_EQ(link.Meter().Point(5, 125), 12);
}

// A register never read shows "----", and a period text that lacks one stays.
TEST_F(EnergyRegisters, AFailedReadLeavesItsPlace) {
    link.Site().AddFault({.match = FaultMatch::Command, .text = "150E02", .kind = FaultKind::NReply, .code = "EE"});
    link.Site().AddFault({.match = FaultMatch::Command, .text = "151B02", .kind = FaultKind::NReply, .code = "EE"});
    desktop.AnswerMessageBox(IDNO, "Password level insuficent");
    desktop.AnswerMessageBox(IDNO, "Password level insuficent");
    // By 5000 ms all three ticks are over, so dashes now mean a refused read and not a pending
    // one.
    desktop.When(IDD_CONSUMOS).After(5000).Do([](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(kConsLastValues[0]), "----");
        // The next register is still read: one refusal does not end the block.
        EXPECT_EQ(d.GetDlgItemText(kConsLastValues[1]), "2790.750");
        EXPECT_EQ(d.GetDlgItemText(IDC_CONS_LAST_TEXT), "----");
    }).Escape();
    CConsumos dialog;
    dialog.DoModal();
}

TEST(MonthNames, NullThenTheMonthsThenTheNumber) {
    EXPECT_EQ(MonthName(0), "null");
    EXPECT_EQ(MonthName(1), "January");
    EXPECT_EQ(MonthName(12), "December");
    // Past December the number itself is the text.
    EXPECT_EQ(MonthName(13), "13");
}

} // namespace
