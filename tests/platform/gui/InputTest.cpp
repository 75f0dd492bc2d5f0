// A person's input reaching the model: typing, choosing, clicking (through the X
// server), keys, the close box, timers, pumping handlers, and the native
// questions answered while the model keeps running.

#include <gtest/gtest.h>

#include "tests/platform/gui/GuiTest.h"
#include "tests/platform/io/TestSupport.h"

#include <algorithm>
#include <thread>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/display.h>
#include <wx/evtloop.h>
#include <wx/hyperlink.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include "platform/gui/WxConvert.h"
#include "platform/io/Clock.h"
#include "platform/io/Encoding.h"
#include "platform/io/ProcessExit.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageLoop.h"
#include "tests/shell/X11Windows.h"

namespace {

bool Logged(const CProbeDlg& d, const std::string& entry) {
    return std::find(d.log.begin(), d.log.end(), entry) != d.log.end();
}

// A person clicks: the pointer moves onto the widget and the button goes down
// and up, as X events that the toolkit reads like any other.
void ClickOnScreen(wxWindow* widget) {
    wxUIActionSimulator person;
    person.MouseMove(widget->GetScreenPosition() + wxPoint(widget->GetSize().x / 2, widget->GetSize().y / 2));
    person.MouseClick();
}

class WxInput : public WxTest {};

TEST_F(WxInput, TypedValuesReachTheModelAndItsDataExchange) {
    CProbeDlg dialog;
    RunInDialog(dialog, [&](CProbeDlg& d) {
        Widget<wxTextCtrl>(*desktop, d, IDC_NUMBER)->SetValue("42"); // as typed: one change event
        Widget<wxTextCtrl>(*desktop, d, IDC_NAME)->SetValue(wxString::FromUTF8("Año"));
        Widget<wxTextCtrl>(*desktop, d, IDC_NOTES)->SetValue("a\nb");
        ASSERT_TRUE(PumpUntil([&] { return Logged(d, "change notes"); }));
        EXPECT_TRUE(Logged(d, "change number \"42\""));
        EXPECT_EQ(d.GetDlgItemText(IDC_NAME), W("Año"));
        EXPECT_EQ(d.GetDlgItemText(IDC_NOTES), "a\r\nb");
        ASSERT_TRUE(d.UpdateData(TRUE));
        EXPECT_EQ(d.m_number, 42);
        EXPECT_EQ(d.m_name, W("Año"));

        // An address being typed stays as typed; a field over 255 shows what the
        // model made of it.
        auto* address = Widget<wxTextCtrl>(*desktop, d, IDC_ADDRESS);
        auto* model = static_cast<CIPAddressCtrl*>(d.GetDlgItem(IDC_ADDRESS));
        DWORD value = 0;
        address->SetValue("10.1.");
        EXPECT_TRUE(PumpUntil([&] { return model->GetAddress(value) == 2; }));
        EXPECT_EQ(address->GetValue(), "10.1.");
        address->SetValue("10.1.2.300");
        EXPECT_TRUE(PumpUntil([&] { return address->GetValue() == "10.1.2.255"; }));
        EXPECT_EQ(model->GetAddress(value), 4);
        EXPECT_EQ(value, 0x0A0102FFu);
        EXPECT_EQ(address->GetValue(), "10.1.2.255");
    });
}

TEST_F(WxInput, KeysTypedByAPersonKeepTheLimitAndEnterStaysInAMultiLineEdit) {
    CProbeDlg dialog;
    RunInDialog(dialog, [&](CProbeDlg& d) {
        static_cast<CEdit*>(d.GetDlgItem(IDC_NAME))->SetLimitText(3);
        auto* name = Widget<wxTextCtrl>(*desktop, d, IDC_NAME);
        d.GotoDlgCtrl(d.GetDlgItem(IDC_NAME));
        ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == name; }));
        wxUIActionSimulator person;
        person.Text("abcde");
        EXPECT_TRUE(PumpUntil([&] { return d.GetDlgItemText(IDC_NAME) == "abc"; }))
            << d.GetDlgItemText(IDC_NAME);
        EXPECT_TRUE(PumpUntil([&] { return name->GetValue() == "abc"; })) << name->GetValue();

