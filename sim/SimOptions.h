#pragma once
// Command line of tq8sim.

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "sim/FaultInjector.h"
#include "sim/PlcStore.h"
#include "sim/SimServer.h"

// "--point ADB-5=12": an object of the controller (one-based number) and its value.
struct SimPointPreset {
    int type = 0;   // SimPointType
    int number = 0; // zero-based
    float value = 0;
};
// Parses "NAME-N=VALUE" with NAME one of AI BI AO BO ADF ADI ADB RES_FLT TIMER RMT.
bool ParsePointPreset(const std::string& text, SimPointPreset& preset);

// A value of one object of a device on the field bus.
struct SimFieldValue {
    int address = 0; // the device's bus address
    int code = 0;    // object type code, or Modbus function
    int number = 0;  // zero-based object number or register
    float value = 0;
};
// Parses "A/C-N=VALUE": device A (1..255), type code or function C (0..255), object
// number or register N (1..65536), such as "12/1-7=21.5".
bool ParseFieldValue(const std::string& text, SimFieldValue& field);

// One accepted change as the write trace prints it (without a line end):
// "write bridge kind=write type=7 number=4 value=42 frame=>FF27..."; table writes
// give table, sub and address instead of type, number and value.
std::string WriteTraceLine(SimDevice device, const WriteRecord& write);

// "--fault KIND[,WHICH][,once]": a fault rule of the command line, such as
// "nreply=EE,prefix=>FF2E", "silence,every=3" or "late=1500,command=09".
bool ParseFaultRule(const std::string& text, FaultRule& rule, std::string& error);

struct SimOptions {
    ControllerConfig controller;
    TransportOptions transports;
    bool logFrames = false; // print each frame as it arrives
    bool logWrites = false; // print each change the devices accepted
    std::vector<SimPointPreset> points; // values the controller's objects start with
    bool meters = false; // the site's ten energy meters on the controller's bus
    std::vector<std::pair<int, bool>> fieldDevices; // devices on the controller's COM1 field bus: address, on line
    std::vector<SimFieldValue> fieldValues;         // what their objects hold
    std::vector<PowerMeterConfig> powerMeters; // Kwatrix's meters, in the order given
    std::vector<FaultRule> faults;      // in the order given: the first that matches a frame applies
    // the PLCs' programs: section files loaded at the start and written at the stop (PLC 0..2)
    std::vector<std::pair<int, std::string>> plcLoads;
    std::vector<std::pair<int, std::string>> plcDumps;
    SimPlcWriteReply plcWriteReply = SimPlcWriteReply::Ack;
    std::set<int> plcRefusedBlocks; // one-based
    bool plcWrongResultType = false;
    bool help = false;
};

// Strict: an unknown option, a missing value or a bad number fills error and returns
// false (the command then exits with code 2).
bool ParseSimOptions(const std::vector<std::string>& args, SimOptions& options, std::string& error);

const char* SimUsage();
