#pragma once
// The HTTP bridge as text: the request address that carries a frame to the
// gateway's "/opto22.htm" page, and the reply its answer page gives (the page is
// read by ParseRelayPage, link/Frame.h, as Celmora reads it). Pure functions;
// the IP link thread glues them to HTTP.

#include <string>
#include <string_view>

#include "link/Frame.h"

namespace kwatrix {

// The host as typed, up to its first CR, LF or NUL within 99 characters.
std::string BridgeHost(std::string_view ipAddressText);

// host + "/opto22.htm?id=<id>&cmd=<frame>\r&btn=Enviar" (a backslash and the
// letter r), the frame without its CR. A host typed without a scheme is reached
// over http.
std::string BridgeRequestAddress(std::string_view host, unsigned id, std::string_view frame);

// The reply text the thread hands back: the page's reply, or
// "N91:IP_OPTO22_bridge_fail_ACK" + CR when a pair is missing, the reply was cut
// or the echo names another request.
std::string BridgeReplyText(const RelayPage& page, unsigned requestNumber);

inline constexpr const char* kBridgeFailText = "N90:IP_OPTO22_bridge_fail\r";
inline constexpr const char* kBridgeAckFailText = "N91:IP_OPTO22_bridge_fail_ACK\r";

} // namespace kwatrix
