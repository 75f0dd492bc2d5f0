// The expanded remote points RMT-51..255 and RES_FLT-41..255 of a controller with
// a second core (records in bank 3) or the 32K NVRAM (bank 4): the controller
// polls each mapped point from the field bus and shows its value as AO-n or AI-n.
// An Optomux/N2 record is the source's bus address, its type code, then the
// zero-based object number in two bytes, high first; a Modbus record (COM1 the
// Modbus master, as the PC's main window also decides) is the slave address, the
// function code, then the zero-based register, low byte first. Each poll leaves
// its master's state in the port statistics (table 0x79 pages 1 and 2).

#include "sim/Controller.h"

namespace {

constexpr int kFirstRmt = 51;
constexpr int kFirstResFltDualCore = 41;
constexpr int kFirstResFltNvram = 51;
constexpr int kDualCoreRmtBase = 30000;
constexpr int kDualCoreResFltBase = 31000;
constexpr int kNvramRmtBase = 10;
constexpr int kNvramResFltBase = 1010;
constexpr int kDualCoreBank = 3;
constexpr int kNvramBank = 4;
constexpr int kRecordBytes = 4;
constexpr int kLastPoint = 255;
// Bank 3: the read at address 2 carries the port of the second core's points as
// its data byte 11 (2: COM2 of core 1; anything else COM3 of core 2).
constexpr int kPortByteAddress = 2 + 11;
constexpr int kCorePort = 3;
constexpr int kNvramFitted = 0x40; // EEPROM byte 44
constexpr int kCom1Protocol = 6;    // EEPROM: the COM1 protocol code
constexpr int kCom2Protocol = 11;   // EEPROM: the COM2 protocol code
constexpr int kModbusMaster = 6;
constexpr int kCom2KeepsOptomux = 5; // COM2 keeps the expanded points on Optomux
// The pollers' state machine as the statistics show it.
constexpr int kPollAnswered = 2;
constexpr int kPollNoAnswer = 5;

} // namespace

void Controller::PresetExpandedPoints() {
    // Memory where nothing was ever written keeps what it reads.
    const std::uint8_t fill = config_.blankMemory.value_or(0);
    auto clear = [this, fill](int bank, int from, int to) {
        for (int address = from; address < to; ++address)
            banks_[static_cast<std::size_t>(bank)].Write(address, fill);
    };
    if (config_.dualCore) {
        clear(kDualCoreBank, kDualCoreRmtBase, kDualCoreRmtBase + kRecordBytes * (kLastPoint - kFirstRmt + 1));
        clear(kDualCoreBank, kDualCoreResFltBase,
              kDualCoreResFltBase + kRecordBytes * (kLastPoint - kFirstResFltDualCore + 1));
        banks_[kDualCoreBank].Write(kPortByteAddress, kCorePort);
    }
    if ((config_.fittedMemories & kNvramFitted) != 0)
        clear(kNvramBank, kNvramRmtBase, kNvramResFltBase + kRecordBytes * (kLastPoint - kFirstResFltNvram + 1));
}

bool Controller::ExpandedPointsOnModbus() const {
    return Eeprom(kCom1Protocol) == kModbusMaster && Eeprom(kCom2Protocol) != kCom2KeepsOptomux;
}

std::optional<std::string> Controller::ExpandedPointQuery(int type, int number) {
    const int n = number + 1;
    const bool rmt = type == kSimAO && n >= kFirstRmt;
    const bool dual = config_.dualCore;
    const bool nvram = !dual && (Eeprom(44) & kNvramFitted) != 0;
    const int firstResFlt = dual ? kFirstResFltDualCore : kFirstResFltNvram;
    const bool resFlt = type == kSimAI && n >= firstResFlt;
    if ((!dual && !nvram) || (!rmt && !resFlt) || config_.gatewayDatabase) return std::nullopt;
    PointState& point = Point(type, number);
    if (point.overridden) return std::nullopt; // shown as any overridden object

    const int bank = dual ? kDualCoreBank : kNvramBank;
    const int base = rmt ? (dual ? kDualCoreRmtBase : kNvramRmtBase) : (dual ? kDualCoreResFltBase : kNvramResFltBase);
    const int at = base + kRecordBytes * (n - (rmt ? kFirstRmt : firstResFlt));
    const MemoryBank& records = banks_[static_cast<std::size_t>(bank)];
    const bool modbus = ExpandedPointsOnModbus();
    const int address = records.Read(at);
    const int code = records.Read(at + 1);
    const int object = modbus ? records.Read(at + 2) + 256 * records.Read(at + 3)
                              : records.Read(at + 2) * 256 + records.Read(at + 3);
    if (address == 0 || code == 0) return MakeReply(HexText().Byte(0).Float(point.value).Text());

    int status = SimFieldBus::kOfflineBits; // the value stays as it was
    if (!dual || SecondCoreWorks()) {
        const SimFieldDevice* device = fieldBus_.Device(address);
        const auto value = device ? device->objects.find({code, object}) : decltype(device->objects.end()){};
        if (device && device->online && value != device->objects.end()) {
            point.value = value->second;
            status = 0;
        }
        const int state = status == 0 ? kPollAnswered : kPollNoAnswer;
        const int half = rmt ? 0 : 1; // which of the two ranges the master walks
        SimPortStatistics& s = portStats_;
        if (modbus) {
            s.modbusIndex = n;
            s.modbusMaster = {state, address, code, half};
        } else {
            s.optoMaster = {n, state, address, code, object & 0xFF, half};
            s.optoXp = 1;
        }
    }
    return MakeReply(HexText().Byte(status).Float(point.value).Text());
}
