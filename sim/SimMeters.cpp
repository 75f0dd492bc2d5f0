#include "sim/SimMeters.h"

#include <array>

namespace {

constexpr std::array<int, 10> kSiteMeters{31, 32, 33, 34, 35, 36, 37, 38, 21, 23};

// Readings of a meter in point order: energies, demands (a fifth of the demand,
// as the meter counts it), the period start, last period's values, voltages,
// currents, powers, tariff and the period change settings.
constexpr std::array<float, kSimMeterPoints> kReadings = {
    1520.25f, 2840.5f,  960.75f,  1610.0f, 3010.25f, 1010.5f, 12.5f,  18.25f, 22.0f,  3.0f,
    0.0f,     0.0f,     1.0f,     3.0f,    1490.0f,  2790.75f, 940.25f, 1580.5f, 2960.0f, 990.75f,
    11.75f,   17.5f,    21.25f,   0.0f,    0.0f,     0.0f,     1.0f,    2.0f,    127.3f,  126.9f,
    127.8f,   41.2f,    39.8f,    43.1f,   15.6f,    16.4f,    0.95f,   5.1f,    5.0f,    5.5f,
    2.0f,     220.4f,   219.8f,   221.1f,  0.0f,     0.0f,     1.0f,    1.0f,    0.0f,    0.0f,
};
constexpr std::array<int, 12> kCounters{0, 1, 2, 3, 4, 5, 14, 15, 16, 17, 18, 19}; // energies grow per meter

} // namespace

Controller& AddMeter(SimSite& site, int busAddress) {
    ControllerConfig config;
    config.busAddress = busAddress;
    config.model = "PW3";
    config.name = "Meter " + std::to_string(busAddress);
    Controller& meter = site.AddBusController(config);
    return site.With([&meter, busAddress](SimSite&) -> Controller& {
        for (int p = 0; p < kSimMeterPoints; ++p)
            meter.Point(kSimADF, kSimMeterFirstObject + p).value = kReadings[static_cast<std::size_t>(p)];
        for (int p : kCounters)
            meter.Point(kSimADF, kSimMeterFirstObject + p).value += static_cast<float>(busAddress * 10);
        return meter;
    });
}

void AddSiteMeters(SimSite& site) {
    for (int address : kSiteMeters)
        AddMeter(site, address);
}
