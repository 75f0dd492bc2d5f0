// Static texts on the screen: tabbed lines keep their columns, a text taller
// than its row gets the room it needs, and the window walks' layout check finds
// a row out of line, controls over each other and a text cut off at the bottom.

#include <gtest/gtest.h>

#include "tests/platform/gui/GuiTest.h"

#include <string>
#include <vector>

#include "platform/gui/DialogStaticText.h"
#include "platform/gui/WxDialogWindow.h"
#include "platform/io/TextFile.h"
#include "tests/platform/gui/LayoutFaults.h"

namespace {

class WxStaticTexts : public WxTest {};

constexpr int kList = 960;
constexpr int kRowFirst = 10;

// A list as the remote points show theirs: one text of a row each, "%d    \t..."
// from row 1 to row 10, and a legend line that starts with a line feed.
DialogTemplate ListTemplate(const std::string& lastRow) {
    DialogTemplate t{kList, "List", {}, 0, 0};
    for (int k = 0; k < 10; ++k) {
        const std::string row = k == 9 ? lastRow : Format("%d    \t0    \t\tXXX-001    \t--    \t0.00", k + 1);
        t.controls.push_back({kRowFirst + k, ControlKind::Static, row, 0, 1 + 2 * k, 1, 72, 2});
    }
    t.controls.push_back({30, ControlKind::Static, "\nRES_BIT-40..220\t\tUser free", 0, 21, 1, 60, 2});
    t.controls.push_back({31, ControlKind::Static, "RES_BIT-246\t\tDebugger breakpoint", 0, 23, 1, 60, 1});
    t.controls.push_back({IDOK, ControlKind::Button, "OK", 0, 24, 1, 10, 2});
    return t;
}

std::vector<std::string> Matching(const std::vector<std::string>& faults, const std::string& part) {
    std::vector<std::string> found;
    for (const std::string& fault : faults)
        if (fault.find(part) != std::string::npos) found.push_back(fault);
    return found;
}

TEST_F(WxStaticTexts, TabbedRowsKeepTheirColumnsAndTallTextsGetTheirRoom) {
    RegisterDialogTemplate(ListTemplate("10    \t0    \t\tXXX-001    \t--    \t0.00"));
    CProbeDlg dialog(kList);
    RunInDialog(dialog, [&](CProbeDlg& d) {
        Settle(50);
        auto* first = Widget<DialogStaticText>(*desktop, d, kRowFirst);
        auto* tenth = Widget<DialogStaticText>(*desktop, d, kRowFirst + 9);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(tenth, nullptr);
        // A tab goes on to the next stop of eight average characters, so "10"
        // stands where "1" does and every field after it too.
        const std::vector<int> starts = first->FieldStarts().at(0);
        ASSERT_EQ(starts.size(), 6u);
        EXPECT_EQ(tenth->FieldStarts().at(0), starts);
        const int stop = 8 * first->GetCharWidth();
        for (std::size_t f = 1; f < starts.size(); ++f)
            EXPECT_EQ(starts[f] % stop, 0) << "field " << f << " at " << starts[f];

        // The two-line legend text grows below its row and what follows moves down.
        const wxRect legend = desktop->WidgetOf(d, 30)->GetRect();
        const wxRect next = desktop->WidgetOf(d, 31)->GetRect();
        EXPECT_GE(legend.height, 2 * first->LineHeight());
        EXPECT_GE(next.height, first->LineHeight());
        EXPECT_GE(next.y, legend.GetBottom() + 1);
        EXPECT_GE(desktop->WidgetOf(d, IDOK)->GetRect().y, next.GetBottom() + 1);
        EXPECT_TRUE(LayoutFaults(*desktop->WindowOf(d)).empty());
    });
    UnregisterDialogTemplate(kList);
}

// What the walks would have found in the windows that showed these faults.
TEST_F(WxStaticTexts, LayoutCheckFindsRowsOutOfLineOverlapsAndTextsCutOff) {
    // A first field wider than a stop takes its row's fields one stop further.
    RegisterDialogTemplate(ListTemplate("10 (the tenth of ten)\t0    \t\tXXX-001    \t--    \t0.00"));
    CProbeDlg dialog(kList);
    RunInDialog(dialog, [&](CProbeDlg& d) {
        Settle(50);
        const std::vector<std::string> faults = LayoutFaults(*desktop->WindowOf(d));
        EXPECT_EQ(Matching(faults, "out of line").size(), 1u) << faults.size();
        EXPECT_EQ(Matching(faults, "10 (the tenth").size(), 1u);

        // A text its program squeezed below its line's height, over the next row.
        d.GetDlgItem(kRowFirst)->MoveWindow(8, 12, 600, 30);
        d.GetDlgItem(kRowFirst + 1)->MoveWindow(8, 30, 600, 8);
        Settle(50);
        const std::vector<std::string> moved = LayoutFaults(*desktop->WindowOf(d));
        EXPECT_EQ(Matching(moved, "\"2    \t0").size(), 1u); // cut off at its bottom
        EXPECT_EQ(Matching(moved, "is cut off").size(), 1u);
    });
    UnregisterDialogTemplate(kList);

    // Two controls of a template on the same cells.
    DialogTemplate overlapping{kList, "Overlap", {}, 0, 0};
    overlapping.controls.push_back({10, ControlKind::Static, "Operand. 1 (1st index of source array)", 0, 3, 0, 60, 2});
    overlapping.controls.push_back({11, ControlKind::ComboBox, "", CBS_DROPDOWNLIST, 4, 0, 48, 2});
    RegisterDialogTemplate(overlapping);
    CProbeDlg second(kList);
    RunInDialog(second, [&](CProbeDlg& d) {
        Settle(50);
        const std::vector<std::string> faults = LayoutFaults(*desktop->WindowOf(d));
        ASSERT_EQ(Matching(faults, "overlap").size(), 1u);
        EXPECT_EQ(Matching(faults, "10 \"Operand. 1").size(), 1u);
    });
    UnregisterDialogTemplate(kList);
}

} // namespace
