// The operator panel against the simulated controller on virtual time.

#include <gtest/gtest.h>

#include "views/Operar.h"

#include <bit>
#include <cmath>
#include <set>

#include "link/SendAndWait.h"
#include "link/Tables.h"
#include "platform/io/Encoding.h"
#include "platform/ui/DialogTemplate.h"
#include "resources/celmora/ConfigTemplates.h"
#include "resources/celmora/MaintenanceTemplates.h"
#include "resources/celmora/PanelPictures.h"
#include "resources/celmora/PanelTemplates.h"
#include "resources/celmora/ShellTemplates.h"
#include "state/Identity.h"
#include "state/Settings.h"
#include "tests/views/ViewFixtures.h"
#include "tests/views/ViewsTestSupport.h"

namespace {

// Each test queues its steps with desktop.When(IDD_OPERAR) and its message box answers first,
// because DoModal plays them and returns only once the final Escape closes the panel. The checks
// after DoModal look at what went out on the link, while checks on texts and buttons have to run
// inside Do, where the dialog still exists.
class OperatorPanel : public PanelTest {
protected:
    static bool Enabled(CDialog& d, int id) { return d.GetDlgItem(id)->IsWindowEnabled() != FALSE; }
    // Drops the bodies that start with 1E, the status reads which the tick repeats for as long as
    // the panel is open. What stays is in sending order, so a test can compare it with an exact
    // list however many ticks passed.
    std::vector<std::string> Commands() const {
        std::vector<std::string> commands;
        for (const std::string& body : Bodies())
            if (!body.starts_with("1E")) commands.push_back(body);
        return commands;
    }
};

TEST_F(OperatorPanel, SingleCommandsGoToTheSavedOutputNumber) {
    // A number typed into the box is not used at once: the wait of 1100 spans a tick, and without
    // it the first click would still go to output 1.
    desktop.When(IDD_OPERAR)
        .After(800)
        .SetText(IDC_OPER_NUMBER, "5")
        .Check(IDC_OPER_OPER) // the logic commands the output: plain ON and OFF need "Oper."
        .After(1100)          // the tick takes the number
        .Click(IDC_OPER_ON)
        .Click(IDC_OPER_OFF)
        .Click(IDC_OPER_OVERRIDE_ON)
        .Click(IDC_OPER_OVERRIDE_OFF)
        .Click(IDC_OPER_AUTO)
        .Click(IDC_OPER_NEXT) // 6
        .Click(IDC_OPER_ON)
        .Click(IDC_OPER_PREVIOUS)
        .Click(IDC_OPER_PREVIOUS)
        .Click(IDC_OPER_OVERRIDE_ON) // 4
        .Escape();
    COperar dialog;
    dialog.DoModal();
    // Outputs travel counted from 0, so output 5 is 04. A 24 command has the output in its second
    // byte (24 04 02 01 for ON), 72 and 73 have it in the third (72 04 04 01, 73 04 04). Next then
    // gives 6, sent as 05, and two steps back give 4, sent as 03.
    EXPECT_EQ(Commands(), (std::vector<std::string>{"24040201", "24040200", "72040401", "72040400", "730404",
                                                    "24050201", "72040301"}));
    // The body starts at character 3, behind the '>' and the two address digits. The first read
    // asks for index 0000, since the panel opens on output 1.
    EXPECT_EQ(FramesOf("1E6F06").front().substr(3, 10), "1E6F060000") << "output 1 before the number changed";
    EXPECT_FALSE(FramesOf("1E6F060004").empty()) << "the tick reads the selected output";
}

TEST_F(OperatorPanel, TheStatusOfTheSelectedOutputInWordsAndTheButtonsItAllows) {
    // Output 7 commanded by a schedule, 8 overridden through the ports, 9 by the logic,
    // 10 overridden at the unit.
    Device().SetOutputSource(6, 3, false);
    // The simulator counts points from 0, so point 7 is output 8. The last argument of
    // SetOutputSource marks an override at the unit, as for output 10 below, while overridden and
    // forced on the point act as an override through the port.
    Device().Point(kSimBO, 7).overridden = true;
    Device().Point(kSimBO, 7).forced = 1;
    Device().SetOutputSource(9, 1, true);
    // onOff is expected for the plain ON and OFF buttons, others for the two override buttons and
    // AUTO. A null status leaves the text unchecked for that row. Output 7 shows that "Oper." is
    // not needed while a schedule commands the output.
    const struct {
        int output;
        bool oper;
        bool onOff;
        bool others;
        const char* status;
    } cases[] = {
        {7, false, true, true,
         "BO-7\nOvrLocal =\t NO \nOvrComm =\t NO \nPriority =\t SCHED.__ON_ (3) \nCurr. status =\t OFF (0)"},
        {8, false, false, true,
         "BO-8\nOvrLocal =\t NO \nOvrComm =\t YES \nPriority =\t COMM_ON____ (5) \nCurr. status =\t ON  (1)"},
        {8, true, true, true, nullptr},
        {9, false, false, true, nullptr}, // the logic commands it: ON and OFF need "Oper."
        {9, true, true, true, nullptr},
        {10, true, false, false, nullptr}, // overridden at the unit: nothing can be commanded
    };
    // Every row opens a new panel, so no tick or box state carries over from the row before. The
    // step may capture c by reference because DoModal runs it within the same pass of the loop.
    for (const auto& c : cases) {
        desktop.When(IDD_OPERAR)
            .SetText(IDC_OPER_NUMBER, std::to_string(c.output))
            .Check(IDC_OPER_OPER, c.oper)
            .After(1100)
            .Do([&c](CDialog& d) {
                if (c.status) {
                    EXPECT_EQ(TextOf(d, IDC_OPER_STATUS), c.status);
                }
                EXPECT_EQ(Enabled(d, IDC_OPER_ON), c.onOff) << c.output << " " << c.oper;
                EXPECT_EQ(Enabled(d, IDC_OPER_OFF), c.onOff) << c.output << " " << c.oper;
                for (int id : {IDC_OPER_OVERRIDE_ON, IDC_OPER_OVERRIDE_OFF, IDC_OPER_AUTO})
                    EXPECT_EQ(Enabled(d, id), c.others) << c.output << " " << c.oper;
            })
            .Escape();
        COperar dialog;
        dialog.DoModal();
    }
}

TEST_F(OperatorPanel, AFailedStatusReadAllowsOnAndOffOnlyWithOper) {
    // The fault stays in force for both passes, so no status is ever read. The panel then treats
    // the output as one commanded by the logic: ON depends on the "Oper." box, while AUTO stays
    // available.
    FailCommand("1E6F06");
    for (bool oper : {false, true}) {
        desktop.When(IDD_OPERAR)
            .Check(IDC_OPER_OPER, oper)
            .After(1100)
            .Do([oper](CDialog& d) {
                EXPECT_EQ(Enabled(d, IDC_OPER_ON), oper);
                EXPECT_TRUE(Enabled(d, IDC_OPER_AUTO));
                EXPECT_EQ(TextOf(d, IDC_OPER_STATUS), "") << "nothing read, nothing shown";
            })
            .Escape();
        COperar dialog;
        dialog.DoModal();
    }
}

TEST_F(OperatorPanel, AllOutputCommandsSkipUnitsNotTickedAndTheLockedMaster) {
    // A lock byte of 0x00 means locked. It affects the master's outputs 1 to 8 only, which is why
    // its unit box opens cleared and disabled. Stepping from 8 to 9 and back crosses that border
    // and shows that the override buttons follow the selected output.
    Device().SetEeprom(kLockAddress, 0x00);
    desktop.When(IDD_OPERAR)
        .Do([](CDialog& d) {
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_OPER_LOCK), BST_CHECKED);
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_OPER_UNIT_FIRST), BST_UNCHECKED);
            EXPECT_FALSE(Enabled(d, IDC_OPER_UNIT_FIRST));
            EXPECT_FALSE(Enabled(d, IDC_OPER_OVERRIDE_ON)) << "output 1 is locked";
            EXPECT_FALSE(Enabled(d, IDC_OPER_OVERRIDE_OFF));
        })
        .SetText(IDC_OPER_NUMBER, "8")
        .Click(IDC_OPER_NEXT)
        .Do([](CDialog& d) {
            EXPECT_TRUE(Enabled(d, IDC_OPER_OVERRIDE_ON)) << "output 9 is not";
            EXPECT_TRUE(Enabled(d, IDC_OPER_OVERRIDE_OFF));
        })
        .Click(IDC_OPER_PREVIOUS)
        .Do([](CDialog& d) { EXPECT_FALSE(Enabled(d, IDC_OPER_OVERRIDE_ON)); })
        .Check(IDC_OPER_UNIT_FIRST + 2, false) // slave 101
        .Click(IDC_OPER_ALL_OVERRIDE_ON)
        .Do([](CDialog& d) { EXPECT_EQ(TextOf(d, IDC_OPER_STATUS), "Turn on override BO-40"); })
        .Escape();
    COperar dialog;
    dialog.DoModal();
    // Each unit box stands for eight outputs. Outputs 1 to 8 drop out through the lock and 17 to
    // 24 through the cleared box of slave 101, which leaves 9 to 16 and 25 to 40. That makes 24
    // commands, from 72040801 for output 9 to 72042701 for output 40 (39 is 0x27).
    std::vector<std::string> expected;
    for (int n = 9; n <= 40; ++n)
        if (n < 17 || n > 24) expected.push_back(Format("7204%02X01", n - 1));
    EXPECT_EQ(Commands(), expected);
}

