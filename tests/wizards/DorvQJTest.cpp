// The network-project window: its layout rules, the tree and the selection
// text, the line-numbered preview, the project button, and the flag that keeps
// the main window from identifying the controller while it is open.

#include <gtest/gtest.h>

#include "wizards/DorvQJ.h"

#include "device/ShellHooks.h"
#include "platform/io/TextFile.h"
#include "platform/ui/DialogTemplate.h"
#include "resources/celmora/CelmoraTemplates.h"
#include "resources/celmora/QjSetupTemplates.h"
#include "state/NetworkProject.h"
#include "state/Project.h"
#include "tests/support/ScriptedDesktop.h"
#include "tests/support/StateGroups.h"

namespace {

// --- layout, as pure rules ---

TEST(NetworkLayout, TheBoxesChooseTheWidths) {
    // Within these rows the network box decides the first pair, 22 and 23 when ticked and 2 and 3
    // when not, and the variables box decides the last flag. The four numbers after the pair's
    // first are the editor's left edge and width and the preview's left edge and width, in percent
    // of the window's width, so one box can shift several columns.
    struct Case {
        NetworkViewBoxes boxes; // network, edit, variables, view
        NetworkLayoutPercents layout;
    } cases[] = {
        {{true, true, true, true}, {22, 23, 40, 42.2, 40, true}},
        {{true, false, false, true}, {22, 23, 5, 19, 65, false}},
        {{false, false, false, true}, {2, 3, 5, 5.2, 80, false}},
        {{true, true, false, false}, {22, 23, 98, 95, 40, false}},
        {{false, false, true, true}, {2, 3, 60, 42.2, 40, true}},
        {{false, true, false, false}, {2, 3, 117, 95, 40, false}},
        {{true, false, false, false}, {22, 23, 5, 95, 65, false}},
    };
    for (const Case& c : cases) {
        // The four boxes are streamed one after the other, so a failing row is named by its
        // digits, such as 1001 for network and view only.
        const NetworkViewBoxes& b = c.boxes;
        EXPECT_EQ(NetworkLayoutFor(b), c.layout) << b.network << b.edit << b.variables << b.view;
    }
    // Boxes that could not be read: the fixed percentages, no lower editor.
    EXPECT_EQ(NetworkLayoutFor(std::nullopt), (NetworkLayoutPercents{20, 22, 40, 42, 40, false}));
}

TEST(NetworkLayout, ThePlacementFollowsTheHeightRules) {
    // W 1000, H 600 (already scaled), top 0.
    const NetworkPlacement with = PlaceNetworkControls(NetworkLayoutFor(NetworkViewBoxes{}), 1000, 600, 0);
    // The tree takes 22 % of 1000 = 220 in width and H - 40 = 560 in height, and it starts 80
    // below the given top.
    EXPECT_EQ(with.tree, (PixelRect{10, 80, 220, 560}));
    EXPECT_EQ(with.editor, (PixelRect{230, 80, 400, 410}));       // 0.75 H - 40
    // With H = 600 the factor is 400 / 5000 + 0.83 = 0.91, so the lower editor starts at 546 - 40
    // = 506. It is 134 high because it ends where the tree ends, at 80 + 560 = 640.
    EXPECT_EQ(with.lowerEditor, (PixelRect{230, 506, 400, 134})); // H ((1000 - H) / 5000 + 0.83) - 40
    // The left edge is 42.2 % of 1000, which is 422, and 1.5 times that is 633. The width is 400 x
    // 1.5 = 600, so the pane runs past the window's width of 1000.
    EXPECT_EQ(with.preview, (PixelRect{633, 80, 600, 410}));      // 1.5 times the preview's pixels
    EXPECT_EQ(with.lowerPreview, (PixelRect{633, 506, 600, 134}));

    // Only the variables box is off here. The editor then gets the tree's full height, and the
    // lower editor keeps its column but shrinks to height 0.
    const NetworkPlacement without =
        PlaceNetworkControls(NetworkLayoutFor(NetworkViewBoxes{.variables = false}), 1000, 600, 20);
    EXPECT_EQ(without.editor, (PixelRect{230, 100, 400, 560}));
    // The top of 20 moves the editor from 80 to 100, while the empty lower editor stays at H - 40
    // = 560.
    EXPECT_EQ(without.lowerEditor, (PixelRect{230, 560, 400, 0}));
}

TEST(NetworkLayout, APreviewLineIsCutAtItsFirstControlCharacter) {
    // A tab is a control character too, but it becomes a blank and the line goes on after it.
    EXPECT_EQ(PreviewLine("a\tb\tc"), "a b c");
    EXPECT_EQ(PreviewLine("line\r\nnext"), "line");
    // The literal is written in two pieces because a hex escape takes every hex digit that
    // follows, and "cd" would otherwise become part of the escape.
    EXPECT_EQ(PreviewLine(std::string("ab\x01" "cd")), "ab");
    // A line without control characters is cut as well, at 300 characters.
    EXPECT_EQ(PreviewLine(std::string(400, 'x')), std::string(300, 'x'));
}

// --- the window ---

class DorvQJTest : public DialogTest {
protected:
    // The hook stands in for the project question and only notes the flag's value at the moment of
    // the call. The member keptHooks is initialised before this body runs, so it is given the
    // hooks as they were before the replacement.
    DorvQJTest() {
        RegisterCelmoraTemplates();
        g_networkProjectEnabled = 1;
        g_ProyectoTq8 = "/projects/plant/";
        g_shellHooks.runProjectQuestion = [this] { questionFlag = g_showProjectQuestion; };
    }
    ~DorvQJTest() override {
        ResetNetworkProjectState();
        ResetProject();
        ResetProjectQuestion();
    }

