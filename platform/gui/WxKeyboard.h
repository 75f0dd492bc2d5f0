#pragma once
// Who has the keyboard. On X without a window manager the server gives the keys
// to the window under the pointer until a program makes one of its windows the
// focus, and nothing takes them back from that window when a person clicks
// another program's (no window manager is there to do it): a window of ours made
// the focus kept the keys the person typed into a text viewer, and an Escape
// meant for the viewer ended the program. There this program never makes its
// windows the focus; they take the keys while the pointer is over them, as the
// X server gives them. Under a window manager (or on another display server) a
// window of ours asks for the keyboard only while the program has it: a person
// who clicked another program's window keeps it there.

#include <cstdint>

class wxWindow;

// X without a window manager: the keys go where the pointer is.
bool KeyboardFollowsPointer();
// Whether the top-level window has the keyboard (on X without a window manager:
// the pointer is over it, or it is the X server's focus).
bool HasKeyboard(const wxWindow& topLevel);
// Whether this program may ask for the keyboard for one of its windows: never
// where the keys follow the pointer; elsewhere while one of its windows has it.
bool MayTakeKeyboard();

// Makes the control the focus inside its own window without making that window
// the keyboard's focus: it gets the keys whenever its window does.
void FocusInsideWindow(wxWindow& control);
// A window shown from now on does not ask the window manager for the keyboard.
void LeaveKeyboardOnShowing(wxWindow& topLevel);

// Whether some control inside the top-level window has the keys when the window
// has them. The toolkit takes them from a control it disables and gives them to
// none: the window's keys then reached nothing, not even its Escape.
bool HasFocusInside(const wxWindow& topLevel);
// Whether that control (or a part of it) is the one, whether or not the window
// has the keys now (without a window manager: the pointer is over it).
bool HasFocusInside(const wxWindow& topLevel, const wxWindow& control);
// While no control inside topLevel has the keys, Escape and Enter typed into its
// window still reach its key hook (wxEVT_CHAR_HOOK).
void KeepKeysWithoutFocus(wxWindow& topLevel);

// The keyboard's focus where this program may not take it, noted when made: the
// toolkit makes a native question (or its owner) the focus when it shows one.
// PutBack, called now and then while the question runs, gives the keys back the
// first time they moved (a window manager moves them a moment later), within a
// second; what a person does after that stays as it is.
class KeyboardHolder {
public:
    KeyboardHolder();
    void PutBack();

private:
    bool noted_ = false;
    unsigned long window_ = 0; // X window, PointerRoot (1) or None (0)
    int revert_ = 0;
    std::int64_t until_ = 0; // steady clock, milliseconds
};
