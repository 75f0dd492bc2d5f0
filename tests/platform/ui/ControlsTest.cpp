// Controls: which changes notify the dialog, how user input and keys reach it,
// where the focus goes, and the operations of each kind of control.

#include <gtest/gtest.h>

#include <gmock/gmock.h>

#include <cstring>

#include "platform/ui/Gdi.h"
#include "platform/ui/MessageBox.h"
#include "tests/platform/ui/ProbeDialog.h"
#include "tests/support/ScriptedDesktop.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Gives the tests for controls a probe dialog that writes what it hears into a log. A test queues
// the user's actions on the scripted desktop first, then calls DoModal, which plays them and
// returns when the dialog ends.
class Controls : public DialogTest {
protected:
    // The templates must be registered before a dialog is run from one of them, hence here, ahead
    // of each test body.
    void SetUp() override { RegisterProbeTemplates(); }

    // Runs steps inside a running probe dialog, then closes it.
    void Inside(CProbeDlg& dialog, std::function<void(CProbeDlg&)> step) {
        // The step is queued before DoModal, since DoModal returns only after the dialog has
        // closed. The cast holds because the dialog run under this id is the caller's CProbeDlg.
        // The closing Escape adds its own entry to the log, so a step checks the log from within.
        desktop.When(IDD_PROBE).Do([step](CDialog& d) { step(static_cast<CProbeDlg&>(d)); }).Escape();
        dialog.DoModal();
    }
};

TEST_F(Controls, OnlyEditTextSetByTheProgramNotifies) {
    CProbeDlg dialog;
    Inside(dialog, [](CProbeDlg& d) {
        // Opening the dialog may already have logged something; clearing makes the next check see
        // just the one call.
        d.log.clear();
        d.SetDlgItemText(IDC_NUMBER, "5");
        EXPECT_THAT(d.log, ElementsAre("change number \"5\"")) << "sent at once";
        d.log.clear();
        d.SetDlgItemText(IDC_NOTES, "line"); // a multi-line edit's SetWindowText is silent
        // The member is changed first and UpdateData(FALSE) then copies it into the edit. That
        // sets edit text just as SetDlgItemText does above, yet logs nothing.
        d.m_number = 9;
        d.UpdateData(FALSE); // notifications are locked out during the exchange
        d.CheckDlgButton(IDC_CHECK, BST_CHECKED);
        static_cast<CButton*>(d.GetDlgItem(IDC_RADIO_B))->SetCheck(1);
        auto* combo = static_cast<CComboBox*>(d.GetDlgItem(IDC_COMBO));
        combo->AddString("x");
        combo->SetCurSel(0);
        d.m_tree.InsertItem("root");
        EXPECT_THAT(d.log, IsEmpty());
        // Shows that the silent exchange did write the value, so the empty log is not owed to a
        // skipped update.
        EXPECT_EQ(d.GetDlgItemText(IDC_NUMBER), "9");
        auto* notes = static_cast<CEdit*>(d.GetDlgItem(IDC_NOTES));
        // Puts the caret behind the four characters of "line", so ReplaceSel inserts there and
        // removes nothing. Unlike setting the whole text, ReplaceSel does notify, even in a
        // multi-line edit.
        notes->SetSel(4, 4);
        notes->ReplaceSel("\r\nmore");
        // Selecting a tree item from code is the exception among these controls: it notifies, with
        // action 0. The same change made by a click carries action 1 in the next test.
        d.m_tree.SelectItem(d.m_tree.GetRootItem());
        EXPECT_THAT(d.log, ElementsAre("change notes", "tree selchanged \"root\" action 0"));
    });
}

TEST_F(Controls, UserInputTakesTheFocusAndNotifiesInOrder) {
    CProbeDlg dialog;
    dialog.logFocus = true;
    // The items have to exist before the script picks them by index or path, and onInit runs
    // before the first scripted action.
    dialog.onInit = [](CProbeDlg& d) {
        auto* combo = static_cast<CComboBox*>(d.GetDlgItem(IDC_COMBO));
        auto* list = static_cast<CListBox*>(d.GetDlgItem(IDC_LIST));
        for (const char* item : {"a", "b", "c"}) {
            combo->AddString(item);
            list->AddString(item);
        }
        HTREEITEM ports = d.m_tree.InsertItem("Serial ports");
        d.m_tree.InsertItem("Point-1", ports);
        return TRUE;
    };
    // The actions run in this order, and the expected log below follows them one by one. The tree
    // item is named by its path of item texts, from parent to child.
    desktop.When(IDD_PROBE)
        .SetText(IDC_NUMBER, "42")
        .Click(IDC_CHECK)
        .Select(IDC_COMBO, 1)
        .Click(IDC_RADIO_B)
        .DoubleClickItem(IDC_LIST, 2)
        .SelectTreeItem(IDC_TREE, "Serial ports/Point-1")
        .Click(IDC_LINK)
        .Do([](CDialog& d) {
            EXPECT_EQ(d.GetCheckedRadioButton(IDC_RADIO_A, IDC_RADIO_C), IDC_RADIO_B);
            EXPECT_EQ(d.GetDlgItemText(IDC_COMBO), "b");
        })
        .Click(IDCANCEL);
    dialog.DoModal();
    // The number edit loses the focus only when the check box is clicked, after its change was
    // logged. The tree reports the click before the selection moves, so the selected text is still
    // empty there and "Point-1" appears one entry later.
    EXPECT_THAT(dialog.log, ElementsAre("number gets focus", "change number \"42\"", "number loses focus",
                                        "click check 1", "combo selchange 1", "combo closeup",
                                        "click radio 1031", "list dblclk 2", "tree click, selected \"\"",
                                        "tree selchanged \"Point-1\" action 1",
                                        "link http://example.invalid/", "OnCancel"));
}

