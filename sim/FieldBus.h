#pragma once
// The field bus on the controller's COM1 as tq8sim models it: the devices on it
// (Optomux/N2 devices or Modbus slaves, by bus address, on or off line, with the
// values of their objects or registers) and the 50 remote points RMT-1..50 that
// the controller polls them into: each point's Optomux/N2 mapping (table 0x6F
// sub 4), its Modbus mapping (subs 10 and 18), its value and its status.
// Polling is done when a point is asked for: a device on line gives its value, a
// device off line (or none at that address) leaves the value as it was and sets
// error bits 5 and 7. Pure model, no frames.

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <utility>

inline constexpr int kSimRemotePoints = 50;
inline constexpr int kSimBusStatisticsEntries = 25;

struct SimFieldDevice {
    int address = 0;
    bool online = true;
    int offlineEvents = 0; // times it went off line
    int onlineEvents = 1;  // times it came on line
    // (type code or Modbus function, zero-based object number or register) -> value
    std::map<std::pair<int, int>, float> objects;
};

// RMT-n as the controller keeps it.
struct SimRemotePoint {
    // Optomux/N2 mapping: bus address, type code, zero-based object number
    int address = 0;
    int code = 0;
    int number = 0;
    // Modbus mapping: slave address, function code, zero-based register, format byte
    int slave = 0;
    int function = 0;
    int reg = 0;
    int format = 0;
    // polled state
    float value = 0;
    bool overridden = false;
    float forced = 0;
    int writeCode = 0; // Optomux/N2: bits 0..2 of the status after a write through the command object
    bool written = false;
};

// What a poll of one point gives: the status byte and the value the controller shows.
struct SimPolledPoint {
    int status = 0;
    float value = 0;
};

class SimFieldBus {
public:
    // Status bits and codes.
    static constexpr int kOfflineBits = 0xA0; // bits 5 and 7
    static constexpr int kOverrideBit = 0x40;
    static constexpr int kModbusOverridden = 9;
    static constexpr int kModbusWritten = 19;
    static constexpr int kWrittenCode = 1;

    // References stay valid for the bus's life.
    SimFieldDevice& AddDevice(int address, bool online = true);
    SimFieldDevice* Device(int address);
    // The device at `address` (added on line when there is none) holds `value` in
    // object (code, zero-based number).
    void SetObject(int address, int code, int number, float value);
    // Takes the device off line or back on line, counting the change.
    void SetOnline(int address, bool online);
    const std::deque<SimFieldDevice>& Devices() const { return devices_; }

    SimRemotePoint& Point(int n) { return points_.at(static_cast<std::size_t>(n - 1)); } // n = 1..50
    // Polls RMT-n by its Modbus mapping (modbus) or its Optomux/N2 mapping.
    SimPolledPoint Poll(int n, bool modbus);
    // The command object of RMT-n: a write goes on to the device's object, an
    // override holds the point's value, a release lets it go.
    void Write(int n, bool modbus, float value);
    void Override(int n, float value);
    void Release(int n);
    // A new mapping starts without the marks of the old one.
    void ClearMarks(int n);
    // RMT-n's Optomux/N2 and Modbus mappings, every byte of them `fill`, as memory
    // never written (0x00 or 0xFF) or a clear leaves them.
    void SetMapping(int n, std::uint8_t fill);

    // The highest point polled on COM1, COM2 and COM3 (table 0x6F sub 16).
    std::array<std::uint8_t, 3> highestToPoll{50, 0, 0};

private:
    std::deque<SimFieldDevice> devices_;
    std::array<SimRemotePoint, kSimRemotePoints> points_{};
};
