#pragma once
// Texts of the feature buttons, their notices and gates (six languages, Texts6 order).

#include <string>

#include "device/DeviceTexts.h" // kNotAvailableText
#include "state/Language.h"

extern const Texts6 kEmulatorNoticeText;   // "Emulator does not support this API yet."
extern const Texts6 kGtw7NoticeText;       // "GTW7 in stand alone mode does not support this API."
extern const Texts6 kMemoryWarningText;    // "WARNING:\n\nChanging these settings improperly ..."
extern const Texts6 kIpRuleText;           // "Adjust of remote server points only via IP. ..."
extern const Texts6 kClockSetText;         // "Internal device clock was synchronized with PC."

// The warning of the system-parameter buttons: Spanish in every language.
const std::string& SpanishWarningText();
