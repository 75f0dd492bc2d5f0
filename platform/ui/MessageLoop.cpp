/*
 * Keeps the registry of windows, the modal stack and the focus, and does one piece of work per
 * PumpMessage call: a posted message, a user input, a paint or a timer tick, in that order of
 * preference. User input goes to the top modal dialog, where it is turned into the state changes
 * and notifications a real control would produce. All of this shares one Runtime object. Only
 * posting, the set of live handles and a few flags are meant for other threads; the rest belongs
 * to the user-interface thread. Windows must be registered before messages can reach them.
 */
#include "platform/ui/MessageLoop.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <exception>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "platform/io/Clock.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Runtime.h"
#include "platform/ui/WindowState.h"

namespace ui {
namespace {

// Names its target by handle, not by pointer, so a message that outlives its window fails the
// lookup in PumpMessage and is dropped.
struct PostedMessage {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

std::uintptr_t Key(HWND hwnd) {
    return reinterpret_cast<std::uintptr_t>(hwnd);
}

struct Runtime {
    // User-interface thread only.
    std::map<std::uintptr_t, WindowState*> windows;
    // Of those, the ones that may paint or tick (dialogs, windows that set a
    // timer), in the same order: each pump looks at these, not at every control.
    std::map<std::uintptr_t, WindowState*> paintedOrTimed;
    // Innermost last. TopModalDialog searches from the back, and a blocker there cuts off input to
    // every dialog beneath it.
    std::vector<CDialog*> modal; // nullptr entries are blockers
    WindowState* focus = nullptr;
    HWND lockout = nullptr;
    // Only ever counts up, so a stale handle cannot match a window registered later.
    std::uintptr_t nextHandle = 0x1000;