TEST_F(Controls, DisabledOrHiddenControlsIgnoreTheUser) {
    CProbeDlg dialog;
    // One control is disabled and the other hidden, because both states must keep the user out.
    dialog.onInit = [](CProbeDlg& d) {
        d.GetDlgItem(IDC_RUN)->EnableWindow(FALSE);
        d.GetDlgItem(IDC_CHECK)->ShowWindow(SW_HIDE);
        return TRUE;
    };
    // The first two clicks must do nothing, and the typing after them must still work. That shows
    // an ignored action does not stop the script.
    desktop.When(IDD_PROBE).Click(IDC_RUN).Click(IDC_CHECK).SetText(IDC_NOTES, "typed").Escape();
    dialog.DoModal();
    EXPECT_THAT(dialog.log, ElementsAre("change notes", "OnCancel"))
        << "user input comes before the first paint";
    // The desktop records actions it could not deliver, which tells a control that refused the
    // click apart from a script step that never ran.
    EXPECT_THAT(desktop.IgnoredActions(), ElementsAre("dialog 900: click 1010 (disabled or hidden)",
                                                      "dialog 900: click 1020 (disabled or hidden)"));
}

// One row of the key test: the keys to queue, an optional change to the dialog before they come,
// and the log expected afterwards. A null setup becomes an empty function, which must be tested
// before it is called. The log leaves out the first paint, which the test adds itself.
struct KeyCase {
    const char* name;
    std::function<void(ScriptedDesktop::Script&)> keys;
    std::function<void(CProbeDlg&)> setup;
    std::vector<std::string> log;
};

// Covers both the keys that act and those that are swallowed. In a swallowed case the expected log
// is empty, so the dialog has to stay open until the timer ends it.
TEST_F(Controls, KeysReachTheDefaultButtonOkAndCancel) {
    const KeyCase cases[] = {
        {"Enter clicks the default push button", [](auto& s) { s.Enter(); }, nullptr, {"click apply"}},
        {"Enter clicks the focused push button",
         [](auto& s) { s.Focus(IDC_RUN).Enter(); },
         nullptr,
         {"click run"}},
        {"a disabled default button swallows Enter",
         [](auto& s) { s.Enter(); },
         [](CProbeDlg& d) { d.GetDlgItem(IDC_APPLY)->EnableWindow(FALSE); },
         {}},
        {"SetDefID moves the default",
         [](auto& s) { s.Enter(); },
         [](CProbeDlg& d) { d.SetDefID(IDOK); },
         {"OnOK"}},
        {"Esc is Cancel", [](auto& s) { s.Escape(); }, nullptr, {"OnCancel"}},
        {"the close box is Cancel", [](auto& s) { s.CloseBox(); }, nullptr, {"OnCancel"}},
        {"a disabled Cancel button swallows Esc and the close box",
         [](auto& s) { s.Escape().CloseBox(); },
         [](CProbeDlg& d) { d.GetDlgItem(IDCANCEL)->EnableWindow(FALSE); },
         {}},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        CProbeDlg dialog;
        dialog.onInit = [&](CProbeDlg& d) {
            if (c.setup) c.setup(d);
            // The timer is due at 100 and the keys at 10, so the keys have had their effect by the
            // time it fires.
            d.SetTimer(1, 100); // ends the dialog when the keys did not
            return TRUE;
        };
        // EndDialog closes the dialog without going through OnOK or OnCancel, so this way out
        // leaves no entry that could be mistaken for the effect of a key.
        dialog.onTimer = [](CProbeDlg& d, UINT_PTR) { d.EndDialog(-5); };
        // The delay lets the dialog paint before the keys arrive. That is why each log starts with
        // "paint", while scripts without a delay act before the first paint.
        auto script = desktop.When(IDD_PROBE).After(10);
        c.keys(script);
        dialog.DoModal();
        std::vector<std::string> expected = c.log;
        expected.insert(expected.begin(), "paint");
        EXPECT_EQ(dialog.log, expected);
    }
}

TEST_F(Controls, EnterWithoutDefaultButtonRunsOnOkWithTheDataExchange) {
    CProbeDlg dialog(IDD_INNER);
    // The inner template has no default push button, so Enter goes to OnOK, and DoModal returns
    // IDOK.
    desktop.When(IDD_INNER).Enter();
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_THAT(dialog.log, ElementsAre("OnOK"));
}

