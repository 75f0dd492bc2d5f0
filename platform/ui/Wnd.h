#pragma once
// CWnd: the window operations the dialogs use. A CWnd is a view onto a window
// that the model holds (a dialog while it runs, or one of its controls); it is
// empty before the dialog starts and after it ends. Typed control classes
// (Controls.h) add the operations of each kind of control.

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Afx.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Gdi.h"

class CDataExchange;
class CDC;
class CFont;
class CWnd;
namespace ui {
struct WindowState;
}

// Header of every WM_NOTIFY notification.
struct NMHDR {
    HWND hwndFrom = nullptr;
    UINT_PTR idFrom = 0;
    UINT code = 0;
};
using LPNMHDR = NMHDR*;

class CWnd {
public:
    CWnd() = default;
    virtual ~CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;
    HWND GetSafeHwnd() const { return m_hWnd; }
    int GetDlgCtrlID() const;
    CWnd* GetParent() const;

    // Text: the dialog's title or the control's text (Windows-1252).
    void SetWindowText(const std::string& text);
    void GetWindowText(std::string& text) const;
    std::string GetWindowText() const;
    int GetWindowTextLength() const;

    BOOL EnableWindow(BOOL enable = TRUE); // returns TRUE when it was disabled
    BOOL IsWindowEnabled() const;
    BOOL ShowWindow(int command); // returns TRUE when it was visible
    BOOL IsWindowVisible() const; // also FALSE while the dialog is not shown
    BOOL IsIconic() const;
    BOOL IsZoomed() const; // maximised and not minimised
    // The font of the window's text. The window keeps its own copy, so the CFont
    // may be destroyed first; nullptr gives the window the dialog's font again.
    void SetFont(CFont* font, BOOL redraw = TRUE);
    CFont* GetFont() const; // nullptr while the window shows the dialog's font
    void Invalidate(BOOL erase = TRUE);
    void UpdateWindow();
    BOOL RedrawWindow();

    CWnd* SetFocus(); // returns the window that had the focus
    static CWnd* GetFocus();

    // Controls of this dialog.
    CWnd* GetDlgItem(int id) const;
    void SetDlgItemText(int id, const std::string& text);
    int GetDlgItemText(int id, std::string& text) const;
    std::string GetDlgItemText(int id) const;
    void SetDlgItemInt(int id, UINT value, BOOL isSigned = TRUE);
    UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL isSigned = TRUE) const;
    void CheckDlgButton(int id, UINT check);
    UINT IsDlgButtonChecked(int id) const;
    void CheckRadioButton(int firstId, int lastId, int checkId);
    int GetCheckedRadioButton(int firstId, int lastId) const;

    // Data exchange between the controls and the members (DoDataExchange).
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    // Window timers: restarting a running timer changes its period; 0 means the
    // timer could not be started.
    UINT_PTR SetTimer(UINT_PTR id, UINT elapseMs, void* timerProc = nullptr);
    BOOL KillTimer(UINT_PTR id);

    // PostMessage is safe from any thread; SendMessage dispatches at once.
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    int MessageBox(const std::string& text, const char* caption = nullptr, UINT type = MB_OK);
    int MessageBox(const std::string& text, const std::string& caption, UINT type = MB_OK);

    void BeginWaitCursor();
    void EndWaitCursor();
    void RestoreWaitCursor();

    // A device context on this window's canvas (a picture frame, a button, the
    // dialog), to be given back with ReleaseDC.
    CDC* GetDC();
    int ReleaseDC(CDC* dc);
    void GetClientRect(RECT* rect) const; // pixels, as the desktop lays the window out
    // Moves a control within its dialog's client area (pixels); from then on it
    // stands there, whatever the front end's layout of the template says.
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
    // Where MoveWindow put a control, in its dialog's client pixels; FALSE while
    // it stands where the front end lays out its template.
    BOOL GetPlacement(RECT* rect) const;

    // What the front ends and tests read besides the framework's own calls.
    bool IsAttached() const { return m_state != nullptr; }
    ControlKind Kind() const;
    unsigned Style() const;
    const ControlTemplate* Template() const; // nullptr for a dialog
    ui::WindowState* State() const { return m_state; }
    // The model attaches and detaches views as dialogs start and end.
    void Attach(ui::WindowState* state);
    void Detach();

    // Dispatches a message as the window procedure would.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