    // Shared with other threads.
    std::mutex mutex;
    std::deque<PostedMessage> posted;
    // Repeats the keys of windows under the mutex, so that PostMessage can check a handle from any
    // thread without touching the unguarded map.
    std::set<std::uintptr_t> live;
    std::atomic<bool> failTimers{false};
    std::atomic<bool> uiThreadKnown{false};
    std::thread::id uiThread;
};

Runtime& R() {
    static Runtime runtime;
    return runtime;
}

// Copies the message out and releases the lock before anything is dispatched; a handler that posts
// again would otherwise lock the same mutex twice.
std::optional<PostedMessage> TakePosted() {
    Runtime& r = R();
    std::lock_guard<std::mutex> lock(r.mutex);
    if (r.posted.empty()) return std::nullopt;
    PostedMessage m = r.posted.front();
    r.posted.pop_front();
    return m;
}

// The code depends on the kind of control because each framework class has its own focus
// notifications; kinds without one yield nothing and their parent is not told.
std::optional<UINT> FocusCode(const WindowState& w, bool gained) {
    switch (w.kind) {
    case ControlKind::Edit:
    case ControlKind::IpAddress:
        return gained ? EN_SETFOCUS : EN_KILLFOCUS;
    case ControlKind::Button:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
        return gained ? BN_SETFOCUS : BN_KILLFOCUS;
    case ControlKind::ComboBox:
        return gained ? CBN_SETFOCUS : CBN_KILLFOCUS;
    case ControlKind::ListBox:
        return gained ? LBN_SETFOCUS : LBN_KILLFOCUS;
    default:
        return std::nullopt;
    }
}

void SendFocusNotification(WindowState& w, bool gained) {
    if (!w.parent) return;
    if (w.kind == ControlKind::Tree) {
        NMHDR header{w.hwnd, static_cast<UINT_PTR>(w.id), gained ? NM_SETFOCUS : NM_KILLFOCUS};
        NotifyParent(w, header);
        return;
    }
    if (auto code = FocusCode(w, gained)) NotifyParent(w, *code);
}

bool Usable(const WindowState* w) {
    return w && w->enabled && w->visible;
}

// Radio buttons share a group from a control with WS_GROUP up to the next one.
std::vector<WindowState*> RadioGroup(WindowState& dialog, const WindowState& member) {
    auto& children = dialog.children;
    auto self =
        std::find_if(children.begin(), children.end(), [&](const auto& c) { return c.get() == &member; });
    if (self == children.end()) return {};
    // Back up to the nearest WS_GROUP control at or before the member, or to the first child. With
    // children A (group), B, C (group), D, member B gives A and B, member D gives C and D.
    auto start = self;
    while (start != children.begin() && !((*start)->style & WS_GROUP))
        --start;
    std::vector<WindowState*> group;
    for (auto it = start; it != children.end(); ++it) {
        if (it != start && ((*it)->style & WS_GROUP)) break;
        if ((*it)->kind == ControlKind::RadioButton) group.push_back(it->get());
    }
    return group;
}

// State is changed and reported to the desktop before the parent is notified, so that a click
// handler reads the new value.
void ClickControl(CDialog& dialog, WindowState& control) {
    switch (control.kind) {
    case ControlKind::Button:
        NotifyParent(control, BN_CLICKED);
        break;
    case ControlKind::CheckBox:
        control.check = control.check ? 0 : 1;
        Changed(control, WindowChange::Check);
        NotifyParent(control, BN_CLICKED);
        break;
    case ControlKind::RadioButton:
        // The others are unchecked in the same pass, and only buttons whose state differs are
        // reported. Clicking the one already checked changes nothing but still sends BN_CLICKED.
        for (WindowState* radio : RadioGroup(*dialog.State(), control)) {
            const int check = radio == &control ? 1 : 0;
            if (radio->check == check) continue;
            radio->check = check;
            Changed(*radio, WindowChange::Check);
        }
        NotifyParent(control, BN_CLICKED);
        break;
    case ControlKind::Link: {
        NMLINK link{};
        link.hdr = {control.hwnd, static_cast<UINT_PTR>(control.id), NM_CLICK};
        // One byte is held back because copy adds no terminator; the zeroed struct supplies it,
        // even for a URL that had to be cut.
        const std::size_t n = std::min(control.url.size(), sizeof(link.item.szUrl) - 1);
        control.url.copy(link.item.szUrl, n);
        NotifyParent(control, link.hdr);
        break;
    }
    case ControlKind::Tree: {
        NMHDR header{control.hwnd, static_cast<UINT_PTR>(control.id), NM_CLICK};
        NotifyParent(control, header);
        break;
    }
    case ControlKind::Static:
    case ControlKind::Picture:
        if (control.style & SS_NOTIFY) NotifyParent(control, STN_CLICKED);
        break;
    default:
        break;
    }
}

// The caller must have checked the index against the items. A combo box gets the whole drop-down
// sequence, with the selection stored before CBN_SELCHANGE so its handler sees the new one.
void SelectInList(WindowState& control, int index) {
    if (control.kind == ControlKind::ComboBox) {
        NotifyParent(control, CBN_DROPDOWN);
        control.curSel = index;
        Changed(control, WindowChange::Selection);
        NotifyParent(control, CBN_SELCHANGE);
        NotifyParent(control, CBN_SELENDOK);
        NotifyParent(control, CBN_CLOSEUP);
    } else {
        control.curSel = index;
        Changed(control, WindowChange::Selection);
        NotifyParent(control, LBN_SELCHANGE);
    }
}

void TypeText(WindowState& control, const std::string& text) {
    switch (control.kind) {
    case ControlKind::Edit: {
        if (control.readOnly) return;
        // The input replaces the whole text, cut to the limit: with a limit of 5, "abcdefg"
        // becomes "abcde" and the caret goes to 5. A negative limit counts as 0.
        control.text = text.substr(0, static_cast<std::size_t>(std::max(control.limit, 0)));
        control.selStart = control.selEnd = static_cast<int>(control.text.size());
        Changed(control, WindowChange::Text);
        NotifyParent(control, EN_UPDATE);
        NotifyParent(control, EN_CHANGE);
        break;
    }
    case ControlKind::ComboBox:
        if (!control.IsEditableCombo()) return;
        control.text = text;
        Changed(control, WindowChange::Text);
        NotifyParent(control, CBN_EDITUPDATE);
        NotifyParent(control, CBN_EDITCHANGE);
        break;
    case ControlKind::IpAddress:
        control.address = ParseIpAddress(text);
        Changed(control, WindowChange::Address);
        NotifyParent(control, EN_CHANGE);
        break;
    default:
        break;
    }
}

void PressEnter(CDialog& dialog) {
    WindowState& d = *dialog.State();
    WindowState* focused = R().focus;
    if (focused && focused->parent == &d && focused->IsEdit() && (focused->style & ES_MULTILINE) &&
        (focused->style & ES_WANTRETURN))
        return; // the edit takes the key itself
    // A focused push button wins over the dialog's default button, and IDOK stands in when no
    // default is set. A disabled button swallows the key, but a target without any control still
    // sends its command, with a zero lParam.
    int target = d.defaultId ? d.defaultId : IDOK;
    if (focused && focused->parent == &d && focused->kind == ControlKind::Button) target = focused->id;
    WindowState* button = d.Child(target);
    if (button && !button->enabled) return;
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(target), BN_CLICKED),
                       button ? static_cast<LPARAM>(Key(button->hwnd)) : 0);
}

void PressEscape(CDialog& dialog) {
    WindowState* cancel = dialog.State()->Child(IDCANCEL);
    if (cancel && !cancel->enabled) return;
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                       cancel ? static_cast<LPARAM>(Key(cancel->hwnd)) : 0);
}

