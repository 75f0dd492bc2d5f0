/*
 * Turns the four-line settings text into CommSettings and back, and reads or writes it as a whole
 * file. Each line is looked up on its own, so a bad one leaves its field alone and the others
 * still count.
 */
#include "meter/CommSettings.h"

#include <cstdio>
#include <sstream>

#include "platform/io/TextFile.h"

namespace kwatrix {

namespace {

constexpr std::size_t kLineLimit = 250;

// Line n (0-based) read with "%u", as sscanf reads it.
std::optional<unsigned> LineValue(const std::string& text, int n) {
    std::istringstream lines(text);
    std::string line;
    for (int i = 0; i <= n; ++i)
        if (!std::getline(lines, line)) return std::nullopt;
    unsigned value = 0;
    // Text after the number is ignored, so "3 x" gives 3; "-1" wraps to the largest unsigned
    // value, which the range checks for port, address and value then catch.
    if (std::sscanf(line.substr(0, kLineLimit).c_str(), "%u", &value) != 1) return std::nullopt;
    return value;
}

} // namespace

void ParseCommSettings(const std::string& text, CommSettings& settings) {
    // A number that names no port checks none, whatever its size.
    if (const auto port = LineValue(text, 0))
        settings.comPort =
            *port >= 1 && *port <= static_cast<unsigned>(kCommPorts) ? static_cast<int>(*port) - 1 : -1;
    if (const auto address = LineValue(text, 1))
        settings.busAddress = *address >= 1 && *address <= 255 ? static_cast<int>(*address) : 1;
    if (const auto flag = LineValue(text, 2)) settings.legacyWindows = *flag != 0 ? 1 : 0;
    if (const auto value = LineValue(text, 3))
        settings.legacyWindowsValue = *value >= 1000 && *value <= 100000 ? *value : 10000;
}

std::string FormatCommSettings(const CommSettings& settings) {
    // The port goes out as a number, not an index: 1 is written as 2, and -1 as 0, which
    // ParseCommSettings turns back into -1.
    return Format("%d\n%d\n%d\n%d\n", settings.comPort + 1, settings.busAddress, settings.legacyWindows,
                  static_cast<int>(settings.legacyWindowsValue));
}

std::optional<std::string> ReadCommSettingsFile() {
    std::string text;
    if (!ReadTextFile(kCommSettingsFile, text)) return std::nullopt;
    return text;
}

void WriteCommSettingsFile(const CommSettings& settings) {
    WriteTextFile(kCommSettingsFile, FormatCommSettings(settings));
}

} // namespace kwatrix
