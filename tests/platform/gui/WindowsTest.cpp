// Windows built from templates, model values mirrored onto them, nested modal
// dialogs, and the demo dialog's screenshot.

#include <gtest/gtest.h>

#include "tests/platform/gui/GuiTest.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/display.h>
#include <wx/gauge.h>
#include <wx/hyperlink.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include "platform/gui/DemoDialog.h"
#include "platform/gui/WxConvert.h"
#include "platform/io/Encoding.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/PngWriter.h"
#include "tests/platform/io/TestSupport.h"
#include "tests/shell/X11Windows.h"

namespace {

class WxWindows : public WxTest {};

TEST_F(WxWindows, ControlsAreBuiltFromTheTemplateOnTheGrid) {
    CProbeDlg dialog;
    RunInDialog(dialog, [&](CProbeDlg& d) {
        DialogWindow* window = desktop->WindowOf(d);
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->IsShown());
        EXPECT_EQ(window->GetTitle(), "Probe");
        EXPECT_NE(Widget<wxTextCtrl>(*desktop, d, IDC_NUMBER), nullptr);
        EXPECT_TRUE(Widget<wxTextCtrl>(*desktop, d, IDC_NOTES)->IsMultiLine());
        EXPECT_NE(Widget<wxButton>(*desktop, d, IDC_RUN), nullptr);
        EXPECT_NE(Widget<wxCheckBox>(*desktop, d, IDC_CHECK), nullptr);
        EXPECT_NE(Widget<wxRadioButton>(*desktop, d, IDC_RADIO_B), nullptr);
        EXPECT_NE(Widget<wxStaticTextBase>(*desktop, d, IDC_LABEL), nullptr);
        EXPECT_NE(Widget<wxChoice>(*desktop, d, IDC_COMBO), nullptr); // a drop-down list
        EXPECT_NE(Widget<wxListBox>(*desktop, d, IDC_LIST), nullptr);
        EXPECT_NE(Widget<wxGauge>(*desktop, d, IDC_PROGRESS), nullptr);
        EXPECT_NE(Widget<wxTreeCtrl>(*desktop, d, IDC_TREE), nullptr);
        EXPECT_NE(Widget<wxHyperlinkCtrl>(*desktop, d, IDC_LINK), nullptr);
        EXPECT_NE(Widget<wxTextCtrl>(*desktop, d, IDC_ADDRESS), nullptr);
        EXPECT_NE(desktop->WidgetOf(d, IDC_PICTURE), nullptr);

        // Positions follow the grid, whose columns widen where a text needs
        // them; two rows hold a text field.
        const GridMetrics& m = desktop->Metrics();
        const wxRect run = desktop->WidgetOf(d, IDC_RUN)->GetRect();
        EXPECT_GE(run.x, 14 * m.unitX);
        EXPECT_EQ(run.y, 1 * m.unitY);
        EXPECT_GE(run.width, 8 * m.unitX);
        EXPECT_EQ(run.height, 2 * m.unitY);
        const wxRect check = desktop->WidgetOf(d, IDC_CHECK)->GetRect();
        EXPECT_EQ(check.x, run.x); // the same column in another row
        RECT client;
        d.GetClientRect(&client);
        EXPECT_EQ(wxSize(client.right, client.bottom), window->ClientArea()->GetClientSize());

        EXPECT_EQ(window->GetDefaultItem(), desktop->WidgetOf(d, IDC_APPLY));
        EXPECT_EQ(Widget<wxTextCtrl>(*desktop, d, IDC_ADDRESS)->GetValue(), "192.168.1.2");
        EXPECT_EQ(Widget<wxHyperlinkCtrl>(*desktop, d, IDC_LINK)->GetURL(), "http://example.invalid/");
    });
}

