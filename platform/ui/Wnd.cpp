/*
 * Works on windows through views: several CWnd objects can be attached to one WindowState, which
 * holds the data, and look-ups such as GetDlgItem hand back its primary view. Operations that
 * change a window write to that state and tell the front end through ui::Changed, or set
 * needsPaint on a dialog; most queries on a detached view just give an empty answer. Messages
 * enter at WindowProc. Commands and notifications go on to OnCommand and OnNotify, which search
 * the message map; for other messages a map entry comes before the virtual handler.
 */
#include "platform/ui/Wnd.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "platform/io/Clock.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Runtime.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WindowState.h"

using ui::WindowState;

namespace {

// A negative part is a blank field: its digits are left out but its dot stays, so {192, 168, -1,
// 5} gives "192.168..5" and four blanks give "...".
std::string IpText(const std::array<int, 4>& address) {
    std::string text;
    for (std::size_t i = 0; i < address.size(); ++i) {
        if (i) text += '.';
        if (address[i] >= 0) text += std::to_string(address[i]);
    }
    return text;
}

// A link's text may carry its address as <a href="...">; the shown text has no tags.
void SetLinkText(WindowState& w, const std::string& markup) {
    // For <a href="x">Help</a> the first tag sets url to "x", "Help" is copied letter by letter,
    // and the closing tag adds nothing. Markup without an href leaves url as it was.
    std::string shown;
    for (std::size_t i = 0; i < markup.size();) {
        if (markup[i] != '<') {
            shown += markup[i++];
            continue;
        }
        const std::size_t close = markup.find('>', i);
        // A '<' that is never closed is no tag, so the rest is shown as it stands.
        if (close == std::string::npos) {
            shown += markup.substr(i);
            break;
        }
        const std::string tag = markup.substr(i, close - i);
        const std::size_t href = tag.find("href=\"");
        if (href != std::string::npos) {
            // 6 is the length of href=" including its quote. When the closing quote is missing,
            // the address runs to the end of the tag.
            const std::size_t start = href + 6;
            const std::size_t end = tag.find('"', start);
            w.url = tag.substr(start, end == std::string::npos ? std::string::npos : end - start);
        }
        i = close + 1;
    }
    w.text = shown;
}

bool SentChangeOnSetText(const WindowState& w) {
    // A multi-line edit does not report text set by the program.
    return w.kind == ControlKind::Edit && !(w.style & ES_MULTILINE);
}

} // namespace

namespace ui {

// Fills the state without ui::Changed and without EN_UPDATE or EN_CHANGE, unlike SetWindowText, so
// no handler hears of the starting text.
void InitialText(WindowState& w, const std::string& text) {
    if (w.kind == ControlKind::Link)
        SetLinkText(w, text);
    else if (w.kind == ControlKind::IpAddress)
        w.address = ParseIpAddress(text);
    else
        w.text = text;
}

} // namespace ui

// The state lists its views by plain pointer, so a view has to take itself off that list before it
// goes.
CWnd::~CWnd() {
    Detach();
}

// Attaching to the same state again must stop here, or the view would be listed twice. Attaching
// to nullptr only detaches. The primary view is not chosen here.
void CWnd::Attach(WindowState* state) {
    if (m_state == state) return;
    Detach();
    if (!state) return;
    m_state = state;
    m_hWnd = state->hwnd;
    state->views.push_back(this);
}

void CWnd::Detach() {
    if (!m_state) return;
    auto& views = m_state->views;
    views.erase(std::remove(views.begin(), views.end(), this), views.end());
    // The state must not keep a primary that is leaving. Its ownView takes over, unless that is
    // the very view being detached; then there is no primary, and GetParent and GetDlgItem give
    // nullptr.
    if (m_state->primary == this)
        m_state->primary = m_state->ownView.get() != this ? m_state->ownView.get() : nullptr;
    m_state = nullptr;
    m_hWnd = nullptr;
}

// Guards the operations that need a window: the misuse is reported under the operation's name, and
// the caller returns early instead of following a null m_state.
bool CWnd::Usable(const char* operation) const {
    if (m_state) return true;
    ui::ReportUsageError(std::string(operation) + " on a window that does not exist (dialog not running, or "
                                                  "control member not bound by DDX_Control)");
    return false;
}

