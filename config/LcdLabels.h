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

#include "device/SectionCodec.h"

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

// The label as the controller holds it, a 0x00 byte taken as the blank it
// counts as: the record of "LCD_REMOTO.INI" that a save reads.
std::array<std::uint8_t, kLcdLabelBytes> LcdLabelHeld(std::span<const std::uint8_t, kLcdLabelBytes> bytes);

// "LCD_REMOTO.INI": a line of eight characters per label, each byte as it is
// held (a 0x00 as a blank, 0xFF as it is), so that this reader and one that
// takes a line whole read the same label. A restore takes the line's first
// eight characters as the label and writes its image; a shorter line (this
// program's earlier form) is written as a shorter label: its characters, a zero
// and blanks. A label of blanks (or erased 0xFF bytes, or zeros) is an unused slot.
extern const SectionCodec kLcdLabelCodec;

// "Copy ++": the label with its trailing number (or letter) stepped: A->B, 19->20,
// 99->100, X9->X10; what follows the changed characters is cut off.
std::string IncrementLcdLabel(const std::string& label);