TEST_F(WxWindows, ModelChangesAreMirroredOntoTheWidgets) {
    CProbeDlg dialog;
    RunInDialog(dialog, [&](CProbeDlg& d) {
        d.SetWindowText(W("Revisión"));
        d.SetDlgItemText(IDC_NAME, W("Año"));
        d.SetDlgItemText(IDC_NOTES, "one\r\ntwo");
        d.CheckDlgButton(IDC_CHECK, BST_CHECKED);
        d.CheckRadioButton(IDC_RADIO_A, IDC_RADIO_C, IDC_RADIO_C);
        auto* combo = static_cast<CComboBox*>(d.GetDlgItem(IDC_COMBO));
        for (const char* item : {"COM1", "COM2", "COM3"})
            combo->AddString(item);
        combo->SetCurSel(2);
        auto* list = static_cast<CListBox*>(d.GetDlgItem(IDC_LIST));
        list->AddString("first");
        list->AddString("second");
        list->SetCurSel(1);
        d.m_progress.SetRange(0, 200);
        d.m_progress.SetPos(50);
        HTREEITEM root = d.m_tree.InsertItem("Ports");
        HTREEITEM point = d.m_tree.InsertItem("Point-3", root);
        d.m_tree.Expand(root, TVE_EXPAND);
        d.m_tree.SelectItem(point);
        static_cast<CIPAddressCtrl*>(d.GetDlgItem(IDC_ADDRESS))->SetAddress(10, 0, 0, 7);
        d.GetDlgItem(IDC_RUN)->EnableWindow(FALSE);
        d.GetDlgItem(IDC_LABEL)->ShowWindow(SW_HIDE);
        static_cast<CEdit*>(d.GetDlgItem(IDC_REAL))->SetReadOnly(TRUE);
        // The next pump steps mirror the changes.
        EXPECT_TRUE(PumpUntil([&] {
            return desktop->WindowOf(d)->GetTitle() == wxString::FromUTF8("Revisión") &&
                   !desktop->WidgetOf(d, IDC_LABEL)->IsShown() &&
                   !Widget<wxTextCtrl>(*desktop, d, IDC_REAL)->IsEditable();
        }));

        EXPECT_EQ(desktop->WindowOf(d)->GetTitle(), wxString::FromUTF8("Revisión"));
        EXPECT_EQ(Widget<wxTextCtrl>(*desktop, d, IDC_NAME)->GetValue(), wxString::FromUTF8("Año"));
        EXPECT_EQ(Widget<wxTextCtrl>(*desktop, d, IDC_NOTES)->GetValue(), "one\ntwo");
        EXPECT_TRUE(Widget<wxCheckBox>(*desktop, d, IDC_CHECK)->GetValue());
        EXPECT_TRUE(Widget<wxRadioButton>(*desktop, d, IDC_RADIO_C)->GetValue());
        EXPECT_FALSE(Widget<wxRadioButton>(*desktop, d, IDC_RADIO_A)->GetValue());
        auto* choice = Widget<wxChoice>(*desktop, d, IDC_COMBO);
        EXPECT_EQ(choice->GetCount(), 3u);
        EXPECT_EQ(choice->GetSelection(), 2);
        EXPECT_EQ(Widget<wxListBox>(*desktop, d, IDC_LIST)->GetSelection(), 1);
        auto* gauge = Widget<wxGauge>(*desktop, d, IDC_PROGRESS);
        EXPECT_EQ(gauge->GetRange(), 200);
        EXPECT_EQ(gauge->GetValue(), 50);
        auto* tree = Widget<wxTreeCtrl>(*desktop, d, IDC_TREE);
        EXPECT_EQ(tree->GetCount(), 2u);
        ASSERT_TRUE(tree->GetSelection().IsOk());
        EXPECT_EQ(tree->GetItemText(tree->GetSelection()), "Point-3");
        EXPECT_EQ(Widget<wxTextCtrl>(*desktop, d, IDC_ADDRESS)->GetValue(), "10.0.0.7");
        EXPECT_FALSE(desktop->WidgetOf(d, IDC_RUN)->IsEnabled());
        EXPECT_FALSE(desktop->WidgetOf(d, IDC_LABEL)->IsShown());
        EXPECT_FALSE(Widget<wxTextCtrl>(*desktop, d, IDC_REAL)->IsEditable());
    });
}

