#pragma once
// The GTW7 gateway's IP client as tq8sim keeps it: the 20 socket records of table
// 0xE6, the 250 point records of table 0xE8 with their polling statistics (table
// 0xE9), and the IP field behind the sockets: Modbus-TCP servers and BACnet/IP
// devices that answer, or not, at an address and port. Each status read polls
// its point once; a point's value is the gateway value RES_FLT 1500 + n that a
// gateway block reads (SimPlcStore::gatewayValues).

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <utility>

inline constexpr int kSimIpSockets = 20;
inline constexpr int kSimIpPoints = 250;
inline constexpr int kSimIpSocketBytes = 12;
inline constexpr int kSimIpPointBytes = 9;

// One device of the field, found by the address and port of a socket.
struct SimIpDevice {
    bool answers = true;
    std::map<int, float> values; // by register (Modbus, zero-based) or instance (BACnet)
};

// The counters of one point, and of one socket.
struct SimIpPointCounters {
    int seconds = 0; // since the last update
    int flag = 0;    // 1 updated by the last poll, 0 no answer
    int queries = 0;
    int good = 0;
    int errors = 0;
};
struct SimIpSocketCounters {
    int seconds = 0;
    int queries = 0;
    int responses = 0;
    int polls = 0;
};

struct SimIpClient {
    std::array<std::array<std::uint8_t, kSimIpSocketBytes>, kSimIpSockets> sockets{};
    std::array<std::array<std::uint8_t, kSimIpPointBytes>, kSimIpPoints> points{};
    std::array<SimIpPointCounters, kSimIpPoints> pointCounters{};
    std::array<SimIpSocketCounters, kSimIpSockets> socketCounters{};
    int polled = 0;     // the number of points polled: every record write carries it, every read gives it
    int lastPolled = 0; // zero-based index of the point polled last
    // the field: (address, first octet most significant; port)
    std::map<std::pair<std::uint32_t, int>, SimIpDevice> field;
    // faults: records whose writes are refused ("N12"), points whose device stays silent
    std::set<int> refusedSockets;
    std::set<int> refusedPoints;
    std::set<int> silentPoints; // one-based point numbers
};