TEST_F(OperatorPanel, GroupCommandsCoverTheLightingGroupsAndNothingWithoutUnits) {
    // All five unit boxes are cleared, so the all-outputs command has nothing to send. The group
    // commands do not depend on these boxes and still reach 41 to 60. The status text keeps the
    // last group handled, hence LG-60 after each run.
    desktop.When(IDD_OPERAR)
        .Check(IDC_OPER_UNIT_FIRST, false)
        .Check(IDC_OPER_UNIT_FIRST + 1, false)
        .Check(IDC_OPER_UNIT_FIRST + 2, false)
        .Check(IDC_OPER_UNIT_FIRST + 3, false)
        .Check(IDC_OPER_UNIT_FIRST + 4, false)
        .Click(IDC_OPER_ALL_OFF) // no unit ticked: nothing
        .Click(IDC_OPER_GROUPS_AUTO)
        .Do([](CDialog& d) { EXPECT_EQ(TextOf(d, IDC_OPER_STATUS), "Release override LG-60"); })
        .Click(IDC_OPER_GROUPS_ON)
        .Do([](CDialog& d) { EXPECT_EQ(TextOf(d, IDC_OPER_STATUS), "Turn on LG-60"); })
        .Escape();
    COperar dialog;
    dialog.DoModal();
    // The comparison is ordered: first 20 releases, 730428 to 73043B, then 20 ON commands,
    // 24280201 to 243B0201. A command sent by the click on ALL_OFF would show up at the front of
    // the list.
    std::vector<std::string> expected;
    for (int n = 41; n <= 60; ++n)
        expected.push_back(Format("7304%02X", n - 1));
    for (int n = 41; n <= 60; ++n)
        expected.push_back(Format("24%02X0201", n - 1));
    EXPECT_EQ(Commands(), expected);
}

