// The system parameters a configured controller holds in its EEPROM: serial
// ports, LCD, relay timing, BACnet/MSTP and Modbus options, and which protocols
// its firmware carries (EE 91, 92).

#include <iterator>

#include "sim/Controller.h"

namespace {

struct Preset {
    int address;
    std::uint8_t value;
};

constexpr Preset kSystemBytes[] = {
    // COM1: address 1, 9600, 1 stop bit, no parity, Optomux slave; COM2: address 5, master Optomux/N2
    {2, 1}, {3, 2}, {4, 1}, {5, 0}, {6, 1}, {7, 5}, {8, 2}, {9, 1}, {10, 0}, {11, 5},
    // LCD on I2C, no clock trim, relays 100 ms apart, inputs integrated over 1 s
    {16, 255}, {17, 0}, {19, 2}, {20, 5}, {29, 0},
    // fail-safe outputs, slave time-out, LCD chRX, remote override block, MaxMaster
    {40, 0}, {41, 0}, {42, 0}, {43, 10}, {45, 255}, {46, 255}, {48, 127},
    // no bridging (255/255), no BBT, no comm status mapping
    {55, 255}, {56, 255}, {57, 255}, {58, 255}, {59, 255},
    // NPDU remote, discovery of 76 objects, override button on 8 outputs; USB debug off
    {86, 1}, {88, 77}, {89, 255}, {93, 0},
    // RS-485 driver on COM2, 5 high-priority points, polling 4 s, default LEDs, LCD standby 60 s,
    // PLC2 on the second core
    {9586, 255}, {9587, 5}, {9588, 20}, {9589, 255}, {9598, 60}, {9599, 255},
    {32150, 0}, {32153, 255}, {32154, 2}, {32170, 1}, {32171, 1}, {32196, 0}, {32197, 255}, {32198, 0},
    {32201, 255}, {32341, 0}, {32342, 0}, {32410, 50}, {32484, 255}, {32486, 255}, {32487, 254},
    // BACnet device ID 12345
    {32246, 0}, {32248, 0x39}, {32249, 0x30},
};

// The system bytes later firmware added, by the firmware that first wrote them
// (thousandths): an older firmware's controller, updated since, never wrote them.
struct AddedBytes {
    int firmware;
    int first, last;
};
constexpr AddedBytes kAddedBytes[] = {
    {2000, 29, 29}, {2000, 40, 43}, {2000, 45, 46}, {2000, 48, 48}, {2000, 55, 56},
    {2090, 57, 57}, {2100, 58, 59}, {2210, 86, 86}, {2210, 88, 88},
};

// COM3 of the dual core (bank 3 from address 2): address 3, 9600, 1 stop bit, no
// parity, Optomux slave, MaxMaster 127, 76 objects, NPDU remote, alternate 255, no
// bridging, COM3 master of RMT-51..255, highest remote point 255.
constexpr std::uint8_t kCom3Record[] = {3, 2, 1, 0, 1, 127, 1, 1, 255, 0, 0, 3, 255};
constexpr int kCom3Address = 2;
// COM3 of the RZ model (bank 0): the port at 0x8002, the Modbus format type at 0x7EE5.
constexpr std::uint8_t kRzPort[] = {1, 2, 1, 0, 3};
constexpr int kRzPortAddress = 0x8002;
constexpr int kRzFormatAddress = 0x7EE5;

} // namespace

void Controller::PresetSystemParameters() {
    for (const Preset& p : kSystemBytes)
        SetEeprom(p.address, p.value);
    SetEeprom(91, config_.loadedProtocols);
    SetEeprom(92, config_.usbDebugger ? 1 : 0);
    if (config_.systemWrittenBy)
        for (const AddedBytes& added : kAddedBytes)
            if (added.firmware > *config_.systemWrittenBy)
                for (int address = added.first; address <= added.last; ++address)
                    SetEeprom(address, 0xFF);
    if (banks_[3].Fitted())
        for (std::size_t i = 0; i < std::size(kCom3Record); ++i)
            banks_[3].Write(kCom3Address + static_cast<int>(i), kCom3Record[i]);
    // A 32 KB part has no room for the RZ port: its address would wrap onto COM1's.
    if (banks_[0].Size() > kRzPortAddress + std::size(kRzPort)) {
        for (std::size_t i = 0; i < std::size(kRzPort); ++i)
            SetEeprom(kRzPortAddress + static_cast<int>(i), kRzPort[i]);
        SetEeprom(kRzFormatAddress, 0);
    }
}