TEST_F(WxWindows, ControlFontsReachTheWidgets) {
    auto make = [](int height, int weight, int italic, const char* face) {
        auto font = std::make_unique<CFont>();
        font->CreateFont(height, 0, 0, 0, weight, italic, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face);
        return font;
    };
    const auto courier = make(12, FW_NORMAL, 0, "Courier new");
    const auto cells = make(20, FW_NORMAL, 0, "Arial");
    const auto characters = make(-20, FW_BOLD, 1, "Arial");
    CProbeDlg dialog;
    // Set before the window exists, as OnInitDialog does.
    dialog.onInit = [&](CProbeDlg& d) {
        d.GetDlgItem(IDC_NOTES)->SetFont(courier.get());
        return TRUE;
    };
    RunInDialog(dialog, [&](CProbeDlg& d) {
        auto* notes = Widget<wxTextCtrl>(*desktop, d, IDC_NOTES);
        auto* name = Widget<wxTextCtrl>(*desktop, d, IDC_NAME);
        EXPECT_FALSE(name->GetFont().IsFixedWidth()) << "the desktop's font is proportional";
        EXPECT_TRUE(notes->GetFont().IsFixedWidth());
        EXPECT_LE(notes->GetCharHeight(), 12);

        const wxFont desktopFont = name->GetFont();
        d.GetDlgItem(IDC_NAME)->SetFont(cells.get());
        ASSERT_TRUE(PumpUntil([&] { return name->GetFont() != desktopFont; }));
        const int cellHeight = name->GetCharHeight();
        EXPECT_LE(cellHeight, 20) << "a positive height is the whole cell";
        d.GetDlgItem(IDC_NAME)->SetFont(characters.get());
        ASSERT_TRUE(PumpUntil([&] { return name->GetFont().GetWeight() == wxFONTWEIGHT_BOLD; }));
        EXPECT_GT(name->GetCharHeight(), cellHeight) << "a negative height is the characters' alone";
        EXPECT_EQ(name->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
        EXPECT_EQ(name->GetFont().GetStyle(), wxFONTSTYLE_ITALIC);
        EXPECT_FALSE(name->GetFont().IsFixedWidth());

        d.GetDlgItem(IDC_NOTES)->SetFont(nullptr);
        EXPECT_TRUE(PumpUntil([&] { return !notes->GetFont().IsFixedWidth(); })) << "back to the desktop's font";
    });
}

TEST_F(WxWindows, NestedModalDialogOpensOverItsOwnerAndCloses) {
    CProbeDlg outer;
    CProbeDlg inner(IDD_INNER);
    DialogWindow* outerWindow = nullptr;
    DialogWindow* innerWindow = nullptr;
    bool outerShownMeanwhile = false;
    const INT_PTR result = RunInDialog(outer, [&](CProbeDlg& d) {
        outerWindow = desktop->WindowOf(d);
        EXPECT_EQ(RunInDialog(inner,
                              [&](CProbeDlg& i) {
                                  innerWindow = desktop->WindowOf(i);
                                  ASSERT_NE(innerWindow, nullptr);
                                  EXPECT_EQ(innerWindow->GetParent(), outerWindow);
                                  EXPECT_EQ(innerWindow->GetTitle(), "Inner");
                                  outerShownMeanwhile = outerWindow->IsShown();
                              }),
                  IDOK);
        EXPECT_EQ(desktop->WindowOf(inner), nullptr); // gone with its dialog
        EXPECT_EQ(desktop->WindowOf(d), outerWindow);
        EXPECT_TRUE(outerWindow->IsShown());
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_NE(innerWindow, nullptr);
    EXPECT_TRUE(outerShownMeanwhile);
    EXPECT_EQ(desktop->WindowOf(outer), nullptr);
}

// A dialog larger than the screen's work area (Xvfb's is 1280 x 1024) shows
// what fits and scrolls to the rest, wholly on the screen also when it opens
// over an owner (the toolkit's own placement would centre it there at the size
// it was made with); a small one shows whole, without scrolling.
TEST_F(WxWindows, AWindowLargerThanTheScreenScrollsToAllOfIt) {
    constexpr int kTall = 950;
    RegisterDialogTemplate(DialogTemplate{kTall,
                                          "Tall",
                                          {{10, ControlKind::Static, "Top", 0, 1, 1, 10, 2},
                                           {IDOK, ControlKind::Button, "Bottom right", 0, 95, 170, 14, 2}},
                                          190,
                                          100});
    struct Case {
        UINT templateId;
        bool owned;
        bool scrolls;
    } cases[] = {{kTall, false, true}, {kTall, true, true}, {IDD_PROBE, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.templateId << (c.owned ? " over an owner" : ""));
        CProbeDlg dialog(c.templateId);
        const auto check = [&](CProbeDlg& d) {
            DialogWindow* window = desktop->WindowOf(d);
            const wxRect area = wxDisplay(0u).GetClientArea();
            const wxSize content = window->ClientArea()->GetSize();
            // The place the window has once mapped (a busy machine's window
            // manager may take a while to frame and place it).
            EXPECT_TRUE(PumpUntil([&] { return area.Contains(window->GetRect()); }, 3000))
                << window->GetRect().x << "," << window->GetRect().y << " " << window->GetRect().width << "x"
                << window->GetRect().height;
            EXPECT_EQ(content.x > area.width || content.y > area.height, c.scrolls);
            auto* frame = static_cast<wxScrolledWindow*>(window->ClientArea()->GetParent());
            EXPECT_EQ(frame->GetVirtualSize(), content);
            if (!c.scrolls) return;
            // Its scroll bars stand beside the content, shown, not over it only
            // while the pointer moves there.
            EXPECT_LT(frame->GetClientSize().x, frame->GetSize().x);
            EXPECT_LT(frame->GetClientSize().y, frame->GetSize().y);
            // Scrolled to its end, the bottom-right button comes into view.
            int unitX = 0, unitY = 0;
            frame->GetScrollPixelsPerUnit(&unitX, &unitY);
            ASSERT_GT(unitX, 0);
            ASSERT_GT(unitY, 0);
            frame->Scroll((content.x - frame->GetClientSize().x) / unitX + 1,
                          (content.y - frame->GetClientSize().y) / unitY + 1);
            Settle(50);
            int startX = 0, startY = 0;
            frame->GetViewStart(&startX, &startY);
            const wxRect view(wxPoint(startX * unitX, startY * unitY), frame->GetClientSize());
            const wxRect button = desktop->WidgetOf(d, IDOK)->GetRect();
            EXPECT_TRUE(view.Contains(button)) << view.x << "," << view.y << " " << view.width << "x" << view.height
                                               << " button " << button.x << "," << button.y << " " << button.width << "x" << button.height;
        };
        if (c.owned) {
            CProbeDlg owner(IDD_INNER);
            RunInDialog(owner, [&](CProbeDlg&) { RunInDialog(dialog, check); });
        } else {
            RunInDialog(dialog, check);
        }
    }
    UnregisterDialogTemplate(kTall);
}

// A window that grows while it is off the screen (hidden, or not yet mapped by a
// busy window manager) is kept wholly on the screen once it is shown again, not
// left where its smaller self stood.
TEST_F(WxWindows, AWindowThatGrewWhileHiddenComesBackWhollyOnTheScreen) {
    constexpr int kGrowing = 951;
    RegisterDialogTemplate(
        DialogTemplate{kGrowing, "Growing", {{10, ControlKind::Static, "Short", 0, 1, 1, 10, 2}}, 60, 30});
    CProbeDlg dialog(kGrowing);
    RunInDialog(dialog, [&](CProbeDlg& d) {
        DialogWindow* window = desktop->WindowOf(d);
        const wxRect area = wxDisplay(0u).GetClientArea();
        Settle(100);
        window->Move(area.GetRight() - window->GetSize().x, area.y + 10); // a person put it by the edge
        Settle(100);
        d.ShowWindow(SW_HIDE);
        ASSERT_TRUE(PumpUntil([&] { return !window->IsShownOnScreen(); }));
        const int before = window->GetSize().x;
        d.SetDlgItemText(10, std::string(120, 'W').c_str());
        ASSERT_TRUE(PumpUntil([&] { return window->GetSize().x > before + 200; })) << window->GetSize().x;
        d.ShowWindow(SW_SHOW);
        EXPECT_TRUE(PumpUntil([&] { return window->IsShownOnScreen() && area.Contains(window->GetRect()); }, 3000))
            << window->GetRect().x << "," << window->GetRect().y << " " << window->GetRect().width << "x"
            << window->GetRect().height;
    });
    UnregisterDialogTemplate(kGrowing);
}

// A busy machine's window manager maps a new window late: until it does, the
// window reads back without its frame, and a place worked out from that stood
// half a title bar low, the bottom of a window as tall as the screen off it. The
// window opens centred on the screen, its frame included, once it is framed.
TEST_F(WxWindows, AWindowTheWindowManagerFramesLateOpensCentredOnTheScreen) {
    constexpr int kPlain = 952;
    RegisterDialogTemplate(
        DialogTemplate{kPlain, "Plain", {{IDOK, ControlKind::Button, "OK", 0, 20, 8, 10, 2}}, 50, 14});
    CProbeDlg before(kPlain); // the toolkit knows the window manager's frame from the windows before
    RunInDialog(before, [&](CProbeDlg&) { Settle(100); });
    const bool paused = PauseGuiWindowManagerAtNextMap();
    CProbeDlg dialog(kPlain);
    RunInDialog(dialog, [&](CProbeDlg& d) {
        DialogWindow* window = desktop->WindowOf(d);
        Settle(300); // the program looks at the window meanwhile, as it would
        if (paused) ASSERT_TRUE(PauseGuiWindowManager(false));
        const wxRect area = wxDisplay(0u).GetClientArea();
        // Framed (under a window manager) and placed.
        const auto placed = [&] {
            const wxRect frame = FrameOnScreen(window);
            return window->IsShownOnScreen() && (!paused || frame.GetSize() != window->GetClientSize()) &&
                   std::abs(frame.GetX() + frame.GetWidth() / 2 - (area.GetX() + area.GetWidth() / 2)) <= 2 &&
                   std::abs(frame.GetY() + frame.GetHeight() / 2 - (area.GetY() + area.GetHeight() / 2)) <= 2;
        };
        const bool centred = PumpUntil(placed, 5000);
        const wxRect frame = FrameOnScreen(window);
        EXPECT_TRUE(centred) << frame.x << "," << frame.y << " " << frame.width << "x" << frame.height
                             << " on " << area.width << "x" << area.height;
    });
    PauseGuiWindowManager(false);
    UnregisterDialogTemplate(kPlain);
}

// The toolkit's file chooser comes up at a size of its own (1096 x 822 here),
// taller than a laptop's screen; without a window manager it stood centred on
// its owner, partly above the screen, its Open and Cancel buttons cut off. Like
// every dialog it fits the screen, centred on its owner and wholly on the screen.
TEST_F(WxWindows, AFileChooserFitsTheScreenCentredOnItsOwner) {
    X11Windows screen(std::getenv("DISPLAY"));
    ASSERT_TRUE(screen.Connected());
    const wxRect area = wxDisplay(0u).GetClientArea();
    const auto rect = [](const X11Windows::Area& a) { return wxRect(a.x, a.y, a.width, a.height); };
    CProbeDlg dialog;
    bool asking = false;
    int ticks = 0;
    int steady = 0;
    std::optional<X11Windows::Area> chooser; // its frame
    wxRect owner;
    RgbaImage shot;
    // Looked at while it runs; it is closed by its close box once it has stood in
    // one place for a while (or 5 s went by).
    dialog.onTimer = [&](CProbeDlg& d, UINT_PTR id) {
        if (id != 7 || !asking) return;
        const unsigned long shown = screen.FindTitled("Project to open");
        const std::optional<X11Windows::Area> now = screen.Framed(shown);
        const bool same = now && chooser && rect(*now) == rect(*chooser);
        chooser = now;
        steady = same ? steady + 1 : 0;
        if (++ticks < 100 && steady < 10) return;
        owner = FrameOnScreen(desktop->WindowOf(d));
        shot = screen.Grab(screen.Root());
        asking = false;
        screen.Close(shown);
    };
    INT_PTR answer = 0;
    RunInDialog(dialog, [&](CProbeDlg& d) {
        d.SetTimer(7, 50);
        asking = true;
        CFileDialog open(TRUE, "TQ8", "project.TQ8", OFN_FILEMUSTEXIST, "Project (*.TQ8)|*.TQ8||", &d);
        open.m_ofn.lpstrTitle = "Project to open";
        answer = open.DoModal();
    });
    EXPECT_EQ(answer, IDCANCEL);
    ASSERT_TRUE(chooser) << "no file chooser came up";
    const wxRect frame = rect(*chooser);
    EXPECT_TRUE(area.Contains(frame))
        << frame.x << "," << frame.y << " " << frame.width << "x" << frame.height;
    // Centred on its owner, as far as the screen lets it.
    const wxPoint centre = frame.GetPosition() + frame.GetSize() / 2;
    const wxPoint ownerCentre = owner.GetPosition() + owner.GetSize() / 2;
    EXPECT_LE(std::abs(centre.x - ownerCentre.x), 1) << centre.x << " " << ownerCentre.x;
    EXPECT_TRUE(std::abs(centre.y - ownerCentre.y) <= 1 || frame.y == area.y ||
                frame.GetBottom() == area.GetBottom())
        << frame.y << " " << frame.height;
    ASSERT_TRUE(shot.Valid());
    const auto folder = std::filesystem::path(CELMORA_ARTIFACT_DIR) / "dialogs";
    std::filesystem::create_directories(folder);
    const std::string manager = GuiWindowManager().empty() ? std::string() : GuiWindowManager() + "-";
    EXPECT_TRUE(WritePng((folder / (manager + "file-chooser.png")).string(), shot));
}

// What the process writes on its standard error (descriptor 2, where the
// toolkit's libraries print) while it lives.
class StderrCapture {
public:
    StderrCapture() {
        std::fflush(stderr);
        kept_ = ::dup(STDERR_FILENO);
        file_ = std::tmpfile();
        if (kept_ >= 0 && file_) ::dup2(::fileno(file_), STDERR_FILENO);
    }
    ~StderrCapture() { Restore(); }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;
    std::string Take() {
        Restore();
        std::string text;
        if (!file_) return text;
        std::rewind(file_);
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file_)) > 0;)
            text.append(buffer, n);
        return text;
    }

private:
    void Restore() {
        if (kept_ < 0) return;
        std::fflush(stderr);
        ::dup2(kept_, STDERR_FILENO);
        ::close(kept_);
        kept_ = -1;
    }
    int kept_ = -1;
    std::FILE* file_ = nullptr;
};

