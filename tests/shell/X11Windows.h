#pragma once
// A look at the top-level windows of an X server from outside the program that
// shows them: find one by its title, grab what it shows, close it as the close
// box does. Xlib's own headers stay in the source file (their macros clash with
// the framework's names).

#include <map>
#include <optional>
#include <string>

#include "platform/ui/Bitmaps.h"

class X11Windows {
public:
    explicit X11Windows(const std::string& display);
    ~X11Windows();
    X11Windows(const X11Windows&) = delete;
    X11Windows& operator=(const X11Windows&) = delete;

    bool Connected() const { return display_ != nullptr; }
    // The first window whose title holds the fragment, or 0.
    unsigned long FindTitled(const std::string& fragment) const;
    std::string Title(unsigned long window) const;
    // A window on the screen whose title is the one given, whole; or 0.
    unsigned long FindShown(const std::string& title) const;
    // What the window shows; an invalid image while it is not on the screen.
    RgbaImage Grab(unsigned long window) const;
    // Asks the window to close, as its close box does.
    void Close(unsigned long window) const;
    // Presses and releases Return in the window, as a person answering its
    // default button does.
    void PressReturn(unsigned long window) const;
    // The title of the innermost titled window under the pointer: the window a
    // click goes to, as the X server stacks them now.
    std::string TitleUnderPointer() const;
    // The title of the window the window manager made active; none without a
    // window manager (no _NET_ACTIVE_WINDOW on the root).
    std::optional<std::string> ActiveTitle() const;

    // Another program's window (this connection is a client of its own): shown
    // where asked, as its program asks (a window manager frames it), and taking
    // the keys the X server gives it.
    unsigned long OpenWindow(const std::string& title, int x, int y, int width, int height);
    struct Area {
        int x = 0, y = 0, width = 0, height = 0;
    };
    // Where a window shows on the screen, once it does, and where the frame a
    // window manager put around it stands (the window itself without one).
    std::optional<Area> Shown(unsigned long window) const;
    std::optional<Area> Framed(unsigned long window) const;
    unsigned long Root() const; // the whole screen, for Grab
    // What was typed into the windows it opened, each key a character (Escape
    // "\x1b", Return "\r"), since they opened.
    std::string Typed(unsigned long window);

    // A person at the pointer and the keyboard, through the X server's test
    // extension: what reaches which window is the X server's choice. False when
    // the extension is not there.
    bool MovePointer(int x, int y) const;
    bool Click() const;
    bool Press(const std::string& key) const; // a key's name: "a", "Escape"

private:
    void* display_ = nullptr;
    void* previousErrors_ = nullptr;
    std::map<unsigned long, std::string> typed_;
};

int CountColour(const RgbaImage& picture, COLORREF colour);