        // The notes want Enter (ES_WANTRETURN): a new line, not the default button.
        d.GotoDlgCtrl(d.GetDlgItem(IDC_NOTES));
        ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == desktop->WidgetOf(d, IDC_NOTES); }));
        person.Char('x');
        person.Char(WXK_RETURN);
        person.Char('y');
        EXPECT_TRUE(PumpUntil([&] { return d.GetDlgItemText(IDC_NOTES) == "x\r\ny"; }))
            << d.GetDlgItemText(IDC_NOTES);
        EXPECT_FALSE(Logged(d, "click apply"));
    });
}

TEST_F(WxInput, ChoicesChecksAndTreeSelectionsReachTheModel) {
    CProbeDlg dialog;
    RunInDialog(dialog, [&](CProbeDlg& d) {
        auto* combo = static_cast<CComboBox*>(d.GetDlgItem(IDC_COMBO));
        combo->AddString("COM1");
        combo->AddString("COM2");
        HTREEITEM root = d.m_tree.InsertItem("Ports");
        d.m_tree.InsertItem("Point-3", root);
        d.m_tree.Expand(root, TVE_EXPAND);
        auto* choice = Widget<wxChoice>(*desktop, d, IDC_COMBO);
        auto* tree = Widget<wxTreeCtrl>(*desktop, d, IDC_TREE);
        ASSERT_TRUE(PumpUntil([&] { return choice->GetCount() == 2 && tree->GetCount() == 2; }));

        choice->SetSelection(1);
        wxCommandEvent chosen(wxEVT_CHOICE, choice->GetId());
        chosen.SetInt(1);
        chosen.SetEventObject(choice);
        choice->ProcessWindowEvent(chosen);
        ASSERT_TRUE(PumpUntil([&] { return Logged(d, "combo closeup"); }));
        EXPECT_TRUE(Logged(d, "combo selchange 1"));

        auto* check = Widget<wxCheckBox>(*desktop, d, IDC_CHECK);
        check->SetValue(true);
        wxCommandEvent ticked(wxEVT_CHECKBOX, check->GetId());
        ticked.SetEventObject(check);
        check->ProcessWindowEvent(ticked);
        ASSERT_TRUE(PumpUntil([&] { return Logged(d, "click check 1"); }));

        wxTreeItemIdValue cookie;
        const wxTreeItemId point =
            tree->GetFirstChild(tree->GetFirstChild(tree->GetRootItem(), cookie), cookie);
        ASSERT_TRUE(point.IsOk());
        tree->SelectItem(point); // the generic tree reports it as a person's selection
        ASSERT_TRUE(PumpUntil([&] { return Logged(d, "tree selchanged \"Point-3\" action 1"); }));
        EXPECT_TRUE(Logged(d, "tree click, selected \"\""));
        EXPECT_EQ(d.m_tree.GetItemText(d.m_tree.GetSelectedItem()), "Point-3");
    });
}

TEST_F(WxInput, InputTheModelRefusesIsUndoneOnTheScreen) {
    CProbeDlg dialog;
    RunInDialog(dialog, [&](CProbeDlg& d) {
        auto* check = Widget<wxCheckBox>(*desktop, d, IDC_CHECK);
        d.GetDlgItem(IDC_CHECK)->EnableWindow(FALSE);
        ASSERT_TRUE(PumpUntil([&] { return !check->IsEnabled(); }));
        // The box toggles on the screen, but the model takes no input for a
        // disabled control: the screen shows the model's value again.
        check->SetValue(true);
        wxCommandEvent ticked(wxEVT_CHECKBOX, check->GetId());
        ticked.SetEventObject(check);
        check->ProcessWindowEvent(ticked);
        EXPECT_TRUE(PumpUntil([&] { return !check->GetValue(); }));
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_CHECK), 0u);
        EXPECT_FALSE(Logged(d, "click check 1"));
    });
}

