#pragma once
// The GTW7 gateway's own remote-point database as tq8sim keeps it: 2000 point
// records (1..1000 polled through its COM1, 1001..2000 through its COM2) as the
// PC wrote them, the slaves on the two ports with their objects, the poll
// statistics per slave, the task statistics, and the faults tests ask for. The
// polled value of each point lives in SimPlcStore::gatewayValues, where the
// gateway's PLCs read it (COM1 point n as AO 1000 + n, COM2 point n as RMT n).

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "sim/FieldBus.h"

inline constexpr int kSimGatewayPoints = 2000;

struct SimGatewayPoint {
    std::vector<std::uint8_t> record; // address, type byte, number - 1 (high, low) [, high part, check]; empty: cleared
    int status = 0;
    int timeOut = 0;
    bool overridden = false;
    float forced = 0;
    int commandBits = 0; // bits 0..2 of the status after a command
};

struct SimSlaveCounters {
    int offLinePolls = 0;
    int onLinePollsRx = 0;
    int onLinePollsTx = 0;
};

struct SimGatewayDatabase {
    std::array<SimGatewayPoint, kSimGatewayPoints> points{};
    // the slaves on COM1 ([0]) and COM2 ([1]) by bus address: objects by (type code, zero-based number)
    std::array<std::map<int, SimFieldDevice>, 2> slaves{};
    std::array<std::map<int, SimSlaveCounters>, 2> counters{};
    std::array<int, 2> statisticsResets{};
    bool longStatistics = true; // sub 100 replies carry the two latency words
    int latencyAvg = 12;
    int latencyMax = 40;
    std::array<int, 12> tasks1{}; // subs 103 and 104
    std::array<int, 12> tasks2{};
    // Faults: long-form replies of these points carry a check byte that does not match.
    std::set<int> badCheckPoints;

    // The slave at `address` on port 1 or 2 (added on line when there is none)
    // holds `value` in object (type code, zero-based number).
    void SetObject(int port, int address, int type, int number, float value) {
        SimFieldDevice& device = slaves.at(static_cast<std::size_t>(port - 1))[address];
        device.address = address;
        device.objects[{type, number}] = value;
    }
};