void Dispatch(WindowState& w, UINT message, WPARAM wParam, LPARAM lParam) {
    if (w.primary) w.primary->WindowProc(message, wParam, lParam);
}

bool PaintOne() {
    for (auto& [key, w] : R().paintedOrTimed) {
        if (!w->isDialog || !w->needsPaint || !w->opened) continue;
        // Cleared before the handler runs, so a repaint requested while painting is kept for a
        // later pump.
        w->needsPaint = false;
        Dispatch(*w, WM_PAINT, 0, 0);
        // Leaves the loop at once, since the handler may have added or removed windows in the map
        // being walked.
        return true;
    }
    return false;
}

bool TickOne() {
    const std::int64_t now = MonotonicMs();
    WindowState* best = nullptr;
    UINT_PTR bestId = 0;
    std::int64_t bestDue = 0;
    for (auto& [key, w] : R().paintedOrTimed) {
        for (auto& [id, timer] : w->timers) {
            // Picks the timer that has been due longest; on a tie the first one found stays, so
            // the lower handle goes first.
            if (timer.due > now || (best && timer.due >= bestDue)) continue;
            best = w;
            bestId = id;
            bestDue = timer.due;
        }
    }
    if (!best) return false;
    // Ticks keep to the timer's own grid: a late tick does not shift the next one,
    // and missed periods are not made up.
    Timer& timer = best->timers[bestId];
    // Due at 100 with period 50 and now 230, the timer ticks once and is next due at 250. This
    // needs a period above zero. It is done before the dispatch because the handler may remove the
    // timer or its window, which would leave the reference dangling.
    while (timer.due <= now)
        timer.due += timer.period;
    Dispatch(*best, WM_TIMER, bestId, 0);
    return true;
}

void NoteUiThread() {
    Runtime& r = R();
    if (!r.uiThreadKnown.load()) {
        // The id is stored before the flag, so a thread that sees the flag set also sees the id.
        r.uiThread = std::this_thread::get_id();
        r.uiThreadKnown = true;
    }
}

} // namespace

bool OnUiThread() {
    return R().uiThreadKnown.load() && R().uiThread == std::this_thread::get_id();
}

HWND RegisterWindow(WindowState& window) {
    Runtime& r = R();
    // The thread that registers a window while none exist becomes the user-interface thread.
    if (r.windows.empty()) {
        r.uiThread = std::this_thread::get_id();
        r.uiThreadKnown = true;
    }
    const std::uintptr_t key = r.nextHandle++;
    window.hwnd = reinterpret_cast<HWND>(key);
    r.windows[key] = &window;
    // Catches timers set before registration, which NoteTimerSet ignores because the window has no
    // entry yet.
    if (window.isDialog || !window.timers.empty()) r.paintedOrTimed[key] = &window;
    std::lock_guard<std::mutex> lock(r.mutex);
    r.live.insert(key);
    return window.hwnd;
}

void UnregisterWindow(WindowState& window) {
    Runtime& r = R();
    const std::uintptr_t key = Key(window.hwnd);
    r.windows.erase(key);
    r.paintedOrTimed.erase(key);
    // Focus is cleared directly, without a kill-focus notification from a window that is going
    // away. Messages still queued for it stay there until PumpMessage discards them.
    if (r.focus == &window) r.focus = nullptr;
    std::lock_guard<std::mutex> lock(r.mutex);
    r.live.erase(key);
}

void NoteTimerSet(WindowState& window) {
    Runtime& r = R();
    const std::uintptr_t key = Key(window.hwnd);
    if (r.windows.count(key)) r.paintedOrTimed[key] = &window;
}

WindowState* FindWindow(HWND hwnd) {
    auto& windows = R().windows;
    auto it = windows.find(Key(hwnd));
    return it == windows.end() ? nullptr : it->second;
}

void PushModal(CDialog* dialog) {
    R().modal.push_back(dialog);
}

