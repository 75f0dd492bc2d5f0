/*
 * Splits a request address into path, message id and device frame, and builds the HTML text sent
 * back. Parsing cuts the address at the first "?", looks up values in the still encoded query, and
 * percent-decodes only the frame. The resulting path has the form that the page lookup compares,
 * exactly and with case. The functions keep no state between calls, so a missing id or frame shows
 * only in the request's flags.
 */
#include "sim/RelayProtocol.h"

#include <cstdlib>

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string PercentDecode(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both digits must exist and be hex, else the "%" is copied as it stands: "%41" gives "A",
        // but "%4" and "%zz" stay unchanged.
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
            HexValue(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// The value of key=... in the query; the frame never holds "&", so "&" ends it.
std::optional<std::string_view> QueryValue(std::string_view query, std::string_view key) {
    std::size_t at = 0;
    // The first match wins. An `at` equal to the size is still a valid substr start, and the step
    // past the last pair ends the loop.
    while (at <= query.size()) {
        std::size_t end = query.find('&', at);
        if (end == std::string_view::npos) end = query.size();
        const std::string_view pair = query.substr(at, end - at);
        if (pair.size() > key.size() && pair.starts_with(key) && pair[key.size()] == '=')
            return pair.substr(key.size() + 1);
        at = end + 1;
    }
    return std::nullopt;
}

} // namespace

RelayRequest ParseRelayRequest(std::string_view address) {
    RelayRequest request;
    if (address.starts_with("http://")) {
        const std::size_t slash = address.find('/', 7);
        address = slash == std::string_view::npos ? std::string_view("/") : address.substr(slash);
    }
    const std::size_t question = address.find('?');
    request.path = std::string(address.substr(0, question));
    if (question == std::string_view::npos) return request;
    const std::string_view query = address.substr(question + 1);

    if (auto id = QueryValue(query, "id")) {
        const std::string digits(*id);
        char* end = nullptr;
        const long value = std::strtol(digits.c_str(), &end, 10);
        // The whole value must be a number: "12" sets the id, while "12x" or an empty value leaves
        // hasId false.
        if (!digits.empty() && end && *end == '\0') {
            request.hasId = true;
            request.id = value;
        }
    }
    if (auto cmd = QueryValue(query, "cmd")) {
        std::string frame = PercentDecode(*cmd);
        // Searched after decoding, so "%5Cr" ends the frame too. Without a marker the whole value
        // is kept, and the CR is added either way.
        const std::size_t marker = frame.find("\\r");
        if (marker != std::string::npos) frame.resize(marker);
        request.hasFrame = true;
        request.frame = frame + "\r";
    }
    return request;
}

std::optional<SimDevice> DeviceForPage(std::string_view path) {
    if (path == "/opto22.htm") return SimDevice::Bridge;
    if (path == "/com1_e.htm") return SimDevice::Com1;
    if (path == "/com2_e.htm") return SimDevice::Com2;
    if (path == "/eth_22.htm") return SimDevice::Gateway;
    return std::nullopt;
}

std::string RelayPage(std::string_view reply, std::string_view idText, bool longPage) {
    std::string page = "<html><head><title>GTW7 TQ8 bridge</title></head><body>\n<p>Reply: [";
    page += reply;
    page += "]</p>\n<p>Message id: [";
    page += idText;
    page += "]</p>\n";
    if (longPage) {
        const std::string line =
            "<!-- diagnostic buffer ................................................ -->\n";
        // The padding holds no brackets and follows both pairs, so it can't shift or imitate them.
        while (page.size() < 50200)
            page += line;
    }
    page += "</body></html>\n";
    return page;
}

std::string LoginPage() {
    return "<html><head><title>GTW7 login</title></head><body>\n"
           "<form method=\"post\" action=\"/protect/index.htm\">Password: <input type=\"password\" "
           "name=\"pw\">"
           "<input type=\"submit\" value=\"Login\"></form>\n</body></html>\n";
}