TEST_F(Controls, FocusLeavesForModalWindowsAndComesBack) {
    CProbeDlg dialog;
    dialog.logFocus = true;
    // The answer has to be queued before the dialog runs, because the message box opens in the
    // middle of the script and waits for it.
    desktop.AnswerMessageBox(IDOK);
    desktop.When(IDD_PROBE)
        .Do([](CDialog& d) {
            static_cast<CProbeDlg&>(d).Log("box");
            AfxMessageBox("Hello");
        })
        .Do([](CDialog& d) {
            static_cast<CProbeDlg&>(d).Log("inner");
            // The inner dialog writes to a log of its own, so its Cancel does not show up among
            // the outer dialog's entries.
            CProbeDlg inner(IDD_INNER);
            inner.DoModal();
        })
        .When(IDD_INNER)
        .Escape();
    // These steps continue the outer dialog's script once the inner dialog has closed. Disabling
    // the control that holds the focus takes the focus away and gives it to no other window, so
    // GetFocus returns null.
    desktop.When(IDD_PROBE)
        .Do([](CDialog& d) { d.GetDlgItem(IDC_NUMBER)->EnableWindow(FALSE); })
        .Do([](CDialog&) { EXPECT_EQ(CWnd::GetFocus(), nullptr); })
        .Escape();
    dialog.DoModal();
    // Each modal window costs the number edit one loss and one return of the focus. The last loss
    // has no return, since it comes from disabling the edit.
    EXPECT_THAT(dialog.log,
                ElementsAre("number gets focus", "box", "number loses focus", "number gets focus", "inner",
                            "number loses focus", "number gets focus", "number loses focus", "OnCancel"));
}

TEST_F(Controls, ComboAndListItems) {
    CProbeDlg dialog(IDD_INNER);
    desktop.When(IDD_INNER)
        .Do([](CDialog& d) {
            auto* sorted = static_cast<CComboBox*>(d.GetDlgItem(IDC_COMBO));
            // Added out of order on purpose: the combo sorts them into Alpha, bravo, charlie,
            // delta, and the indexes below rely on that.
            for (const char* item : {"delta", "Alpha", "charlie", "bravo"})
                sorted->AddString(item);
            EXPECT_EQ(sorted->GetLBText(0), "Alpha");
            EXPECT_EQ(sorted->GetLBText(3), "delta");
            // The list is now Alpha, zulu, bravo, charlie, delta. An index past the end, such as 9
            // with five items, is refused and adds nothing.
            EXPECT_EQ(sorted->InsertString(1, "zulu"), 1) << "InsertString does not sort";
            EXPECT_EQ(sorted->InsertString(9, "x"), CB_ERR);
            // A start of -1 searches from the first item. Case is ignored, so "CHARLIE" finds item
            // 3, but the exact search wants the whole text and "char" finds none.
            EXPECT_EQ(sorted->FindStringExact(-1, "CHARLIE"), 3);
            EXPECT_EQ(sorted->FindStringExact(-1, "char"), CB_ERR);
            // The search begins with the item after the start: from 3 it looks at item 4 first,
            // which is "delta".
            EXPECT_EQ(sorted->FindString(3, "d"), 4) << "searches after the start, wrapping";
            EXPECT_EQ(sorted->SelectString(-1, "br"), 2);
            EXPECT_EQ(sorted->GetWindowText(), "bravo") << "the edit part shows the selection";
            EXPECT_EQ(sorted->SelectString(-1, "none"), CB_ERR);
            EXPECT_EQ(sorted->GetCurSel(), 2) << "a failed SelectString keeps the selection";
            EXPECT_EQ(sorted->SetItemData(2, 77), 0);
            // DeleteString returns how many items are left, 4 of 5. "bravo" moves from index 2 to
            // 1 and takes both the selection and its item data of 77 along.
            EXPECT_EQ(sorted->DeleteString(0), 4);
            EXPECT_EQ(sorted->GetCurSel(), 1) << "the selection follows its item";
            EXPECT_EQ(sorted->GetItemData(1), 77u);
            // The error comes back in the unsigned type of item data, so it has to be cast before
            // comparing. An item holding that same value would look like a failure.
            EXPECT_EQ(sorted->GetItemData(9), static_cast<DWORD_PTR>(CB_ERR));
            EXPECT_EQ(sorted->SetCurSel(7), CB_ERR);
            EXPECT_EQ(sorted->GetCurSel(), CB_ERR) << "an invalid index clears the selection";
            sorted->ResetContent();
            EXPECT_EQ(sorted->GetCount(), 0);
        })
        .Escape();
    dialog.DoModal();
}

