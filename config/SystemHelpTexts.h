#pragma once
// The "?" texts of the system parameters and of the COM3 dialogs (six languages).

#include "state/Language.h"

// COM3 of the dual core.
extern const Texts6 kHelpCom3Address;
extern const Texts6 kHelpCom3Protocol;
extern const Texts6 kHelpCom3Bridging;
extern const Texts6 kHelpCom3Alternate;
// MaxMaster, NPDU and Discovery: shared by the system parameters and COM3.
extern const Texts6 kHelpBacnetSetup;

#include <span>
#include <string>

// One "?" button of the system parameters and its text.
struct SystemHelp {
    int buttonId;
    const Texts6* text; // nullptr: the LCD screen codes, built by LcdScreenHelp
};
// The 26 buttons.
std::span<const SystemHelp> SystemHelpButtons();
// The LCD default screen's text: its heading and the screen codes the firmware knows
// (the shorter list from 2.78 on).
std::string LcdScreenHelp(float firmware);