TEST_F(OperatorPanel, TheLockBoxWritesTheByteAndSaysWhatItMeans) {
    // The answers are used in the order queued, one for each change of the box: locked, released,
    // then the write that fails.
    desktop.AnswerMessageBox(IDOK,
                             "Override active. The outputs cannot be controlled via the communication port.");
    desktop.AnswerMessageBox(IDOK,
                             "Override released. The outputs can be controlled via the communication port.");
    desktop.AnswerMessageBox(IDOK, "Error modifying lock flag.");
    desktop.When(IDD_OPERAR)
        .Check(IDC_OPER_LOCK, true)
        .Do([](CDialog& d) {
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_OPER_UNIT_FIRST), BST_UNCHECKED);
            EXPECT_FALSE(Enabled(d, IDC_OPER_UNIT_FIRST));
        })
        .Check(IDC_OPER_LOCK, false)
        .Do([this](CDialog& d) {
            EXPECT_TRUE(Enabled(d, IDC_OPER_UNIT_FIRST));
            EXPECT_TRUE(Enabled(d, IDC_OPER_OVERRIDE_ON));
            // The fault is set from inside the script, after the first two lock writes have
            // succeeded. Set before DoModal, it would make the first one fail as well and the
            // expected messages would no longer match.
            FailCommand("2E6B");
        })
        .Check(IDC_OPER_LOCK, true)
        .Escape();
    COperar dialog;
    dialog.DoModal();
    // 00 locks and FF releases. The last 00 is listed although its write failed, because the list
    // shows what was sent and not what the controller accepted.
    EXPECT_EQ(LockBytesWritten(), (std::vector<std::string>{"00", "FF", "00"}));
}