WindowState* CWnd::Child(int id) const {
    return m_state ? m_state->Child(id) : nullptr;
}

int CWnd::GetDlgCtrlID() const {
    return m_state && !m_state->isDialog ? m_state->id : 0;
}

CWnd* CWnd::GetParent() const {
    return m_state && m_state->parent ? m_state->parent->primary : nullptr;
}

ControlKind CWnd::Kind() const {
    return m_state ? m_state->kind : ControlKind::Static;
}

unsigned CWnd::Style() const {
    return m_state ? m_state->style : 0;
}

const ControlTemplate* CWnd::Template() const {
    return m_state && !m_state->isDialog ? &m_state->control : nullptr;
}

void CWnd::SetWindowText(const std::string& text) {
    if (!Usable("SetWindowText")) return;
    WindowState& w = *m_state;
    // A control given the text it already shows has nothing new for the screen
    // (the main window puts its fields back on every tick). A title is always
    // reported: it is the window's status line.
    bool same = !w.isDialog && w.text == text;
    switch (w.kind) {
    case ControlKind::Link:
        SetLinkText(w, text);
        // The address may have changed although the shown text did not, so a link is reported each
        // time.
        same = false;
        break;
    case ControlKind::IpAddress:
        w.address = ui::ParseIpAddress(text);
        ui::Changed(w, WindowChange::Address);
        return;
    case ControlKind::ComboBox:
        if (!w.IsEditableCombo()) return; // a drop-down list has no text of its own
        w.text = text;
        break;
    case ControlKind::Edit:
        // Setting the text also puts the selection and the scroll position back to the start, so
        // equal text counts as unchanged only if both are there already.
        same = same && w.selStart == 0 && w.selEnd == 0 && w.firstVisibleLine == 0;
        w.text = text;
        w.selStart = w.selEnd = 0;
        w.firstVisibleLine = 0;
        break;
    default:
        w.text = text;
        break;
    }
    if (!same) ui::Changed(w, WindowChange::Text);
    // Sent even when the text was the same and nothing was reported to the screen. EN_UPDATE comes
    // before EN_CHANGE.
    if (SentChangeOnSetText(w)) {
        ui::NotifyParent(w, EN_UPDATE);
        ui::NotifyParent(w, EN_CHANGE);
    }
}

std::string CWnd::GetWindowText() const {
    if (!m_state) return {};
    const WindowState& w = *m_state;
    if (w.kind == ControlKind::IpAddress) return IpText(w.address);
    // A drop-down list shows its selected item. With no selection, or an index past the items, the
    // text is empty.
    if (w.kind == ControlKind::ComboBox && !w.IsEditableCombo())
        return w.curSel >= 0 && w.curSel < static_cast<int>(w.items.size())
                   ? w.items[static_cast<std::size_t>(w.curSel)].text
                   : std::string();
    return w.text;
}

void CWnd::GetWindowText(std::string& text) const {
    text = GetWindowText();
}

int CWnd::GetWindowTextLength() const {
    return static_cast<int>(GetWindowText().size());
}