    static std::string LinesText(int count) {
        std::string text;
        for (int i = 1; i <= count; ++i)
            text += (i % 10 == 1 ? "[LABEL_" : "A = ") + std::to_string(i) + "\r\n";
        return text;
    }
    // Gives the newest paint of the upper preview, or null if there was none, so callers check the
    // pointer before they use the canvas.
    const PaintRecord* Preview() { return desktop.LastPaint(IDD_DORV_QJ, IDC_DQ_PREVIEW); }

    KeptStateGroups keptHooks{g_shellHooks};
    // The value -1 means that the hook was not called, which keeps it apart from a call with the
    // flag at 0.
    int questionFlag = -1;
};

// The selection text is made of the item and its direct parent only. Choosing Child 2 under
// Point-20 of the Ethernet controllers gives "Point-20/Child 2" without the root, and choosing a
// root gives its name alone.
TEST_F(DorvQJTest, TheTreeHoldsTwoRootsOfTwentyPointsAndTheSelectionNamesItsParent) {
    desktop.When(IDD_DORV_QJ)
        .Do([](CDialog& d) {
            EXPECT_EQ(d.GetDlgItemText(IDC_DQ_SELECTION), "Select an item from the list");
            auto* tree = dynamic_cast<CTreeCtrl*>(d.GetDlgItem(IDC_DQ_TREE));
            // A failed ASSERT leaves only this lambda. The script goes on with its next step, so
            // the dialog is still closed by the Escape at the end.
            ASSERT_NE(tree, nullptr);
            // Two roots, twenty points under each of them and two children add up to 44 items.
            EXPECT_EQ(tree->GetCount(), 2u + 40u + 2u);
            const HTREEITEM serial = tree->GetRootItem();
            EXPECT_EQ(tree->GetItemText(serial), "Serial ports");
            int image = -1, selected = -1;
            tree->GetItemImage(serial, image, selected);
            EXPECT_EQ(image, 2);
            EXPECT_EQ(selected, 1);
            ASSERT_NE(tree->GetImageList(), nullptr);
            EXPECT_EQ(tree->GetImageList()->GetImageResource(0), 32517);
        })
        .SelectTreeItem(IDC_DQ_TREE, "Serial ports/Point-3")
        .Do([](CDialog& d) { EXPECT_EQ(d.GetDlgItemText(IDC_DQ_SELECTION), "Serial ports/Point-3"); })
        .SelectTreeItem(IDC_DQ_TREE, "Ethernet controllers/Point-20/Child 2")
        .Do([](CDialog& d) { EXPECT_EQ(d.GetDlgItemText(IDC_DQ_SELECTION), "Point-20/Child 2"); })
        .SelectTreeItem(IDC_DQ_TREE, "Ethernet controllers")
        .Do([](CDialog& d) { EXPECT_EQ(d.GetDlgItemText(IDC_DQ_SELECTION), "Ethernet controllers"); })
        .Escape();
    CDorvQJ window;
    // The script has to be complete before this call, because DoModal returns only once a step has
    // closed the window.
    EXPECT_EQ(window.DoModal(), IDCANCEL);
}

TEST_F(DorvQJTest, ThePreviewNumbersTheLinesAndColoursLabelsRed) {
    desktop.When(IDD_DORV_QJ)
        .SetText(IDC_DQ_EDITOR, "[START]\r\nA = 1\tB\r\n")
        .SetText(IDC_DQ_LOWER_EDITOR, "lower")
        .After(1000)
        .Do([this](CDialog&) {
            // The panes are repainted on the window's tick, so the script waits 1000 ms after
            // setting the texts before it looks at the canvas.
            const PaintRecord* paint = Preview();
            ASSERT_NE(paint, nullptr);
            const TextOp* label = paint->canvas.FindText("[START]");
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->at, (CanvasPoint{60, 10}));
            EXPECT_EQ(label->style.color, RGB(255, 0, 0));
            EXPECT_EQ(label->style.background, RGB(255, 255, 255));
            // The tab typed between 1 and B is painted as a blank, so the text is searched for in
            // its painted form.
            const TextOp* plain = paint->canvas.FindText("A = 1 B");
            ASSERT_NE(plain, nullptr);
            EXPECT_EQ(plain->style.color, RGB(192, 192, 192));
            EXPECT_GT(plain->at.y, label->at.y);
            const TextOp* number = paint->canvas.FindText(" 002- ");
            ASSERT_NE(number, nullptr);
            // Number and text are two separate drawings on the same height: the number at x = 10
            // and the line's text at x = 60.
            EXPECT_EQ(number->at, (CanvasPoint{10, plain->at.y}));
            EXPECT_EQ(number->style.color, RGB(0, 0, 0));
            EXPECT_EQ(number->style.background, RGB(192, 192, 192));
            EXPECT_EQ(number->font.height, 16);
            const PaintRecord* lower = desktop.LastPaint(IDD_DORV_QJ, IDC_DQ_LOWER_PREVIEW);
            ASSERT_NE(lower, nullptr);
            const TextOp* text = lower->canvas.FindText("lower");
            ASSERT_NE(text, nullptr);
            // Ordinary text has another colour in the lower pane than in the upper one, where it
            // is grey.
            EXPECT_EQ(text->style.color, RGB(128, 0, 0));
        })
        .Do([](CDialog& d) { EXPECT_TRUE(d.GetDlgItemText(IDC_DQ_STATUS).starts_with("i=3 v[22 23 40]")); })
        .Escape();
    CDorvQJ window;
    window.DoModal();
}