TEST_F(Controls, ProgressStaysInsideItsRange) {
    CProbeDlg dialog;
    Inside(dialog, [](CProbeDlg& d) {
        CProgressCtrl& p = d.m_progress;
        // The control starts at position 0. The new range of 1 to 10 moves it to 1 without any
        // call to SetPos.
        p.SetRange(1, 10);
        EXPECT_EQ(p.GetPos(), 1) << "position 0 clamps to the new lower end";
        // SetPos returns the position before the call, not the new one. Here 0 is pulled up to 1,
        // so both are 1.
        EXPECT_EQ(p.SetPos(0), 1);
        EXPECT_EQ(p.GetPos(), 1);
        p.SetPos(99);
        EXPECT_EQ(p.GetPos(), 10);
        p.SetRange32(0, 100);
        p.SetPos(95);
        EXPECT_EQ(p.SetStep(10), 10) << "default step";
        // StepIt also returns the old position. 95 plus a step of 10 is 105, past the end at 100,
        // so the bar wraps to 5 rather than stopping at 100 as SetPos would.
        EXPECT_EQ(p.StepIt(), 95);
        EXPECT_EQ(p.GetPos(), 5) << "past the end it starts over";
        // OffsetPos does not wrap: 5 minus 20 is -15, which is held at the lower end, 0. The
        // returned 5 is again the position before the call.
        EXPECT_EQ(p.OffsetPos(-20), 5);
        EXPECT_EQ(p.GetPos(), 0);
    });
}

TEST_F(Controls, TreeItemsAndNavigation) {
    CProbeDlg dialog;
    Inside(dialog, [](CProbeDlg& d) {
        CTreeCtrl& t = d.m_tree;
        CImageList images;
        images.Create(24, 24, ILC_COLOR32, 4, 4);
        // Add returns the index of the new image, counted from 0, and the tree items refer to
        // images by such an index.
        EXPECT_EQ(images.Add(32517), 0);
        EXPECT_EQ(images.Add(268), 1);
        // SetImageList returns the list that was set before, which is null on a tree that had
        // none.
        EXPECT_EQ(t.SetImageList(&images), nullptr);
        HTREEITEM serial = t.InsertItem("Serial ports", 2, 1);
        HTREEITEM ethernet = t.InsertItem("Ethernet controllers", 2, 1);
        // TVI_FIRST puts the item ahead of the two already at the root, so the root order becomes
        // First, Serial ports, Ethernet controllers.
        HTREEITEM first = t.InsertItem("First", 0, 0, TVI_ROOT, TVI_FIRST);
        HTREEITEM b = t.InsertItem("b", 0, 1, serial);
        // Inserted without a sort flag, "b" is the lone child at first. With TVI_SORT, "A" then
        // goes before it and "c" after it, which the sibling checks below walk through in both
        // directions.
        HTREEITEM a = t.InsertItem("A", 0, 1, serial, TVI_SORT);
        HTREEITEM c = t.InsertItem("c", 0, 1, serial, TVI_SORT);
        EXPECT_EQ(t.GetRootItem(), first);
        EXPECT_EQ(t.GetNextSiblingItem(first), serial);
        EXPECT_EQ(t.GetNextSiblingItem(serial), ethernet);
        EXPECT_EQ(t.GetChildItem(serial), a);
        EXPECT_EQ(t.GetNextSiblingItem(a), b);
        EXPECT_EQ(t.GetNextSiblingItem(b), c);
        EXPECT_EQ(t.GetPrevSiblingItem(b), a);
        EXPECT_EQ(t.GetParentItem(c), serial);
        EXPECT_EQ(t.GetParentItem(serial), nullptr);
        EXPECT_EQ(t.GetCount(), 6u);
        int image = 0, selected = 0;
        // The two indexes come back as they were given, the normal image first and the one for the
        // selected state second.
        EXPECT_TRUE(t.GetItemImage(ethernet, image, selected));
        EXPECT_EQ(image, 2);
        EXPECT_EQ(selected, 1);
        EXPECT_TRUE(t.SelectItem(b));
        // Deleting an item takes its children with it: "Serial ports" and its three children go,
        // leaving 2 of the 6 items. The selected item "b" is one of them, so nothing is selected
        // afterwards.
        EXPECT_TRUE(t.DeleteItem(serial));
        EXPECT_EQ(t.GetSelectedItem(), nullptr) << "the selection went with its item";
        EXPECT_EQ(t.GetCount(), 2u);
        // The handle of a deleted item is no longer found, and its text reads as empty.
        EXPECT_EQ(t.GetItemText(b), "");
        EXPECT_TRUE(t.DeleteAllItems());
        EXPECT_EQ(t.GetRootItem(), nullptr);
        // Deleting every item leaves the image list attached. The tree hands back the caller's own
        // object, not a copy.
        EXPECT_EQ(t.GetImageList(), &images);
    });
}

