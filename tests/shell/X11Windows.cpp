/*
 * Looks at and drives the windows of an X display from outside, over an Xlib connection of its
 * own. Searches walk the window tree by title and return a window id, which the other methods take
 * to read, grab, measure or close that window. Input goes two ways: as events sent to one window,
 * or through the server's test extension as if from the real pointer and keyboard. Without a
 * connection the methods return an empty result, zero or false, or do nothing.
 */
#include "tests/shell/X11Windows.h"

#include <dlfcn.h>

#include <algorithm>
#include <functional>

// Last: Xlib's macros (None, Status, Bool) would clash with the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace {

Display* Of(void* display) {
    return static_cast<Display*>(display);
}

// Xlib's default handler ends the process on a protocol error. With this one the failing call
// returns and its own result tells the caller.
int ErrorsIgnored(Display*, XErrorEvent*) {
    return 0; // a window that went away while it was looked at
}

// A window without a title and one that no longer exists both give an empty string. Xlib allocates
// the name, so it is copied before it is freed.
std::string TitleOf(Display* display, Window window) {
    char* name = nullptr;
    std::string title;
    if (XFetchName(display, window, &name) && name) title = name;
    if (name) XFree(name);
    return title;
}

// Depth first: a child is tested before its own descendants, and the first match ends the search.
// The parent itself is not tested. A window that vanishes during the walk counts as having no
// children, so the search goes on with its siblings.
Window FindBelow(Display* display, Window parent, const std::function<bool(Window)>& wanted) {
    Window root = 0, ancestor = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, parent, &root, &ancestor, &children, &count)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i)
        found = wanted(children[i]) ? children[i] : FindBelow(display, children[i], wanted);
    if (children) XFree(children);
    return found;
}

} // namespace

namespace {

// The X server's test extension, from the library the toolkit also loads (its
// headers are not needed for three calls).
struct TestExtension {
    using Motion = int (*)(Display*, int, int, int, unsigned long);
    using Button = int (*)(Display*, unsigned, int, unsigned long);
    using Key = int (*)(Display*, unsigned, int, unsigned long);
    // A pointer stays null when the library or the function is not found, so callers test it
    // before the call.
    Motion motion = nullptr;
    Button button = nullptr;
    Key key = nullptr;
};

// The library is looked up once per process and stays loaded, because the pointers kept here lead
// into it.
const TestExtension& Extension() {
    static const TestExtension extension = [] {
        TestExtension found;
        if (void* library = dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL)) {
            found.motion = reinterpret_cast<TestExtension::Motion>(dlsym(library, "XTestFakeMotionEvent"));
            found.button = reinterpret_cast<TestExtension::Button>(dlsym(library, "XTestFakeButtonEvent"));
            found.key = reinterpret_cast<TestExtension::Key>(dlsym(library, "XTestFakeKeyEvent"));
        }
        return found;
    }();
    return extension;
}

} // namespace

X11Windows::X11Windows(const std::string& display) : display_(XOpenDisplay(display.c_str())) {
    // Xlib has one error handler for the process: a toolkit's in the same process gets its own back.
    if (display_) previousErrors_ = reinterpret_cast<void*>(XSetErrorHandler(ErrorsIgnored));
}

X11Windows::~X11Windows() {
    if (!display_) return;
    // Closing can still deliver errors of earlier requests, so the ignoring handler is replaced
    // only afterwards. Objects whose lifetimes overlap must be destroyed in reverse order, or the
    // wrong handler is left in place.
    XCloseDisplay(Of(display_));
    XSetErrorHandler(reinterpret_cast<int (*)(Display*, XErrorEvent*)>(previousErrors_));
}

// Matches part of a title and also finds windows that are not mapped. An empty fragment matches
// the first window visited.
unsigned long X11Windows::FindTitled(const std::string& fragment) const {
    if (!display_) return 0;
    Display* display = Of(display_);
    return FindBelow(display, DefaultRootWindow(display), [&](Window window) {
        return TitleOf(display, window).find(fragment) != std::string::npos;
    });
}

// The whole title must match and the window must be viewable, so a hidden window of the same name
// is passed over.
unsigned long X11Windows::FindShown(const std::string& title) const {
    if (!display_) return 0;
    Display* display = Of(display_);
    return FindBelow(display, DefaultRootWindow(display),
                     [&](Window window) { return TitleOf(display, window) == title && Shown(window); });
}

