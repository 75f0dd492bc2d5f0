// The RES_BIT editor against the simulated controller.

#include <gtest/gtest.h>

#include "views/AjustarResBit.h"

#include "link/Tables.h"
#include "platform/io/Encoding.h"
#include "state/Identity.h"
#include "state/RunMode.h"
#include "state/Settings.h"
#include "tests/views/ViewFixtures.h"
#include "tests/views/ViewsTestSupport.h"

namespace {

// --- RES_BIT ---

TEST(ResBitProtection, FixedAndPowerOnTimersAreNeverWritten) {
    // The loop covers every number the dialog can take, so a range shifted by one at either end
    // shows up: 36, 40, 250 and 254 must come out unprotected, while 37, 39, 251 and 253 must not.
    for (int n = 1; n <= 255; ++n) {
        const bool isProtected = (n >= 37 && n <= 39) || (n >= 251 && n <= 253);
        // An empty text means the register may be written. Only the first character is looked at,
        // so ResBitProtection must return a real string for each number, not null.
        EXPECT_EQ(*ResBitProtection(n) != '\0', isProtected) << n;
    }
    // The two protected groups give different reasons, so one number from the middle of each is
    // checked.
    EXPECT_NE(std::string(ResBitProtection(38)).find("timers fijos"), std::string::npos);
    EXPECT_NE(std::string(ResBitProtection(252)).find("bits de reset"), std::string::npos);
}

TEST_F(RegisterEditors, ResBitModifyWritesTheRegisterAndReadsItBack) {
    // SetResBit counts from 0 and the dialog from 1. The neighbour of register 40 is set so that a
    // read one place off would show 1 where the script expects 0.
    Device().SetResBit(38, true); // RES_BIT-39
    desktop.When(IDD_AJUSTAR_RES_BIT)
        .SetText(IDC_REG_NUMBER, "40")
        .Focus(IDC_REG_VALUE) // leaving the number reads register 40
        .Do([](CDialog& d) { EXPECT_EQ(TextOf(d, IDC_REG_VALUE), "0"); })
        .Click(IDC_REG_VALUE_1)
        .Do([](CDialog& d) { EXPECT_EQ(TextOf(d, IDC_REG_VALUE), "1"); })
        .SetText(IDC_REG_NUMBER, "38")
        .Click(IDC_REG_VALUE_0) // refused: a fixed timer
        .Click(IDC_REG_GREEN_1)
        .Escape();
    // The refusal box opens while DoModal is running, so its answer has to be queued before that
    // call.
    desktop.AnswerMessageBox(IDOK, "RES_BIT-37..39 son timers fijos");
    CAjustarResBit dialog;
    dialog.DoModal();

    // Three writes were asked for and two may arrive. Register 40 goes out as address 39 and the
    // LED as 253; a write to the refused register 38 would stand here as address 37.
    const std::vector<WriteRecord> writes = TableWrites(kTableRam, kRamResBitGroups);
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].address, 39);
    EXPECT_EQ(writes[0].data, std::vector<std::uint8_t>{1});
    EXPECT_EQ(writes[1].address, 253) << "the green LED is RES_BIT-254";
    EXPECT_EQ(Device().ResBit(39), 1);
    EXPECT_EQ(Device().ResBit(253), 1);
    EXPECT_EQ(Device().ResBit(37), 0);
}

TEST_F(RegisterEditors, ResBitClearAllSkipsTheTimersButClearsTheLeds) {
    // Each bit starts at 1, so a bit that the clearing leaves alone can be told from one it wrote.
    for (int i = 0; i < 255; ++i)
        Device().SetResBit(i, true);
    desktop.When(IDD_AJUSTAR_RES_BIT)
        .Check(IDC_REG_CLEAR_ENABLE)
        .Click(IDC_REG_CLEAR_ALL)
        .After(kAfterWork)
        .Do([](CDialog& d) {
            EXPECT_EQ(TextOf(d, IDC_REG_CLEAR_PROGRESS), "Ok");
            EXPECT_EQ(TextOf(d, IDC_REG_NUMBER), "1");
        })
        .Escape();
    CAjustarResBit dialog;
    dialog.DoModal();
    // 255 registers less the six protected ones (37..39 and 251..253) make 249 writes. Numbers 254
    // and 255 lie behind the second group, so the loop must skip that group and go on, not stop
    // there.
    EXPECT_EQ(TableWrites(kTableRam, kRamResBitGroups).size(), 249u);
    for (int n = 1; n <= 255; ++n)
        EXPECT_EQ(Device().ResBit(n - 1), *ResBitProtection(n) != '\0' ? 1 : 0) << "RES_BIT-" << n;
}

