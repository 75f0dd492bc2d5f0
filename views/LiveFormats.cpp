/*
 * Turns bytes, the language number and a mark count into display text. The prefixes read
 * g_language at each call, so a change of language shows from the next call on.
 */
#include "views/LiveFormats.h"

#include <algorithm>

#include "device/DeviceTexts.h"
#include "platform/io/TextFile.h"
#include "state/RunMode.h"

namespace {

constexpr int kLastResBit = 255;

} // namespace

std::string BitGroupText(int byte, std::size_t characters) {
    std::string text = "0000-0000";
    // Bits 4 to 7 land one place further right to step over the dash: 0x11 gives "1000-1000".
    for (int bit = 0; bit < 8; ++bit)
        if (byte & (1 << bit)) text[static_cast<std::size_t>(bit < 4 ? bit : bit + 1)] = '1';
    return text.substr(0, characters);
}

std::string ResBitRowText(int first, int byte) {
    // With first = 248 the row is 249..255 and its last character becomes x whatever bit 7 holds;
    // first = 240 still ends at 248.
    const bool last = first + 8 > kLastResBit;
    std::string row = Format("RES_BIT  [%03d..%03d - %03d..%03d]\t\t", first + 1, first + 4, first + 5,
                             last ? kLastResBit : first + 8);
    std::string group = BitGroupText(byte);
    if (last) group.back() = 'x';
    return row + group;
}

const char* AnalogInputPrefix() {
    switch (g_language) {
    case 0:
    case 2:
        return "EA";
    case 3:
        return "AE";
    case 4:
        return "IA";
    default:
        return "AI"; // English, Dutch and any other value
    }
}

const char* AnalogOutputPrefix() {
    switch (g_language) {
    case 0:
    case 2:
        return "SA";
    case 3:
        return "AA";
    case 4:
        return "UA";
    case 5:
        return "AU";
    default:
        return "AO";
    }
}

std::string UpdatingText(int marks, char mark) {
    // A negative count becomes 0 first, since the cast would turn it into a huge length.
    return kUpdatingMark + std::string(static_cast<std::size_t>(std::max(marks, 0)), mark);
}
