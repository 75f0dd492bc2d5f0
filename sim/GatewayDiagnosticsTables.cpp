// The GTW7 gateway's own diagnostics (table 0x6F): the SPI bridge cache (sub
// 105), the tunnelling and bridging counters of COM1, COM2 and the SPI bridge
// (subs 107, 108, 110) and its MS/TP segment (sub 109, of the nodes of the
// segment model in MstpSegment.cpp: the segment, the frame
// counters of the current 10 s window and accumulated, the range of MACs to
// diagnose and the counters of each node diagnosed). Address 1 of each clears
// its counters. The cache settings are EEPROM bytes 64..66.

#include <algorithm>

#include "sim/Controller.h"

namespace {

namespace reply = sim_reply;

constexpr int kSpiCacheSub = 105;
constexpr int kCom1Sub = 107;
constexpr int kCom2Sub = 108;
constexpr int kMstpSub = 109;
constexpr int kSpiSub = 110;

constexpr int kClearAddress = 1;
constexpr int kWindowAddress = 2;
constexpr int kAccumulatedAddress = 3;
constexpr int kRangeAddress = 4;
constexpr int kNodeAddress = 100;
constexpr int kMostNodes = 32;

constexpr int kReadExpiry = 64;
constexpr int kWriteExpiry = 65;
constexpr int kMissPause = 66;

// The nodes diagnosed: the gateway, then the other on-line nodes within the range
// in MAC order, 32 at most.
std::vector<int> Diagnosed(SimMstpSegment& segment, const SimGatewayDiagnostics& d) {
    std::vector<int> others;
    // The gateway is recognised by object identity, not by MAC, and left out here because it is
    // placed first below, whatever the range and its own online state. With range 5..10 and nodes
    // 7, 5 and 12 on line, the result is the gateway, 5, 7.
    for (const SimMstpDevice& node : segment.Devices())
        if (&node != &segment.Gateway() && node.online && node.mac >= d.firstMac && node.mac <= d.lastMac)
            others.push_back(node.mac);
    std::sort(others.begin(), others.end());
    std::vector<int> diagnosed{segment.Gateway().mac};
    // The size already includes the gateway, so 31 other nodes fit; beyond that the highest MACs
    // are dropped.
    for (int mac : others)
        if (diagnosed.size() < kMostNodes) diagnosed.push_back(mac);
    return diagnosed;
}

std::string Words(int first, int second, const std::array<int, 10>& words) {
    HexText text;
    text.Byte(first).Byte(second);
    for (int w : words)
        text.Word(w);
    return MakeReply(text.Text());
}

} // namespace

// Writes are refused on all these subs, so clearing counters and setting the MAC range happen
// inside the read handlers, selected by the address.
void Controller::RegisterGatewayDiagnosticsTables() {
    tables_.Add({.table = kSimRamTable,
                 .sub = kSpiCacheSub,
                 .read = [](Controller& c, const TableAccess& a) { return c.SpiCacheRead(a); },
                 .write = RefuseWrite});
    for (int sub : {kCom1Sub, kCom2Sub, kSpiSub})
        tables_.Add({.table = kSimRamTable,
                     .sub = sub,
                     .read = [](Controller& c, const TableAccess& a) { return c.TunnelCountersRead(a); },
                     .write = RefuseWrite,
                     .parameters = true});
    tables_.Add({.table = kSimRamTable,
                 .sub = kMstpSub,
                 .read = [](Controller& c, const TableAccess& a) { return c.MstpRead(a); },
                 .write = RefuseWrite,
                 .parameters = true});
}

// These are the starting values of the three cache settings that SpiCacheRead reports; a
// controller without the gateway database keeps its EEPROM bytes as they are.
void Controller::PresetGatewayDiagnostics() {
    if (!config_.gatewayDatabase) return;
    SetEeprom(kReadExpiry, 5);
    SetEeprom(kWriteExpiry, 3);
    SetEeprom(kMissPause, 100);
}

std::string Controller::SpiCacheRead(const TableAccess& a) {
    if (!config_.gatewayDatabase) return std::string(reply::kNotAccepted);
    if (a.address != 0) return std::string(reply::kOutOfRange);
    const SimGatewayDiagnostics& d = diagnostics_;
    HexText text;
    // The reply is 14 words whose order is the format. The pause and both expiry times are read
    // from EEPROM at each request, so a changed setting shows in the next reply, while the other
    // words come from the diagnostics state.
    for (int w : {static_cast<int>(Eeprom(kMissPause)), d.missWait, static_cast<int>(Eeprom(kReadExpiry)),
                  d.readSize, d.readHits, d.readMisses, static_cast<int>(Eeprom(kWriteExpiry)), d.writeSize,
                  d.writeHits, d.writeMisses, d.plcMsActual, d.plcMsMaximum, d.plcLoops, d.plcBlocks})
        text.Word(w);
    return MakeReply(text.Text());
}