TEST_F(DorvQJTest, AtMostSixtyLinesAreDrawnFromTheFirstVisibleOne) {
    // A screen tall enough for a pane of more than sixty lines.
    desktop.SetScreenSize({1366, 1300});
    // With a height of 1300, H is 1495 and the pane is 0.75 x 1495 - 40 = 1081 high. That has room
    // for 66 lines of 16 pixels, so it is the limit of sixty that ends the drawing and not the
    // pane's bottom.
    desktop.When(IDD_DORV_QJ)
        .SetText(IDC_DQ_EDITOR, LinesText(75))
        .After(1000)
        .Do([this](CDialog&) {
            const PaintRecord* paint = Preview();
            ASSERT_NE(paint, nullptr);
            EXPECT_NE(paint->canvas.FindText(" 060- "), nullptr);
            EXPECT_EQ(paint->canvas.FindText(" 061- "), nullptr);
            // Numbers below 100 are padded to three digits, so each of them begins with a blank
            // and a zero. No source line contains that pair, which makes this a count of the
            // numbered lines.
            EXPECT_EQ(paint->canvas.Texts(" 0").size(), 60u);
        })
        .Do([](CDialog& d) { dynamic_cast<CEdit*>(d.GetDlgItem(IDC_DQ_EDITOR))->LineScroll(10); })
        .After(1000)
        .Do([this](CDialog&) {
            const PaintRecord* paint = Preview();
            ASSERT_NE(paint, nullptr);
            EXPECT_EQ(paint->canvas.FindText(" 010- "), nullptr);
            EXPECT_NE(paint->canvas.FindText(" 011- "), nullptr);
            EXPECT_NE(paint->canvas.FindText(" 070- "), nullptr);
            EXPECT_NE(paint->canvas.FindText("[LABEL_11"), nullptr);
        })
        .Escape();
    CDorvQJ window;
    window.DoModal();
    EXPECT_EQ(window.m_linesDrawn, 60);
}

