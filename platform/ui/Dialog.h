#pragma once
// CDialog: a modal dialog built from a registered template. A dialog class reads
// like the framework's: the constructor names the template and fills the message
// map, OnInitDialog sets it up, DoDataExchange binds the fields, and handlers do
// the work.
//
// Rules the model keeps because dialogs can notice them (as on Windows):
// - Setting an edit's text (SetWindowText, SetDlgItemText, ReplaceSel) sends
//   EN_CHANGE at once, except for a multi-line edit's SetWindowText; SetCurSel,
//   CheckDlgButton, SetCheck, SetAddress and the other setters send nothing.
// - While UpdateData runs, control notifications to that dialog are dropped.
// - Focus moves send EN_/BN_/CBN_/LBN_ SETFOCUS and KILLFOCUS (NM_ for trees),
//   also when the program moves it (SetFocus, GotoDlgCtrl, a failed data
//   exchange), when a modal dialog or message box opens over the dialog (the
//   focused control loses it) and when it closes (the control gets it back).
//   Disabling or hiding the focused control takes the focus away.
// - SelectItem on a tree sends TVN_SELCHANGED; a click on a tree sends NM_CLICK
//   before the selection moves.
// - User input: a click on a control gives it the focus first; a check box
//   toggles, a radio button checks itself and clears its group; choosing a combo
//   box item sends CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP; typing
//   into an edit is one EN_CHANGE (over the text limit is cut off).
// - Enter clicks the focused push button, else the default push button, else
//   sends IDOK; Esc sends IDCANCEL; the close box posts IDCANCEL through OnClose.
//   A disabled target button swallows the key. IDOK and IDCANCEL reach OnOK and
//   OnCancel unless the map handles them.
// - A dialog's first paint comes when it is shown, before its timers tick.

#include <memory>

#include "platform/ui/Wnd.h"

class CDialog : public CWnd {
public:
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    ~CDialog() override;

    // Runs the dialog until it ends: the EndDialog result, -1 when the template is
    // not registered.
    virtual INT_PTR DoModal();
    // Usable from OnInitDialog too: the dialog then never shows.
    void EndDialog(int result);
    virtual BOOL OnInitDialog(); // exchanges the data into the controls; TRUE sets the focus
    virtual BOOL DestroyWindow();

    void GotoDlgCtrl(CWnd* control); // focus, and an edit's text selected
    void SetDefID(UINT id);
    DWORD GetDefID() const;

    UINT TemplateId() const { return m_nIDHelp; }
    bool IsEnded() const; // EndDialog was called on this run
    // The next run opens minimised, as a step that works unattended while another
    // window tells what goes on; the dialog may still show itself.
    void OpenMinimised() { m_openMinimised = true; }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

protected:
    virtual void OnOK();     // UpdateData(TRUE), then EndDialog(IDOK) when it succeeds
    virtual void OnCancel(); // EndDialog(IDCANCEL)

    UINT m_nIDHelp;
    CWnd* m_pParentWnd;
    int m_nModalResult = -1;

private:
    void Create(const DialogTemplate& dialogTemplate);
    void SetInitialFocus();
    void RunModalLoop();
    void Teardown() noexcept;

    std::unique_ptr<ui::WindowState> m_window;
    bool m_finishing = false;
    bool m_openMinimised = false;
};

// The framework's extended dialog: the same for everything the dialogs use.
class CDialogEx : public CDialog {
public:
    using CDialog::CDialog;
};