std::string X11Windows::Title(unsigned long window) const {
    return display_ ? TitleOf(Of(display_), window) : std::string();
}

RgbaImage X11Windows::Grab(unsigned long window) const {
    Display* display = Of(display_);
    XWindowAttributes attributes{};
    if (!display || !XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
        return {};
    // The server refuses this for a window partly off the screen; the ignored error then shows as
    // a null image and the result is an empty picture.
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image) return {};
    RgbaImage picture = RgbaImage::Filled(attributes.width, attributes.height, RGB(0, 0, 0));
    for (int y = 0; y < attributes.height; ++y)
        for (int x = 0; x < attributes.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            // The shifts fit a visual with eight bits each for red, green and blue, red highest:
            // pixel 0x336699 becomes 51, 102, 153.
            picture.SetPixel(x, y,
                             RGB(static_cast<int>((pixel & image->red_mask) >> 16),
                                 static_cast<int>((pixel & image->green_mask) >> 8),
                                 static_cast<int>(pixel & image->blue_mask)));
        }
    XDestroyImage(image);
    return picture;
}

// Only asks: the window's program receives the usual delete message and decides what to do. The
// call does not wait for the window to go.
void X11Windows::Close(unsigned long window) const {
    Display* display = Of(display_);
    if (!display || !window) return;
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = window;
    close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    close.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &close);
    // Xlib buffers requests, so without the flush the message could stay here until some later
    // call.
    XFlush(display);
}

void X11Windows::PressReturn(unsigned long window) const {
    Display* display = Of(display_);
    if (!display || !window) return;
    // GTK answers keys only in the window that has the focus.
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XEvent key{};
    key.xkey.type = KeyPress;
    key.xkey.display = display;
    key.xkey.window = window;
    key.xkey.root = DefaultRootWindow(display);
    key.xkey.time = CurrentTime;
    key.xkey.same_screen = True;
    key.xkey.keycode = XKeysymToKeycode(display, XK_Return);
    XSendEvent(display, window, True, KeyPressMask, &key);
    // The release reuses the filled event; only its type and the mask it is sent with change.
    key.xkey.type = KeyRelease;
    XSendEvent(display, window, True, KeyReleaseMask, &key);
    XFlush(display);
}

std::string X11Windows::TitleUnderPointer() const {
    Display* display = Of(display_);
    if (!display) return {};
    std::string title;
    // Goes down from the root to the child under the pointer until there is none. Unnamed windows
    // leave the title alone, so an unnamed button inside a window titled "Settings" gives
    // "Settings".
    for (Window window = DefaultRootWindow(display); window;) {
        Window root = 0, child = 0;
        int rootX = 0, rootY = 0, x = 0, y = 0;
        unsigned mask = 0;
        if (const std::string named = TitleOf(display, window); !named.empty()) title = named;
        if (!XQueryPointer(display, window, &root, &child, &rootX, &rootY, &x, &y, &mask)) break;
        window = child;
    }
    return title;
}

// No value means the window manager publishes no active window. An empty string means that it
// names none, or one without a title.
std::optional<std::string> X11Windows::ActiveTitle() const {
    Display* display = Of(display_);
    if (!display) return std::nullopt;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom active = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    if (XGetWindowProperty(display, DefaultRootWindow(display), active, 0, 1, False, XA_WINDOW, &type,
                           &format, &count, &after, &data) != Success ||
        type != XA_WINDOW) {
        if (data) XFree(data);
        return std::nullopt;
    }
    Window window = 0;
    // Xlib hands out 32-bit items as longs, the size of a Window, so the cast reads exactly one
    // item.
    if (count == 1 && format == 32) window = *reinterpret_cast<Window*>(data);
    XFree(data);
    return window ? TitleOf(display, window) : std::string();
}