void PopModal(CDialog* dialog) {
    auto& modal = R().modal;
    auto it = std::find(modal.rbegin(), modal.rend(), dialog);
    // Removes the innermost match, which matters because blockers are all nullptr: from A,
    // nullptr, B, nullptr the last entry goes. The base of a reverse iterator lies one element
    // further on, hence the step before converting.
    if (it != modal.rend()) modal.erase(std::next(it).base());
}

WindowState* FocusedWindow() {
    return R().focus;
}

void MoveFocus(WindowState* target) {
    Runtime& r = R();
    WindowState* old = r.focus;
    if (old == target) return;
    // Set before any notification, so handlers that ask for the focus already get the new window.
    r.focus = target;
    // Survives DropFocus, which passes no target, and is what RestoreFocus goes back to.
    if (target && target->parent) target->parent->lastFocusId = target->id;
    if (old) {
        Changed(*old, WindowChange::Focus);
        SendFocusNotification(*old, false);
    }
    // The handler for the lost focus may itself have moved it; then the target never had it and
    // must not be told that it did.
    if (target && r.focus == target) {
        Changed(*target, WindowChange::Focus);
        SendFocusNotification(*target, true);
    }
}

void DropFocus() {
    MoveFocus(nullptr);
}

void RestoreFocus() {
    CDialog* top = TopModalDialog();
    if (!top) return;
    WindowState* d = top->State();
    WindowState* last = d->Child(d->lastFocusId);
    if (Usable(last)) MoveFocus(last);
}

void NotifyParent(WindowState& control, UINT code) {
    if (!control.parent) return;
    Dispatch(*control.parent, WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(control.id), code),
             static_cast<LPARAM>(Key(control.hwnd)));
}

// The header is passed by address and the call is synchronous, so callers may keep it on their
// stack.
LRESULT NotifyParent(WindowState& control, NMHDR& header) {
    if (!control.parent || !control.parent->primary) return 0;
    return control.parent->primary->WindowProc(WM_NOTIFY, static_cast<WPARAM>(control.id),
                                               reinterpret_cast<LPARAM>(&header));
}

void Changed(WindowState& window, WindowChange change) {
    if (window.primary) GetDesktop().WindowChanged(*window.primary, change);
}

void ReportUsageError(const std::string& what) {
    GetDesktop().UsageError(what);
}

std::optional<std::int64_t> NextTimerDue() {
    std::optional<std::int64_t> due;
    for (auto& [key, w] : R().paintedOrTimed)
        for (auto& [id, timer] : w->timers)
            if (!due || timer.due < *due) due = timer.due;
    return due;
}

bool TimerFailureForced() {
    return R().failTimers.load();
}

// Remembers the previous lockout so that nested ones unwind in reverse order.
NotificationLockout::NotificationLockout(HWND dialog) : previous_(R().lockout) {
    R().lockout = dialog;
}
NotificationLockout::~NotificationLockout() {
    R().lockout = previous_;
}
bool NotificationsLockedOut(HWND dialog) {
    // The first test keeps a null handle from matching the state in which nothing is locked out.
    return dialog && R().lockout == dialog;
}

ModalBlock::ModalBlock() : active_(OnUiThread()) {
    if (!active_) return;
    // Comes before the push, so kill-focus handlers still run with their dialog on top.
    DropFocus();
    PushModal(nullptr);
}

ModalBlock::~ModalBlock() {
    if (!active_) return;
    // The blocker has to go first: while it is on the stack TopModalDialog returns nullptr and
    // RestoreFocus would do nothing.
    PopModal(nullptr);
    if (std::uncaught_exceptions() == 0) RestoreFocus(); // no focus handlers while unwinding
}

