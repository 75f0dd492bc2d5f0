#pragma once
// Six-language texts: es, en, fr, de, it, nl, in that order, as cp1252. Every
// user-visible text of Celmora is picked at its point of use with Tr6.

#include <array>
#include <string>

using Texts6 = std::array<std::string, 6>;

// The text of the current language (g_language); English for any other value.
const std::string& Tr6(const Texts6& texts);
// The text of `language`, likewise.
const std::string& Tr6(const Texts6& texts, int language);

// Shared texts of the link's dialogs.
extern const Texts6 kTimerFailureText;    // "Error setting timer."
extern const Texts6 kSerialPortErrorText; // "Error opening serial communication port."