// The window opens maximised on the scripted desktop's 1366 x 768 screen:
// W = 1366 and H = 768 x 1.15 = 883.2.
RECT Placement(CDialog& d, int id) {
    RECT r{};
    // EXPECT is used because ASSERT cannot stand in a function that returns a value. The zeroed
    // rectangle gives the caller something defined to compare.
    EXPECT_TRUE(d.GetDlgItem(id)->GetPlacement(&r)) << id << " was not moved";
    return r;
}
// A macro keeps the line number of the calling test in a failure, and #id adds the control's name.
// It turns the edges of the rectangle into a width and a height before comparing.
#define EXPECT_PLACED(d, id, x, y, w, h)                                                                       \
    do {                                                                                                       \
        const RECT r = Placement(d, id);                                                                       \
        EXPECT_EQ((PixelRect{r.left, r.top, r.right - r.left, r.bottom - r.top}), (PixelRect{x, y, w, h})) << #id; \
    } while (0)

// Maximised at its initialisation, the window records the work area as its
// client rectangle before anything is laid out, and its layout is the screen's.
TEST_F(DorvQJTest, ItOpensMaximisedAndLaysOutOverTheScreensWorkArea) {
    // For the 1024 x 600 screen H is 690: the tree is 690 - 40 = 650 high, the editor 0.75 x 690 -
    // 40 = 477 and the lower editor starts at 690 x 0.892 - 40 = 575. Fractions are dropped from
    // the results.
    struct Case {
        CanvasPoint screen;
        PixelRect tree, editor, preview, lowerEditor;
    } cases[] = {
        {{1366, 768}, {13, 80, 300, 843}, {314, 80, 546, 622}, {864, 80, 819, 622}, {314, 713, 546, 209}},
        {{1024, 600}, {10, 80, 225, 650}, {235, 80, 409, 477}, {648, 80, 613, 477}, {235, 575, 409, 154}},
    };
    for (const Case& c : cases) {
        desktop.SetScreenSize(c.screen);
        desktop.When(IDD_DORV_QJ)
            .Do([&c](CDialog& d) {
                EXPECT_TRUE(d.IsZoomed());
                const RECT& recorded = static_cast<CDorvQJ&>(d).m_clientRect;
                // The recorded rectangle is the plain screen size. The factor 1.15 on the height
                // enters only when the layout is calculated.
                EXPECT_EQ(recorded.right - recorded.left, c.screen.x);
                EXPECT_EQ(recorded.bottom - recorded.top, c.screen.y);
            })
            .After(1000)
            .Do([&c](CDialog& d) {
                const auto& window = static_cast<CDorvQJ&>(d);
                EXPECT_EQ(window.m_placement.tree, c.tree) << c.screen.x;
                EXPECT_EQ(window.m_placement.editor, c.editor) << c.screen.x;
                EXPECT_EQ(window.m_placement.preview, c.preview) << c.screen.x;
                EXPECT_EQ(window.m_placement.lowerEditor, c.lowerEditor) << c.screen.x;
                EXPECT_PLACED(d, IDC_DQ_TREE, c.tree.x, c.tree.y, c.tree.width, c.tree.height);
            })
            .Escape();
        CDorvQJ window;
        window.DoModal();
    }
}