std::string Controller::TunnelCountersRead(const TableAccess& a) {
    if (!config_.gatewayDatabase) return std::string(reply::kNotAccepted);
    // This must be a reference: the clear below empties the stored array, not a copy. The last
    // branch serves the SPI bridge, the only other sub registered for this handler. A read of sub
    // 108 at address 1 therefore zeroes the COM2 counters and answers with an acknowledgement
    // alone.
    std::array<int, 10>& counters = a.sub == kCom1Sub   ? diagnostics_.com1
                                    : a.sub == kCom2Sub ? diagnostics_.com2
                                                        : diagnostics_.spi;
    if (a.address == kClearAddress) {
        counters = {};
        return std::string(reply::kAck);
    }
    if (a.address != 0) return std::string(reply::kOutOfRange);
    // The sub number leads the reply, so a COM1 reply starts with byte 107, then 0, then the ten
    // counters.
    return Words(a.sub, 0, counters);
}

// The address picks the request: 0 the segment summary, 1 the clear, 2 and 3 the frame counters, 4
// the MAC range, and 100 upwards one diagnosed node each.
std::string Controller::MstpRead(const TableAccess& a) {
    if (!config_.gatewayDatabase) return std::string(reply::kNotAccepted);
    SimGatewayDiagnostics& d = diagnostics_;
    if (a.address == 0) {
        // Counted afresh from the segment at each read, on-line nodes only: with MACs 3 and 9 on
        // line and 12 off line, active is 2 and highest is 9. With none on line both stay 0.
        int active = 0;
        int highest = 0;
        for (const SimMstpDevice& node : mstp_.Devices())
            if (node.online) {
                ++active;
                highest = std::max(highest, node.mac);
            }
        HexText t;
        t.Byte(active).Byte(highest).Byte(d.treplyMax).Byte(d.tusageMax);
        t.Word(d.latencyMax).Word(d.latencyAverage).Word(d.tenancyMax).Word(d.tenancyAverage);
        t.Byte(0).Byte(d.framesPerToken);
        t.Word(d.boundaryErrors).Word(d.offlineErrors).Word(d.selfAddressErrors).Word(d.missedFrames);
        t.Byte(mstp_.Gateway().mac).Byte(0);
        return MakeReply(t.Text());
    }
    if (a.address == kClearAddress) {
        // Only counters are cleared. The latency, tenancy and other maximum figures stay, and so
        // does the MAC range.
        d.windowFrames = {};
        d.accumulatedFrames = {};
        d.boundaryErrors = d.offlineErrors = d.selfAddressErrors = d.missedFrames = 0;
        // Each node keeps its entry with maxPfm, treply and tusage; just its counter words return
        // to zero.
        for (auto& [mac, n] : d.nodes)
            n.counters = {};
        return std::string(reply::kAck);
    }
    if (a.address == kWindowAddress || a.address == kAccumulatedAddress) {
        HexText t;
        for (int w : a.address == kWindowAddress ? d.windowFrames : d.accumulatedFrames)
            t.Word(w);
        return MakeReply(t.Text());
    }
    if (a.address == kRangeAddress) {
        // MS/TP master MACs end at 127. A refused request leaves the previous range in force and
        // is not counted in rangeSets.
        if (a.data.size() != 2 || a.data[0] > 127 || a.data[1] > 127) return std::string(reply::kBadData);
        d.firstMac = a.data[0];
        d.lastMac = a.data[1];
        ++d.rangeSets;
        return std::string(reply::kAck);
    }
    // The list is rebuilt for each request, so the same address can mean another node after a node
    // goes on or off line or the range changes. The reply carries the MAC and the list size to let
    // the reader tell.
    const std::vector<int> diagnosed = Diagnosed(mstp_, d);
    const int index = a.address - kNodeAddress;
    // Address 100 is the gateway itself. With three nodes diagnosed, 102 is the last one and 103
    // is refused; addresses 5 to 99 give a negative index and are refused as well.
    if (index < 0 || index >= static_cast<int>(diagnosed.size())) return std::string(reply::kOutOfRange);
    const int mac = diagnosed[static_cast<std::size_t>(index)];
    const SimMstpNodeCounters& n = d.nodes[mac];
    HexText t;
    t.Byte(index)
        .Byte(static_cast<int>(diagnosed.size()))
        .Byte(d.firstMac)
        .Byte(d.lastMac)
        .Byte(mac)
        .Byte(n.maxPfm);
    for (int w : n.counters)
        t.Word(w);
    t.Byte(n.treply).Byte(n.tusage);
    return MakeReply(t.Text());
}