unsigned long X11Windows::OpenWindow(const std::string& title, int x, int y, int width, int height) {
    Display* display = Of(display_);
    if (!display) return 0;
    const int screen = DefaultScreen(display);
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), x, y,
                                              static_cast<unsigned>(width), static_cast<unsigned>(height), 1,
                                              BlackPixel(display, screen), WhitePixel(display, screen));
    XStoreName(display, window, title.c_str());
    XSizeHints place{};
    // Marks place and size as the user's choice, which window managers normally respect instead of
    // placing the window themselves.
    place.flags = USPosition | USSize;
    place.x = x;
    place.y = y;
    place.width = width;
    place.height = height;
    XSetWMNormalHints(display, window, &place);
    XWMHints hints{};
    hints.flags = InputHint;
    hints.input = True; // a window manager gives it the focus when it is clicked
    XSetWMHints(display, window, &hints);
    XSelectInput(display, window, KeyPressMask | ButtonPressMask);
    XMapRaised(display, window);
    XSync(display, False);
    // Creates the empty entry by which Typed recognises this window; keys for windows without one
    // are dropped.
    typed_[window];
    return window;
}

std::optional<X11Windows::Area> X11Windows::Shown(unsigned long window) const {
    Display* display = Of(display_);
    XWindowAttributes attributes{};
    if (!display || !XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
        return std::nullopt;
    Window child = 0;
    Area area{0, 0, attributes.width, attributes.height};
    // The attributes give a position relative to the parent, which may be a frame, so the window's
    // inner corner is translated to root coordinates.
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &area.x, &area.y, &child);
    return area;
}

std::optional<X11Windows::Area> X11Windows::Framed(unsigned long window) const {
    Display* display = Of(display_);
    if (!display || !Shown(window)) return std::nullopt;
    // The root's child that holds it: its frame, or itself.
    for (;;) {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, window, &root, &parent, &children, &count)) return std::nullopt;
        if (children) XFree(children);
        if (parent == root) break;
        // Given the root itself, the parent is zero; the next query then fails and no area is
        // returned.
        window = parent;
    }
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes)) return std::nullopt;
    // X draws the border outside width and height: 300 wide with a border of 1 takes up 302.
    return Area{attributes.x, attributes.y, attributes.width + 2 * attributes.border_width,
                attributes.height + 2 * attributes.border_width};
}

unsigned long X11Windows::Root() const {
    return display_ ? DefaultRootWindow(Of(display_)) : 0;
}

// Empties the event queue without blocking and files each key under its own window, so asking for
// one window loses nothing typed in another. The text accumulates: "a" and later "b" are returned
// as "ab" by the second call.
std::string X11Windows::Typed(unsigned long window) {
    Display* display = Of(display_);
    while (display && XPending(display) > 0) {
        XEvent event{};
        XNextEvent(display, &event);
        if (event.type != KeyPress || !typed_.contains(event.xkey.window)) continue;
        char text[8] = {};
        KeySym key = 0;
        const int length = XLookupString(&event.xkey, text, sizeof text, &key, nullptr);
        // Keys such as Shift produce no characters and add nothing.
        typed_[event.xkey.window].append(text, static_cast<std::size_t>(std::max(length, 0)));
    }
    const auto found = typed_.find(window);
    return found == typed_.end() ? std::string() : found->second;
}

bool X11Windows::MovePointer(int x, int y) const {
    Display* display = Of(display_);
    if (!display || !Extension().motion) return false;
    // Screen -1 stands for the one the pointer is on.
    Extension().motion(display, -1, x, y, CurrentTime);
    XSync(display, False);
    return true;
}

// Clicks wherever the pointer is, so MovePointer comes first. The sync waits for the server, not
// for the clicked program to react.
bool X11Windows::Click() const {
    Display* display = Of(display_);
    if (!display || !Extension().button) return false;
    Extension().button(display, Button1, True, CurrentTime);
    Extension().button(display, Button1, False, CurrentTime);
    XSync(display, False);
    return true;
}

// Takes a keysym name such as "Return", not text. No modifier is held, so "A" plays the same key
// as "a" on a usual layout.
bool X11Windows::Press(const std::string& key) const {
    Display* display = Of(display_);
    const KeySym symbol = XStringToKeysym(key.c_str());
    if (!display || !Extension().key || symbol == NoSymbol) return false;
    const unsigned code = XKeysymToKeycode(display, symbol);
    Extension().key(display, code, True, CurrentTime);
    Extension().key(display, code, False, CurrentTime);
    XSync(display, False);
    return true;
}

// Counts exact matches only; blended edge pixels are left out, and an empty picture gives 0.
int CountColour(const RgbaImage& picture, COLORREF colour) {
    int count = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (picture.Pixel(x, y) == colour) ++count;
    return count;
}
