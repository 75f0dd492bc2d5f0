/*
 * Formats the lines of the meter logs and appends entries; building a version line advances the
 * shared g_commSequence, even if the line is never written.
 */
#include "meter/MeterLog.h"

#include "meter/KwatrixState.h"
#include "platform/io/TextFile.h"

namespace kwatrix {

namespace {
constexpr int kLogVersionMajor = 1; // log format 1.01
constexpr int kLogVersionMinor = 1;
constexpr std::size_t kLineWidth = 68;
} // namespace

bool AppendMeterLog(const char* name, std::string_view entry) {
    return AppendTextFile(name, entry);
}

std::string LogTimeLine(const LocalTime& t) {
    return Format("TIME: %02d:%02d:%02d.%03d DATE: %02d/%02d/%04d\n", t.hour, t.minute, t.second, t.millisecond,
                  t.day, t.month, t.year);
}

std::string LogSeparator(char c) {
    return std::string(kLineWidth, c).append("\n");
}

// Longer text is kept whole, not cut; a 3-character text gets 65 fill characters.
std::string LogHeading(std::string_view text, char fill) {
    std::string line(text);
    if (line.size() < kLineWidth) line.append(kLineWidth - line.size(), fill);
    return line + "\n";
}

// The line has no newline of its own. The tail is printed by length, since a string_view need not
// end in a null.
std::string LogVersionLine(std::string_view tail) {
    return Format("LOG v%d.%02d, sequence=[%05d]%.*s / %s-Dir=[%d]", kLogVersionMajor, kLogVersionMinor,
                  g_commSequence++, static_cast<int>(tail.size()), tail.data(), g_portName.c_str(),
                  g_busAddress);
}

} // namespace kwatrix