TEST_F(DorvQJTest, TheControlsAreMovedWhereTheBoxesPutThem) {
    desktop.When(IDD_DORV_QJ)
        .Do([](CDialog& d) { EXPECT_FALSE(d.GetDlgItem(IDC_DQ_TREE)->GetPlacement(nullptr)); })
        .After(1000)
        .Do([](CDialog& d) {
            EXPECT_PLACED(d, IDC_DQ_TREE, 13, 80, 300, 843);
            EXPECT_PLACED(d, IDC_DQ_EDITOR, 314, 80, 546, 622);
            EXPECT_PLACED(d, IDC_DQ_LOWER_EDITOR, 314, 713, 546, 209);
            // Both panes reach past the window's right edge, as the rule has it.
            EXPECT_PLACED(d, IDC_DQ_PREVIEW, 864, 80, 819, 622);
            EXPECT_PLACED(d, IDC_DQ_LOWER_PREVIEW, 864, 713, 819, 209);
            // The pane's client area is its new size.
            RECT pane{};
            // The client rectangle starts at 0, 0, so right and bottom are the pane's width and
            // height.
            d.GetDlgItem(IDC_DQ_PREVIEW)->GetClientRect(&pane);
            EXPECT_EQ(pane.right, 819);
            EXPECT_EQ(pane.bottom, 622);
        })
        .Check(IDC_DQ_EDIT_BOX, false)
        .Check(IDC_DQ_VARIABLES, false)
        .Check(IDC_DQ_NETWORK, false)
        .After(1000)
        .Do([](CDialog& d) {
            EXPECT_PLACED(d, IDC_DQ_TREE, 13, 80, 27, 843); // 2 %
            EXPECT_PLACED(d, IDC_DQ_EDITOR, 40, 80, 68, 843); // 3 %, 5 % wide, H - 40 high
            EXPECT_PLACED(d, IDC_DQ_LOWER_EDITOR, 40, 843, 68, 0);
            // The percentage is cut to whole pixels before the factor is applied: 80 % of 1366 is
            // 1092, and 1.5 times that is 1638. Multiplying first would give 1639.
            EXPECT_PLACED(d, IDC_DQ_PREVIEW, 106, 80, 1638, 843); // 1.5 x (5.2 % and 80 %)
        })
        .Escape();
    CDorvQJ window;
    window.DoModal();
}

TEST_F(DorvQJTest, ThePaneStopsTheLinesAtItsBottom) {
    // On the default screen the pane has room for 612 / 16 = 38 whole lines, fewer than the limit
    // of sixty and than the 75 given, so here the pane decides.
    desktop.When(IDD_DORV_QJ).SetText(IDC_DQ_EDITOR, LinesText(75)).After(1000).Escape();
    CDorvQJ window;
    window.DoModal();
    // A pane 622 high: from y = 10, one 16-pixel line after the other while a whole one fits.
    EXPECT_EQ(window.m_linesDrawn, (622 - 10) / 16);
}

TEST_F(DorvQJTest, TheViewBoxesDriveTheLayoutAndTheStatusLine) {
    desktop.When(IDD_DORV_QJ)
        .Check(IDC_DQ_EDIT_BOX, false)
        .Check(IDC_DQ_VARIABLES, false)
        .After(1000)
        .Do([](CDialog& d) { EXPECT_TRUE(d.GetDlgItemText(IDC_DQ_STATUS).starts_with("i=2 v[22 23 5]")); })
        .Escape();
    CDorvQJ window;
    window.DoModal();
    // The layout stays in the window object after the dialog has closed. The status line shows
    // only its first three numbers, so the rest is compared here.
    EXPECT_EQ(window.m_layout, (NetworkLayoutPercents{22, 23, 5, 19, 65, false}));
}

