#pragma once
// The fifty 8-byte LCD labels of the controller's EEPROM (9600..9999), which it
// also uses as the BACnet/MSTP names of RMT-1..50: how a label is shown, the
// image a write sends, and the "Copy ++" number increment. Pure functions.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

inline constexpr int kLcdLabelCount = 50;
inline constexpr int kLcdLabelBytes = 8;
inline constexpr char kBlankMark = '\xB7'; // "·" in cp1252

// EEPROM address of byte 0 of label n (1..50).
constexpr int LcdLabelAddress(int n) {
    return 9592 + kLcdLabelBytes * n;
}

// The display form: 0x00, blanks and 0xFF bytes become the blank mark; always 8 characters.
std::string LcdLabelDisplay(std::span<const std::uint8_t, kLcdLabelBytes> bytes);

// The 8 bytes a write sends: the label's characters, a terminating 0 when it is
// shorter than 8, blanks after it. Never more than 8 bytes: an 8-character label
// has no terminating 0. A label longer than 8 characters is no label (empty).
std::optional<std::array<std::uint8_t, kLcdLabelBytes>> LcdLabelImage(const std::string& label);

// "LCD_REMOTO.INI": a label's line as a save writes it, the bytes as they are:
// the characters before its terminating zero when only blanks follow that zero
// (as a write stores a shorter label), else all eight. The display form would
// turn blanks, zeros and erased 0xFF bytes into 0xB7 ones on a restore. A label
// no line carries so (a CR or LF, a zero followed by other than blanks) is named.
struct LcdLabelLine {
    std::string line;
    std::string refusal; // "" when the restore writes the bytes back
};
LcdLabelLine LcdLabelSectionLine(int n, std::span<const std::uint8_t, kLcdLabelBytes> bytes);
// The label a restore takes from a line: its first 8 characters, without the line end.
std::string LcdLabelFromLine(std::string_view line);

// "Copy ++": the label with its trailing number (or letter) stepped: A->B, 19->20,
// 99->100, X9->X10; what follows the changed characters is cut off.
std::string IncrementLcdLabel(const std::string& label);