BOOL CWnd::EnableWindow(BOOL enable) {
    if (!Usable("EnableWindow")) return FALSE;
    WindowState& w = *m_state;
    const BOOL wasDisabled = w.enabled ? FALSE : TRUE;
    // Nothing changes, so nothing is reported; the answer is still the earlier state, as the
    // caller may want to put it back.
    if (w.enabled == (enable != FALSE)) return wasDisabled;
    w.enabled = enable != FALSE;
    ui::Changed(w, WindowChange::Enabled);
    if (!w.enabled && ui::FocusedWindow() == &w) ui::MoveFocus(nullptr); // a disabled window loses the focus
    return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const {
    return m_state && m_state->enabled ? TRUE : FALSE;
}

BOOL CWnd::ShowWindow(int command) {
    if (!Usable("ShowWindow")) return FALSE;
    WindowState& w = *m_state;
    const BOOL wasVisible = w.visible ? TRUE : FALSE;
    const bool visible = command != SW_HIDE;
    // The new flags are worked out on copies first, so that below only those that really differ
    // are stored and reported.
    bool iconic = w.iconic;
    bool zoomed = w.zoomed;
    switch (command) {
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
        iconic = true; // a maximised window comes back maximised
        break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
        // Must be read before iconic is cleared. A window maximised and then minimised comes back
        // maximised at the first restore; a second restore, now with iconic false, gives it its
        // normal size.
        if (!iconic) zoomed = false;
        iconic = false;
        break;
    case SW_MAXIMIZE:
        iconic = false;
        zoomed = w.isDialog; // a control keeps its place in its dialog
        break;
    default:
        break;
    }
    if (w.visible != visible) {
        w.visible = visible;
        ui::Changed(w, WindowChange::Visible);
        if (!visible && ui::FocusedWindow() == &w) ui::MoveFocus(nullptr);
    }
    if (w.iconic != iconic) {
        w.iconic = iconic;
        ui::Changed(w, WindowChange::Iconic);
    }
    if (w.zoomed != zoomed) {
        w.zoomed = zoomed;
        ui::Changed(w, WindowChange::Zoomed);
    }
    if (visible && w.isDialog) w.needsPaint = true;
    return wasVisible;
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) {
    if (!Usable("MoveWindow")) return;
    WindowState& w = *m_state;
    if (w.isDialog) {
        ui::ReportUsageError("MoveWindow on a dialog: the desktop places dialogs");
        return;
    }
    // The size becomes a right and bottom edge: x 10, y 20, width 100, height 30 give {10, 20,
    // 110, 50}. A negative size counts as 0, so right is never left of left.
    const RECT placed{x, y, x + std::max(width, 0), y + std::max(height, 0)};
    // Without this, a layout made while painting would mark the dialog for another paint each
    // time. The moved flag is tested too, so that a first move is kept even when it equals the
    // rectangle stored so far.
    if (w.moved && placed.left == w.placed.left && placed.top == w.placed.top && placed.right == w.placed.right &&
        placed.bottom == w.placed.bottom)
        return; // a layout run again on every paint changes nothing
    w.moved = true;
    w.placed = placed;
    ui::Changed(w, WindowChange::Placement);
    // What the control uncovered or newly covers is drawn again.
    if (repaint && w.parent) w.parent->needsPaint = true;
}

BOOL CWnd::GetPlacement(RECT* rect) const {
    if (!m_state || !m_state->moved) return FALSE;
    // A caller may pass nullptr to ask only whether the control was moved. On FALSE the rectangle
    // is left untouched.
    if (rect) *rect = m_state->placed;
    return TRUE;
}

BOOL CWnd::IsWindowVisible() const {
    if (!m_state) return FALSE;
    // A control is visible only if its dialog is as well: opened, not ended and not hidden. A
    // dialog is tested against itself.
    const WindowState* dialog = m_state->isDialog ? m_state : m_state->parent;
    const bool shown = dialog && dialog->opened && !dialog->ended && dialog->visible;
    return shown && m_state->visible ? TRUE : FALSE;
}

BOOL CWnd::IsIconic() const {
    return m_state && m_state->iconic ? TRUE : FALSE;
}

BOOL CWnd::IsZoomed() const {
    // ShowWindow keeps zoomed set while the window is minimised, so iconic has to be ruled out
    // here.
    return m_state && m_state->zoomed && !m_state->iconic ? TRUE : FALSE;
}

void CWnd::SetFont(CFont* font, BOOL redraw) {
    (void)redraw; // the front end shows the change at its next update either way
    if (!Usable("SetFont")) return;
    LOGFONT copy;
    // With no font, or one that yields no LOGFONT, the window's own font is dropped.
    if (font && font->GetLogFont(&copy))
        m_state->font.CreateFontIndirect(&copy);
    else
        m_state->font.DeleteObject();
    ui::Changed(*m_state, WindowChange::Font);
}

CFont* CWnd::GetFont() const {
    // Points into the window's state, so it must not be used after that state is gone.
    return m_state && !m_state->font.IsNull() ? &m_state->font : nullptr;
}

void CWnd::Invalidate(BOOL erase) {
    (void)erase;
    if (!Usable("Invalidate")) return;
    // A dialog is only marked, and repeated calls merge into one WM_PAINT; a control is handed to
    // the front end at once.
    if (m_state->isDialog)
        m_state->needsPaint = true;
    else
        ui::Changed(*m_state, WindowChange::Redraw);
}

void CWnd::UpdateWindow() {
    if (!m_state || !m_state->isDialog || !m_state->needsPaint || !m_state->opened) return;
    // Cleared before the paint, so that an Invalidate made by the paint handler is kept for the
    // next round instead of being wiped out.
    m_state->needsPaint = false;
    WindowProc(WM_PAINT, 0, 0);
}

BOOL CWnd::RedrawWindow() {
    // For a control only this call has an effect, since UpdateWindow acts on dialogs alone.
    Invalidate();
    UpdateWindow();
    return m_state ? TRUE : FALSE;
}

CWnd* CWnd::SetFocus() {
    // Read before the focus moves, because the caller is given the window that had it.
    CWnd* previous = GetFocus();
    if (!Usable("SetFocus")) return previous;
    ui::MoveFocus(m_state->isDialog ? nullptr : m_state);
    return previous;
}

CWnd* CWnd::GetFocus() {
    WindowState* w = ui::FocusedWindow();
    return w ? w->primary : nullptr;
}

CWnd* CWnd::GetDlgItem(int id) const {
    WindowState* child = Child(id);
    return child ? child->primary : nullptr;
}

void CWnd::SetDlgItemText(int id, const std::string& text) {
    // An id the dialog does not have is passed over in silence.
    if (CWnd* item = GetDlgItem(id)) item->SetWindowText(text);
}

int CWnd::GetDlgItemText(int id, std::string& text) const {
    const CWnd* item = GetDlgItem(id);
    text = item ? item->GetWindowText() : std::string();
    return static_cast<int>(text.size());
}

std::string CWnd::GetDlgItemText(int id) const {
    std::string text;
    GetDlgItemText(id, text);
    return text;
}

void CWnd::SetDlgItemInt(int id, UINT value, BOOL isSigned) {
    // Room enough for the longest value, "-2147483648", 11 characters and the end mark. The value
    // 4294967295 is written as "-1" when signed and as it is when unsigned.
    char text[16];
    if (isSigned)
        std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    else
        std::snprintf(text, sizeof text, "%u", value);
    SetDlgItemText(id, text);
}

UINT CWnd::GetDlgItemInt(int id, BOOL* translated, BOOL isSigned) const {
    // Set first, so that each early return below already reports failure. That is how a caller
    // tells a bad text from a real 0.
    if (translated) *translated = FALSE;
    const CWnd* item = GetDlgItem(id);
    if (!item) return 0;
    // Leading blanks are skipped and reading stops at the first character that is
    // not a digit; a value outside 32 bits is an error.
    const std::string text = item->GetWindowText();
    const char* begin = text.c_str();
    // Done by hand so that the test for '-' below sees the first character that counts.
    while (*begin == ' ' || *begin == '\t')
        ++begin;
    char* end = nullptr;
    if (isSigned) {
        // Read in 64 bits so that the range can be checked: "2147483648" is refused rather than
        // wrapped, and a longer number, which strtoll caps at its own limit, is refused too.
        // "12abc" gives 12.
        const long long v = std::strtoll(begin, &end, 10);
        if (end == begin || v < INT32_MIN || v > INT32_MAX) return 0;
        if (translated) *translated = TRUE;
        return static_cast<UINT>(static_cast<int>(v));
    }
    // strtoull accepts a minus sign and wraps the value round, so a negative number has to be
    // turned away before the call.
    if (*begin == '-') return 0;
    const unsigned long long v = std::strtoull(begin, &end, 10);
    if (end == begin || v > UINT32_MAX) return 0;
    if (translated) *translated = TRUE;
    return static_cast<UINT>(v);
}

void CWnd::CheckDlgButton(int id, UINT check) {
    WindowState* child = Child(id);
    // Only a real change is reported, and setting a mark here sends the dialog no BN_CLICKED.
    if (!child || child->check == static_cast<int>(check)) return;
    child->check = static_cast<int>(check);
    ui::Changed(*child, WindowChange::Check);
}

UINT CWnd::IsDlgButtonChecked(int id) const {
    const WindowState* child = Child(id);
    return child ? static_cast<UINT>(child->check) : 0;
}

void CWnd::CheckRadioButton(int firstId, int lastId, int checkId) {
    // Every button in the range is set, so a checkId outside it clears them all. With 10 checked
    // in the range 10 to 12, choosing 11 reports 10 and 11 but not 12.
    for (int id = firstId; id <= lastId; ++id)
        CheckDlgButton(id, id == checkId ? BST_CHECKED : BST_UNCHECKED);
}

int CWnd::GetCheckedRadioButton(int firstId, int lastId) const {
    // Any state other than 0 counts as checked, and the lowest such id wins.
    for (int id = firstId; id <= lastId; ++id)
        if (IsDlgButtonChecked(id)) return id;
    return 0;
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapseMs, void* timerProc) {
    (void)timerProc;
    if (!Usable("SetTimer") || ui::TimerFailureForced()) return 0;
    // The system's limits: below 10 ms counts as 10 ms, above 0x7FFFFFFF as that.
    const std::int64_t period = std::clamp<std::int64_t>(elapseMs, 10, 0x7FFFFFFF);
    // An id already in use is overwritten, so the timer starts a full new period from now.
    m_state->timers[id] = ui::Timer{period, MonotonicMs() + period};
    ui::NoteTimerSet(*m_state);
    return id;
}

BOOL CWnd::KillTimer(UINT_PTR id) {
    if (!m_state) return FALSE;
    return m_state->timers.erase(id) ? TRUE : FALSE;
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // Goes by the handle and does not ask Usable, so a view without a window makes no usage report
    // here. The leading :: is needed, as the name alone would find this member.
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!Usable("SendMessage")) return 0;
    // Runs the handler before returning, and through the virtual WindowProc, so a derived class's
    // override sees the message.
    return WindowProc(message, wParam, lParam);
}