TEST_F(WxInput, AHandlerThatPumpsSeesClicksAndTicksArriveInsideIt) {
    CProbeDlg dialog;
    int ticks = 0;
    dialog.onTimer = [&](CProbeDlg& d, UINT_PTR id) {
        if (id == 5) d.Log("tick " + std::to_string(++ticks));
    };
    RunInDialog(dialog, [&](CProbeDlg& d) {
        d.SetTimer(5, 20);
        d.Log("long operation starts");
        ClickOnScreen(desktop->WidgetOf(d, IDC_APPLY));
        // The long operation pumps one message at a time, as the link code does.
        const bool clicked = PumpUntil([&] { return Logged(d, "click apply") && ticks >= 3; });
        d.Log("long operation ends");
        EXPECT_TRUE(clicked) << ::testing::PrintToString(d.log);
    });
    const auto at = [&](const std::string& entry) {
        return std::find(dialog.log.begin(), dialog.log.end(), entry) - dialog.log.begin();
    };
    EXPECT_LT(at("long operation starts"), at("click apply"));
    EXPECT_LT(at("click apply"), at("long operation ends"));
    EXPECT_LT(at("tick 3"), at("long operation ends"));
}

TEST_F(WxInput, TimersTickAtTheirPeriod) {
    CProbeDlg dialog;
    std::vector<std::int64_t> at;
    dialog.onInit = [](CProbeDlg& d) {
        d.SetTimer(1, 40);
        return TRUE;
    };
    dialog.onTimer = [&](CProbeDlg& d, UINT_PTR) {
        at.push_back(MonotonicMs());
        if (at.size() == 7) d.EndDialog(IDOK);
    };
    const std::int64_t start = MonotonicMs();
    EXPECT_EQ(dialog.DoModal(), IDOK);
    ASSERT_EQ(at.size(), 7u);
    EXPECT_GE(at.back() - start, 7 * 40 - 5); // never early: ticks keep to the timer's grid
    std::vector<std::int64_t> gaps;
    for (std::size_t i = 1; i < at.size(); ++i)
        gaps.push_back(at[i] - at[i - 1]);
    std::sort(gaps.begin(), gaps.end());
    // The loop wakes up when a tick is due, not at its longest wait (250 ms).
    EXPECT_LT(gaps[gaps.size() / 2], 40 + ScaledMs(110));
}

