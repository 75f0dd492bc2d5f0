// The GTW7 gateway's own remote-point database (sim/GatewayDatabase.h): the point
// records of table 0x6F sub 4 in their short and long forms, polled from the
// slaves on the gateway's COM1 and COM2 when the PC reads them; the point
// commands (sub 102), the poll statistics per slave (sub 100) and their reset
// (sub 101), the task statistics (subs 103, 104); and the gateway EEPROM the
// database dialog reads: firmware 4..7, range words 10..17, port protocols
// 33 and 40, MSTP Max_Info_Frames 80, the Modbus format bytes.

#include <cstring>

#include "sim/Controller.h"

namespace {

namespace reply = sim_reply;

constexpr int kSlaveStatisticsSub = 100;
constexpr int kStatisticsResetSub = 101;
constexpr int kCommandSub = 102;
constexpr int kTasks1Sub = 103;
constexpr int kTasks2Sub = 104;

constexpr int kFirmwareBytes = 4;
constexpr int kRangeWords = 10;
constexpr int kCom1Protocol = 33;
constexpr int kCom2Protocol = 40;
constexpr int kMaxInfoFrames = 80;
constexpr int kFormatLow = 17000;  // points 1..999
constexpr int kFormatHigh = 30629; // points 1000..2000

constexpr int kBacnetMaster = 4;
constexpr int kOptomuxMaster = 5;
constexpr int kModbusMaster = 6;

constexpr int kOffline = 0x80;
constexpr int kOverrideActive = 0x40;
constexpr int kLongForm = 0x80;
constexpr int kSlaveStatusOffline = 0x80;

constexpr std::size_t kShortRecord = 4;
constexpr std::size_t kLongRecord = 6;

int PortOf(int index) {
    return index < 1000 ? 0 : 1;
}

bool Master(int protocol) {
    return protocol == kBacnetMaster || protocol == kOptomuxMaster || protocol == kModbusMaster;
}

float FloatAt(const std::uint8_t* bytes) {
    const std::uint32_t bits = static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16 |
                               static_cast<std::uint32_t>(bytes[2]) << 8 | bytes[3];
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The point a PLC of the gateway reads: COM1 point n as AO 1000 + n, COM2 point n as RMT n.
std::pair<int, int> ValueKey(int index) {
    return index < 1000 ? std::pair{static_cast<int>(kSimAO), 1000 + index} : std::pair{static_cast<int>(kSimRemote), index};
}

struct Mapping {
    int address = 0;
    int type = 0; // the stored code, without the long-form flag
    int number = 0; // zero-based
};

Mapping MappingOf(const SimGatewayPoint& p) {
    if (p.record.size() < kShortRecord) return {};
    Mapping m{p.record[0], p.record[1] & 0x7F, p.record[2] * 256 + p.record[3]};
    if ((p.record[1] & kLongForm) && p.record.size() >= kLongRecord) m.number += (p.record[4] & 0x3F) * 65536;
    return m;
}

} // namespace

void Controller::RegisterGatewayDatabase() {
    tables_.Add({.table = kSimRamTable,
                 .sub = kSlaveStatisticsSub,
                 .read = [](Controller& c, const TableAccess& a) { return c.GatewaySlaveStatisticsRead(a.address); },
                 .write = RefuseWrite});
    tables_.Add({.table = kSimRamTable,
                 .sub = kStatisticsResetSub,
                 .read = [](Controller&, const TableAccess&) { return std::string(reply::kNotAccepted); },
                 .write = [](Controller& c, TableAccess& a) { return c.GatewayStatisticsReset(a); },
                 .commands = true});
    tables_.Add({.table = kSimRamTable,
                 .sub = kCommandSub,
                 .read = [](Controller&, const TableAccess&) { return std::string(reply::kNotAccepted); },
                 .write = [](Controller& c, TableAccess& a) { return c.GatewayCommand(a); }});
    for (int sub : {kTasks1Sub, kTasks2Sub})
        tables_.Add({.table = kSimRamTable,
                     .sub = sub,
                     .read = [](Controller& c, const TableAccess& a) { return c.GatewayTasksRead(a.sub, a.address); },
                     .write = RefuseWrite});
}

void Controller::PresetGatewayDatabase() {
    if (!config_.gatewayDatabase) return;
    // firmware x.yyz as b4 + b5 / 10 + b6 / 100 + b7 / 1000
    const int f = config_.firmware;
    const std::uint8_t version[kFirmwareBytes] = {static_cast<std::uint8_t>(f / 1000),
                                                  static_cast<std::uint8_t>(f / 100 % 10),
                                                  static_cast<std::uint8_t>(f / 10 % 10), static_cast<std::uint8_t>(f % 10)};
    for (int i = 0; i < kFirmwareBytes; ++i)
        SetEeprom(4 + i, version[i]);
    // COM1 1..250, COM2 1001..1250, each limit minus 1, low byte first
    const int words[] = {0, 249, 1000, 1249};
    for (int i = 0; i < 4; ++i) {
        SetEeprom(kRangeWords + 2 * i, static_cast<std::uint8_t>(words[i] & 0xFF));
        SetEeprom(kRangeWords + 2 * i + 1, static_cast<std::uint8_t>(words[i] >> 8));
    }
    SetEeprom(kCom1Protocol, kBacnetMaster);
    SetEeprom(kCom2Protocol, kModbusMaster);
    SetEeprom(kMaxInfoFrames, 1);
    for (int point = 1; point <= kSimGatewayPoints; ++point)
        SetEeprom(point < 1000 ? point + kFormatLow - 1 : point + kFormatHigh - 1000, 0);
}

// The gateway polls a point's slave when the PC asks for the point: a slave on
// line gives its object's value; one off line, or none at the address, leaves the
// value and counts a time-out; a point of a port without a master protocol is off line.
void Controller::PollGatewayPoint(int index) {
    SimGatewayDatabase& db = gatewayDb_;
    SimGatewayPoint& p = db.points[static_cast<std::size_t>(index)];
    const Mapping m = MappingOf(p);
    const int port = PortOf(index);
    float& value = plc_.gatewayValues[ValueKey(index)];
    if (m.type == 0) {
        p.status = 0;
        return;
    }
    const int protocol = Eeprom(port == 0 ? kCom1Protocol : kCom2Protocol);
    auto& slaves = db.slaves[static_cast<std::size_t>(port)];
    const auto slave = slaves.find(m.address);
    SimSlaveCounters& counters = db.counters[static_cast<std::size_t>(port)][m.address];
    ++counters.onLinePollsTx;
    // COM1's BACnet points may come from the MS/TP segment (MstpSegment.cpp).
    const std::optional<float> fromSegment =
        port == 0 && protocol == kBacnetMaster ? MstpPointValue(m.address, m.type, m.number) : std::nullopt;
    if (!fromSegment && (!Master(protocol) || slave == slaves.end() || !slave->second.online)) {
        ++counters.offLinePolls;
        p.timeOut = std::min(255, p.timeOut + 1);
        p.status = kOffline;
        return;
    }
    ++counters.onLinePollsRx;
    p.timeOut = 0;
    float polled = 0.0f;
    if (fromSegment)
        polled = *fromSegment;
    else if (const auto object = slave->second.objects.find({m.type, m.number}); object != slave->second.objects.end())
        polled = object->second;
    value = p.overridden ? p.forced : polled;
    p.status = p.commandBits | (p.overridden ? kOverrideActive : 0);
}

std::string Controller::GatewayRecordRead(int address) {
    if (address < 0 || address >= kSimGatewayPoints) return std::string(reply::kOutOfRange);
    PollGatewayPoint(address);
    const SimGatewayPoint& p = gatewayDb_.points[static_cast<std::size_t>(address)];
    std::vector<std::uint8_t> record = p.record;
    if (record.size() < kShortRecord) record = {0, 0, 0, 0};
    if (record.size() == kLongRecord && gatewayDb_.badCheckPoints.contains(address + 1)) record[5] ^= 0x01;
    const float value = plc_.gatewayValues[ValueKey(address)];
    return MakeReply(HexText().Byte(p.status).Byte(p.timeOut).Float(value).Bytes(record).Text());
}

std::string Controller::GatewayRecordWrite(const TableAccess& a) {
    if (a.address < 0 || a.address >= kSimGatewayPoints) return std::string(reply::kOutOfRange);
    const bool longForm = a.data.size() == kLongRecord && (a.data[1] & kLongForm);
    if (a.data.size() != kShortRecord && !longForm) return std::string(reply::kBadData);
    SimGatewayPoint& p = gatewayDb_.points[static_cast<std::size_t>(a.address)];
    p = SimGatewayPoint{};
    p.record = a.data;
    if (MappingOf(p).type == 0) p.record.clear(); // a cleared point
    return std::string(reply::kAck);
}

// A command: mode 1 writes the slave's object, 2 overrides the point, 3 releases it.
std::string Controller::GatewayCommand(const TableAccess& a) {
    if (a.address < 0 || a.address >= kSimGatewayPoints) return std::string(reply::kOutOfRange);
    if (a.data.size() != 5 || a.data[0] < 1 || a.data[0] > 3) return std::string(reply::kBadData);
    SimGatewayPoint& p = gatewayDb_.points[static_cast<std::size_t>(a.address)];
    const float value = FloatAt(&a.data[1]);
    const Mapping m = MappingOf(p);
    switch (a.data[0]) {
    case 1:
        if (auto& slaves = gatewayDb_.slaves[static_cast<std::size_t>(PortOf(a.address))]; slaves.contains(m.address))
            slaves[m.address].objects[{m.type, m.number}] = value;
        p.commandBits = 3;
        break;
    case 2:
        p.overridden = true;
        p.forced = value;
        p.commandBits = 1;
        break;
    default:
        p.overridden = false;
        p.commandBits = 2;
        break;
    }
    PollGatewayPoint(a.address);
    return std::string(reply::kAck);
}

std::string Controller::GatewaySlaveStatisticsRead(int address) {
    if (address < 0 || address > 511) return std::string(reply::kOutOfRange);
    const std::size_t port = static_cast<std::size_t>(address / 256);
    const int slaveAddress = address % 256;
    const SimSlaveCounters c = gatewayDb_.counters[port].contains(slaveAddress)
                                   ? gatewayDb_.counters[port].at(slaveAddress)
                                   : SimSlaveCounters{};
    const auto& slaves = gatewayDb_.slaves[port];
    const auto slave = slaves.find(slaveAddress);
    const int status = slave != slaves.end() && slave->second.online ? 0 : kSlaveStatusOffline;
    HexText text;
    text.Byte(static_cast<int>(port) + 1).Byte(slaveAddress).Byte(status);
    text.Word(c.offLinePolls).Word(c.onLinePollsRx).Word(c.onLinePollsTx);
    text.Word(c.onLinePollsTx % 100).Word(c.onLinePollsRx % 100); // points polled: last and current 10 s
    text.Word(40).Word(30);                                       // poll cycle: 2.0 s last, 1.5 s now
    text.Word(5).Word(4).Word(1);                                 // the bridge's messages
    if (gatewayDb_.longStatistics) text.Word(gatewayDb_.latencyAvg).Word(gatewayDb_.latencyMax);
    return MakeReply(text.Text());
}

std::string Controller::GatewayStatisticsReset(const TableAccess& a) {
    if (a.address != 1 && a.address != 2) return std::string(reply::kOutOfRange);
    const std::size_t port = static_cast<std::size_t>(a.address - 1);
    gatewayDb_.counters[port].clear();
    ++gatewayDb_.statisticsResets[port];
    return std::string(reply::kAck);
}

std::string Controller::GatewayTasksRead(int sub, int address) const {
    if (address != 0) return std::string(reply::kOutOfRange);
    HexText text;
    for (int word : sub == kTasks1Sub ? gatewayDb_.tasks1 : gatewayDb_.tasks2)
        text.Word(word);
    return MakeReply(text.Text());
}
