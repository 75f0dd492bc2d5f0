/*
 * Asks the meter for its identity and decodes the answer; a failed exchange and a reply too short
 * both end as "not a Pw31" for the yes-or-no check.
 */
#include "meter/MeterIdentify.h"

#include <string>

#include "meter/SendAndWait.h"
#include "platform/ui/MessageBox.h"

namespace kwatrix {

std::optional<MeterIdentity> IdentifyMeter() {
    std::string reply;
    return SendAndWait(kIdentityFrame, reply) == 0 ? DecodeIdentity(reply) : std::nullopt;
}

bool IdentifiesAsPw31() {
    const std::optional<MeterIdentity> identity = IdentifyMeter();
    if (identity && identity->IsPw31()) return true;
    AfxMessageBox("Device installed on this address is not an PW31");
    return false;
}

} // namespace kwatrix
