#pragma once
// The texts of the label tools (the label cache refresh, the label editor, its
// listings and the user LCD screen), six languages each in Texts6 order, and the
// fixed tables of the listings.

#include <array>
#include <string>

#include "state/Language.h"

// --- messages ---
extern const Texts6 kLabelReadError;      // "Error reading label"
extern const Texts6 kLabelOverwrite;      // "Overwrite existing file ?\n\n%s"
extern const Texts6 kLabelWriteDisk;      // "Error writing to disk"
extern const Texts6 kLabelWriteDisc;      // "Error writing to disc"
extern const Texts6 kLabelReadDisk;       // "Error reading from disk"
extern const Texts6 kLabelWriteDevice;    // "Error writing to device"
extern const Texts6 kLabelFinished;       // "Finished."
extern const Texts6 kLabelNotDefined;     // "No label defined for this specific point."
extern const Texts6 kLabelImportQuestion; // "Attention:\n\nThe current labels will be overwritten ..."
extern const Texts6 kLastLabelText;       // "Last label = %d"
extern const Texts6 kLabelLeavingText;    // "Saving the device name and reloading the labels..."
extern const Texts6 kProgramStartError; // "Error loading the selected program:\n\nNOTEPAD / EXCEL / EXPLORER"
extern const Texts6 kReindexReport;     // "%d labels were re-indexed.\n..." (L, L - M, M)
extern const Texts6 kLcdFirmwareText;   // "This instruction needs version 2.49 of firmware installed"
extern const Texts6 kLcdEepromReadError; // the EEPROM bytes of the LCD could not be read
// "Error al escribir XEEPROM\n(Etiqueta #%d)", the same in every language.
extern const char* const kLabelWriteFailure;

// --- the listings ---
struct LabelListingWords {
    Texts6 labelWord;      // "LABEL"
    Texts6 nameCaption;    // "Device name:              "
    Texts6 addressCaption; // "Device address:           "
    Texts6 endLine;        // "  [End]\n"
    Texts6 sortLine;       // "  [Sort by region]\n"
};
extern const LabelListingWords kListingWords;

// The short point-type name of a type byte, seven characters blank-padded
// (K_BYTE has six); types above 15 read "???    ".
const std::string& ShortTypeName(int type);
// The region listing's section title of types 1..12 and the count of its points.
const std::string& SectionTitle(int type);
int SectionPointCount(int type);
