// The controller's BACnet discovery ranges in its extended EEPROM: at 32213 the
// preset, the point count (device object included, low byte first) and the start
// and end of AI..ADI, at 32228 those of ADB..RMT; the BTL switch at 32245 (255:
// only listed objects); the device instance over IP at 32451 (0xFFFF: none). A
// configured controller publishes the Medium preset and stores no instance.
// The writes are bank 0's counted writes: a count below the bytes sent takes the
// counted ones. The gateway's NVRAM side (identity word, source and instance at
// 56..58) is preset with its IP block (GatewayIpTable.cpp).

#include <iterator>

#include "sim/Controller.h"

namespace {

constexpr int kRangesAddress = 32213;
constexpr std::uint8_t kMediumRanges[] = {
    1, 77, 0,                             // preset, 76 objects and the device
    1, 8,  1, 8, 1, 2, 1, 8, 1, 1,  1, 1, // AI, BI, AO, BO, ADF, ADI
    1, 1,  1, 1, 1, 1, 1, 1, 1, 50,       // ADB, RES_BIT, RES_FLT, TMR, RMT
};
constexpr int kBtlSwitch = 32245;
constexpr std::uint8_t kBtlCompliant = 255;
constexpr int kInstanceOverIp = 32451;

} // namespace

void Controller::PresetBacnetDiscovery() {
    if (config_.gatewayDatabase) return;
    for (std::size_t i = 0; i < std::size(kMediumRanges); ++i)
        SetEeprom(kRangesAddress + static_cast<int>(i), kMediumRanges[i]);
    SetEeprom(kBtlSwitch, kBtlCompliant);
    SetEeprom(kInstanceOverIp, 0xFF);
    SetEeprom(kInstanceOverIp + 1, 0xFF);
}
