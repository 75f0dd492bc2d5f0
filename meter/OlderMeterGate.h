#pragma once
// "Ver consumos" and "Exportar a Excel" read the older register map of the Pw27
// and Pw29, where a Pw31 holds other quantities (its phase voltages where their
// energy stands): they identify the meter first and read nothing from another.

#include <optional>
#include <string>

#include "meter/MeterMap.h"

namespace kwatrix {

// What the dialogs say to a meter that is not one of theirs, or that did not say
// what it is (identity nullopt).
std::string OlderMeterRefusal(const std::optional<MeterIdentity>& identity, int busAddress);

// Identifies the meter at g_busAddress: true for a Pw27 or Pw29; otherwise the
// refusal is shown and the caller reads nothing.
bool IdentifiesAsOlderMeter();

} // namespace kwatrix
