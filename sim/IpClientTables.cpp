// The gateway's IP client (IpClient.h): sockets (table 0xE6), point records
// (0xE8), their status (0xE9, address 1 clears the point's counters after the
// read), the clear of all points and sockets (0xEA, sub 250, address 250, no
// data) and the point command (0x6F sub 111: mode 1 write, 2 override, 3
// release, then the value). Only the gateway's own database has them.

#include <algorithm>
#include <bit>
#include <cstring>

#include "sim/Controller.h"

namespace {

namespace reply = sim_reply;

// Answers the gateway's IP client requests from state kept in ipClient_ and polls a simulated
// field on demand. Record writes store raw bytes, which are decoded when a status read polls its
// point: the point names a socket, the socket gives protocol, address and port, and these find the
// device. An answered poll puts values into plc_.gatewayValues, where the status reply looks them
// up. The handlers test the gateway database first, then range, data and access level, so a
// refused request changes nothing.
constexpr int kSocketTable = 0xE6;
constexpr int kPointTable = 0xE8;
constexpr int kStatusTable = 0xE9;
constexpr int kClearTable = 0xEA;
constexpr int kClearAllCode = 250;
constexpr int kCommandSub = 111;
constexpr int kBacnet = 4;
constexpr int kModbus = 6;
// Bit 7 of point byte 3. With the bit clear, the same byte is the number of registers a Modbus
// point reads.
constexpr int kMultipleBit = 0x80;
// The map key adds the zero-based index, so point 1 is stored under 1500 and point 250 under 1749.
constexpr int kResFltBase = 1500; // the gateway's RES_FLT of IP client point n is 1500 + n
// Client options in the EEPROM.
constexpr int kModbusEnabled = 31631;
constexpr int kBacnetEnabled = 31633;

// Reads four bytes, most significant first, as an IEEE single: 3F 80 00 00 gives 1.0. The casts
// come before the shifts because a byte promotes to signed int, which a shift by 24 could push
// into the sign bit.
float FloatOf(const std::uint8_t* bytes) {
    const std::uint32_t bits = static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16 |
                               static_cast<std::uint32_t>(bytes[2]) << 8 | bytes[3];
    return std::bit_cast<float>(bits);
}

} // namespace

// Binds the four tables and the point command to their handlers. The command shares the RAM table
// with other sub-bytes, so its entry must name its own sub; the other entries leave the sub to the
// handler.
void Controller::RegisterIpClientTables() {
    tables_.Add({.table = kSocketTable,
                 .read = [](Controller& c, const TableAccess& a) { return c.IpSocketRead(a.sub); },
                 .write = [](Controller& c, TableAccess& a) { return c.IpSocketWrite(a); }});
    tables_.Add({.table = kPointTable,
                 .read = [](Controller& c, const TableAccess& a) { return c.IpPointRead(a.sub); },
                 .write = [](Controller& c, TableAccess& a) { return c.IpPointWrite(a); }});
    tables_.Add({.table = kStatusTable,
                 .read = [](Controller& c, const TableAccess& a) { return c.IpStatusRead(a); },
                 .write = RefuseWrite});
    tables_.Add({.table = kClearTable,
                 .read = [](Controller&, const TableAccess&) { return std::string(reply::kNotAccepted); },
                 .write = [](Controller& c, TableAccess& a) { return c.IpClearAll(a); },
                 .commands = true});
    tables_.Add({.table = kSimRamTable,
                 .sub = kCommandSub,
                 .read = [](Controller&, const TableAccess&) { return std::string(reply::kNotAccepted); },
                 .write = [](Controller& c, TableAccess& a) { return c.IpPointCommand(a); }});
}

// Returns the 12 bytes as they were written, with no decoding. The range check must come before
// the array access.
std::string Controller::IpSocketRead(int index) const {
    if (!config_.gatewayDatabase) return std::string(reply::kNotAccepted);
    if (index >= kSimIpSockets) return std::string(reply::kOutOfRange);
    const auto& s = ipClient_.sockets[static_cast<std::size_t>(index)];
    return MakeReply(HexText().Bytes({s.begin(), s.end()}).Text());
}

std::string Controller::IpSocketWrite(const TableAccess& a) {
    if (!config_.gatewayDatabase) return std::string(reply::kNotAccepted);
    if (a.sub >= kSimIpSockets || a.address != 0) return std::string(reply::kOutOfRange);
    // The size must match exactly, because the copy below takes a fixed 12 bytes from the data.
    if (a.data.size() != kSimIpSocketBytes) return std::string(reply::kBadData);
    if (!Allowed(kLevelModify)) return std::string(reply::kAccessLevel);
    // Holds zero-based record numbers like the sub-byte, unlike silentPoints, which counts from 1.
    if (ipClient_.refusedSockets.contains(a.sub)) return std::string(reply::kNotAccepted);
    std::memcpy(ipClient_.sockets[static_cast<std::size_t>(a.sub)].data(), a.data.data(), kSimIpSocketBytes);
    // A rewritten socket may lead to another device, so its statistics start again from zero.
    ipClient_.socketCounters[static_cast<std::size_t>(a.sub)] = {};
    return std::string(reply::kAck);
}

