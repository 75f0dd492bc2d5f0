#pragma once
// Six-language message texts: es, en, fr, de, it, nl, in that order, as cp1252.

#include <array>
#include <string>

using LinkTexts = std::array<std::string, 6>;

// The text of the current language (g_language); English for any other value.
const std::string& PickText(const LinkTexts& texts);

// Shared texts of the link's dialogs.
extern const LinkTexts kTimerFailureText; // "Error setting timer."
