/*
 * Asks a controller for its identity and derives its firmware version, querying the controller
 * again only where the model text is not exact.
 */
#include "device/Identify.h"

#include "device/IdentityDecode.h"
#include "link/Frame.h"
#include "link/SendAndWait.h"
#include "link/Tables.h"

namespace {
constexpr float kVersionExact = 2.79f; // from here on table 0x77 holds the exact version
}

int IdentifyController(std::string& reply) {
    const int result = SendAndWait(IdentifyFrame(), reply);
    if (result != 0) return result;
    return HoldsIdentity(reply) ? 0 : kReplyMalformed;
}

float FirmwareVersionOf(std::string_view modelText) {
    const float version = VersionFromModelText(modelText);
    if (version < kVersionExact) return version;
    std::string reply;
    if (SendAndWait(TableReadFrame(kTableFirmware, 0, 0), reply) != 0) return version;
    // A failed transfer or an undecodable reply leaves the model text's version standing, so
    // callers get a version either way.
    return VersionFromExactReply(reply).value_or(version);
}
