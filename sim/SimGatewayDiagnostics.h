#pragma once
// What the simulated GTW7 gateway counts about its COM1 MS/TP segment, its IP
// tunnelling and bridging on COM1, COM2 and the SPI link, and its SPI bridge
// cache: the figures behind table 0x6F subs 105 and 107..110.

#include <array>
#include <map>

// The counters the gateway keeps of one node of its segment.
struct SimMstpNodeCounters {
    int maxPfm = 0;
    // Token, Miss, PFM, RPFM, DER, DNER, Postp, Tunnel
    std::array<int, 8> counters{};
    int treply = 0;
    int tusage = 0;
};

struct SimGatewayDiagnostics {
    // The nodes diagnosed are the gateway and the on-line nodes of the segment
    // (SimMstpSegment) within the range, 32 at most; their counters by MAC.
    std::map<int, SimMstpNodeCounters> nodes;
    int firstMac = 0;
    int lastMac = 127;
    // The segment's figures (sub 109 address 0) besides the nodes it counts, in reply order.
    int treplyMax = 0;
    int tusageMax = 0;
    int latencyMax = 0;
    int latencyAverage = 0;
    int tenancyMax = 0;
    int tenancyAverage = 0;
    int framesPerToken = 0;
    int boundaryErrors = 0;
    int offlineErrors = 0;
    int selfAddressErrors = 0;
    int missedFrames = 0;
    // The frame counters of the current 10 s window and accumulated: the eight
    // frame types, tunnelling frames, poll requests, responses and time-outs.
    std::array<int, 12> windowFrames{};
    std::array<int, 12> accumulatedFrames{};
    // The tunnelling and bridging counters of COM1, COM2 and the SPI bridge.
    std::array<int, 10> com1{};
    std::array<int, 10> com2{};
    std::array<int, 10> spi{};
    // The SPI bridge cache's fourteen words (sub 105); the three settings come
    // from the EEPROM (66 pause, 64 and 65 expiries).
    int missWait = 0;
    int readSize = 0, readHits = 0, readMisses = 0;
    int writeSize = 0, writeHits = 0, writeMisses = 0;
    int plcMsActual = 0, plcMsMaximum = 0, plcLoops = 0, plcBlocks = 0;
    int cacheClears = 0; // sub 101 address 1
    int rangeSets = 0;   // sub 109 address 4
};
