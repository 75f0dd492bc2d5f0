#pragma once
// The programs hold text as Windows-1252 bytes in std::string, as the original
// did, so file bytes and fixed column widths come out exactly. Source files are
// UTF-8: literals with non-ASCII letters go through W().

#include <string>
#include <string_view>

// Every byte maps to one character; the five bytes cp1252 leaves undefined map
// to the C1 controls of the same value, so any byte string survives a round trip.
std::string Cp1252ToUtf8(std::string_view cp1252);
// Characters without a cp1252 form become '?', and so does each byte of malformed UTF-8.
std::string Utf8ToCp1252(std::string_view utf8);

// ASCII letters compared without case, as the C run-time's _stricmp compared them.
bool EqualsNoCase(std::string_view a, std::string_view b);
bool StartsNoCase(std::string_view text, std::string_view head);

// A UTF-8 source literal as cp1252 bytes: W("Revisión").
inline std::string W(std::string_view utf8Literal) {
    return Utf8ToCp1252(utf8Literal);
}