int CWnd::MessageBox(const std::string& text, const char* caption, UINT type) {
    // Without a caption the box carries the application's name.
    return ui::ShowMessageBox(text, caption ? std::string(caption) : std::string(AfxGetAppName()), type);
}

int CWnd::MessageBox(const std::string& text, const std::string& caption, UINT type) {
    return ui::ShowMessageBox(text, caption, type);
}

void CWnd::BeginWaitCursor() {
    ui::ChangeWaitCursor(+1);
}
void CWnd::EndWaitCursor() {
    ui::ChangeWaitCursor(-1);
}
void CWnd::RestoreWaitCursor() {
    ui::ChangeWaitCursor(0);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // A control's notification arrives with the control's handle.
    const bool fromControl = (message == WM_COMMAND && lParam != 0) || message == WM_NOTIFY;
    // Dropped before any handler sees it. A command with lParam 0 comes from no control and
    // passes.
    if (fromControl && ui::NotificationsLockedOut(m_hWnd)) return 0;
    // A mapped handler replaces the virtual one: with ON_MESSAGE for WM_TIMER, OnTimer is not
    // called. Commands and notifications are left out here because they are matched by code and id
    // as well.
    if (message != WM_COMMAND && message != WM_NOTIFY)
        if (const MapEntry* entry = FindEntry(message, 0, 0)) return entry->other(wParam, lParam);
    switch (message) {
    case WM_COMMAND:
        return OnCommand(wParam, lParam);
    case WM_NOTIFY: {
        // Stays 0 unless a handler writes to it; whether an entry was found is not passed on.
        LRESULT result = 0;
        OnNotify(wParam, lParam, &result);
        return result;
    }
    case WM_TIMER:
        OnTimer(static_cast<UINT_PTR>(wParam));
        return 0;
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_CLOSE:
        OnClose();
        return 0;
    case WM_SYSCOMMAND:
        OnSysCommand(static_cast<UINT>(wParam), lParam);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK: {
        using Handler = void (CWnd::*)(UINT, CPoint);
        // Indexed by the distance from WM_LBUTTONDOWN, so the order must follow the message
        // numbers, which are consecutive: WM_RBUTTONDOWN is 3 further on and picks OnRButtonDown.
        // The handlers are virtual, so a dialog's override is the one called.
        static constexpr Handler kButtons[] = {&CWnd::OnLButtonDown, &CWnd::OnLButtonUp, &CWnd::OnLButtonDblClk,
                                               &CWnd::OnRButtonDown, &CWnd::OnRButtonUp, &CWnd::OnRButtonDblClk};
        (this->*kButtons[message - WM_LBUTTONDOWN])(static_cast<UINT>(wParam),
                                                    CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        return 0;
    }
    default:
        return 0;
    }
}

// Nothing of the dialogs' own answers a mouse button unless a dialog says so.
void CWnd::OnLButtonDown(UINT, CPoint) {}
void CWnd::OnLButtonUp(UINT, CPoint) {}
void CWnd::OnLButtonDblClk(UINT, CPoint) {}
void CWnd::OnRButtonDown(UINT, CPoint) {}
void CWnd::OnRButtonUp(UINT, CPoint) {}
void CWnd::OnRButtonDblClk(UINT, CPoint) {}

void CWnd::OnPaint() {}

void CWnd::OnClose() {
    // The dialog manager turns the close box into the Cancel command, unless the
    // Cancel button is there and disabled.
    const WindowState* cancel = Child(IDCANCEL);
    if (cancel && !cancel->enabled) return;
    // Posted, so the Cancel handler runs after this call and not inside it. With a Cancel button
    // its handle goes along, which makes WindowProc treat the command as that control's; without
    // one lParam is 0.
    PostMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                cancel ? static_cast<LPARAM>(reinterpret_cast<std::uintptr_t>(cancel->hwnd)) : 0);
}

