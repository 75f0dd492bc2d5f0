#pragma once
// The HTTP bridge as text: the request address that carries a frame to the
// gateway's "/opto22.htm" page, and what its answer page holds. Pure functions;
// the IP link thread glues them to HTTP.

#include <string>
#include <string_view>

namespace kwatrix {

// The host as typed, up to its first CR, LF or NUL within 99 characters.
std::string BridgeHost(std::string_view ipAddressText);

// host + "/opto22.htm?id=<id>&cmd=<frame>\r&btn=Enviar" (a backslash and the
// letter r), the frame without its CR. A host typed without a scheme is reached
// over http.
std::string BridgeRequestAddress(std::string_view host, unsigned id, std::string_view frame);

// Within the page's first 1000 characters: the reply in the first bracket pair
// (up to a CR or NUL) and the echoed request number in the next pair, which must
// close within 10 characters.
struct BridgePage {
    bool replyClosed = false;
    std::string reply;
    // A NUL stood inside the reply, or it ran on past the longest reply line: what
    // is left of it is no reply.
    bool replyCut = false;
    bool echoClosed = false;
    long echo = 0;
};
BridgePage ParseBridgePage(std::string_view page);

// The reply text the thread hands back: the page's reply, or
// "N91:IP_OPTO22_bridge_fail_ACK" + CR when a pair is missing, the reply was cut
// or the echo names another request.
std::string BridgeReplyText(const BridgePage& page, unsigned requestNumber);

inline constexpr const char* kBridgeFailText = "N90:IP_OPTO22_bridge_fail\r";
inline constexpr const char* kBridgeAckFailText = "N91:IP_OPTO22_bridge_fail_ACK\r";

} // namespace kwatrix
