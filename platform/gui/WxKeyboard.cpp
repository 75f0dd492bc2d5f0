#include "platform/gui/WxKeyboard.h"

#include <dlfcn.h>

#include <chrono>

#include <wx/event.h>
#include <wx/window.h>

// wx has no call for any of this: the toolkit's and Xlib's functions are looked
// up in the process, where wx loaded them (a program on another display server
// has no X display and keeps the desktop's way).
namespace {

template <class Function> Function Find(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
}

// The toolkit's display, where it is an X display.
void* X11Display() {
    using Default = void* (*)();
    using Type = unsigned long (*)();
    using IsA = int (*)(void*, unsigned long);
    static const auto display = Find<Default>("gdk_display_get_default");
    static const auto x11 = Find<Type>("gdk_x11_display_get_type");
    static const auto isA = Find<IsA>("g_type_check_instance_is_a");
    void* shown = display ? display() : nullptr;
    return shown && x11 && isA && isA(shown, x11()) ? shown : nullptr;
}

// Xlib's Display of the toolkit's X display.
void* Xlib(void* display) {
    using GetXDisplay = void* (*)(void*);
    static const auto xdisplay = Find<GetXDisplay>("gdk_x11_display_get_xdisplay");
    return display && xdisplay ? xdisplay(display) : nullptr;
}

using GetInputFocus = int (*)(void*, unsigned long*, int*);

// How long after a question shows its keys may still be moved by the toolkit
// (through a window manager, on a busy machine). The screen's time, whatever
// clock the model runs on.
constexpr std::int64_t kWatchMs = 1000;

std::int64_t ScreenMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

bool KeyboardFollowsPointer() {
    if (!X11Display()) return false;
    using DefaultScreen = void* (*)();
    using Intern = void* (*)(const char*);
    using Supports = int (*)(void*, void*);
    static const auto screen = Find<DefaultScreen>("gdk_screen_get_default");
    static const auto intern = Find<Intern>("gdk_atom_intern_static_string");
    static const auto supports = Find<Supports>("gdk_x11_screen_supports_net_wm_hint");
    if (!screen || !intern || !supports || !screen()) return false;
    // What the toolkit itself asks before it gives a window the focus (a window
    // manager that takes requests to activate a window); the toolkit keeps the
    // answer and looks again only now and then.
    return supports(screen(), intern("_NET_ACTIVE_WINDOW")) == 0;
}

bool HasKeyboard(const wxWindow& topLevel) {
    using IsActive = int (*)(void*);
    static const auto active = Find<IsActive>("gtk_window_is_active");
    void* window = topLevel.GetHandle();
    return window && active && active(window) != 0;
}

bool MayTakeKeyboard() {
    if (KeyboardFollowsPointer()) return false;
    // The toolkit's own windows count too: a native question that has the keys.
    struct List {
        void* data;
        List* next;
        List* previous;
    };
    using Toplevels = List* (*)();
    using IsActive = int (*)(void*);
    using Free = void (*)(List*);
    static const auto toplevels = Find<Toplevels>("gtk_window_list_toplevels");
    static const auto active = Find<IsActive>("gtk_window_is_active");
    static const auto free = Find<Free>("g_list_free");
    if (!toplevels || !active || !free) return true;
    List* windows = toplevels();
    bool has = false;
    for (const List* window = windows; window && !has; window = window->next)
        has = active(window->data) != 0;
    free(windows);
    return has;
}

void FocusInsideWindow(wxWindow& control) {
    using Type = unsigned long (*)();
    using IsA = int (*)(void*, unsigned long);
    using Widget = int (*)(void*);
    using ChildFocus = int (*)(void*, int);
    using GrabFocus = void (*)(void*);
    static const auto container = Find<Type>("gtk_container_get_type");
    static const auto isA = Find<IsA>("g_type_check_instance_is_a");
    static const auto canFocus = Find<Widget>("gtk_widget_get_can_focus");
    static const auto childFocus = Find<ChildFocus>("gtk_widget_child_focus");
    static const auto grabFocus = Find<GrabFocus>("gtk_widget_grab_focus");
    void* widget = control.GetHandle();
    if (!widget || !container || !isA || !canFocus || !childFocus || !grabFocus) return;
    // As wx's own SetFocus chooses, without bringing the window up: a control
    // made of several (a drop-down list, a scrolled edit) focuses its first part.
    constexpr int kTabForward = 0; // GTK_DIR_TAB_FORWARD
    if (isA(widget, container()) && !canFocus(widget))
        childFocus(widget, kTabForward);
    else
        grabFocus(widget);
}

void LeaveKeyboardOnShowing(wxWindow& topLevel) {
    using SetFocusOnMap = void (*)(void*, int);
    static const auto focusOnMap = Find<SetFocusOnMap>("gtk_window_set_focus_on_map");
    if (void* window = topLevel.GetHandle(); window && focusOnMap) focusOnMap(window, 0);
}

namespace {

using GetFocusWidget = void* (*)(void*);

void* FocusWidgetOf(void* window) {
    static const auto focus = Find<GetFocusWidget>("gtk_window_get_focus");
    return window && focus ? focus(window) : nullptr;
}

// Every event of the top-level window, ahead of the toolkit's handlers: a key
// pressed while no control has the keys goes to the window's key hook, which
// the toolkit would not call.
int KeyWithoutFocus(void* window, void* event, void* topLevel) {
    using GetKeyval = int (*)(const void*, unsigned*);
    using GetType = int (*)(const void*);
    static const auto keyval = Find<GetKeyval>("gdk_event_get_keyval");
    static const auto type = Find<GetType>("gdk_event_get_event_type");
    constexpr int kKeyPress = 8; // GDK_KEY_PRESS
    if (!type || type(event) != kKeyPress) return 0;
    unsigned key = 0;
    if (FocusWidgetOf(window) || !keyval || !keyval(event, &key)) return 0;
    constexpr unsigned kEscape = 0xff1b, kReturn = 0xff0d, kKeypadEnter = 0xff8d; // GDK_KEY_*
    const int code = key == kEscape        ? WXK_ESCAPE
                     : key == kReturn      ? WXK_RETURN
                     : key == kKeypadEnter ? WXK_NUMPAD_ENTER
                                           : 0;
    if (!code) return 0;
    auto* target = static_cast<wxWindow*>(topLevel);
    wxKeyEvent hook(wxEVT_CHAR_HOOK);
    hook.m_keyCode = code;
    hook.SetEventObject(target);
    target->ProcessWindowEvent(hook);
    return 1;
}

} // namespace

bool HasFocusInside(const wxWindow& topLevel) {
    return FocusWidgetOf(topLevel.GetHandle()) != nullptr;
}

bool HasFocusInside(const wxWindow& topLevel, const wxWindow& control) {
    using IsAncestor = int (*)(void*, void*);
    static const auto isAncestor = Find<IsAncestor>("gtk_widget_is_ancestor");
    void* focus = FocusWidgetOf(topLevel.GetHandle());
    void* widget = control.GetHandle();
    return focus && widget && (focus == widget || (isAncestor && isAncestor(focus, widget)));
}

void KeepKeysWithoutFocus(wxWindow& topLevel) {
    using Handler = void (*)();
    using Connect = unsigned long (*)(void*, const char*, Handler, void*, void*, int);
    static const auto connect = Find<Connect>("g_signal_connect_data");
    void* window = topLevel.GetHandle();
    // The handler goes with the toolkit's window, which goes with topLevel.
    if (window && connect)
        connect(window, "event", reinterpret_cast<Handler>(&KeyWithoutFocus), &topLevel, nullptr, 0);
}

KeyboardHolder::KeyboardHolder() {
    static const auto getFocus = Find<GetInputFocus>("XGetInputFocus");
    void* display = Xlib(X11Display());
    if (!display || !getFocus || MayTakeKeyboard()) return;
    noted_ = getFocus(display, &window_, &revert_) != 0;
    until_ = ScreenMs() + kWatchMs;
}

void KeyboardHolder::PutBack() {
    using SetInputFocus = int (*)(void*, unsigned long, int, unsigned long);
    using Trap = void (*)(void*);
    static const auto getFocus = Find<GetInputFocus>("XGetInputFocus");
    static const auto setFocus = Find<SetInputFocus>("XSetInputFocus");
    static const auto trap = Find<Trap>("gdk_x11_display_error_trap_push");
    static const auto untrap = Find<Trap>("gdk_x11_display_error_trap_pop_ignored");
    static const auto flush = Find<Trap>("gdk_display_flush");
    void* display = X11Display();
    void* xlib = Xlib(display);
    if (!noted_ || !xlib || !getFocus || !setFocus || !trap || !untrap || !flush) return;
    unsigned long now = 0;
    int revert = 0;
    if (ScreenMs() > until_ || !getFocus(xlib, &now, &revert)) noted_ = false;
    if (!noted_ || now == window_) return;
    noted_ = false;
    // The window that had the focus may have gone meanwhile: that error is no fault.
    trap(display);
    constexpr unsigned long kCurrentTime = 0;
    setFocus(xlib, window_, revert_, kCurrentTime);
    flush(display);
    untrap(display);
}
