#pragma once
// The meter link's diagnostic logs, in the current folder: each entry appended
// with one open-write-close (text mode, so "\n" becomes CR LF). A log that cannot
// be opened is skipped and nothing fails.

#include <string>
#include <string_view>

#include "platform/io/Clock.h"

namespace kwatrix {

inline constexpr const char* kCommOkLog = "CommOK.LOG";
inline constexpr const char* kCommErrLog = "CommErr.LOG";
inline constexpr const char* kBridgeLog = "IP-Opto22_bridge.LOG";

// Appends one entry; false when the log could not be opened.
bool AppendMeterLog(const char* name, std::string_view entry);

// "TIME: %02d:%02d:%02d.%03d DATE: %02d/%02d/%04d\n"
std::string LogTimeLine(const LocalTime& t);
// 68 times the character, and a newline.
std::string LogSeparator(char c);
// A heading filled with '=' (or ':') to 68 characters, and a newline.
std::string LogHeading(std::string_view text, char fill);
// "LOG v1.01, sequence=[%05d]" + tail + " / %s-Dir=[%d]": takes the next
// sequence number.
std::string LogVersionLine(std::string_view tail = {});

} // namespace kwatrix
