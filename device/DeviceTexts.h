#pragma once
// Texts that recur across the device dialogs (six languages, Texts6 order).

#include <array>

#include "state/Language.h"

// Messages.
// The port and timer messages are the link's: kSerialPortErrorText, kTimerFailureText.
extern const Texts6 kTextOverwrite;       // "Overwrite existing file ?\n\n%s"
extern const Texts6 kTextReplace;         // "Do you want to replace with data from disk ?\n\n%s"
extern const Texts6 kTextWriteDisc;       // "Error writing to disc"
extern const Texts6 kTextReadDisk;        // "Error reading from disk"
extern const Texts6 kTextWriteDevice;     // "Error writing to device"
extern const Texts6 kTextReadDevice;      // "Error reading from device"
extern const Texts6 kEepromReadErrorText; // "Error reading system EEPROM data."
extern const Texts6 kTextUnreadRegisters; // registers a read could not fetch, "%s" the list
extern const Texts6 kTextUnparsedLines;   // file lines that are no valid value, "%s" the list
// A save that could not read every record: "%s" the records, "%s" the file left as it was.
extern const Texts6 kTextUnreadKept;
// A save whose file cannot carry some records in use exactly: "%s" names them.
extern const Texts6 kTextSavedInexact;
extern const Texts6 kFirmwareRefusal;     // the firmware gate: "Detected firmware version: %1.3f ..."
extern const Texts6 kProgrammerLevelText; // "Incorrect access key programmer level."
extern const Texts6 kNotAvailableText;    // "This feature is not available in this build."
// "Incorrect access key administrator level."
extern const Texts6 kAdministratorLevelText;
// A path with blanks: "The name of the file or folders containing it must not have spaces, ...%s"
extern const Texts6 kPathHasBlanks;
// A path above 230 characters: "The size of the path containing the project exceeds 230 characters, ...%s"
extern const Texts6 kProjectPathTooLong;

// Captions of the standard operations.
extern const Texts6 kCaptionRead;            // "Read"
extern const Texts6 kCaptionSaveChanges;     // "Save changes"
extern const Texts6 kCaptionExit;            // "Exit"
extern const Texts6 kCaptionCancel;          // "Cancel"
extern const Texts6 kCaptionSaveToDisk;      // "Save to disk"
extern const Texts6 kCaptionRestoreFromDisk; // "Restore from disk"
extern const Texts6 kCaptionName;            // "Name"
extern const Texts6 kCaptionLimitsBox;       // "Enable limits MIN/MAX"

// The placeholders that label statics show while the label cache loads.
inline constexpr const char* kUpdatingNames[3] = {"Updating    ...", "names          ", "please wait      "};

// "Updating" and six blanks: the start of the viewers' status line.
inline constexpr const char* kUpdatingMark = "Updating      ";

// The fixed meanings of the RES_BIT registers, as the RES_BIT editor and viewer
// show them (11 lines).
extern const std::array<Texts6, 11> kResBitLegend;

// "Error loading NOTEPAD." (the same in every language)
inline constexpr const char* kNotepadError = "Error loading NOTEPAD.";
