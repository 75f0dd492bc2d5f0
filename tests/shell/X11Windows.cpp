#include "tests/shell/X11Windows.h"

// Last: Xlib's macros (None, Status, Bool) would clash with the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace {

Display* Of(void* display) {
    return static_cast<Display*>(display);
}

int ErrorsIgnored(Display*, XErrorEvent*) {
    return 0; // a window that went away while it was looked at
}

std::string TitleOf(Display* display, Window window) {
    char* name = nullptr;
    std::string title;
    if (XFetchName(display, window, &name) && name) title = name;
    if (name) XFree(name);
    return title;
}

Window FindTitledBelow(Display* display, Window parent, const std::string& fragment) {
    Window root = 0, ancestor = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, parent, &root, &ancestor, &children, &count)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        if (TitleOf(display, children[i]).find(fragment) != std::string::npos)
            found = children[i];
        else
            found = FindTitledBelow(display, children[i], fragment);
    }
    if (children) XFree(children);
    return found;
}

} // namespace

X11Windows::X11Windows(const std::string& display) : display_(XOpenDisplay(display.c_str())) {
    if (display_) XSetErrorHandler(ErrorsIgnored);
}

X11Windows::~X11Windows() {
    if (display_) XCloseDisplay(Of(display_));
}

unsigned long X11Windows::FindTitled(const std::string& fragment) const {
    if (!display_) return 0;
    return FindTitledBelow(Of(display_), DefaultRootWindow(Of(display_)), fragment);
}

std::string X11Windows::Title(unsigned long window) const {
    return display_ ? TitleOf(Of(display_), window) : std::string();
}

RgbaImage X11Windows::Grab(unsigned long window) const {
    Display* display = Of(display_);
    XWindowAttributes attributes{};
    if (!display || !XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
        return {};
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image) return {};
    RgbaImage picture = RgbaImage::Filled(attributes.width, attributes.height, RGB(0, 0, 0));
    for (int y = 0; y < attributes.height; ++y)
        for (int x = 0; x < attributes.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            picture.SetPixel(x, y,
                             RGB(static_cast<int>((pixel & image->red_mask) >> 16),
                                 static_cast<int>((pixel & image->green_mask) >> 8),
                                 static_cast<int>(pixel & image->blue_mask)));
        }
    XDestroyImage(image);
    return picture;
}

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
    key.xkey.type = KeyRelease;
    XSendEvent(display, window, True, KeyReleaseMask, &key);
    XFlush(display);
}

std::string X11Windows::TitleUnderPointer() const {
    Display* display = Of(display_);
    if (!display) return {};
    std::string title;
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
    if (count == 1 && format == 32) window = *reinterpret_cast<Window*>(data);
    XFree(data);
    return window ? TitleOf(display, window) : std::string();
}

int CountColour(const RgbaImage& picture, COLORREF colour) {
    int count = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (picture.Pixel(x, y) == colour) ++count;
    return count;
}