std::string Controller::IpPointRead(int index) const {
    if (!config_.gatewayDatabase) return std::string(reply::kNotAccepted);
    if (index >= kSimIpPoints) return std::string(reply::kOutOfRange);
    const auto& p = ipClient_.points[static_cast<std::size_t>(index)];
    std::vector<std::uint8_t> bytes(p.begin(), p.end());
    // The last byte is shared by the whole table: it gives the current number of polled points,
    // not the one stored when this record was written.
    bytes.back() = static_cast<std::uint8_t>(ipClient_.polled);
    return MakeReply(HexText().Bytes(bytes).Text());
}

// Takes exactly 9 bytes for the record. Besides the record itself, a write changes the common
// polled count and restarts this point's counters; the point's last value in gatewayValues stays.
std::string Controller::IpPointWrite(const TableAccess& a) {
    if (!config_.gatewayDatabase) return std::string(reply::kNotAccepted);
    if (a.sub >= kSimIpPoints || a.address != 0) return std::string(reply::kOutOfRange);
    if (a.data.size() != kSimIpPointBytes) return std::string(reply::kBadData);
    if (!Allowed(kLevelModify)) return std::string(reply::kAccessLevel);
    if (ipClient_.refusedPoints.contains(a.sub)) return std::string(reply::kNotAccepted);
    std::memcpy(ipClient_.points[static_cast<std::size_t>(a.sub)].data(), a.data.data(), kSimIpPointBytes);
    // The last record written decides the count: after writes ending in 5 and then 3, a read of
    // either record ends in 3.
    ipClient_.polled = a.data.back();
    ipClient_.pointCounters[static_cast<std::size_t>(a.sub)] = {};
    return std::string(reply::kAck);
}

// One poll of point `index` through its socket; a Modbus point that starts a
// multiple read fills the points of its group from the following registers.
void Controller::PollIpPoint(int index) {
    // Expects an index the caller has already checked against kSimIpPoints.
    SimIpClient& ip = ipClient_;
    // Set before the checks below, so a point that is unused or disabled still shows up as the
    // last one polled.
    ip.lastPolled = index;
    const auto& p = ip.points[static_cast<std::size_t>(index)];
    SimIpPointCounters& counters = ip.pointCounters[static_cast<std::size_t>(index)];
    const int protocol = p[1];
    if (protocol != kBacnet && protocol != kModbus) return;
    // A socket number of 20 or more falls back to socket 0. IpStatusRead applies the same rule, so
    // the statistics it shows belong to the socket used here.
    const int socketIndex = p[0] < kSimIpSockets ? p[0] : 0;
    const auto& s = ip.sockets[static_cast<std::size_t>(socketIndex)];
    SimIpSocketCounters& socket = ip.socketCounters[static_cast<std::size_t>(socketIndex)];
    const bool enabled = Eeprom(protocol == kModbus ? kModbusEnabled : kBacnetEnabled) == 1;
    // Leaves without counting a query or an error when the protocol's option is off or the socket
    // is set for another protocol.
    if (!enabled || s[0] != protocol || (p[3] & kMultipleBit)) return; // a group's later points are filled by its first
    ++counters.queries;
    ++socket.queries;
    ++socket.polls;
    const std::uint32_t address = static_cast<std::uint32_t>(s[3]) << 24 | static_cast<std::uint32_t>(s[4]) << 16 |
                                  static_cast<std::uint32_t>(s[5]) << 8 | s[6];
    const auto device = ip.field.find({address, s[1] * 256 + s[2]});
    // No device at the address, a device that does not answer and a silenced point count alike.
    // The index needs + 1 because silentPoints counts from 1.
    const bool answers = device != ip.field.end() && device->second.answers && !ip.silentPoints.contains(index + 1);
    if (!answers) {
        ++counters.errors;
        counters.flag = 0;
        // A failed poll ages the value by socket byte 7: with 10 there, three failures in a row
        // after a good poll give 30. The old value stays in gatewayValues.
        counters.seconds += s[7];
        return;
    }
    ++counters.good;
    ++socket.responses;
    socket.seconds = 0;
    counters.flag = 1;
    counters.seconds = 0;
    // A Modbus point has its register in bytes 4 and 5, high byte first; a BACnet point has its
    // instance in bytes 4 to 7 as a single.
    const int first = protocol == kModbus ? p[4] * 256 + p[5] : static_cast<int>(FloatOf(&p[4]));
    // The multiple bit is known to be clear here, so byte 3 is at most 127; 0 still reads one
    // register.
    const int count = protocol == kModbus ? std::max(1, static_cast<int>(p[3])) : 1;
    // Stops at the end of the table: index 248 with a count of 5 fills 248 and 249. The counters
    // of the later points are not touched.
    for (int i = 0; i < count && index + i < kSimIpPoints; ++i) {
        const auto value = device->second.values.find(first + i);
        // A register the device does not hold reads as 0, which also replaces an earlier value.
        plc_.gatewayValues[{kSimResFlt, kResFltBase + index + i}] =
            value != device->second.values.end() ? value->second : 0.0f;
    }
}

