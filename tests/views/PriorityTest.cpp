// The priority pages against the simulated controller on virtual time.

#include <gtest/gtest.h>

#include "views/Priority.h"
#include "views/OutputStatus.h"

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

// Adds nothing to PanelTest and only groups the tests that open the dialog. The plain TEST below
// needs no controller, since it formats a status record it builds itself.
class Priorities : public PanelTest {};

TEST(PriorityRows, TheRowTextOfAnOutput) {
    EXPECT_EQ(PriorityRowText(4, OutputStatus{0x03, 0}), "4\t-\t\t-\t\tSCHED.__ON_ (3)\tOFF (0)");
    EXPECT_EQ(PriorityRowText(2, OutputStatus{0xC5, 1}), "2\tSI\t\tSI\t\tCOMM_ON____ (5)\tON  (1)");
    EXPECT_EQ(PriorityRowText(60, OutputStatus{0x07, 3}), "60\t-\t\t-\t\tOPERATE_ON\t (7)\t??? (3)");
}

TEST_F(Priorities, OneRowATickAndTheNamesOfThePage) {
    // Outputs count from 0 here, so this sets up row 4. Output 2 gets both overrides, through its
    // point and through the last argument below, to fill both columns with SI.
    Device().SetOutputSource(3, 3, false);
    Device().Point(kSimBO, 1).overridden = true;
    Device().Point(kSimBO, 1).forced = 1;
    Device().SetOutputSource(1, 5, true);
    SetLabel(0, 4, 2, "Fan");
    // Rows fill one per tick, so the first check waits just long enough for row 2, and the second
    // for all ten. An output without a label shows four blanks, not an empty text.
    desktop.When(IDD_PRIORITY)
        .After(1000)
        .Do([](CDialog& d) {
            EXPECT_EQ(TextOf(d, IDC_PRIO_ROW_FIRST + 1), "2\tSI\t\tSI\t\tCOMM_ON____ (5)\tON  (1)");
            EXPECT_EQ(TextOf(d, IDC_PRIO_NAME_FIRST + 1), "Fan");
        })
        .After(3000)
        .Do([](CDialog& d) {
            EXPECT_EQ(TextOf(d, IDC_PRIO_ROW_FIRST + 3), "4\t-\t\t-\t\tSCHED.__ON_ (3)\tOFF (0)");
            EXPECT_EQ(TextOf(d, IDC_PRIO_ROW_FIRST + 9), "10\t-\t\t-\t\tLOGIC_OFF__ (0)\tOFF (0)");
            EXPECT_EQ(TextOf(d, IDC_PRIO_NAME_FIRST + 9), "    ");
        })
        .Escape();
    CPriority dialog;
    dialog.DoModal();
    const std::vector<std::string> reads = FramesOf("1E6F06");
    // Stops the test here if there are too few reads, because the loop below indexes the first
    // eleven. The eleventh has to ask for 0000 again, as 10 % 10 is 0.
    ASSERT_GE(reads.size(), 11u);
    for (std::size_t i = 0; i < 11; ++i)
        EXPECT_EQ(reads[i].substr(3, 10), Format("1E6F06%04X", static_cast<int>(i % 10)))
            << "row by row, then again";
}

TEST_F(Priorities, PagesStopAtTheFirstAndTheLastAndStartAtTheirFirstRow) {
    desktop.When(IDD_PRIORITY)
        .After(700)
        .Click(IDC_PRIO_PREVIOUS) // page 0 stays
        .After(700);
    // Further calls to When add steps to the same run, as the dialog is opened only once. Five
    // clicks lead from page 0 to page 5, outputs 51 to 60, and the sixth has to stay there.
    for (int i = 0; i < 6; ++i) // five pages on, and once more
        desktop.When(IDD_PRIORITY).Click(IDC_PRIO_NEXT).After(400);
    desktop.When(IDD_PRIORITY)
        .After(3500)
        .Do([](CDialog& d) { EXPECT_EQ(TextOf(d, IDC_PRIO_ROW_FIRST + 9).substr(0, 3), "60\t"); })
        .Escape();
    CPriority dialog;
    dialog.DoModal();
    // Repeated reads of a row collapse in the set, and its order makes the last element the
    // highest output asked for. The index starts at character 9 of the frame, behind '>', two
    // address digits and 1E6F06.
    std::set<int> asked;
    for (const std::string& frame : FramesOf("1E6F06"))
        asked.insert(HexToWord(9, frame));
    EXPECT_TRUE(asked.contains(50));
    EXPECT_TRUE(asked.contains(59));
    EXPECT_FALSE(asked.contains(60)) << "there is no output 61";
    EXPECT_EQ(*asked.rbegin(), 59);
}

TEST_F(Priorities, AFailedReadEndsThePages) {
    // The fault comes only after the dialog has opened and begun reading. The script holds no
    // Escape, so DoModal can return only if the failed read closes the dialog.
    desktop.When(IDD_PRIORITY).After(650).Do([this](CDialog&) { FailCommand("1E6F06"); });
    CPriority dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL) << "ended by itself";
}

} // namespace