void CWnd::OnSysCommand(UINT id, LPARAM lParam) {
    (void)lParam;
    // Windows uses the low four bits of the command for itself, so they are masked off: 0xF022 is
    // still SC_MINIMIZE, 0xF020.
    switch (id & 0xFFF0) {
    case SC_MINIMIZE:
        ShowWindow(SW_MINIMIZE);
        break;
    case SC_RESTORE:
        ShowWindow(SW_RESTORE);
        break;
    case SC_MAXIMIZE:
        ShowWindow(SW_MAXIMIZE);
        break;
    case SC_CLOSE:
        // Sent as a message rather than by calling OnClose, so that a mapped WM_CLOSE handler gets
        // its turn.
        SendMessage(WM_CLOSE);
        break;
    default:
        break;
    }
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    (void)lParam;
    // The high word of wParam is the notification code, the low word the control's id. The id is
    // handed to the handler, which lets one handler serve a range.
    const MapEntry* entry = FindEntry(WM_COMMAND, HIWORD(wParam), LOWORD(wParam));
    if (!entry) return FALSE;
    entry->command(LOWORD(wParam));
    return TRUE;
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    (void)wParam;
    // lParam carries the address of the NMHDR; the code and id to look up come from there, not
    // from wParam.
    NMHDR* header = reinterpret_cast<NMHDR*>(lParam);
    if (!header) return FALSE;
    const MapEntry* entry = FindEntry(WM_NOTIFY, header->code, static_cast<UINT>(header->idFrom));
    if (!entry) return FALSE;
    entry->notify(header, result);
    return TRUE;
}

