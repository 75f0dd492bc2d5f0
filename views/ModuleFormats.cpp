/*
 * Turns raw module values into the texts, LED pattern and polling offsets that the module dialogs
 * use; each function depends on its arguments alone.
 */
#include "views/ModuleFormats.h"

#include "platform/io/TextFile.h"

namespace {

// The low `count` bits of value, one digit each, the lowest leftmost.
std::string BitDigits(int value, int count) {
    std::string digits;
    // Starts at bit 0, so the value 5 in four digits reads "1010".
    for (int bit = 0; bit < count; ++bit)
        digits += (value >> bit) & 1 ? '1' : '0';
    return digits;
}

} // namespace

std::string AuxFInputsText(int inputs1to8, int inputs9to12) {
    return "EB1..12 = " + BitDigits(inputs1to8, 4) + "-" + BitDigits(inputs1to8 >> 4, 4) + "-" +
           BitDigits(inputs9to12, 4);
}

std::string AuxFLedsText(int leds) {
    return "LED1..7 = " + BitDigits(leds, 4) + "-" + BitDigits(leds >> 4, 3);
}

int NextLedPattern(int pattern) {
    switch (pattern) {
    case 1:
    case 2:
    case 4:
    case 8:
    case 16:
    case 32:
        return pattern * 2;
    default:
        return 1;
    }
}

ShxRow ShxRowText(float humidity, float fahrenheit) {
    // The exact comparison with zero is the no-reading test, so a humidity that came with it is
    // dropped too.
    if (fahrenheit == 0.0f) return {"???", "???", "???"};
    const double f = fahrenheit;
    return {Format("%1.0f%c", static_cast<double>(humidity), '%'), Format("%1.1f", (f - 32.0) / 1.8),
            Format("%1.0f", f)};
}

int AuxCReadingOffset(int step) {
    // Steps 0, 1, 2 read offsets 3, 4, 5 and steps 3, 4, 5 read 0, 1, 2.
    if (step < 3) return step + 3; // phase-to-phase 1..3
    if (step < 6) return step - 3; // phase-to-neutral 1..3
    return step;                   // circuits A..D, then the two unbalances
}
