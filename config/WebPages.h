#pragma once
// The PC-side web pages and logs of the virtual web server (CWebSever), as pure
// text: the header with the controller's clock, the five point pages and the
// CSV log lines. Fixed Spanish texts, whatever the user-interface language.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct WebClock {
    int day = 0;
    int month = 0;
    int year = 0;
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
};
// An accepted read of the clock (table 0x6F sub 7).
WebClock DecodeWebClock(const std::string& reply);

enum class WebPage { AnalogInputs, AnalogOutputs, BinaryInputs, BinaryOutputs, RemotePoints };
inline constexpr int kWebAnalogInputs = 40;
inline constexpr int kWebAnalogOutputs = 10;
inline constexpr int kWebBinaryInputs = 40;
inline constexpr int kWebBinaryOutputs = 60;
inline constexpr int kWebRemotePoints = 50;
int WebPagePoints(WebPage page);
const char* WebPageFile(WebPage page); // "ai.html" ...
const char* WebLogFile(WebPage page);  // "ai_log.csv", "ao_log.csv", "rmt_log.csv"; nullptr for the binary pages
inline constexpr float kWebNotRead = -9999.0f;

// What one page lists: a value per point (analog and remote), a flag per point
// (binary: on; remote: off line) and the labels; sized to the page's points.
struct WebRows {
    std::vector<float> values;
    std::vector<std::uint8_t> flags;
    std::vector<std::string> labels;
};

// Device text in a page: &, <, >, ' and " escaped.
std::string HtmlEscape(std::string_view text);
float ClampWebValue(float value); // into -9999.99 .. 9999.99

// The page head every page starts with; a home-page address (a setting) is
// linked when set.
std::string WebPageHeader(const WebClock& clock, const std::string& homePage);
inline constexpr const char* kWebPageEnd = "</P></center></BODY></HTML>";
// A point page whole: header, the table (or the disabled note) and the end.
std::string WebPageText(WebPage page, bool enabled, const WebClock& clock, const std::string& homePage,
                        const WebRows& rows);
// One log line of an analog or remote page, its line end included.
std::string WebLogLine(WebPage page, bool enabled, const WebClock& clock, const std::vector<float>& values);
