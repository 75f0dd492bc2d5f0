#pragma once
// The messages the remote-point dialogs share (six languages, Texts6 order), as
// the Optomux/N2 remote points word them.

#include "state/Language.h"

extern const Texts6 kRemoteOverwriteText;  // "Overwrite existing file ?\n\n%s"
extern const Texts6 kRemoteReplaceText;    // "Do you want to replace with data from disk ?\n\n%s"
extern const Texts6 kRemoteWriteDiscText;  // "Error writing to disc"
extern const Texts6 kRemoteSerialPortText; // "Error opening serial communication port."
extern const Texts6 kRemoteTimerText;      // "Error setting timer."
extern const Texts6 kRemoteNotepadText;    // "Error loading the selected program:\n\nNOTEPAD / EXCEL / EXPLORER"

// A save whose reads did not all succeed keeps the previous file: "%s" the first
// point not read, "%s" the file.
extern const Texts6 kRemoteSaveKeptText;
// A restore that could not write every point (its checks or the controller
// refused them): "%d" how many, "%s" the first such point.
extern const Texts6 kRemoteRestoreRefusedText;

// Captions both remote-point dialogs carry.
extern const Texts6 kRemoteCaptionAddress;   // "Address"
extern const Texts6 kRemoteCaptionType;      // "Type"
extern const Texts6 kRemoteCaptionReadPoint; // "Read point"
extern const Texts6 kRemoteCaptionPointPlus; // "Point ++"
extern const Texts6 kRemoteCaptionAddressPlus;
extern const Texts6 kRemoteCaptionAutoSave; // "Auto Save"
extern const Texts6 kRemoteCaptionWrite;    // "Write"
extern const Texts6 kRemoteCaptionMaxToPoll; // "Max remote point to poll"
extern const Texts6 kRemoteCaptionDocument;  // "Generate documentation"

// "Error reading from device", as the BACnet priorities word it (the MP-Bus
// configurator too).
extern const Texts6 kRemoteReadDeviceText;

// The slave-address rule of a slave expansion point (100..103, or 253 for BBT).
extern const Texts6 kRemoteSlaveAddressText;