TEST_F(DorvQJTest, TheWindowHoldsTheOpenFlagUntilEscapeAndProjectAsksTheQuestion) {
    desktop.When(IDD_DORV_QJ)
        .Do([](CDialog& d) {
            EXPECT_EQ(g_networkProjectOpen, 1);
            EXPECT_EQ(d.GetWindowText(), "Dorv qJ");
        })
        .Click(IDC_DQ_PROJECT)
        .Do([this](CDialog& d) {
            EXPECT_EQ(questionFlag, 1);
            EXPECT_EQ(d.GetWindowText(), "Dorv qJ network project: /projects/plant/");
        })
        .Escape();
    CDorvQJ window;
    EXPECT_EQ(window.DoModal(), IDCANCEL);
    EXPECT_EQ(g_networkProjectOpen, 0);

    // The close box is a second way out of the window and has to clear the flag just as Escape
    // does.
    desktop.When(IDD_DORV_QJ).CloseBox();
    CDorvQJ again;
    again.DoModal();
    EXPECT_EQ(g_networkProjectOpen, 0);
}

TEST_F(DorvQJTest, MouseButtonsOnTheWindowAreRecordedAndMarkedOnTheLowerPane) {
    // Double click, press and release are 1, 2 and 3 for the left button, and the right button
    // adds 10.
    struct Case {
        UINT message;
        UINT flags;
        int code;
    } cases[] = {
        {WM_LBUTTONDBLCLK, MK_LBUTTON, 1}, {WM_LBUTTONDOWN, MK_LBUTTON, 2},
        {WM_LBUTTONUP, 0, 3},              {WM_RBUTTONDBLCLK, MK_RBUTTON, 11},
        {WM_RBUTTONDOWN, MK_RBUTTON | MK_SHIFT, 12}, {WM_RBUTTONUP, MK_CONTROL, 13},
    };
    auto script = desktop.When(IDD_DORV_QJ);
    script.After(1000); // the first tick places the panes
    for (const Case& c : cases) {
        // The steps run inside DoModal, after this loop has ended, so each one keeps its own copy
        // of the case. The wait lets a tick paint the mark before it is looked for.
        script.MouseOn(IDC_DQ_LOWER_PREVIEW, c.message, 30, 20, c.flags).After(1000).Do([this, c](CDialog& d) {
            const auto& window = static_cast<CDorvQJ&>(d);
            // 864 + 30, 713 + 20 in the window; 30, 20 in the pane.
            EXPECT_TRUE(window.m_mouseTrace.starts_with(
                Format("Mouse[%d]: flg[%d] pixels[894 733] dlg[894 733] ctrl[30 20] ", c.code, static_cast<int>(c.flags))))
                << window.m_mouseTrace;
            const PaintRecord* lower = desktop.LastPaint(IDD_DORV_QJ, IDC_DQ_LOWER_PREVIEW);
            ASSERT_NE(lower, nullptr);
            const TextOp* mark = lower->canvas.FindText("m[30, 20] ");
            ASSERT_NE(mark, nullptr);
            EXPECT_EQ(mark->style.color, RGB(255, 255, 255));
            EXPECT_EQ(mark->style.background, RGB(255, 0, 0));
            // The right edge is the left edge plus the width: 864 + 819 = 1683.
            EXPECT_NE(lower->canvas.FindText("Lp[2]=864 Rp[2]=1683 Range=819   "), nullptr);
        });
    }
    // Left of the pane and above it.
    script.Mouse(WM_LBUTTONDOWN, 100, 50, MK_LBUTTON).After(1000).Do([this](CDialog&) {
        // A point outside the pane gives negative distances, 100 - 864 = -764 and 50 - 713 = -663.
        // They are shown as text, and no mark is drawn.
        const PaintRecord* lower = desktop.LastPaint(IDD_DORV_QJ, IDC_DQ_LOWER_PREVIEW);
        ASSERT_NE(lower, nullptr);
        EXPECT_NE(lower->canvas.FindText("Neg.=[-764] [-663]   "), nullptr);
        EXPECT_TRUE(lower->canvas.Texts("m[").empty());
    });
    script.Escape();
    CDorvQJ window;
    window.DoModal();
}

} // namespace