// Without a session bus the toolkit's settings store started one for each file
// chooser, failed, and printed so on the terminal that started the program
// ("failed to execute child process dbus-launch", two to four times a chooser).
// The chooser's settings stay in the program's memory: the terminal shows nothing.
TEST_F(WxWindows, AFileChooserWithoutASessionBusPrintsNothingOnTheTerminal) {
    ASSERT_EQ(std::getenv("DBUS_SESSION_BUS_ADDRESS"), nullptr);
    X11Windows screen(std::getenv("DISPLAY"));
    ASSERT_TRUE(screen.Connected());
    // A folder of projects and other files; the chooser lists the projects.
    TempFolder projects;
    for (const char* name : {"north.TQ8", "south.tq8", "notes.txt"})
        std::ofstream(projects / name) << "x";
    CProbeDlg dialog;
    bool asking = false;
    int shownTicks = 0;
    RgbaImage shot;
    // Closed by its close box once it has been up a while.
    dialog.onTimer = [&](CProbeDlg&, UINT_PTR id) {
        if (id != 7 || !asking) return;
        const unsigned long shown = screen.FindTitled("Existing project");
        if (!shown || !screen.Shown(shown) || ++shownTicks < 10) return;
        shot = screen.Grab(screen.Root());
        asking = false;
        screen.Close(shown);
    };
    INT_PTR answer = 0;
    StderrCapture printed;
    RunInDialog(dialog, [&](CProbeDlg& d) {
        d.SetTimer(7, 50);
        asking = true;
        // As "Select an existing project" asks.
        CFileDialog open(TRUE, "TQ8", "*.TQ8", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT);
        open.m_ofn.lpstrTitle = "Existing project";
        open.SetInitialFolder(projects.Path());
        answer = open.DoModal();
    });
    const std::string text = printed.Take();
    EXPECT_EQ(answer, IDCANCEL);
    EXPECT_GE(shownTicks, 10) << "no file chooser came up";
    EXPECT_EQ(text.find("dbus-launch"), std::string::npos) << text;
    EXPECT_EQ(text.find("dconf"), std::string::npos) << text;
    ASSERT_TRUE(shot.Valid());
    const auto folder = std::filesystem::path(CELMORA_ARTIFACT_DIR) / "dialogs";
    std::filesystem::create_directories(folder);
    const std::string manager = GuiWindowManager().empty() ? std::string() : GuiWindowManager() + "-";
    EXPECT_TRUE(WritePng((folder / (manager + "existing-project-chooser.png")).string(), shot));
}

