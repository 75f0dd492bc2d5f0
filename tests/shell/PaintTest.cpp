// The main window's painting as the canvas recorded it: the lamp in each state and
// its blinking, the device picture, the versions, the menu buttons' three
// pictures and the zoom factor.

#include <gtest/gtest.h>

#include "resources/celmora/ShellPictures.h"
#include "shell/ShellTexts.h"
#include "state/Identity.h"
#include "state/RunMode.h"
#include "state/Settings.h"
#include "tests/shell/ShellTestSupport.h"

namespace {

class Paint : public ShellTest {
protected:
    Paint() { MakeExampleProject(); }

    // The pictures copied at a position of the status area, one per paint of it.
    std::vector<int> PicturesAt(int x, int y, std::size_t from) const {
        std::vector<int> found;
        const auto& paints = desktop.Paints();
        for (std::size_t i = from; i < paints.size(); ++i) {
            if (paints[i].controlId != IDC_STATUS_PICTURE) continue;
            for (const BitmapOp& op : paints[i].canvas.All<BitmapOp>())
                if (op.destination.left == x && op.destination.top == y) found.push_back(op.resourceId);
        }
        return found;
    }
    // The picture each menu button showed in the last paint of it.
    int ButtonPicture(int id) const {
        const PaintRecord* paint = desktop.LastPaint(IDD_CELMORA_DIALOG, id);
        if (!paint || paint->canvas.Count<BitmapOp>() == 0) return 0;
        return paint->canvas.All<BitmapOp>().back().resourceId;
    }
    // The pictures a menu button showed, one per paint of it, from paint `from` on.
    std::vector<int> ButtonPictures(int id, std::size_t from) const {
        std::vector<int> found;
        const auto& paints = desktop.Paints();
        for (std::size_t i = from; i < paints.size(); ++i)
            if (paints[i].dialogId == IDD_CELMORA_DIALOG && paints[i].controlId == id &&
                paints[i].canvas.Count<BitmapOp>() > 0)
                found.push_back(paints[i].canvas.All<BitmapOp>().back().resourceId);
        return found;
    }
};

TEST_F(Paint, LampShowsEachStateAndBlinksAllButTheGoodOne) {
    struct Case {
        const char* state;
        int identified, alarms, plcStopped;
        std::vector<int> lamps;
        int chip;
        bool alarmButton;
    } cases[] = {
        {"no controller", 0, 0, 0, {IDB_LAMP_UNKNOWN, IDB_LAMP_OFF, IDB_LAMP_UNKNOWN}, IDB_CHIP_GREY, false},
        {"good", 1, 0, 0, {IDB_LAMP_GOOD, IDB_LAMP_GOOD, IDB_LAMP_GOOD}, IDB_CHIP, false},
        {"alarms", 1, 1, 0, {IDB_LAMP_ALARM, IDB_LAMP_OFF, IDB_LAMP_ALARM}, IDB_CHIP, true},
        {"PLC stopped", 1, 0, 1, {IDB_PLC_OFF, IDB_LAMP_OFF, IDB_PLC_OFF}, IDB_CHIP_GREY, false},
    };
    TestMainWindow window;
    RunMainWindow(window, 0, [&](TestMainWindow& w) {
        g_identifyCount = 2; // no follow-up identification from the paint
        for (const Case& c : cases) {
            SCOPED_TRACE(c.state);
            g_controllerIdentified = c.identified;
            g_alarmsPresent = c.alarms;
            g_plcStopped = c.plcStopped;
            g_retryIdentifyTicks = 0;
            if (w.BlinkPhase() != 0) w.OnPaint(); // start each state on an on-phase
            const std::size_t from = desktop.Paints().size();
            for (int i = 0; i < 3; ++i)
                w.OnPaint();
            EXPECT_EQ(PicturesAt(90, 1, from), c.lamps);
            EXPECT_EQ(PicturesAt(45, 1, from).back(), c.chip);
            EXPECT_EQ(w.GetDlgItem(IDC_ALARMS)->IsWindowVisible() != FALSE, c.alarmButton);
            EXPECT_EQ(g_retryIdentifyTicks, c.chip == IDB_CHIP_GREY ? 3 : 0);
        }
    });
}

TEST_F(Paint, MenuButtonsShowCrossThenNoEntryThenTheirOwnPictures) {
    struct Case {
        int identified, count;
        int operate, exit;
    } cases[] = {{0, 0, IDB_RED_CROSS, IDB_EXIT}, {1, 2, 297, IDB_EXIT}};
    TestMainWindow window;
    RunMainWindow(window, 0, [&](TestMainWindow& w) {
        g_clockMismatch = 2; // no clock reply was read: no offer to correct it
        for (const Case& c : cases) {
            g_controllerIdentified = c.identified;
            g_identifyCount = c.count;
            w.OnPaint();
            EXPECT_EQ(ButtonPicture(IDC_MENU_OPERATE), c.operate);
            EXPECT_EQ(ButtonPicture(IDCANCEL), c.exit);
            EXPECT_EQ(ButtonPicture(IDC_QJ), IDB_EASY_START);
        }
        // After one identification: the no-entry sign, then the paint identifies again at
        // once and, the count made, shows the buttons' own pictures without waiting for the
        // next tick, whose own identification may fail first on a slow link.
        g_controllerIdentified = 1;
        g_identifyCount = 1;
        const std::size_t from = desktop.Paints().size();
        w.OnPaint();
        EXPECT_EQ(g_identifyCount, 2);
        const std::vector<int> passwords = ButtonPictures(IDC_MENU_PASSWORDS, from);
        ASSERT_FALSE(passwords.empty());
        EXPECT_EQ(passwords.front(), IDB_NO_ENTRY);
        EXPECT_EQ(passwords.back(), 311);
        for (int picture : ButtonPictures(IDCANCEL, from))
            EXPECT_EQ(picture, IDB_EXIT);
        w.OnPaint();
        EXPECT_EQ(ButtonPicture(IDC_MENU_PASSWORDS), 311);
    });
    // The caption in white on black at the bottom of each button.
    const PaintRecord* button = desktop.LastPaint(IDD_CELMORA_DIALOG, IDC_MENU_VIEW);
    ASSERT_NE(button, nullptr);
    const TextOp* caption = button->canvas.FindText("View  status");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->style.color, RGB(255, 255, 255));
    EXPECT_EQ(caption->style.background, RGB(0, 0, 0));
}