TEST_F(Controls, EditSelectionLimitAndLines) {
    CProbeDlg dialog;
    Inside(dialog, [](CProbeDlg& d) {
        auto* notes = static_cast<CEdit*>(d.GetDlgItem(IDC_NOTES));
        notes->SetWindowText("Hello friend\r\n2nd line");
        EXPECT_EQ(notes->GetLineCount(), 2);
        std::string line;
        // Lines count from 0, and GetLine returns the length of the line without its line end: 8
        // for "2nd line".
        EXPECT_EQ(notes->GetLine(1, line), 8);
        EXPECT_EQ(line, "2nd line");
        notes->LineScroll(5);
        EXPECT_EQ(notes->GetFirstVisibleLine(), 1) << "scrolling stops at the last line";
        notes->SetLimitText(25);
        // A start of -1 clears the selection, which leaves both ends equal. A start of 0 with an
        // end of -1 selects everything.
        notes->SetSel(-1, -1);
        int start = 0, end = 0;
        notes->GetSel(start, end);
        EXPECT_EQ(start, end);
        notes->SetSel(0, -1);
        notes->GetSel(start, end);
        // CR and LF count as a character each: 12 for "Hello friend", 2 for the line end and 8 for
        // "2nd line" make 22.
        EXPECT_EQ(end, 22);
        notes->SetSel(22, 22);
        // With 22 characters present and a limit of 25 there is room for 3, so CR, LF and "t" go
        // in and the rest is dropped.
        notes->ReplaceSel("\r\nthird and more");
        EXPECT_EQ(notes->GetWindowText(), "Hello friend\r\n2nd line\r\nt") << "the limit cuts what is added";
        auto* number = static_cast<CEdit*>(d.GetDlgItem(IDC_NUMBER));
        EXPECT_EQ(number->GetLineCount(), 1);
        number->SetLimitText(3);
        // The limit binds what is typed or inserted by ReplaceSel. SetWindowText is exempt, so the
        // text may be longer than the limit.
        number->SetWindowText("12345");
        EXPECT_EQ(number->GetWindowText(), "12345") << "the program may write past the limit";
    });
}

TEST_F(Controls, TypingIsCutAtTheLimitAndReadOnlyEditsRefuseIt) {
    CProbeDlg dialog;
    // The limit and the read-only state are set before the script types, since neither changes
    // text that is already there.
    dialog.onInit = [](CProbeDlg& d) {
        static_cast<CEdit*>(d.GetDlgItem(IDC_NUMBER))->LimitText(3);
        static_cast<CEdit*>(d.GetDlgItem(IDC_NAME))->SetReadOnly();
        return TRUE;
    };
    desktop.When(IDD_PROBE)
        .SetText(IDC_NUMBER, "12345")
        .SetText(IDC_NAME, "x")
        .Do([](CDialog& d) {
            // The scripted text counts as typing, so "12345" stops after three characters. The
            // read-only edit keeps its empty text.
            EXPECT_EQ(d.GetDlgItemText(IDC_NUMBER), "123");
            EXPECT_EQ(d.GetDlgItemText(IDC_NAME), "");
        })
        .Escape();
    dialog.DoModal();
}

TEST_F(Controls, IpAddressFieldsMayBeBlank) {
    CProbeDlg dialog;
    desktop.When(IDD_PROBE)
        .Do([](CDialog& d) {
            auto* ip = static_cast<CIPAddressCtrl*>(d.GetDlgItem(IDC_ADDRESS));
            // The fields come out as bytes, the leftmost number of the address first. GetAddress
            // returns how many fields are filled in, not whether the call succeeded.
            BYTE f[4] = {};
            EXPECT_EQ(ip->GetAddress(f[0], f[1], f[2], f[3]), 4) << "from the template text";
            EXPECT_EQ(f[0], 192);
            EXPECT_EQ(f[3], 2);
            ip->ClearAddress();
            EXPECT_TRUE(ip->IsBlank());
            // The address is packed with the leftmost field in the highest byte: 0x0A000001 is 10,
            // 0, 0 and 1.
            ip->SetAddress(0x0A000001);
            DWORD address = 0;
            EXPECT_EQ(ip->GetAddress(address), 4);
            EXPECT_EQ(address, 0x0A000001u);
            EXPECT_EQ(ip->GetWindowText(), "10.0.0.1");
        })
        .SetText(IDC_ADDRESS, "172.16..300")
        .Do([](CDialog& d) {
            auto* ip = static_cast<CIPAddressCtrl*>(d.GetDlgItem(IDC_ADDRESS));
            BYTE f[4] = {};
            // In "172.16..300" the third field is empty and so is not counted, which gives 3. The
            // last field is cut from 300 to 255.
            EXPECT_EQ(ip->GetAddress(f[0], f[1], f[2], f[3]), 3) << "an empty field stays blank";
            EXPECT_EQ(f[3], 255) << "a field holds at most 255";
        })
        .Escape();
    dialog.DoModal();
}