void ApplyUserInput(const UserInput& input) {
    CDialog* dialog = TopModalDialog();
    // Input meant for a particular window is dropped when another dialog has since come on top.
    if (!dialog || (input.window && input.window != dialog->m_hWnd)) return;
    WindowState& d = *dialog->State();
    // Handled ahead of the enabled test, so a callback runs even on a disabled dialog.
    if (input.kind == UserInput::Kind::Run) {
        if (input.run) input.run(*dialog);
        return;
    }
    if (!d.enabled) return;
    WindowState* control = d.Child(input.controlId);
    switch (input.kind) {
    case UserInput::Kind::Enter:
        PressEnter(*dialog);
        return;
    case UserInput::Kind::Escape:
        PressEscape(*dialog);
        return;
    case UserInput::Kind::Close:
        dialog->SendMessage(WM_CLOSE);
        return;
    case UserInput::Kind::SysCommand:
        dialog->SendMessage(WM_SYSCOMMAND, static_cast<WPARAM>(input.index));
        return;
    case UserInput::Kind::Mouse:
        if (input.mouse.message >= WM_LBUTTONDOWN && input.mouse.message <= WM_RBUTTONDBLCLK)
            dialog->SendMessage(input.mouse.message, input.mouse.flags, MAKELPARAM(input.mouse.x, input.mouse.y));
        return;
    default:
        break;
    }
    if (!Usable(control)) return;
    // Focus moves before the action, so the old control's kill-focus handler runs ahead of the
    // click or the new text.
    if (control->IsFocusable()) MoveFocus(control);
    switch (input.kind) {
    case UserInput::Kind::Click:
        ClickControl(*dialog, *control);
        break;
    case UserInput::Kind::DoubleClick:
        if (control->kind == ControlKind::ListBox) {
            if (input.index >= 0 && input.index < static_cast<int>(control->items.size()))
                SelectInList(*control, input.index);
            NotifyParent(*control, LBN_DBLCLK);
        } else if (control->kind == ControlKind::Tree) {
            if (input.item) SelectTreeItem(*control, input.item, TVC_BYMOUSE);
            NMHDR header{control->hwnd, static_cast<UINT_PTR>(control->id), NM_DBLCLK};
            NotifyParent(*control, header);
        } else {
            ClickControl(*dialog, *control);
            NotifyParent(*control, BN_DOUBLECLICKED);
        }
        break;
    case UserInput::Kind::SetText:
        TypeText(*control, input.text);
        break;
    case UserInput::Kind::Select:
        if (control->IsList() && input.index >= 0 && input.index < static_cast<int>(control->items.size()))
            SelectInList(*control, input.index);
        break;
    case UserInput::Kind::SelectTreeItem:
        if (control->kind == ControlKind::Tree && control->Node(input.item)) {
            NMHDR header{control->hwnd, static_cast<UINT_PTR>(control->id), NM_CLICK};
            // The click is announced while the old item is still selected; the selection change
            // follows.
            NotifyParent(*control, header);
            SelectTreeItem(*control, input.item, TVC_BYMOUSE);
        }
        break;
    default:
        break;
    }
}

} // namespace ui

using namespace ui;

// Returns false only when there was nothing to do, which tells the caller it may wait. A message
// whose window is gone still counts as work.
bool PumpMessage() {
    NoteUiThread();
    if (auto m = TakePosted()) {
        if (WindowState* w = FindWindow(m->hwnd)) Dispatch(*w, m->message, m->wParam, m->lParam);
        return true;
    }
    if (auto input = GetDesktop().TakeInput()) {
        ApplyUserInput(*input);
        return true;
    }
    return PaintOne() || TickOne();
}

CDialog* TopModalDialog() {
    for (auto it = R().modal.rbegin(); it != R().modal.rend(); ++it) {
        CDialog* dialog = *it;
        if (!dialog) return nullptr; // a message box or file dialog is up
        WindowState* d = dialog->State();
        if (!d || d->ended) continue; // an ended dialog gives input back to its owner
        // A dialog that is still opening yields nullptr instead of its owner, so input cannot slip
        // through to the window beneath.
        return d->opened ? dialog : nullptr;
    }
    return nullptr;
}

std::vector<CDialog*> RunningDialogs() {
    std::vector<CDialog*> dialogs;
    for (CDialog* d : R().modal)
        if (d) dialogs.push_back(d);
    return dialogs;
}

std::optional<std::int64_t> NextTimerDueMs() {
    return ui::NextTimerDue();
}

bool HasOwnTimer(const CDialog& dialog) {
    // Counts only windows that belong to this dialog; an owner's timers are left out.
    for (auto& [key, w] : R().paintedOrTimed)
        if (w->dialog == &dialog && !w->timers.empty()) return true;
    return false;
}

void SetTimerFailureForTest(bool fail) {
    R().failTimers = fail;
}

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Runtime& r = R();
    {
        // The check and the push share one lock, so the window cannot be unregistered between
        // them.
        std::lock_guard<std::mutex> lock(r.mutex);
        if (!r.live.count(Key(window))) return FALSE;
        r.posted.push_back({window, message, wParam, lParam});
    }
    // Follows the push, so the woken loop finds the message, and comes after the lock is released,
    // so it need not wait for the mutex.
    GetDesktop().Wake();
    return TRUE;
}
