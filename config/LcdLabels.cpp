/*
 * Converts 8-byte labels between the controller's bytes, the text shown on screen and the lines of
 * a section file, and steps the number at a label's end. The functions keep no state;
 * kLcdLabelCodec groups the ones that the shared section-file code needs to save and restore
 * labels.
 */
#include "config/LcdLabels.h"

#include <algorithm>

#include "device/SectionFile.h"
#include "platform/io/TextFile.h"

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == kBlankMark;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

std::string LcdLabelDisplay(std::span<const std::uint8_t, kLcdLabelBytes> bytes) {
    std::string shown;
    for (std::uint8_t byte : bytes)
        shown += byte == 0x00 || byte == ' ' || byte == 0xFF ? kBlankMark : static_cast<char>(byte);
    return shown;
}

std::optional<std::array<std::uint8_t, kLcdLabelBytes>> LcdLabelImage(const std::string& label) {
    if (label.size() > kLcdLabelBytes) return std::nullopt;
    std::array<std::uint8_t, kLcdLabelBytes> image;
    image.fill(' ');
    for (std::size_t i = 0; i < label.size(); ++i)
        image[i] = static_cast<std::uint8_t>(label[i]);
    // The blanks go in first, then the text, then the zero: "ABC" becomes A, B, C, 0 and four
    // blanks.
    if (label.size() < kLcdLabelBytes) image[label.size()] = 0;
    return image;
}

std::array<std::uint8_t, kLcdLabelBytes> LcdLabelHeld(std::span<const std::uint8_t, kLcdLabelBytes> bytes) {
    std::array<std::uint8_t, kLcdLabelBytes> held;
    std::transform(bytes.begin(), bytes.end(), held.begin(),
                   [](std::uint8_t b) { return b == 0x00 ? ' ' : b; });
    return held;
}

namespace {

std::string LcdLabelName(int index) {
    return Format("label %d", index + 1);
}

std::vector<std::string> LcdLabelLines(int, std::span<const std::uint8_t> record) {
    const auto held = LcdLabelHeld(record.first<kLcdLabelBytes>());
    return {std::string(held.begin(), held.end())};
}

RecordFromLines LcdLabelOfLines(int, std::span<const std::string> lines) {
    // A label is text: a zero byte ends it, as it ends the reader's string.
    const std::string_view text = WithoutLineEnd(lines[0]);
    // Without a zero byte, find returns the largest size_t, so min falls back to the text's length
    // or to 8. The label thus never exceeds 8 characters, which is why the optional returned by
    // LcdLabelImage is used untested.
    const std::string label(
        text.substr(0, std::min({text.find('\0'), text.size(), std::size_t{kLcdLabelBytes}})));
    const auto image = LcdLabelImage(label);
    RecordFromLines record;
    record.bytes.assign(image->begin(), image->end());
    return record;
}

bool LcdLabelUnused(int, std::span<const std::uint8_t> record) {
    return std::all_of(record.begin(), record.end(),
                       [](std::uint8_t b) { return b == 0x00 || b == ' ' || b == 0xFF; });
}

} // namespace

const SectionCodec kLcdLabelCodec = {
    "LCD_REMOTO.INI", "[LCD REMOTO]",  kLcdLabelCount, 1, false, LcdLabelName,
    LcdLabelLines,    LcdLabelOfLines, LcdLabelUnused,
};

std::string IncrementLcdLabel(const std::string& label) {
    // The last character that is no blank, searched from the 8th back to the 2nd.
    std::size_t at = std::min<std::size_t>(label.size(), kLcdLabelBytes);
    while (at > 1 && IsBlank(label[at - 1]))
        --at;
    // An empty label, or one with nothing but blanks after its first character, comes back
    // unchanged, since the steps below also need the character before the last.
    if (at <= 1) return label;
    const std::size_t c = at - 1;
    std::string result = label.substr(0, c);
    const char last = label[c];
    if (last != '9') return result + static_cast<char>(last + 1);
    const char before = label[c - 1];
    if (IsDigit(before) && before != '9') {
        result.back() = static_cast<char>(before + 1);
        return result + '0';
    }
    if (before == '9') {
        result.back() = '1';
        // "A99" becomes "A1" plus "00", one character longer than before; LcdLabelImage returns no
        // image when a result passes 8 characters.
        return result + "00";
    }
    return result + "10";
}