TEST_F(Controls, WindowStateAndTitle) {
    CProbeDlg dialog;
    dialog.onInit = [](CProbeDlg& d) {
        d.SetWindowText("BYTES (8 bits) in EEPROM 1 to 100");
        // Set before the dialog is first shown, so the dialog has to open minimised. The script
        // below looks at that state first.
        d.ShowWindow(SW_MINIMIZE);
        // A control counts as visible only if its dialog is too. During initialisation the dialog
        // is not yet shown, although the control itself is not hidden.
        EXPECT_FALSE(d.GetDlgItem(IDC_RUN)->IsWindowVisible()) << "nothing shows before the dialog does";
        return TRUE;
    };
    desktop.When(IDD_PROBE)
        .Do([](CDialog& d) {
            EXPECT_TRUE(d.IsIconic());
            EXPECT_TRUE(d.GetDlgItem(IDC_RUN)->IsWindowVisible());
            // EnableWindow returns whether the window was disabled before the call, not whether
            // the call worked. False here means it was enabled, and the second call returns true
            // because the first one disabled it.
            EXPECT_FALSE(d.GetDlgItem(IDC_RUN)->EnableWindow(FALSE)) << "it was enabled";
            EXPECT_TRUE(d.GetDlgItem(IDC_RUN)->EnableWindow(TRUE)) << "it was disabled";
            // The value travels as unsigned but is written and read as signed unless told
            // otherwise, so -12 survives both casts.
            d.SetDlgItemInt(IDC_NUMBER, static_cast<UINT>(-12));
            BOOL ok = FALSE;
            EXPECT_EQ(static_cast<int>(d.GetDlgItemInt(IDC_NUMBER, &ok)), -12);
            EXPECT_TRUE(ok);
            d.SetDlgItemText(IDC_NUMBER, "x1");
            // Text that does not start with a number cannot be read. The flag is the only sign of
            // that, since a returned 0 could also be a real value.
            d.GetDlgItemInt(IDC_NUMBER, &ok, FALSE);
            EXPECT_FALSE(ok);
        })
        .Restore()
        .Do([](CDialog& d) { EXPECT_FALSE(d.IsIconic()); })
        .Escape();
    dialog.DoModal();
    // The title was set once, in onInit, and must be reported once, even though the dialog was
    // minimised and restored in between.
    ASSERT_EQ(desktop.Titles().size(), 1u);
    EXPECT_EQ(desktop.Titles()[0].dialogId, IDD_PROBE);
    EXPECT_EQ(desktop.Titles()[0].title, "BYTES (8 bits) in EEPROM 1 to 100");
}

// A maximised dialog's client area is the screen's work area; minimised it keeps
// that to come back to, and restored it has its template's size again.
TEST_F(Controls, MaximiseFillsTheWorkAreaAndRestoreGivesTheTemplateSizeBack) {
    // The screen size is set before the dialog opens, and the expected 1024 by 600 of the
    // maximised steps comes from it.
    desktop.SetScreenSize({1024, 600});
    // The size to come back to is worked out from the template instead of written as numbers, so
    // the test still holds when the template changes.
    const GridSize own = DialogClientPixels(*FindDialogTemplate(IDD_PROBE));
    // The steps build on each other, so their order matters. Restoring a dialog that was minimised
    // while maximised brings back the maximised state first; only a second restore gives the
    // template's size. The first step does nothing and checks what onInit left.
    struct Step {
        const char* what;
        std::function<void(CDialog&)> act;
        bool zoomed;
        bool iconic;
        int width;
        int height;
    } steps[] = {
        {"opened", [](CDialog&) {}, true, false, 1024, 600},
        {"minimised", [](CDialog& d) { d.ShowWindow(SW_MINIMIZE); }, false, true, 1024, 600},
        {"restored from the task bar", [](CDialog& d) { d.SendMessage(WM_SYSCOMMAND, SC_RESTORE); }, true, false,
         1024, 600},
        {"restored", [](CDialog& d) { d.ShowWindow(SW_RESTORE); }, false, false, own.width, own.height},
        {"maximised again", [](CDialog& d) { d.ShowWindow(SW_SHOWMAXIMIZED); }, true, false, 1024, 600},
        {"shown normal", [](CDialog& d) { d.ShowWindow(SW_SHOWNORMAL); }, false, false, own.width, own.height},
    };
    CProbeDlg dialog;
    dialog.onInit = [](CProbeDlg& d) {
        d.ShowWindow(SW_MAXIMIZE);
        // A control maximised keeps its place in the dialog.
        d.GetDlgItem(IDC_NOTES)->ShowWindow(SW_MAXIMIZE);
        EXPECT_FALSE(d.GetDlgItem(IDC_NOTES)->IsZoomed());
        return TRUE;
    };
    auto script = desktop.When(IDD_PROBE);
    // Each queued lambda keeps a reference to its step. That works because the array lives until
    // the test ends, after DoModal has played them all.
    for (const Step& step : steps)
        script.Do([&step](CDialog& d) {
            step.act(d);
            // IsZoomed and IsIconic return an integer BOOL, and comparing with FALSE turns it into
            // a bool that can be matched with the table.
            EXPECT_EQ(d.IsZoomed() != FALSE, step.zoomed) << step.what;
            EXPECT_EQ(d.IsIconic() != FALSE, step.iconic) << step.what;
            RECT client{};
            d.GetClientRect(&client);
            EXPECT_EQ(client.right - client.left, step.width) << step.what;
            EXPECT_EQ(client.bottom - client.top, step.height) << step.what;
        });
    script.Escape();
    dialog.DoModal();
}

// Picks the mouse entries out of the log in their order, so that paint and other entries do not
// disturb the comparison. The dialog passed in must be a CProbeDlg, as the cast is not checked.
std::vector<std::string> MouseLog(CDialog& d) {
    std::vector<std::string> mouse;
    for (const std::string& entry : static_cast<CProbeDlg&>(d).log)
        if (entry.starts_with("mouse")) mouse.push_back(entry);
    return mouse;
}

