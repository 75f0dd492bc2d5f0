#pragma once
// The identification that the connect routine, the firmware gate, the command
// line and every other identify request go through, so that an answer without an
// identity is never taken for a controller.

#include <string>
#include <string_view>

// Sends the identify frame. 0 only when the reply was accepted and holds the
// identity (HoldsIdentity); otherwise SendAndWait's failure, or kReplyMalformed for
// an accepted reply without one. The reply is left as it came either way.
int IdentifyController(std::string& reply);

// The firmware version of an identified controller's model text: x.yy, and from
// 2.79 on the exact x.yyy of table 0x77 when that read holds its four digits.
float FirmwareVersionOf(std::string_view modelText);
