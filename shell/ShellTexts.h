#pragma once
// The shell's six-language texts (es, en, fr, de, it, nl), held as tables: the
// main window's captions, its messages and those of its small dialogs.

#include <array>
#include <vector>

#include "state/Language.h"

// A control's caption on the main window. (Not CaptionText: the device dialogs own that name.)
struct MainCaption {
    int id;
    Texts6 texts;
};

// What ApplyLanguageTexts sets on the main window.
extern const std::vector<MainCaption> kMainCaptions;
// The menu buttons as the paint draws them: control, its own picture, its caption.
struct MenuButtonPicture {
    int id;
    int picture;
    Texts6 caption;
};
extern const std::vector<MenuButtonPicture> kMenuButtonPictures;

// Each language's own name, by index; "English" for any other index.
extern const std::array<const char*, 6> kLanguageNames;
const char* LanguageName(int index);

// Month abbreviations of the clock line, 1..12 (entry 0 "???"), by language.
const char* MonthAbbreviation(int month);

// Start-up and connection.
extern const Texts6 kUseIpQuestion;         // "Use IP connection ?"
extern const Texts6 kMasterAddressQuestion; // "To communicate with the master control, ..." %d
extern const Texts6 kGtw7ComQuestion;       // "To communicate with a slave device in COM%d of GTW7, ..."
extern const Texts6 kWaitCommunication;     // "Wait comunication..."
extern const Texts6 kSelectProject;         // "Select a valid TQ project"

// Connect and identify.
extern const Texts6 kIpErrorText;       // "Error in IP\nAddr.IP/URL:\n[%s]\nCnt.=%u/%u"
extern const Texts6 kUsbErrorText;      // "Error in %s\nAddress:%d (USB)"
extern const Texts6 kSerialErrorText;   // "Error in %s\nAddress:%d (RS485/RS232)"
extern const Texts6 kDaysInService;     // "Days in service"
extern const Texts6 kPathTooLong;       // "The size of the path is greater thab 230 characters ..."
extern const Texts6 kUrgentNotice;      // "URGENT NOTICE: ... v2.79 ..."
extern const Texts6 kUnknownDevice;     // "The device in this address unrecognized."
extern const Texts6 kClockQuestion;     // "The real-time clock in the controller is incorrect. ..."
extern const Texts6 kClockSynchronized; // "Internal device clock was synchronized with PC."
extern const Texts6 kFirmwareReadError; // "Error reading firmware version"

// Status line and logs.
extern const Texts6 kLinkEmulator; // "Attached to emulator"
extern const Texts6 kLinkIp;       // "Connected via IP"
extern const Texts6 kLinkSerial;   // "Using serial interface"
extern const Texts6 kLogsReset;    // "Communication log files: CommOK.LOG + CommERR.LOG have been reset."

// Painting.
extern const Texts6 kWrongClock;     // " Wrong clock setting !"
extern const Texts6 kControllerName; // "  Controller name:               "

// Recent projects, paths and folders.
extern const Texts6 kProjectChangeQuestion; // "Do you want to change the active project? ..." %s %s %s