TEST_F(Controls, AMovedControlReadsBackItsPlaceAndMouseButtonsReachTheDialogThere) {
    CProbeDlg dialog;
    desktop.When(IDD_PROBE)
        .Do([](CDialog& d) {
            CWnd* picture = d.GetDlgItem(IDC_PICTURE);
            // Until it is moved, a control has no placement in pixels, and GetPlacement says so by
            // returning false.
            EXPECT_FALSE(picture->GetPlacement(nullptr)) << "on its grid until moved";
            picture->MoveWindow(100, 40, 50, -3); // a negative size is none
            RECT r{};
            ASSERT_TRUE(picture->GetPlacement(&r));
            // The arguments are a position and a size, while the rectangle holds edges: 100 plus
            // 50 gives a right edge of 150. The height of -3 counts as 0, so top and bottom are
            // both 40.
            EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom}), (std::vector<int>{100, 40, 150, 40}));
            picture->MoveWindow(100, 40, 50, 30);
            // The client rectangle starts at 0, 0 wherever the control stands, so it shows the
            // size alone.
            picture->GetClientRect(&r);
            EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom}), (std::vector<int>{0, 0, 50, 30}));
        })
        // Dialog coordinates: the control's place plus the point within it.
        .MouseOn(IDC_PICTURE, WM_RBUTTONDOWN, 5, 6, MK_RBUTTON | MK_SHIFT)
        .Mouse(WM_LBUTTONDBLCLK, -2, 70000, MK_LBUTTON) // y wraps to 16 bits, as on the wire of the message
        .Do([](CDialog& d) {
            // The first point is the control's place plus the point within it: 100 + 5 and 40 + 6.
            // Its flags are 2 for the right button plus 4 for Shift. In the second, 70000 minus
            // 65536 leaves 4464, while -2 fits into a signed 16-bit value and stays.
            EXPECT_THAT(MouseLog(d), ElementsAre("mouse 516 (105, 46) 6", "mouse 515 (-2, 4464) 1"));
            d.EnableWindow(FALSE);
        })
        .Mouse(WM_LBUTTONDOWN, 1, 1)
        .Do([](CDialog& d) {
            // The list still holds the two earlier entries, so the press on the disabled dialog
            // added none.
            EXPECT_EQ(MouseLog(d).size(), 2u) << "a disabled dialog takes no mouse";
            d.EnableWindow(TRUE);
        })
        .Escape();
    dialog.DoModal();
}

// Tells which controls the front end heard of a new font.
class FontWatchingDesktop : public ScriptedDesktop {
public:
    std::vector<int> fontChanges;
    // Notes the control's id and then passes the change on, so the scripted desktop goes on
    // working as it does without this class.
    void WindowChanged(CWnd& window, WindowChange change) override {
        if (change == WindowChange::Font) fontChanges.push_back(window.GetDlgCtrlID());
        ScriptedDesktop::WindowChanged(window, change);
    }
};

TEST(ControlFont, TheControlKeepsACopyThatOutlivesTheCFontAndTheFrontEndIsTold) {
    // This test brings a desktop of its own type and does not use the fixture, so it has to
    // register the templates itself.
    RegisterProbeTemplates();
    FontWatchingDesktop desktop;
    CProbeDlg dialog;
    dialog.onInit = [](CProbeDlg& d) {
        CWnd* notes = d.GetDlgItem(IDC_NOTES);
        EXPECT_EQ(notes->GetFont(), nullptr) << "the dialog's font until one is set";
        // The font is local to this lambda and is destroyed when it returns. The checks in the
        // script run later and can succeed only if the control kept a copy.
        CFont font;
        font.CreateFont(-15, 0, 0, 0, FW_BOLD, 1, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                        DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, "Courier New");
        notes->SetFont(&font);
        EXPECT_NE(notes->GetFont(), &font) << "a copy, not the caller's object";
        return TRUE; // the CFont goes before the control does
    };
    desktop.When(IDD_PROBE)
        .Do([](CDialog& d) {
            CWnd* notes = d.GetDlgItem(IDC_NOTES);
            LOGFONT kept;
            ASSERT_NE(notes->GetFont(), nullptr);
            ASSERT_NE(notes->GetFont()->GetLogFont(&kept), 0);
            EXPECT_EQ(kept.lfHeight, -15);
            EXPECT_EQ(kept.lfWeight, FW_BOLD);
            EXPECT_EQ(kept.lfItalic, 1);
            EXPECT_EQ(kept.lfPitchAndFamily, FIXED_PITCH | FF_MODERN);
            EXPECT_STREQ(kept.lfFaceName, "Courier New");
            EXPECT_EQ(d.GetDlgItem(IDC_NAME)->GetFont(), nullptr) << "only the control it was set on";
            // Setting a font object that was never created takes the control's own font away, and
            // GetFont returns null as it did at the start.
            CFont never; // created nowhere: the dialog's font again, as nullptr gives it
            notes->SetFont(&never);
            EXPECT_EQ(notes->GetFont(), nullptr);
        })
        .Escape();
    dialog.DoModal();
    // One entry for setting the font and one for taking it away, both from the same control.
    EXPECT_THAT(desktop.fontChanges, ElementsAre(IDC_NOTES, IDC_NOTES));
}

