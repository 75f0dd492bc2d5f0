#pragma once
// The energy meters of the site whose readings the meter data export reads: ten
// meters on the controller's bus (bus addresses 31..38, 21 and 23), each keeping
// its 50 data points in the float data objects 180..229 (as the object commands
// number them on the wire).

#include "sim/SimSite.h"

inline constexpr int kSimMeterPoints = 50;
inline constexpr int kSimMeterFirstObject = 180; // object number of point 1 on the wire

// A meter at a bus address, answering the object commands with its readings.
Controller& AddMeter(SimSite& site, int busAddress);
// The site's ten meters.
void AddSiteMeters(SimSite& site);
