#pragma once
// How the live viewers show what they read: bit groups, RES_BIT rows, the point
// prefixes of the analog viewer by language. Pure text functions.

#include <string>

// A byte as "0000-0000": the character of bit k is "1" when it is set, bit 0
// leftmost, a dash after the fourth. `characters` cuts it (4 for a group of four).
std::string BitGroupText(int byte, std::size_t characters = 9);

// The row of RES_BIT b+1..b+8: "RES_BIT  [%03d..%03d - %03d..%03d]\t\t" and the
// byte's bit group. The group from 249 ends at 255, with "x" for the missing 256.
std::string ResBitRowText(int first, int byte);

// Point prefixes of the analog viewer's labels in the current language.
const char* AnalogInputPrefix();  // "AI", Spanish and French "EA", German "AE", ...
const char* AnalogOutputPrefix(); // "AO", Spanish and French "SA", German "AA", ...

// "Updating" and six blanks, then the progress mark repeated `marks` times.
std::string UpdatingText(int marks, char mark);