TEST_F(WxInput, EnterEscapeAndTheCloseBoxGoThroughTheModel) {
    struct Case {
        const char* name;
        std::function<void(DialogWindow&)> press;
        const char* logged;
        bool ends;
    };
    auto key = [](int code) {
        return [code](DialogWindow& w) {
            wxKeyEvent event(wxEVT_CHAR_HOOK);
            event.m_keyCode = code;
            event.SetEventObject(&w);
            w.ProcessWindowEvent(event);
        };
    };
    const Case cases[] = {
        {"Esc", key(WXK_ESCAPE), "OnCancel", true},
        {"Enter", key(WXK_RETURN), "click apply", false}, // the default push button
        {"close box", [](DialogWindow& w) { w.Close(); }, "OnCancel", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CProbeDlg dialog;
        bool ended = false;
        RunInDialog(dialog, [&](CProbeDlg& d) {
            c.press(*desktop->WindowOf(d));
            EXPECT_TRUE(PumpUntil([&] { return Logged(d, c.logged); }, 1000))
                << ::testing::PrintToString(d.log);
            ended = d.IsEnded();
        });
        EXPECT_EQ(ended, c.ends);
    }
}

// A person clicks a button whose work greys it while it runs (a memory dump). The
// toolkit takes the keys from a control it disables and gives them to nothing:
// Escape was lost, during the work and after it, until a person clicked another
// control. Escape ends the dialog whichever control had the keys, and the button
// has them again once its work enables it, also where the pointer left the
// window meanwhile (without a window manager the window then had no keys).
TEST_F(WxInput, EscapeEndsTheDialogWhileAndAfterItsWorkGreysTheFocusedButton) {
    struct Case {
        const char* name;
        bool escapeDuringWork;
        bool pointerAway;
    };
    const Case cases[] = {
        {"during the work", true, false},
        {"after the work", false, false},
        {"after the work, the pointer away meanwhile", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CProbeDlg dialog;
        bool keysBack = false;
        dialog.onRun = [&](CProbeDlg& d) {
            wxWindow* run = desktop->WidgetOf(d, IDC_RUN);
            wxUIActionSimulator person;
            if (c.pointerAway) {
                person.MouseMove(5, wxDisplay(0u).GetGeometry().GetBottom() - 5);
                Settle(200);
            }
            d.GetDlgItem(IDC_RUN)->EnableWindow(FALSE);
            EXPECT_TRUE(PumpUntil([&] { return !run->IsEnabled(); }));
            Settle(200);
            if (c.escapeDuringWork) {
                person.Char(WXK_ESCAPE);
                EXPECT_TRUE(PumpUntil([&] { return d.IsEnded(); }, 2000)) << ::testing::PrintToString(d.log);
            }
            d.GetDlgItem(IDC_RUN)->EnableWindow(TRUE);
            Settle(200);
            if (c.pointerAway) person.MouseMove(run->GetScreenPosition() + run->GetSize() / 2);
            keysBack = PumpUntil([&] { return wxWindow::FindFocus() == run; }, 2000);
            d.Log("work done");
        };
        RunInDialog(dialog, [&](CProbeDlg& d) {
            wxWindow* run = desktop->WidgetOf(d, IDC_RUN);
            ASSERT_TRUE(PumpUntil([&] { return run->IsShownOnScreen(); }));
            ClickOnScreen(run);
            ASSERT_TRUE(PumpUntil([&] { return Logged(d, "work done"); }, 10000))
                << ::testing::PrintToString(d.log);
            if (c.escapeDuringWork) return;
            EXPECT_TRUE(keysBack) << "the keys stayed with nothing";
            wxUIActionSimulator().Char(WXK_ESCAPE);
            EXPECT_TRUE(PumpUntil([&] { return d.IsEnded(); }, 2000)) << ::testing::PrintToString(d.log);
        });
        EXPECT_TRUE(Logged(dialog, "OnCancel")) << ::testing::PrintToString(dialog.log);
    }
}

// Keys typed while a dialog is open over its owner, as X delivers them: without a
// window manager to the window under the pointer. The owner takes none, not even
// Escape (the main window's Exit): the Escape a person meant for the dialog ends
// the dialog alone.
TEST_F(WxInput, WhileADialogIsOpenItsOwnerTakesNoKeys) {
    CProbeDlg owner;
    bool ownerEnded = true;
    bool dialogEnded = false;
    RunInDialog(owner, [&](CProbeDlg& o) {
        CProbeDlg dialog(IDD_INNER);
        RunInDialog(dialog, [&](CProbeDlg& d) {
            wxUIActionSimulator person;
            wxWindow* ownerArea = desktop->WindowOf(o)->ClientArea();
            person.MouseMove(ownerArea->GetScreenPosition() + wxPoint(4, 4)); // clear of the dialog
            person.Char(WXK_ESCAPE);
            dialogEnded = PumpUntil([&] { return d.IsEnded(); }, 2000);
            Settle(300);
            std::vector<std::string> reached = o.log;
            std::erase(reached, "paint");
            EXPECT_TRUE(reached.empty()) << ::testing::PrintToString(reached);
        });
        ownerEnded = o.IsEnded();
    });
    EXPECT_TRUE(dialogEnded);
    EXPECT_FALSE(ownerEnded);
}

// Another program's window beside the dialogs (a text viewer), into which a
// person clicked: what the X server gives it is what was typed there.
class AnotherProgram {
public:
    // pump: the test's PumpUntil.
    using Pump = std::function<bool(const std::function<bool()>&, int)>;
    explicit AnotherProgram(Pump pump) : screen_(std::getenv("DISPLAY")), pump_(std::move(pump)) {}
    // Opens its window in the screen's top left corner, clear of the dialogs, and
    // clicks into it as a person does.
    bool OpenAndClick() {
        window_ = screen_.OpenWindow("another program", 10, 10, 240, 120);
        if (!pump_([&] { return (area_ = screen_.Shown(window_)).has_value(); }, 3000)) return false;
        wxUIActionSimulator person;
        person.MouseMove(area_->x + area_->width / 2, area_->y + area_->height / 2);
        person.MouseClick();
        return true;
    }
    wxRect Area() const { return area_ ? wxRect(area_->x, area_->y, area_->width, area_->height) : wxRect(); }
    std::string Typed() { return screen_.Typed(window_); }
    // Whether exactly `text` reached it since it opened (keys take a moment).
    bool Got(const std::string& text) {
        pump_([&] { return Typed() == text; }, 3000);
        return Typed() == text;
    }
    X11Windows& Screen() { return screen_; }

private:
    X11Windows screen_;
    Pump pump_;
    unsigned long window_ = 0;
    std::optional<X11Windows::Area> area_;
};

// Without a window manager the X server gives the keys to the window under the
// pointer until a program makes a window of its own the focus, and then nothing
// gives them to the window a person clicks: typing went to the dialog, and an
// Escape meant for the other program's window ended it. The program keeps off
// the keys of a window a person clicked while it moves its focus and opens a
// dialog; an Escape over the empty desktop ends nothing of it; back over its
// window, the keys reach it. Under a window manager the window clicked keeps the focus.
TEST_F(WxInput, AnotherProgramsWindowAPersonClickedKeepsTheKeys) {
    AnotherProgram viewer(PumpUntil);
    ASSERT_TRUE(viewer.Screen().Connected());
    CProbeDlg owner;
    bool ownerEnded = true;
    RunInDialog(owner, [&](CProbeDlg& o) {
        ASSERT_TRUE(viewer.OpenAndClick());
        ASSERT_FALSE(FrameOnScreen(desktop->WindowOf(o)).Intersects(viewer.Area()));
        const std::string escape(1, '\x1b');
        wxUIActionSimulator person;
        person.Char('a');
        person.Char(WXK_ESCAPE);
        EXPECT_TRUE(viewer.Got("a" + escape)) << viewer.Typed();

        o.GotoDlgCtrl(o.GetDlgItem(IDC_NAME));
        Settle(200);
        person.Char('b');
        EXPECT_TRUE(viewer.Got("a" + escape + "b")) << viewer.Typed();
        CProbeDlg inner(IDD_INNER);
        bool innerEnded = true;
        RunInDialog(inner, [&](CProbeDlg& d) {
            Settle(200);
            person.Char('c');
            person.Char(WXK_ESCAPE);
            EXPECT_TRUE(viewer.Got("a" + escape + "bc" + escape)) << viewer.Typed();
            innerEnded = d.IsEnded();
        });
        EXPECT_FALSE(innerEnded);

        person.MouseMove(5, wxDisplay(0u).GetGeometry().GetBottom() - 5);
        ASSERT_TRUE(PumpUntil([&] { return viewer.Screen().TitleUnderPointer().empty(); }))
            << "over " << viewer.Screen().TitleUnderPointer();
        person.Char(WXK_ESCAPE);
        Settle(300);
        EXPECT_FALSE(o.IsEnded());
        EXPECT_EQ(o.GetDlgItemText(IDC_NAME), "");

        wxWindow* name = desktop->WidgetOf(o, IDC_NAME);
        person.MouseMove(name->GetScreenPosition() + name->GetSize() / 2);
        person.MouseClick();
        person.Char('x');
        EXPECT_TRUE(PumpUntil([&] { return o.GetDlgItemText(IDC_NAME) == "x"; }))
            << o.GetDlgItemText(IDC_NAME);
        ownerEnded = o.IsEnded();
    });
    EXPECT_FALSE(ownerEnded);
}

// The toolkit makes a native question (and its owner) the focus when it shows
// it: asked while a person types into another program's window, it takes no
// key from there. The person answers it over the question.
TEST_F(WxInput, AQuestionAskedWhileAnotherProgramHasTheKeysLeavesThemThere) {
    AnotherProgram viewer(PumpUntil);
    ASSERT_TRUE(viewer.Screen().Connected());
    CProbeDlg dialog;
    bool asking = false;
    int ticks = 0;
    bool answering = false;
    std::optional<X11Windows::Area> lastBox;
    // Meanwhile the person types into the other program's window, then goes to the
    // question (a click, which a window manager takes to focus it) and presses Return.
    dialog.onTimer = [&](CProbeDlg&, UINT_PTR id) {
        if (id != 6 || !asking || answering) return;
        wxUIActionSimulator person;
        if (++ticks == 2) person.Char('d');
        if (ticks < 3 || (viewer.Typed().empty() && ticks < 60)) return;
        const std::optional<X11Windows::Area> box =
            viewer.Screen().Shown(viewer.Screen().FindTitled("probe question"));
        // A window manager may still move the box once it has framed it: the
        // person clicks where it has come to rest.
        const bool resting = box && lastBox && box->x == lastBox->x && box->y == lastBox->y;
        lastBox = box;
        if (!resting) return;
        answering = true;
        person.MouseMove(box->x + box->width / 2, box->y + box->height / 2);
        person.MouseClick();
        person.Char(WXK_RETURN);
    };
    int answer = 0;
    RunInDialog(dialog, [&](CProbeDlg& d) {
        ASSERT_TRUE(viewer.OpenAndClick());
        // The person types once the window manager made the window they clicked
        // the active one (a busy one takes a while).
        ASSERT_TRUE(PumpUntil([&] {
            const std::optional<std::string> active = viewer.Screen().ActiveTitle();
            return !active || *active == "another program";
        }));
        d.SetTimer(6, 50);
        asking = true;
        answer = d.MessageBox("Go on?", "probe question", MB_OKCANCEL);
        asking = false;
    });
    EXPECT_EQ(viewer.Typed(), "d");
    EXPECT_TRUE(answering);
    EXPECT_EQ(answer, IDOK);
}

TEST_F(WxInput, MessageBoxIsAnsweredWhileTheModelKeepsRunning) {
    int ticksDuringBox = 0;
    bool boxUp = false;
    desktop->SetMessageBoxHook([&](wxMessageDialog& box) {
        EXPECT_EQ(box.GetMessage(), wxString::FromUTF8("¿Reiniciar?"));
        EXPECT_EQ(box.GetTitle(), "probe");
        EXPECT_EQ(box.GetMessageDialogStyle() & (wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION),
                  wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
        boxUp = true;
        // The person takes a while to answer.
        const std::int64_t until = MonotonicMs() + ScaledMs(3000);
        while (ticksDuringBox < 3 && MonotonicMs() < until)
            wxEventLoopBase::GetActive()->DispatchTimeout(10);
        boxUp = false;
        return static_cast<int>(wxID_YES);
    });
    CProbeDlg dialog;
    dialog.onTimer = [&](CProbeDlg&, UINT_PTR id) {
        if (id == 3 && boxUp) ++ticksDuringBox;
    };
    int answer = 0;
    RunInDialog(dialog, [&](CProbeDlg& d) {
        d.SetTimer(3, 20);
        answer = d.MessageBox(W("¿Reiniciar?"), "probe", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
    });
    EXPECT_EQ(answer, IDYES);
    EXPECT_GE(ticksDuringBox, 3);
}

TEST_F(WxInput, NativeQuestionsAnswerFromTheKeyboardWhileTimersTick) {
    struct Case {
        const char* name;
        std::function<INT_PTR(CDialog&)> ask;
        int key;
        INT_PTR answer;
    };
    const Case cases[] = {
        {"Yes/No, No by default", [](CDialog&) { return AfxMessageBox("Delete?", MB_YESNO | MB_DEFBUTTON2); },
         WXK_RETURN, IDNO},
        {"Yes/No/Cancel, Cancel by default",
         [](CDialog&) { return AfxMessageBox("Save?", MB_YESNOCANCEL | MB_DEFBUTTON3); }, WXK_RETURN,
         IDCANCEL},
        {"OK/Cancel dismissed", [](CDialog&) { return AfxMessageBox("Go on?", MB_OKCANCEL); }, WXK_ESCAPE,
         IDCANCEL},
        {"open file dismissed",
         [](CDialog& d) {
             CFileDialog open(TRUE, "txt", "*.txt", OFN_FILEMUSTEXIST, "Text (*.txt)|*.txt||", &d);
             return open.DoModal();
         },
         WXK_ESCAPE, IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CProbeDlg dialog;
        bool asking = false;
        int ticks = 0;
        // The person presses the key now and then until the native dialog takes it;
        // the presses come from the model's own timer, which must keep ticking.
        dialog.onTimer = [&](CProbeDlg&, UINT_PTR id) {
            if (id != 4 || !asking) return;
            if (++ticks % 5 == 0) wxUIActionSimulator().Char(c.key);
        };
        INT_PTR answer = 0;
        RunInDialog(dialog, [&](CProbeDlg& d) {
            d.SetTimer(4, 20);
            asking = true;
            answer = c.ask(d);
            asking = false;
        });
        EXPECT_EQ(answer, c.answer);
        EXPECT_GE(ticks, 5);
    }
}

TEST_F(WxInput, AnExitDuringAMessageBoxEndsTheRunOnceTheBoxIsAnswered) {
    bool exited = false;
    desktop->SetMessageBoxHook([&](wxMessageDialog&) {
        const std::int64_t until = MonotonicMs() + ScaledMs(3000);
        while (!exited && MonotonicMs() < until)
            wxEventLoopBase::GetActive()->DispatchTimeout(10);
        return static_cast<int>(wxID_OK);
    });
    CProbeDlg dialog;
    dialog.onTimer = [&](CProbeDlg&, UINT_PTR id) {
        if (id != 3) return;
        exited = true;
        EndProcess(24);
    };
    int code = 0;
    try {
        RunInDialog(dialog, [&](CProbeDlg& d) {
            d.SetTimer(3, 20);
            AfxMessageBox("Waiting", MB_OK);
            ADD_FAILURE() << "the exit did not come through the message box";
        });
    } catch (const ProcessExit& e) {
        code = e.code;
    }
    EXPECT_TRUE(exited);
    EXPECT_EQ(code, 24);
    EXPECT_EQ(desktop->WindowOf(dialog), nullptr);
}

TEST_F(WxInput, WorkerThreadQuestionIsShownByTheUserInterfaceThread) {
    std::thread::id askedOn;
    desktop->SetMessageBoxHook([&](wxMessageDialog& box) {
        askedOn = std::this_thread::get_id();
        EXPECT_EQ(box.GetOKLabel(), "Retry");
        return static_cast<int>(wxID_OK);
    });
    CProbeDlg dialog;
    std::thread worker;
    dialog.onInit = [&](CProbeDlg& d) {
        const HWND target = d.m_hWnd;
        worker = std::thread([target] {
            const int answer = AfxMessageBox("Link lost", MB_RETRYCANCEL);
            ::PostMessage(target, WM_WORKER_DONE, static_cast<WPARAM>(answer), 0);
        });
        return TRUE;
    };
    EXPECT_EQ(dialog.DoModal(), IDRETRY); // the worker's answer ends the dialog
    worker.join();
    EXPECT_EQ(askedOn, std::this_thread::get_id());
}

TEST_F(WxInput, FileDialogOffersTheRequestAndTheModelAddsTheExtension) {
    wxString wildcard, file;
    long style = 0;
    desktop->SetFileDialogHook([&](wxFileDialog& chooser) -> std::optional<wxString> {
        wildcard = chooser.GetWildcard();
        file = chooser.GetFilename();
        style = chooser.GetWindowStyle();
        return wxString::FromUTF8("/tmp/celmora-reports/año/monday");
    });
    CProbeDlg dialog;
    std::string path;
    RunInDialog(dialog, [&](CProbeDlg& d) {
        CFileDialog save(FALSE, "txt", "report.txt", OFN_OVERWRITEPROMPT, "Text (*.txt)|*.txt||", &d);
        if (save.DoModal() == IDOK) path = save.GetPathName();
    });
    EXPECT_EQ(path, "/tmp/celmora-reports/a\xC3\xB1o/monday.txt"); // a path the file calls can open
    EXPECT_EQ(wildcard, "Text (*.txt)|*.txt;*.TXT");
    EXPECT_EQ(file, "report.txt");
    EXPECT_TRUE(style & wxFD_SAVE);
    EXPECT_TRUE(style & wxFD_OVERWRITE_PROMPT);
}

TEST_F(WxInput, LinkClickNotifiesTheDialogAndOpensTheAddress) {
    std::vector<std::string> opened;
    desktop->SetLinkOpener([&](const std::string& url) { opened.push_back(url); });
    CProbeDlg dialog;
    RunInDialog(dialog, [&](CProbeDlg& d) {
        auto* link = Widget<wxHyperlinkCtrl>(*desktop, d, IDC_LINK);
        wxHyperlinkEvent clicked(link, link->GetId(), link->GetURL());
        link->ProcessWindowEvent(clicked);
        ASSERT_TRUE(PumpUntil([&] { return Logged(d, "link http://example.invalid/"); }));
    });
    desktop->SetLinkOpener({});
    EXPECT_EQ(opened, std::vector<std::string>{"http://example.invalid/"});
}

TEST_F(WxInput, AMovedFrameStandsWhereItsProgramPutItAndPassesClicksToItsDialog) {
    CProbeDlg dialog;
    RunInDialog(dialog, [&](CProbeDlg& d) {
        CWnd* picture = d.GetDlgItem(IDC_PICTURE);
        picture->MoveWindow(100, 40, 60, 30);
        wxWindow* frame = desktop->WindowOf(d)->WidgetOf(IDC_PICTURE);
        EXPECT_EQ(frame->GetRect(), wxRect(100, 40, 60, 30));
        RECT client{};
        picture->GetClientRect(&client);
        EXPECT_EQ(client.right, 60);
        EXPECT_EQ(client.bottom, 30);
        ASSERT_TRUE(PumpUntil([&] { return frame->IsShownOnScreen(); }));
        ClickOnScreen(frame); // its middle: (130, 55) of the dialog
        ASSERT_TRUE(PumpUntil([&] { return Logged(d, "mouse 513 (130, 55) 1"); }))
            << testing::PrintToString(d.log);
        // The button of the same click, released.
        EXPECT_TRUE(PumpUntil([&] {
            return std::any_of(d.log.begin(), d.log.end(),
                               [](const std::string& e) { return e.starts_with("mouse 514 (130, 55)"); });
        }));
    });
}

} // namespace