TEST_F(OperatorPanel, ANumberOutOfRangeIsRefusedOnceAndCommandsKeepTheLastGoodOne) {
    // The three answers belong to the first tick that finds 61, the click on Next and the click on
    // the lock box. ON and OFF raise no message: they use the last good number, 12, which goes out
    // as 0B.
    for (int i = 0; i < 3; ++i)
        desktop.AnswerMessageBox(IDOK, "Please enter an integer between 1 and 60.");
    desktop.When(IDD_OPERAR)
        .SetText(IDC_OPER_NUMBER, "12")
        .Check(IDC_OPER_OPER)
        .After(1100)
        .SetText(IDC_OPER_NUMBER, "61")
        .After(3500) // three ticks, one message
        .Click(IDC_OPER_ON)
        .Click(IDC_OPER_NEXT) // refused again: the number stays 12
        .Click(IDC_OPER_OFF)
        .Click(IDC_OPER_LOCK) // refused: the box goes back and nothing is written
        .Do([](CDialog& d) { EXPECT_EQ(d.IsDlgButtonChecked(IDC_OPER_LOCK), BST_UNCHECKED); })
        .Escape();
    COperar dialog;
    dialog.DoModal();
    EXPECT_EQ(Commands(), (std::vector<std::string>{"240B0201", "240B0200"}));
    EXPECT_EQ(desktop.MessageBoxes().size(), 3u);
}

TEST_F(OperatorPanel, TheDrawingShowsStateOverridesAndTheKindOfOutput) {
    // Output 45 is point 44 and the fifth lighting group (45 - 40), hence GPO.ILUM-05. Output 3
    // gets both kinds of override, one through its point and one through the last argument of
    // SetOutputSource, so that both padlocks have to be drawn.
    SetLabel(0, 4, 45, "Hall");
    Device().Point(kSimBO, 44).value = 1;
    Device().Point(kSimBO, 2).overridden = true;
    Device().SetOutputSource(2, 4, true);
    // Opens a new panel for each number and waits for a tick, so the last paint already shows the
    // status read for that output. The canvas is returned by value, which keeps the first drawing
    // intact when the second panel paints.
    auto drawn = [this](const char* number) {
        desktop.When(IDD_OPERAR).SetText(IDC_OPER_NUMBER, number).After(1100).Escape();
        COperar dialog;
        dialog.DoModal();
        return desktop.LastPaint(IDD_OPERAR, IDC_OPER_PANEL)->canvas;
    };
    const RecordingCanvas group = drawn("45");
    const TextOp* name = group.FindText("GPO.ILUM-05");
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(At(name->at, 2, 2, 1.0f, IDD_OPERAR));
    EXPECT_EQ(name->style.color, RGB(255, 255, 255));
    EXPECT_EQ(name->style.background, RGB(0, 0, 255));
    ASSERT_NE(group.FindText("[Hall]"), nullptr);
    EXPECT_EQ(group.FindText("[Hall]")->style.color, RGB(255, 0, 255));
    ASSERT_NE(group.FindText(" ON  "), nullptr);
    EXPECT_EQ(group.FindText(" ON  ")->style.background, RGB(0, 128, 0));
    EXPECT_EQ(PictureIdsAt(group, 40, 50, 1.0f, IDD_OPERAR), std::vector<int>{IDB_OUTPUT_ON});
    // Nothing overrides output 45, so the place where the padlocks go stays empty. This is the
    // counterpart of the relay check below, which finds two pictures at the same spot.
    EXPECT_TRUE(PictureIdsAt(group, 110, 40, 1.0f, IDD_OPERAR).empty());

    const RecordingCanvas relay = drawn("3");
    ASSERT_NE(relay.FindText("RELAY-3"), nullptr);
    EXPECT_EQ(relay.FindText("RELAY-3")->style.color, RGB(128, 128, 128));
    ASSERT_NE(relay.FindText(" OFF "), nullptr);
    EXPECT_EQ(relay.FindText(" OFF ")->style.background, RGB(255, 0, 0));
    EXPECT_EQ(PictureIdsAt(relay, 110, 40, 1.0f, IDD_OPERAR),
              (std::vector<int>{IDB_PADLOCK_COMM_WORD, IDB_PADLOCK_LOCAL_WORD}))
        << "the local padlock drawn over the other";
}

} // namespace
