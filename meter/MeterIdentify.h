#pragma once
// The meter at g_busAddress says what it is: the one identification every
// dialog that depends on the model asks first.

#include <optional>

#include "meter/MeterMap.h"

namespace kwatrix {

// Nothing when the meter does not answer, or answers too short.
std::optional<MeterIdentity> IdentifyMeter();

// True for a Pw31; otherwise "Device installed on this address is not an PW31"
// is shown and the caller reads nothing.
bool IdentifiesAsPw31();

} // namespace kwatrix