TEST_F(WxWindows, DemoDialogScreenshotIsSavedAsAnArtifact) {
    RegisterDemoResources();
    wxImage shot;
    class Probe : public CUiDemoDlg {
    public:
        std::function<void(CUiDemoDlg&)> onShown;

    protected:
        void OnTimer(UINT_PTR id) override {
            CUiDemoDlg::OnTimer(id);
            if (m_ticks == 3 && onShown) onShown(*this);
        }
    } dialog;
    wxPoint frame; // the picture frame's corner, where the layout put it
    dialog.onShown = [&](CUiDemoDlg& d) {
        wxWindow* client = desktop->WindowOf(d)->ClientArea();
        frame = desktop->WidgetOf(d, IDC_DEMO_PICTURE)->GetPosition() + wxPoint(2, 2);
        EXPECT_TRUE(
            PumpUntilShown(d, [&] { return PixelAt(Grab(client), frame.x, frame.y) == RGB(250, 250, 240); }));
        shot = Grab(client);
        d.EndDialog(IDCANCEL);
    };
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    ASSERT_TRUE(shot.IsOk());
    EXPECT_GE(shot.GetWidth(), 53 * kGridUnitPixels);

    const auto folder = std::filesystem::path(CELMORA_ARTIFACT_DIR);
    std::filesystem::create_directories(folder);
    const auto file = folder / "ui_demo.png";
    std::filesystem::remove(file);
    ASSERT_TRUE(WritePng(file.string(), ToRgbaImage(shot)));
    EXPECT_GT(std::filesystem::file_size(file), 1000u);

    // Widgets and the demo's painting are on it: many colours, and the picture
    // frame's background where the template puts it.
    std::set<COLORREF> colours;
    for (int y = 0; y < shot.GetHeight(); y += 3)
        for (int x = 0; x < shot.GetWidth(); x += 3)
            colours.insert(PixelAt(shot, x, y));
    EXPECT_GT(colours.size(), 20u);
    EXPECT_EQ(PixelAt(shot, frame.x, frame.y), RGB(250, 250, 240));
}

} // namespace