protected:
    virtual void DoDataExchange(CDataExchange* pDX) { (void)pDX; }
    virtual void OnTimer(UINT_PTR idEvent) { (void)idEvent; }
    virtual void OnPaint();
    virtual void OnClose();
    virtual void OnSysCommand(UINT id, LPARAM lParam);
    virtual void OnDestroy() {}
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
    // Mouse buttons on the window's own area, at a point of its client area,
    // with the MK_* flags.
    virtual void OnLButtonDown(UINT flags, CPoint point);
    virtual void OnLButtonUp(UINT flags, CPoint point);
    virtual void OnLButtonDblClk(UINT flags, CPoint point);
    virtual void OnRButtonDown(UINT flags, CPoint point);
    virtual void OnRButtonUp(UINT flags, CPoint point);
    virtual void OnRButtonDblClk(UINT flags, CPoint point);

    // The message map, filled in the dialog's constructor so that it reads like
    // the framework's map: ON_BN_CLICKED(IDC_READ, &CDatoByte::OnBnClickedRead);
    template <class T> void ON_COMMAND(UINT id, void (T::*fn)()) { ON_CONTROL(BN_CLICKED, id, fn); }
    template <class T> void ON_COMMAND_RANGE(UINT firstId, UINT lastId, void (T::*fn)(UINT)) {
        ON_CONTROL_RANGE(BN_CLICKED, firstId, lastId, fn);
    }
    template <class T> void ON_CONTROL(UINT code, UINT id, void (T::*fn)()) {
        T* self = static_cast<T*>(this);
        MapCommand(code, id, id, [self, fn](UINT) { (self->*fn)(); });
    }
    template <class T> void ON_CONTROL_RANGE(UINT code, UINT firstId, UINT lastId, void (T::*fn)(UINT)) {
        T* self = static_cast<T*>(this);
        MapCommand(code, firstId, lastId, [self, fn](UINT id) { (self->*fn)(id); });
    }
    template <class T> void ON_NOTIFY(UINT code, UINT id, void (T::*fn)(NMHDR*, LRESULT*)) {
        T* self = static_cast<T*>(this);
        MapNotify(code, id, [self, fn](NMHDR* header, LRESULT* result) { (self->*fn)(header, result); });
    }
    template <class T> void ON_MESSAGE(UINT message, LRESULT (T::*fn)(WPARAM, LPARAM)) {
        T* self = static_cast<T*>(this);
        MapMessage(message, [self, fn](WPARAM w, LPARAM l) { return (self->*fn)(w, l); });
    }
#define CELMORA_CONTROL_NOTIFICATION(NAME, CODE)                                                             \
    template <class T> void NAME(UINT id, void (T::*fn)()) {                                                 \
        ON_CONTROL(CODE, id, fn);                                                                            \
    }
    CELMORA_CONTROL_NOTIFICATION(ON_BN_CLICKED, BN_CLICKED)
    CELMORA_CONTROL_NOTIFICATION(ON_BN_DOUBLECLICKED, BN_DOUBLECLICKED)
    CELMORA_CONTROL_NOTIFICATION(ON_BN_SETFOCUS, BN_SETFOCUS)
    CELMORA_CONTROL_NOTIFICATION(ON_BN_KILLFOCUS, BN_KILLFOCUS)
    CELMORA_CONTROL_NOTIFICATION(ON_EN_CHANGE, EN_CHANGE)
    CELMORA_CONTROL_NOTIFICATION(ON_EN_UPDATE, EN_UPDATE)
    CELMORA_CONTROL_NOTIFICATION(ON_EN_MAXTEXT, EN_MAXTEXT)
    CELMORA_CONTROL_NOTIFICATION(ON_EN_SETFOCUS, EN_SETFOCUS)
    CELMORA_CONTROL_NOTIFICATION(ON_EN_KILLFOCUS, EN_KILLFOCUS)
    CELMORA_CONTROL_NOTIFICATION(ON_CBN_SELCHANGE, CBN_SELCHANGE)
    CELMORA_CONTROL_NOTIFICATION(ON_CBN_SELENDOK, CBN_SELENDOK)
    CELMORA_CONTROL_NOTIFICATION(ON_CBN_DROPDOWN, CBN_DROPDOWN)
    CELMORA_CONTROL_NOTIFICATION(ON_CBN_CLOSEUP, CBN_CLOSEUP)
    CELMORA_CONTROL_NOTIFICATION(ON_CBN_EDITCHANGE, CBN_EDITCHANGE)
    CELMORA_CONTROL_NOTIFICATION(ON_CBN_SETFOCUS, CBN_SETFOCUS)
    CELMORA_CONTROL_NOTIFICATION(ON_CBN_KILLFOCUS, CBN_KILLFOCUS)
    CELMORA_CONTROL_NOTIFICATION(ON_LBN_SELCHANGE, LBN_SELCHANGE)
    CELMORA_CONTROL_NOTIFICATION(ON_LBN_DBLCLK, LBN_DBLCLK)
    CELMORA_CONTROL_NOTIFICATION(ON_LBN_SETFOCUS, LBN_SETFOCUS)
    CELMORA_CONTROL_NOTIFICATION(ON_LBN_KILLFOCUS, LBN_KILLFOCUS)
    CELMORA_CONTROL_NOTIFICATION(ON_STN_CLICKED, STN_CLICKED)
#undef CELMORA_CONTROL_NOTIFICATION

    using CommandHandler = std::function<void(UINT id)>;
    using NotifyHandler = std::function<void(NMHDR*, LRESULT*)>;
    using MessageHandler = std::function<LRESULT(WPARAM, LPARAM)>;
    void MapCommand(UINT code, UINT firstId, UINT lastId, CommandHandler handler);
    void MapNotify(UINT code, UINT id, NotifyHandler handler);
    void MapMessage(UINT message, MessageHandler handler);

    // The window behind this view, or nullptr after reporting the call as a misuse.
    ui::WindowState* Live(const char* operation) const {
        return Usable(operation) ? m_state : nullptr;
    }
    bool Usable(const char* operation) const;

private:
    struct MapEntry {
        UINT message = 0; // WM_COMMAND, WM_NOTIFY or another message
        UINT code = 0;
        UINT firstId = 0;
        UINT lastId = 0;
        CommandHandler command;
        NotifyHandler notify;
        MessageHandler other;
    };
    const MapEntry* FindEntry(UINT message, UINT code, UINT id) const;
    ui::WindowState* Child(int id) const;

    ui::WindowState* m_state = nullptr;
    std::vector<MapEntry> m_messageMap;
};

// Posts to a window by its handle, from any thread. FALSE when the window is gone.
BOOL PostMessage(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