// Each button shows one caption, the painted one, in the current language: the
// picture fills the button's face and the caption stays on it.
TEST_F(Paint, MenuButtonPicturesFillTheirFaceWithACaptionThatFitsInEveryLanguage) {
    TestMainWindow window;
    RunMainWindow(window, 0, [&](TestMainWindow& w) {
        g_clockMismatch = 2;
        g_controllerIdentified = 1;
        g_identifyCount = 2;
        for (int language = 0; language < 6; ++language) {
            g_language = language;
            w.OnPaint();
            for (const MenuButtonPicture& entry : kMenuButtonPictures) {
                SCOPED_TRACE(testing::Message() << "language " << language << ", button " << entry.id);
                CRect face;
                w.GetDlgItem(entry.id)->GetClientRect(&face);
                const PaintRecord* paint = desktop.LastPaint(IDD_CELMORA_DIALOG, entry.id);
                ASSERT_NE(paint, nullptr);
                const CanvasRect picture = paint->canvas.All<BitmapOp>().back().destination;
                EXPECT_GE(picture.left, 0);
                EXPECT_LE(picture.right, face.Width());
                EXPECT_LE(picture.bottom, face.Height());
                EXPECT_GT(picture.bottom - picture.top, face.Height() * 3 / 4);
                const TextOp* caption = paint->canvas.FindText(Tr6(entry.caption));
                ASSERT_NE(caption, nullptr);
                EXPECT_LE(caption->at.x + FixedTextExtent(caption->text, caption->font).x, picture.right);
                EXPECT_EQ(paint->canvas.Count<TextOp>(), 1u);
            }
        }
    });
}

