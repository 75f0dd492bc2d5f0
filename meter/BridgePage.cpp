/*
 * Builds the request text for a frame and picks the reply text out of a parsed page, with no state
 * kept between calls.
 */
#include "meter/BridgePage.h"

#include "link/Frame.h"
#include "platform/io/TextFile.h"

namespace kwatrix {

namespace {
constexpr std::size_t kHostScan = 99;
} // namespace

std::string BridgeHost(std::string_view ipAddressText) {
    const std::string_view text = ipAddressText.substr(0, kHostScan);
    // The length 3 keeps the NUL in the search set; with no terminator found, substr takes the
    // whole text.
    return std::string(text.substr(0, text.find_first_of(std::string_view("\r\n\0", 3))));
}

std::string BridgeRequestAddress(std::string_view host, unsigned id, std::string_view frame) {
    const std::string scheme = host.find("://") == std::string_view::npos ? "http://" : "";
    return scheme + std::string(host) + "/opto22.htm" + Format("?id=%u&cmd=", id) +
           std::string(frame.substr(0, frame.find('\r'))) + "\\r&btn=Enviar";
}

std::string BridgeReplyText(const RelayPage& page, unsigned requestNumber) {
    // The echoed id ties a page to its request: a page for 6 is refused when 7 was asked.
    if (!page.HoldsReply() || page.id != static_cast<long>(requestNumber)) return kBridgeAckFailText;
    return page.reply;
}

} // namespace kwatrix
