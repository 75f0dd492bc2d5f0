// The RES_FLT editor against the simulated controller.

#include <gtest/gtest.h>

#include "views/AjustarResFlt.h"

#include "link/Tables.h"
#include "platform/io/Encoding.h"
#include "state/Identity.h"
#include "state/RunMode.h"
#include "state/Settings.h"
#include "tests/views/ViewFixtures.h"
#include "tests/views/ViewsTestSupport.h"

namespace {

TEST_F(RegisterEditors, ResFltLivesInAdfOnTheControllerAndInResFltOnTheGateway) {
    // On the controller, register n is ADF point 100 + n - 1, so register 5 is point 104.
    Device().Point(kSimADF, 104).value = 12.5f;
    desktop.When(IDD_AJUSTAR_RES_FLT)
        .SetText(IDC_REG_NUMBER, "5")
        .Click(IDC_REG_READ)
        .Do([](CDialog& d) {
            EXPECT_EQ(TextOf(d, IDC_REG_VALUE), "12.5");
            d.GetDlgItem(IDC_VIEW_GATEWAY)->EnableWindow(TRUE); // offered on IP links only
        })
        .Check(IDC_VIEW_GATEWAY)
        .Escape();
    CAjustarResFlt dialog;
    dialog.DoModal();
    EXPECT_EQ(FramesOf("156802").size(), 2u)
        << "ADF object 104 (0x68): the read and the one on leaving the number";
    // The gateway's own table has no offset of 100: register 5 is simply 5 - 1 = 4.
    EXPECT_EQ(FramesOf("190402").size(), 1u) << "RES_FLT object 4 of the gateway's database";
    EXPECT_EQ(g_gtw7DatabaseMode, 1);
    EXPECT_EQ(g_gtw7Standalone, 1);
    EXPECT_EQ(g_busAddress, 255) << "the register editors keep the bus address";
}

TEST_F(RegisterEditors, ResFltLimitsRefuseValuesFromOneHundredThousandOn) {
    // The limit itself is already out of range: 100000 and -100000 are refused and 99999.9 passes.
    // With the box unticked, 250000 goes through as well.
    desktop.When(IDD_AJUSTAR_RES_FLT)
        .Check(IDC_REG_LIMITS)
        .SetText(IDC_REG_VALUE, "100000")
        .Click(IDC_REG_MODIFY)
        .SetText(IDC_REG_VALUE, "-100000")
        .Click(IDC_REG_MODIFY)
        .SetText(IDC_REG_VALUE, "99999.9")
        .Click(IDC_REG_MODIFY)
        .Check(IDC_REG_LIMITS, false)
        .SetText(IDC_REG_VALUE, "250000")
        .Click(IDC_REG_MODIFY)
        .Escape();
    // One answer is queued for each refused value. The two accepted values must not open a box.
    desktop.AnswerMessageBox(IDOK, "Valor fuera de rango.");
    desktop.AnswerMessageBox(IDOK, "Valor fuera de rango.");
    CAjustarResFlt dialog;
    dialog.DoModal();
    // Refused values leave no trace, so the two records are the accepted ones in the order they
    // were sent. Point 100 is register 1, on which the dialog opens.
    const std::vector<WriteRecord> writes = ObjectWrites();
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].type, kSimADF);
    EXPECT_EQ(writes[0].number, 100);
    EXPECT_FLOAT_EQ(writes[0].value, 99999.9f);
    EXPECT_FLOAT_EQ(writes[1].value, 250000.0f);
}

TEST_F(RegisterEditors, ResFltClearAllWritesAndReadsBackAllForty) {
    // The points start at 3, so the zeros found afterwards can only come from the clearing.
    for (int i = 0; i < 40; ++i)
        Device().Point(kSimADF, 100 + i).value = 3;
    desktop.When(IDD_AJUSTAR_RES_FLT)
        .Check(IDC_REG_CLEAR_ENABLE)
        .Click(IDC_REG_CLEAR_ALL)
        .After(kAfterWork)
        .Do([](CDialog& d) { EXPECT_EQ(TextOf(d, IDC_REG_CLEAR_PROGRESS), "Ok"); })
        .Escape();
    CAjustarResFlt dialog;
    dialog.DoModal();
    EXPECT_EQ(ObjectWrites().size(), 40u);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(Device().Point(kSimADF, 100 + i).value, 0) << i;
    // That makes 42 reads. A read-back left out or done twice for a single register would already
    // change the count.
    EXPECT_EQ(FramesOf("15").size(), 1u + 40u + 1u)
        << "opening, one read-back per write, register 1 at the end";
}

} // namespace