TEST_F(Paint, OlderOfProgramAndFirmwareVersionOnYellow) {
    struct Case {
        float firmware;
        COLORREF program, controller;
    } cases[] = {{3.153f, RGB(255, 255, 255), RGB(255, 255, 0)},
                 {3.20f, RGB(255, 255, 0), RGB(255, 255, 255)},
                 {3.17f, RGB(255, 255, 255), RGB(255, 255, 255)}};
    TestMainWindow window;
    RunMainWindow(window, 0, [&](TestMainWindow& w) {
        g_identifyCount = 2;
        for (const Case& c : cases) {
            g_firmwareVersion = c.firmware;
            w.OnPaint();
            const PaintRecord* area = desktop.LastPaint(IDD_CELMORA_DIALOG, IDC_STATUS_PICTURE);
            ASSERT_NE(area, nullptr);
            const TextOp* program = area->canvas.FindText("Sw. 3.17");
            const TextOp* controller = area->canvas.FindText(Format("Fw. %1.2f", c.firmware));
            ASSERT_TRUE(program && controller) << area->canvas.Dump();
            EXPECT_EQ(program->style.background, c.program) << c.firmware;
            EXPECT_EQ(controller->style.background, c.controller) << c.firmware;
        }
    });
}

TEST_F(Paint, ControllerNameLineInEmulatorMagenta) {
    TestMainWindow window;
    RunMainWindow(window, 0, [&](TestMainWindow& w) {
        w.OnTq8OnLineAbout();
        w.OnTq8OnLineAbout();
        g_emulatorMode = 1;
        w.OnPaint(); // the first paint after identifying clears the lines
        w.OnPaint();
        g_emulatorMode = 0;
    });
    const PaintRecord* area = desktop.LastPaint(IDD_CELMORA_DIALOG, IDC_STATUS_PICTURE);
    ASSERT_NE(area, nullptr);
    const TextOp* label = area->canvas.FindText("  Controller name:               ");
    const TextOp* name = area->canvas.FindText(" [TQ8 simulator] ");
    ASSERT_TRUE(label && name) << area->canvas.Dump();
    EXPECT_EQ(label->style.background, RGB(255, 0, 255));
    EXPECT_EQ(name->at.y, 80);
}

// A desktop whose windows have no height, as a minimised window's client area.
class FlatDesktop : public ScriptedDesktop {
public:
    CanvasPoint ClientSize(const CWnd& window) override {
        if (window.IsAttached() && window.GetSafeHwnd() && !window.Template()) return {800, 0};
        return ScriptedDesktop::ClientSize(window);
    }
};

// A front end whose widgets are twice as tall: its grid rows, and so every
// window, are twice as high.
class TallDesktop : public ScriptedDesktop {
public:
    CanvasPoint ClientSize(const CWnd& window) override {
        const CanvasPoint size = ScriptedDesktop::ClientSize(window);
        return {size.x, size.y * 2};
    }
    CanvasPoint GridUnit() override { return {kGridUnitPixels, 2 * kGridUnitPixels}; }
};

TEST_F(Paint, ZoomFollowsTheWindowHeightAndKeepsItsValueWithoutOne) {
    TestMainWindow window;
    RunMainWindow(window, 0, [](TestMainWindow& w) {
        g_identifyCount = 2;
        w.OnPaint();
        CRect client;
        w.GetClientRect(&client);
        EXPECT_FLOAT_EQ(g_zoomFactor, 501.0f / static_cast<float>(client.Height()));
    });
    const float zoom = g_zoomFactor;

    FlatDesktop flat;
    flat.When(IDD_CELMORA_DIALOG).Do([zoom](CDialog& d) {
        g_identifyCount = 2;
        g_zoomFactor = zoom;
        static_cast<TestMainWindow&>(d).OnPaint();
        EXPECT_FLOAT_EQ(g_zoomFactor, zoom); // no division by a height of 0
        d.EndDialog(IDOK);
    });
    TestMainWindow second;
    EXPECT_EQ(second.DoModal(), IDOK);

    // Counted in the grid's pixels, a taller front end draws the panels alike.
    TallDesktop tall;
    tall.When(IDD_CELMORA_DIALOG).Do([zoom](CDialog& d) {
        g_identifyCount = 2;
        g_zoomFactor = 1.0f;
        static_cast<TestMainWindow&>(d).OnPaint();
        EXPECT_FLOAT_EQ(g_zoomFactor, zoom);
        d.EndDialog(IDOK);
    });
    TestMainWindow third;
    EXPECT_EQ(third.DoModal(), IDOK);
}

} // namespace