namespace {

TEST_F(WxWindows, FocusMovesBothWaysAndTheWaitCursorShows) {
    CProbeDlg dialog;
    dialog.logFocus = true;
    RunInDialog(dialog, [&](CProbeDlg& d) {
        // The model moves the focus: the widget gets it.
        d.GotoDlgCtrl(d.GetDlgItem(IDC_NAME));
        EXPECT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == desktop->WidgetOf(d, IDC_NAME); }));
        // The person moves it: the model hears of it.
        desktop->WidgetOf(d, IDC_NUMBER)->SetFocus();
        EXPECT_TRUE(PumpUntil([&] { return CWnd::GetFocus() == d.GetDlgItem(IDC_NUMBER); }, 1000));
        EXPECT_NE(std::find(d.log.begin(), d.log.end(), "number gets focus"), d.log.end());

        d.BeginWaitCursor();
        EXPECT_TRUE(wxIsBusy());
        d.EndWaitCursor();
        EXPECT_FALSE(wxIsBusy());
    });
}

} // namespace

namespace {

TEST_F(WxWindows, DisplayAvailableOnlyWhereADisplayServerAnswers) {
    const std::string display = std::getenv("DISPLAY");
    EXPECT_TRUE(DisplayAvailable());
    ::setenv("DISPLAY", ":4093", 1); // nobody serves it
    EXPECT_FALSE(DisplayAvailable());
    ::unsetenv("DISPLAY");
    EXPECT_FALSE(DisplayAvailable());
    ::setenv("WAYLAND_DISPLAY", "celmora-no-such-compositor", 1);
    EXPECT_FALSE(DisplayAvailable());
    ::unsetenv("WAYLAND_DISPLAY");
    ::setenv("DISPLAY", display.c_str(), 1);
}

} // namespace

