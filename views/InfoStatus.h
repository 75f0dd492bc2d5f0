#pragma once
// The records the expanded device information reads every tick and the text of
// its status panel: the status record of table 0x73, page 3 of the port
// statistics (table 0x79), the web server's address (table 0x74). Pure functions;
// a reply too short for a field is no record at all.

#include <array>
#include <optional>
#include <string>

#include "device/IdentityDecode.h"

inline constexpr int kTqsfKind = 4;

struct StatusRecord {
    float coreVolts = 0;
    float bandGapVolts = 0;
    unsigned loopsPerSecond = 0;
    unsigned cycleMs = 0;
    unsigned cycleMaxMs = 0;
    unsigned plcCyclesPerSecond = 0;
    unsigned plcInstructionsPerSecond = 0;
    char plcRun = '0';      // "1": the PLC runs
    char dualCore = '0';    // "1": dual core operational
    char expanders[3] = {}; // MCP23008 "SW+PB", "SW2", "VUSB"
    char identity = ' ';    // from firmware 2.45; "0" for a value below 32
    int stackMax = 0;       // of 32, from firmware 2.75
};
std::optional<StatusRecord> DecodeStatusRecord(const std::string& reply, float firmware);

struct StatisticsPage3 {
    int exceptionCount = 0; // between the two cores
    int exceptionSeconds = 0;
    int exceptionTimer = 0;           // in 200 ms steps
    std::array<int, 8> outputTimes{}; // SB-1..8 minimum/maximum times
    int resetIndex = 0;               // of the remote master on COM2
    int latencyMax = 999;             // COM1, from firmware 2.75
    int latencyCurrent = 0;
};
std::optional<StatisticsPage3> DecodeStatisticsPage3(const std::string& reply, float firmware);

// The 15 characters of table 0x74, up to the first zero byte.
std::optional<std::string> DecodeWebServerAddress(const std::string& reply);

// The values of the panel, in the order of its text.
struct StatusPanel {
    int kind = 0;
    bool tq30lMark = false; // "+L"
    std::string identityText;
    StatusRecord record;
    StatisticsPage3 page3;
    std::string webServer = "0.0.0.0";
    unsigned tickCount = 0; // a stopped PLC blinks "NO" and "***"
};
std::string StatusPanelText(const StatusPanel& panel);
// "Info exceptions in     N1<->N2:..." of control 2159.
std::string ExceptionsText(const StatisticsPage3& page3);
// A voltage as the bars show it: hundredths of a volt, whole.
int VoltageBarPosition(float volts);
