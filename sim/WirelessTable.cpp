// The wireless links (table 0x70): the setup of links 1..10 (sub 1, twenty bytes:
// group and address of each, group 0 for an inactive link), the link timer
// (sub 17, one byte of seconds), the live record of link k (sub 19, address k - 1,
// 24 bytes) and its statistics clear (sub 20, address k - 1, no data).
// An active link's room unit reports every ten seconds.

#include <bit>

#include "sim/Controller.h"

namespace {

namespace reply = sim_reply;

constexpr int kWirelessTable = 0x70;
constexpr int kSetupSub = 1;
constexpr int kTimerSub = 17;
constexpr int kRecordSub = 19;
constexpr int kClearSub = 20;
constexpr int kLinks = 10;
constexpr std::size_t kSetupBytes = 20;
constexpr std::uint8_t kDefaultLinkTimer = 90;
constexpr std::int64_t kReportMs = 10000;

std::int64_t NowMs(const Controller& c) {
    return ToEpochMs(c.Clock());
}

} // namespace

void Controller::RegisterWirelessTable() {
    tables_.Add({.table = kWirelessTable,
                 .read = [](Controller& c, const TableAccess& a) { return c.WirelessRead(a); },
                 .write = [](Controller& c, TableAccess& a) { return c.WirelessWrite(a); },
                 .commands = true});
}

std::string Controller::WirelessRead(const TableAccess& a) const {
    switch (a.sub) {
    case kSetupSub:
        return MakeReply(HexText().Bytes(StoredRecord(kWirelessTable, kSetupSub, 0, kSetupBytes)).Text());
    case kTimerSub:
        return MakeReply(HexText().Bytes({WirelessLinkTimer()}).Text());
    case kRecordSub:
        if (a.address < 0 || a.address >= kLinks) return std::string(reply::kOutOfRange);
        return MakeReply(HexText().Bytes(WirelessRecord(a.address)).Text());
    default:
        return std::string(reply::kOutOfRange);
    }
}

std::uint8_t Controller::WirelessLinkTimer() const {
    const auto stored = records_.find({kWirelessTable, kTimerSub, 0});
    return stored == records_.end() || stored->second.empty() ? kDefaultLinkTimer : stored->second[0];
}

std::vector<std::uint8_t> Controller::WirelessRecord(int index) const {
    const std::vector<std::uint8_t> setup = StoredRecord(kWirelessTable, kSetupSub, 0, kSetupBytes);
    const std::uint8_t group = setup[static_cast<std::size_t>(2 * index)];
    const std::uint8_t address = setup[static_cast<std::size_t>(2 * index + 1)];
    const bool active = group != 0;
    // Counted from the last clear, or from the start of the hour when none came.
    const std::int64_t cleared = wirelessClearedMs_[static_cast<std::size_t>(index)];
    const std::int64_t now = NowMs(*this);
    const std::int64_t since = cleared == 0 ? now % 3600000 : std::max<std::int64_t>(0, now - cleared);
    const int received = active ? static_cast<int>(std::min<std::int64_t>(since / kReportMs, 0xFFFF)) : 0;
    const int noLink = static_cast<int>(std::min<std::int64_t>(active ? since % kReportMs / 1000 : since / 1000, 0xFFFF));
    const auto celsius = std::bit_cast<std::uint32_t>(22.5f);
    return {static_cast<std::uint8_t>(active ? 1 : 0), group, address, WirelessLinkTimer(),
            static_cast<std::uint8_t>(received >> 8), static_cast<std::uint8_t>(received),
            static_cast<std::uint8_t>(noLink >> 8), static_cast<std::uint8_t>(noLink),
            72,                                      // °F
            static_cast<std::uint8_t>(celsius >> 24), static_cast<std::uint8_t>(celsius >> 16),
            static_cast<std::uint8_t>(celsius >> 8), static_cast<std::uint8_t>(celsius),
            45, 1, 2, 0x00,                          // humidity, mode, fan, keyboard
            22, 50, 0, 2, 18,                        // set points, T1, band, unoccupied
            30, 0};                                  // battery 3.0 V, auxiliary input
}

std::string Controller::WirelessWrite(const TableAccess& a) {
    if (!Allowed(kLevelModify)) return std::string(reply::kAccessLevel);
    switch (a.sub) {
    case kSetupSub:
        if (a.address != 0 || a.data.size() != kSetupBytes) return std::string(reply::kBadData);
        SetRecord(kWirelessTable, kSetupSub, 0, a.data);
        return std::string(reply::kAck);
    case kTimerSub:
        if (a.address != 0 || a.data.size() != 1) return std::string(reply::kBadData);
        SetRecord(kWirelessTable, kTimerSub, 0, a.data);
        return std::string(reply::kAck);
    case kClearSub:
        if (a.address < 0 || a.address >= kLinks || !a.data.empty()) return std::string(reply::kBadData);
        wirelessClearedMs_[static_cast<std::size_t>(a.address)] = NowMs(*this);
        return std::string(reply::kAck);
    default:
        return std::string(reply::kOutOfRange);
    }
}