namespace {

// A dialog is on the screen, drawn, by the time its first message is handled,
// whatever its initialisation answered (FALSE only says that it set the focus
// itself), also over an owner that minimised itself first. A photograph taken
// at once shows its controls, not a blank window.
TEST_F(WxWindows, ADialogIsDrawnBeforeItsFirstMessageWhateverItsInitialisationAnswered) {
    struct Case {
        const char* name;
        BOOL answer;
        int focus; // the control the initialisation gave the focus to itself
        bool minimisedOwner;
    } cases[] = {{"TRUE", TRUE, 0, false},
                 {"FALSE", FALSE, 0, false},
                 {"FALSE after focusing Run", FALSE, IDC_RUN, false},
                 {"over a minimised owner", TRUE, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CProbeDlg dialog;
        dialog.onInit = [&](CProbeDlg& d) {
            if (c.focus) d.GetDlgItem(c.focus)->SetFocus();
            return c.answer;
        };
        bool ran = false;
        CDialog* owner = nullptr;
        const auto openedHook = [&](CDialog& opened) {
            desktop->Run(opened, [&](CDialog& d) {
                ran = true;
                DialogWindow* window = desktop->WindowOf(d);
                ASSERT_NE(window, nullptr);
                EXPECT_TRUE(window->IsShown());
                if (owner) {
                    // Until the owner's minimising has reached the window manager
                    // (none minimises without one).
                    PumpUntil([&] { return desktop->WindowOf(*owner)->IsIconized(); }, 1000);
                    Settle(100);
                }
                const wxImage shot = Grab(window->ClientArea());
                std::set<COLORREF> colours;
                for (int y = 0; y < shot.GetHeight(); y += 3)
                    for (int x = 0; x < shot.GetWidth(); x += 3)
                        colours.insert(PixelAt(shot, x, y));
                EXPECT_GT(colours.size(), 20u);
                // The empty picture frame shows the face colour.
                const wxPoint frame = desktop->WidgetOf(d, IDC_PICTURE)->GetPosition() + wxPoint(2, 2);
                const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
                EXPECT_EQ(PixelAt(shot, frame.x, frame.y), RGB(face.Red(), face.Green(), face.Blue()));
                if (c.focus) EXPECT_EQ(wxWindow::FindFocus(), desktop->WidgetOf(d, c.focus));
                d.EndDialog(IDCANCEL);
            });
        };
        if (c.minimisedOwner) {
            CProbeDlg below(IDD_INNER);
            RunInDialog(below, [&](CProbeDlg& o) {
                owner = &o;
                o.ShowWindow(SW_MINIMIZE);
                desktop->SetDialogOpenedHook(openedHook);
                EXPECT_EQ(dialog.DoModal(), IDCANCEL);
                desktop->SetDialogOpenedHook({});
                o.ShowWindow(SW_RESTORE);
            });
        } else {
            desktop->SetDialogOpenedHook(openedHook);
            EXPECT_EQ(dialog.DoModal(), IDCANCEL);
            desktop->SetDialogOpenedHook({});
        }
        EXPECT_TRUE(ran);
    }
}

} // namespace