TEST_F(RegisterEditors, ResBitClearAllStopsAtTheFirstWriteThatFails) {
    FailCommand("2E6F03"); // every RES_BIT write
    desktop.AnswerMessageBox(IDOK, "Error al escribir valor");
    desktop.When(IDD_AJUSTAR_RES_BIT)
        .Check(IDC_REG_CLEAR_ENABLE)
        .Click(IDC_REG_CLEAR_ALL)
        .After(kAfterWork)
        .Escape();
    CAjustarResBit dialog;
    dialog.DoModal();
    // The frame that failed is counted too. Exactly one therefore means that the write was not
    // repeated and that no later register was tried.
    EXPECT_EQ(FramesOf("2E6F03").size(), 1u);
}

TEST_F(RegisterEditors, AResBitThatCannotBeReadShowsNoValueAndIsNotWritten) {
    FailCommand("1E6C04"); // RES_BIT-5
    desktop.When(IDD_AJUSTAR_RES_BIT)
        .SetText(IDC_REG_NUMBER, "5")
        .Click(IDC_REG_READ)
        .Do([](CDialog& d) { EXPECT_EQ(TextOf(d, IDC_REG_VALUE), ""); })
        .Click(IDC_REG_MODIFY)
        .Escape();
    CAjustarResBit dialog;
    dialog.DoModal();
    // A failed read leaves the value box empty, and Modify on an empty box must not send any write
    // frame.
    EXPECT_TRUE(FramesOf("2E").empty());
}

class DualCore : public RegisterEditors {
protected:
    // Options() is called before the base class is built, so it has to be static. The identity
    // text is set in the body, once the base is complete.
    DualCore() : RegisterEditors(Options()) { g_identityText = "TQ5-2.79 Hw1"; }
    static SimLinkOptions Options() {
        SimLinkOptions options;
        options.controller.dualCore = true;
        return options;
    }
};

TEST_F(DualCore, TheCore2BoxAddressesResBit2From0100) {
    // The controller is dual-core in both cases; only the firmware number differs. The box is
    // enabled at 2.79 and grey at 2.48.
    const struct {
        float firmware;
        bool offered;
    } cases[] = {{2.79f, true}, {2.48f, false}};
    for (const auto& c : cases) {
        g_firmwareVersion = c.firmware;
        // The script holds c by reference. That works because DoModal runs it within the same turn
        // of the loop.
        desktop.When(IDD_AJUSTAR_RES_BIT)
            .Do([&c](CDialog& d) {
                EXPECT_EQ(d.GetDlgItem(IDC_REG_CORE2)->IsWindowEnabled() != FALSE, c.offered);
            })
            .Escape();
        CAjustarResBit dialog;
        dialog.DoModal();
    }
    // The device is shared with the dialogs above, so its record is emptied for the count of one
    // write further down.
    Device().ClearWrites();
    // The dialog opens on register 1. With the second core chosen its address is 0x100 + 1 - 1 =
    // 256, which is the bit set here.
    Device().SetResBit(256, true);
    // The loop ended on 2.48, where the box is not offered, so the newer number has to be set
    // again.
    g_firmwareVersion = 2.79f;
    desktop.When(IDD_AJUSTAR_RES_BIT)
        .Check(IDC_REG_CORE2)
        .Do([](CDialog& d) {
            EXPECT_EQ(TextOf(d, IDC_REG_VALUE), "1");
            EXPECT_EQ(TextOf(d, IDC_REG_NAME), W("RES_BIT2 dobleNúcleo"));
            EXPECT_EQ(TextOf(d, IDC_REG_RANGE_CAPTION), W("RES_BIT2-1..255 dobleNúcleo"));
        })
        .Click(IDC_REG_VALUE_0)
        .Escape();
    CAjustarResBit dialog;
    dialog.DoModal();
    EXPECT_EQ(FramesOf("1E6C000100").size(), 2u) << "read, and read back after the write";
    const std::vector<WriteRecord> writes = TableWrites(kTableRam, kRamResBitGroups);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].address, 0x100);
    EXPECT_EQ(Device().ResBit(256), 0);
}

} // namespace
