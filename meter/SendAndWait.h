#pragma once
// The meter link's transaction routine and its reply check. Every frame of
// Kwatrix goes through SendAndWait; callers test for 0 and then decode the reply.

#include <string>

namespace kwatrix {

// 0 accepted, 1 the device refused ("N"), 2 malformed, 3 checksum wrong. A
// leading 0xFF is dropped, and a 0x8D before the final CR becomes the reply's
// end. A bare "A" without its CR is not repaired.
int CheckReply(std::string& reply);

// frame: a template whose "aa"/"nn"/"dd" and "cc" SetFrameChecksum fills in (the
// caller's text is not changed). Returns 0 with the accepted reply in reply; 1
// the device refused and the password question was declined, or an "N00" ended
// the last try; 4 busy, the serial link's fail latch, or Cancel at the retry
// question. After a failure the reply holds no data to decode.
int SendAndWait(const std::string& frame, std::string& reply);

} // namespace kwatrix
