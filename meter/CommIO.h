#pragma once
// One exchange of a finished frame and its reply over the meter link, by the
// transport of the link in use (MeterTransport.h): the serial port or the IP
// link thread. No reply check and no retries here; that is SendAndWait's work.

#include <cstddef>
#include <string>
#include <string_view>

namespace kwatrix {

// Characters a reply buffer holds, CR included (256 with the terminator).
inline constexpr std::size_t kMaxReplyLength = 255;

// 0 when a reply (or at least part of one, then ended with a CR) came back, 4
// when nothing did.
int CommIO(const std::string& frame, std::string& reply);

// The serial reply put together from what the line brings: true once it is
// complete, that is a CR came (the reply is cut after it and begins at its first
// "A" or "N" before the CR) or the buffer is full (a CR is added).
bool AddReceived(std::string& reply, std::string_view received);

} // namespace kwatrix
