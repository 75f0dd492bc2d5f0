#pragma once
// The one table of operand kinds, by the kind byte as a block stores it (0..15):
// the report's and the description's names (AI, BI, AO, BO by language), the
// ladder cell's name texts, the drawing's short names and the cross-reference
// headings. Kind bytes of 16 and above have no row: nothing reads past 15.

#include <string>
#include <string_view>

inline constexpr int kOperandKindRows = 16;

// "NULL", "AI" .. "K_BYT", "???x" .. "???z"; AI, BI, AO, BO by language
// (English for any value outside 0..5); "???" for a kind byte outside 0..15.
std::string_view DocKindName(int kindByte, int language);

// The ladder cell's name text, the same in every language: "   AI-%d        "
// with the number, twelve blanks for kind 0; any kind byte outside 0..12 shows
// "???-", the kind byte and the number in brackets.
std::string OperandCellText(int kindByte, int number);
// The jump and call graph's operand text: " AI-%d " with the number ("  BO-%d "
// with two blanks, " NULL " for kind 0); any other kind byte as the cell's.
std::string GraphOperandText(int kindByte, int number);

// The drawing's cell name: the report's, with R_BIT, R_FLT and TmST for the
// result registers and timers.
std::string_view DrawingKindName(int kindByte, int language);

// The entry of the instruction dialogs' kind lists, the same in every
// language; kinds 0..12 (the list index is the kind), empty for any other.
inline constexpr int kDialogKindCount = 13;
std::string_view KindListText(int kind);

// The heading of a kind's cross-reference section: Spanish by default, seven
// of them by language. Empty for a kind outside 0..15.
const std::string& CategoryHeading(int kind, int language);