std::string Controller::IpStatusRead(const TableAccess& a) {
    if (!config_.gatewayDatabase) return std::string(reply::kNotAccepted);
    if (a.sub >= kSimIpPoints || a.address > 1) return std::string(reply::kOutOfRange);
    // Polling comes first so that the reply already contains the outcome of this read.
    PollIpPoint(a.sub);
    const SimIpClient& ip = ipClient_;
    const auto& p = ip.points[static_cast<std::size_t>(a.sub)];
    const int socketIndex = p[0] < kSimIpSockets ? p[0] : 0;
    const SimIpPointCounters& c = ip.pointCounters[static_cast<std::size_t>(a.sub)];
    const SimIpSocketCounters& s = ip.socketCounters[static_cast<std::size_t>(socketIndex)];
    float value = 0;
    // After a failed poll this is still the last value polled or commanded; without one the reply
    // carries 0.
    if (auto it = plc_.gatewayValues.find({kSimResFlt, kResFltBase + a.sub}); it != plc_.gatewayValues.end())
        value = it->second;
    const std::string answer = MakeReply(HexText()
                                             .Byte(c.flag)
                                             .Word(c.seconds)
                                             .Float(value)
                                             .Byte(ip.lastPolled)
                                             .Byte(s.seconds)
                                             .Word(s.queries)
                                             .Word(s.responses)
                                             .Word(s.polls)
                                             .Byte(socketIndex)
                                             .Word(c.queries)
                                             .Word(c.good)
                                             .Word(c.errors)
                                             .Text());
    // Must follow the building of the answer, which still reports the counts being cleared. The
    // socket's counters keep running.
    if (a.address == 1) ipClient_.pointCounters[static_cast<std::size_t>(a.sub)] = {};
    return answer;
}

std::string Controller::IpClearAll(const TableAccess& a) {
    if (!config_.gatewayDatabase) return std::string(reply::kNotAccepted);
    // The code 250 is required both as sub-byte and as address, so a stray write to the table does
    // not wipe the configuration.
    if (a.sub != kClearAllCode || a.address != kClearAllCode || !a.data.empty()) return std::string(reply::kBadData);
    if (!Allowed(kLevelModify)) return std::string(reply::kAccessLevel);
    ipClient_.sockets = {};
    ipClient_.points = {};
    ipClient_.polled = 0;
    ipClient_.pointCounters = {};
    ipClient_.socketCounters = {};
    // Removes the values too, otherwise a status read would go on showing the last value of a
    // cleared point. The field and the fault sets survive the clear.
    for (int n = 1; n <= kSimIpPoints; ++n)
        plc_.gatewayValues.erase({kSimResFlt, kResFltBase + n - 1});
    return std::string(reply::kAck);
}

// The address is the zero-based point, and the data is the mode and four value bytes. Unlike the
// record writes, it asks for the operate level.
std::string Controller::IpPointCommand(const TableAccess& a) {
    if (!config_.gatewayDatabase) return std::string(reply::kNotAccepted);
    if (a.address >= kSimIpPoints) return std::string(reply::kOutOfRange);
    // The size is tested first, which makes the reads of data[0] and of the four bytes after it
    // valid.
    if (a.data.size() != 5 || a.data[0] < 1 || a.data[0] > 3) return std::string(reply::kBadData);
    if (!Allowed(kLevelOperate)) return std::string(reply::kAccessLevel);
    // Modes 1 and 2 both set the gateway value; mode 3 leaves it and is just acknowledged. The
    // device in the field is not changed, so the next answered poll puts the device's own value
    // back.
    if (a.data[0] != 3) plc_.gatewayValues[{kSimResFlt, kResFltBase + a.address}] = FloatOf(&a.data[1]);
    return std::string(reply::kAck);
}
