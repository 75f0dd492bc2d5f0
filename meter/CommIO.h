#pragma once
// One exchange of a finished frame and its reply over the meter link, by the
// transport of the link in use (MeterTransport.h): the serial port or the IP
// link thread. No reply check and no retries here; that is SendAndWait's work.

#include <string>

namespace kwatrix {

// 0 when a reply (or at least part of one, then ended with a CR) came back, 4
// when nothing did.
int CommIO(const std::string& frame, std::string& reply);

} // namespace kwatrix
