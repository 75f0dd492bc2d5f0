#pragma once
// The shell's pictures, drawn by code into the bitmap registry at the sizes the
// main window uses them: the status lamps and chips (35 x 35), the logos (35 x 23),
// the menu buttons' pictures (100 x 100; 200 x 100 for Exit and the easy start),
// the link icons and the program's icons.

#include "platform/ui/Canvas.h"

enum : int {
    IDB_LAMP_UNKNOWN = 275, // yellow lamp with three question marks
    IDB_LAMP_OFF = 276,     // grey lamp: blink off phase, polling off
    IDB_LAMP_ALARM = 277,   // red lamp
    IDB_LAMP_GOOD = 278,    // green lamp
    IDB_PLC_OFF = 314,      // crossed-out PLC OFF sign
    IDB_CHIP_DUAL = 354,    // controller chip marked dual core
    IDB_CHIP = 355,         // controller chip
    IDB_CHIP_GREY = 356,    // grey chip
    IDB_CHIP_GATEWAY = 412, // gateway chip
    IDB_LOGO_TQ = 361,      // logo of the TQ line (hardware revision 2)
    IDB_LOGO_BLANK = 362,
    IDB_RED_CROSS = 307, // a button while no controller is identified
    IDB_NO_ENTRY = 428,  // a button while the controller was identified fewer than two times
    IDB_EXIT = 303,
    IDB_EASY_START = 366,
    IDB_LINK_SERIAL = 440, // the link icons beside the status line's link text
    IDB_LINK_IP = 441,
    IDB_LINK_EMULATOR = 442,
};

// The background of every button picture that shows a controller ready for its
// feature; the red cross and the no-entry sign never use it.
inline constexpr COLORREF kReadyPictureColour = RGB(24, 96, 168);
// The green lamp's own colour, found in no other picture of the main window.
inline constexpr COLORREF kGoodLampColour = RGB(16, 176, 40);

void RegisterShellPictures();