void CWnd::MapCommand(UINT code, UINT firstId, UINT lastId, CommandHandler handler) {
    m_messageMap.push_back({WM_COMMAND, code, firstId, lastId, std::move(handler), {}, {}});
}

void CWnd::MapNotify(UINT code, UINT id, NotifyHandler handler) {
    // A single id is stored as a range from id to id, so FindEntry needs only one test.
    m_messageMap.push_back({WM_NOTIFY, code, id, id, {}, std::move(handler), {}});
}

void CWnd::MapMessage(UINT message, MessageHandler handler) {
    // Code and ids stay 0, as FindEntry does not look at them for such a message.
    m_messageMap.push_back({message, 0, 0, 0, {}, {}, std::move(handler)});
}

// The result points into m_messageMap and holds only until the next Map call, which may move the
// entries; a handler must therefore not add entries while it runs.
const CWnd::MapEntry* CWnd::FindEntry(UINT message, UINT code, UINT id) const {
    // A derived class's constructor runs last, so its entries win over its base's.
    for (auto it = m_messageMap.rbegin(); it != m_messageMap.rend(); ++it) {
        if (it->message != message) continue;
        if (message != WM_COMMAND && message != WM_NOTIFY) return &*it;
        // Both ends of the range belong to it. If a base maps 100 to 105 and a derived class maps
        // 103 with the same code, 103 goes to the derived class and the others to the base.
        if (it->code == code && id >= it->firstId && id <= it->lastId) return &*it;
    }
    return nullptr;
}
