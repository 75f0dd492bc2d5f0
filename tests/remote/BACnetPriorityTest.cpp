// The BACnet priority arrays of the binary outputs against the simulated controller.

#include <gtest/gtest.h>

#include "remote/BACnetPriority.h"

#include "tests/remote/RemoteTestSupport.h"

namespace {

// The output goes into the frame zero-based but the priority one-based, so BO-60 at priority 16
// becomes 003B followed by 10. A reply needs two bytes, the entry and then the active priority, so
// "01" alone gives no reading.
TEST(BacnetPriorityRecords, FramesRepliesAndButtons) {
    EXPECT_EQ(PriorityReadFrame(60, 16), ">aa1E6F11003B10cc\r");
    EXPECT_EQ(PriorityWriteFrame(1, 8, kEntryOn), ">aa2E6F1100000802cc\r");
    const std::optional<PriorityReading> r = DecodePriorityReply(ReplyOf("0108"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->entry, kEntryOff);
    EXPECT_EQ(r->activePriority, 8);
    EXPECT_FALSE(DecodePriorityReply(ReplyOf("01")));
    // Buttons run three to a priority from 2672, in the order null, off, on. Priority 16 on is
    // therefore 2672 + 15 * 3 + 2 = 2719.
    EXPECT_EQ(PriorityButtonId(1, kEntryNull), 2672);
    EXPECT_EQ(PriorityButtonId(16, kEntryOn), 2719);
    int priority = 0;
    int value = 0;
    // The inverse mapping: 2700 - 2672 = 28 = 9 * 3 + 1, hence priority 10 and value 1, off. The
    // id 2720 is one past the last button and has to be rejected.
    ASSERT_TRUE(PriorityOfButton(2700, priority, value));
    EXPECT_EQ(priority, 10);
    EXPECT_EQ(value, 1);
    EXPECT_FALSE(PriorityOfButton(2720, priority, value));
}

class BacnetPriorities : public RemoteTest {
protected:
    // This runs before the test body, so a test that needs another port setting overrides byte 6
    // afterwards.
    BacnetPriorities() {
        OpenPort();
        Device().SetEeprom(6, 4); // COM1 runs BACnet MS/TP
    }
    // The (output, priority, value) writes the controller accepted.
    std::vector<std::array<int, 3>> PriorityWrites() {
        // The address is the zero-based output, so adding 1 gives the BO number; the data bytes
        // are the priority and then the entry.
        std::vector<std::array<int, 3>> found;
        for (const WriteRecord& w : RamWrites(17))
            found.push_back({w.address + 1, w.data[0], w.data[1]});
        return found;
    }
};

// With two entries set, the active priority has to be chosen: 8 wins over 16 because the lower
// number takes precedence. It is copied out before the click on priority 3, so the check below
// sees the state before the write.
TEST_F(BacnetPriorities, TheArrayIsShownWithItsActivePriorityAndAButtonWritesOneEntry) {
    Device().BoPriorities(4)[7] = kEntryOn;  // BO-5, MANUAL_OPERATOR
    Device().BoPriorities(4)[15] = kEntryOff; // BO-5, AVAILABLE_16
    std::string active;
    // The script must be registered before DoModal, which returns only once the dialog closes. The
    // wait lets all sixteen priorities be read, which is why the progress text ends at 16.
    desktop.When(IDD_BACNET_PRIORITY)
        .SetText(IDC_PRIO_OUTPUT, "5")
        .After(2000)
        .Do([&active](CDialog& d) {
            active = d.GetDlgItemText(IDC_PRIO_ACTIVE);
            EXPECT_TRUE(d.IsDlgButtonChecked(PriorityButtonId(8, kEntryOn)));
            EXPECT_TRUE(d.IsDlgButtonChecked(PriorityButtonId(16, kEntryOff)));
            EXPECT_TRUE(d.IsDlgButtonChecked(PriorityButtonId(1, kEntryNull)));
            EXPECT_EQ(d.GetDlgItemText(IDC_PRIO_PROGRESS), "Reading BO-5 pr.16");
        })
        .Click(PriorityButtonId(3, kEntryOff))
        .Escape();
    CBACnetPriority dialog;
    dialog.DoModal();
    EXPECT_EQ(active, "8");
    EXPECT_EQ(PriorityWrites(), (std::vector<std::array<int, 3>>{{5, 3, kEntryOff}}));
}

// Because the read dispatches messages, a click can reach the dialog with the array half read. It
// must end in the busy message and not be sent later either, hence the check after closing.
TEST_F(BacnetPriorities, APriorityButtonWhileTheArrayIsReadWritesNothing) {
    desktop.When(IDD_BACNET_PRIORITY)
        .Click(IDC_PRIO_UPDATE)
        .Click(PriorityButtonId(2, kEntryOn)) // taken while the read dispatches messages
        .After(2000)
        .Escape();
    desktop.AnswerMessageBox(IDOK, "System busy, try again later.");
    CBACnetPriority dialog;
    dialog.DoModal();
    EXPECT_TRUE(PriorityWrites().empty());
}

TEST_F(BacnetPriorities, ReleasingARangeTakesItInOrderAndNeverReleasesPriority16) {
    desktop.When(IDD_BACNET_PRIORITY)
        .SetText(IDC_PRIO_FROM, "8")
        .SetText(IDC_PRIO_TO, "3")
        .Click(IDC_PRIO_RELEASE_RANGE)
        .After(3000)
        .Do([](CDialog& d) {
            // Reversed bounds are swapped in the fields themselves, and the output field ends on
            // the last output released.
            EXPECT_EQ(d.GetDlgItemText(IDC_PRIO_FROM), "3");
            EXPECT_EQ(d.GetDlgItemText(IDC_PRIO_TO), "8");
            EXPECT_EQ(d.GetDlgItemText(IDC_PRIO_OUTPUT), "8");
        })
        .Escape();
    CBACnetPriority dialog;
    dialog.DoModal();
    // Six outputs times fifteen priorities make 90 writes, grouped by output. Comparing whole
    // vectors also catches an extra or misplaced write.
    std::vector<std::array<int, 3>> expected;
    for (int output = 3; output <= 8; ++output)
        for (int k = 1; k <= 15; ++k)
            expected.push_back({output, k, kEntryNull});
    EXPECT_EQ(PriorityWrites(), expected);
}

TEST_F(BacnetPriorities, TheArrowsKeepTheOutputWithinItsRange) {
    desktop.When(IDD_BACNET_PRIORITY)
        .SetText(IDC_PRIO_OUTPUT, "60")
        .Click(IDC_PRIO_NEXT)
        .After(1000)
        .Do([](CDialog& d) { EXPECT_EQ(d.GetDlgItemText(IDC_PRIO_OUTPUT), "60"); })
        .SetText(IDC_PRIO_OUTPUT, "1")
        .Click(IDC_PRIO_PREVIOUS)
        .After(1000)
        .Do([](CDialog& d) { EXPECT_EQ(d.GetDlgItemText(IDC_PRIO_OUTPUT), "1"); })
        .Escape();
    CBACnetPriority dialog;
    dialog.DoModal();
    // One pass over an array takes 16 frames, one per priority, so an arrow at the limit still
    // rereads the unchanged output.
    EXPECT_EQ(FramesOf("1E6F11003B").size(), 16u) << "BO-60 read again";
    EXPECT_EQ(FramesOf("1E6F110000").size(), 16u);
}

TEST_F(BacnetPriorities, AtOpeningItSaysWhenBacnetIsNotOnCom1OrTheReadFails) {
    Device().SetEeprom(6, 5);
    desktop.When(IDD_BACNET_PRIORITY).Escape();
    desktop.AnswerMessageBox(IDOK, "BACnet is not active in COM1, therefore BACnet priorities are not active");
    CBACnetPriority first;
    first.DoModal();

    // Byte 6 still holds 5, but with its read failing the dialog cannot tell, so the read error is
    // expected instead of the COM1 message.
    FailCommand("1E6B00");
    desktop.When(IDD_BACNET_PRIORITY).After(2000).Escape();
    desktop.AnswerMessageBox(IDOK, "Error reading from device");
    CBACnetPriority second;
    second.DoModal();
    EXPECT_FALSE(FramesOf("1E6F11").empty()) << "it stays open and refreshes";
}

} // namespace