// Tells the front end's changes of each control, as the window mirrors them.
class ChangeWatchingDesktop : public ScriptedDesktop {
public:
    std::vector<std::pair<int, WindowChange>> changes;
    // Stores each change with the id of its control, in the order they come, before handing it on
    // to the scripted desktop.
    void WindowChanged(CWnd& window, WindowChange change) override {
        changes.emplace_back(window.GetDlgCtrlID(), change);
        ScriptedDesktop::WindowChanged(window, change);
    }
};

// The main window puts its fields back on every tick: a field that keeps its
// value gives the front end nothing to mirror, one that changes still does, and
// the program hears of the text it set as before.
TEST(ControlChanges, ValuesPutBackUnchangedReachNoWindow) {
    RegisterProbeTemplates();
    ChangeWatchingDesktop desktop;
    CProbeDlg dialog;
    desktop.When(IDD_PROBE)
        .Do([&](CDialog& dlg) {
            auto& d = static_cast<CProbeDlg&>(dlg);
            auto* combo = static_cast<CComboBox*>(d.GetDlgItem(IDC_COMBO));
            // Brings the controls to known values first and then clears both records, so whatever
            // is recorded below comes from the repeated calls alone.
            combo->AddString("one");
            combo->AddString("two");
            d.m_number = 7;
            d.m_name = "abc";
            d.m_comboIndex = 1;
            d.UpdateData(FALSE);
            d.SetDlgItemText(IDC_LABEL, "Label");
            desktop.changes.clear();
            d.log.clear();

            d.UpdateData(FALSE);
            d.SetDlgItemText(IDC_LABEL, "Label");
            // The two records differ here: the window is told nothing, since the text is the same,
            // while the dialog still gets its change notification.
            d.SetDlgItemText(IDC_NUMBER, "7");
            EXPECT_THAT(desktop.changes, IsEmpty());
            EXPECT_THAT(d.log, ElementsAre("change number \"7\"")) << "the edit still notifies";

            // A selection inside the same text is cleared by setting the text again.
            static_cast<CEdit*>(d.GetDlgItem(IDC_NAME))->SetSel(0, 2);
            // Making the selection may itself be recorded, so the list is cleared again before the
            // calls under test.
            desktop.changes.clear();
            // The text is the same as before, yet the call changes what is seen, because it
            // removes the selection. It therefore has to be reported as a text change.
            d.SetDlgItemText(IDC_NAME, "abc");
            d.SetDlgItemText(IDC_LABEL, "Other");
            d.m_comboIndex = 0;
            // This writes every bound control again, but only the combo has a new value, its index
            // going from 1 to 0. The number and the name match what is shown and add no entry.
            d.UpdateData(FALSE);
            EXPECT_THAT(desktop.changes, ElementsAre(std::pair(int{IDC_NAME}, WindowChange::Text),
                                                     std::pair(int{IDC_LABEL}, WindowChange::Text),
                                                     std::pair(int{IDC_COMBO}, WindowChange::Selection)));
            // The variables start at -1, so the zeros below can come only from GetSel. They show
            // that the caret is back at the start with nothing selected.
            int start = -1, end = -1;
            static_cast<CEdit*>(d.GetDlgItem(IDC_NAME))->GetSel(start, end);
            EXPECT_EQ(start, 0);
            EXPECT_EQ(end, 0);

            desktop.changes.clear();
            d.SetWindowText("Title");
            d.SetWindowText("Title");
            EXPECT_EQ(desktop.changes.size(), 2u) << "the title is the status line: reported each time";
        })
        .Escape();
    dialog.DoModal();
}

// A negative lfHeight asks for the height of the characters and a positive one for that of the
// whole cell. The result has no sign: -15 becomes 15 with the flag set, and 12 stays 12 without
// it. Zero stands for the default, which is 16 here, and a weight of FW_DONTCARE becomes
// FW_NORMAL.
TEST(ControlFont, HeightSignTellsCharactersFromCells) {
    const struct {
        int lfHeight;
        int weight;
        int height;
        bool characterHeight;
        int shownWeight;
    } cases[] = {
        {-15, FW_BOLD, 15, true, FW_BOLD},      // the characters' height, as a point size gives
        {12, FW_NORMAL, 12, false, FW_NORMAL},  // the cell's height
        {0, FW_DONTCARE, 16, false, FW_NORMAL}, // the default size and weight
    };
    for (const auto& c : cases) {
        LOGFONT f;
        f.lfHeight = c.lfHeight;
        f.lfWeight = c.weight;
        f.lfItalic = 1;
        // The face name is a fixed array inside the structure, so it is copied in rather than
        // assigned. It comes out spelled just as it went in, with its small "n".
        std::strcpy(f.lfFaceName, "Courier new");
        const CanvasFont font = CanvasFontOf(f);
        EXPECT_EQ(font.height, c.height) << c.lfHeight;
        EXPECT_EQ(font.characterHeight, c.characterHeight) << c.lfHeight;
        EXPECT_EQ(font.weight, c.shownWeight) << c.lfHeight;
        EXPECT_TRUE(font.italic);
        EXPECT_EQ(font.face, "Courier new");
    }
}

} // namespace
