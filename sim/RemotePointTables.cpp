// The remote points and what the PC reads of the field bus in table 0x6F: the
// Optomux/N2 records (sub 4), the bus devices' statistics (sub 5), the Modbus
// records (sub 10, and sub 18 with the format byte on a controller of kind 18
// from firmware 3.119), the highest point to poll per port (sub 16) and the
// BACnet priority arrays of BO-1..60 (sub 17); and the ADF objects 180 + n - f
// through which the PC reads and commands RMT-n. The tables are registered here.

#include "sim/Controller.h"

namespace {

namespace reply = sim_reply;

// These numbers are the sub-bytes under table kSimRamTable at which RegisterRemotePointTables
// hangs the handlers. Subs 10 and 18 lead to the same two Modbus methods and differ in the format
// byte alone.
constexpr int kRemoteRecordSub = 4;
constexpr int kBusStatisticsSub = 5;
constexpr int kModbusRecordSub = 10;
constexpr int kHighestToPollSub = 16;
constexpr int kBoPrioritySub = 17;
constexpr int kModbusFormatSub = 18;

constexpr int kCom1ProtocolByte = 6; // EEPROM: the COM1 protocol code
constexpr int kModbusMaster = 6;
constexpr int kCommandObjectBase = 180;    // ADF 180 + n - f commands RMT-n
constexpr int kCommandOffsetFirmware = 2570; // from here on f is 1
// Firmware versions are compared as whole numbers with three decimals folded in: 3119 stands for
// 3.119, and 2570 above for 2.570.
constexpr int kFormatFirmware = 3119;
constexpr int kFormatModelCode = 5; // with model letter 5 or C: a controller of kind 18

constexpr int kBoOutputs = 60;
constexpr int kBoPriorities = 16;
constexpr int kNullEntry = 0;
constexpr int kLastEntry = 2; // 0 Null, 1 Off, 2 On

} // namespace

// The handlers are lambdas that capture nothing and get the controller as an argument, so which
// records sub 4 serves is decided at each access from that controller's configuration. The
// statistics have no write method and are registered with RefuseWrite.
void Controller::RegisterRemotePointTables() {
    tables_.Add({.table = kSimRamTable,
                 .sub = kRemoteRecordSub,
                 // the gateway keeps its own database of 2000 points under the same sub (GatewayDatabase.cpp)
                 .read = [](Controller& c, const TableAccess& a) {
                     return c.config_.gatewayDatabase ? c.GatewayRecordRead(a.address) : c.RemoteRecordRead(a.address);
                 },
                 .write = [](Controller& c, TableAccess& a) {
                     return c.config_.gatewayDatabase ? c.GatewayRecordWrite(a) : c.RemoteRecordWrite(a);
                 }});
    tables_.Add({.table = kSimRamTable,
                 .sub = kBusStatisticsSub,
                 .read = [](Controller& c, const TableAccess& a) { return c.BusStatisticsRead(a.address); },
                 .write = RefuseWrite});
    tables_.Add({.table = kSimRamTable,
                 .sub = kModbusRecordSub,
                 .read = [](Controller& c, const TableAccess& a) { return c.ModbusRecordRead(a.address, false); },
                 .write = [](Controller& c, TableAccess& a) { return c.ModbusRecordWrite(a, false); }});
    tables_.Add({.table = kSimRamTable,
                 .sub = kModbusFormatSub,
                 .read = [](Controller& c, const TableAccess& a) { return c.ModbusRecordRead(a.address, true); },
                 .write = [](Controller& c, TableAccess& a) { return c.ModbusRecordWrite(a, true); }});
    tables_.Add({.table = kSimRamTable,
                 .sub = kHighestToPollSub,
                 .read = [](Controller& c, const TableAccess& a) { return c.HighestToPollRead(a.address); },
                 .write = [](Controller& c, TableAccess& a) { return c.HighestToPollWrite(a); }});
    // A read names the priority in its length byte.
    tables_.Add({.table = kSimRamTable,
                 .sub = kBoPrioritySub,
                 .read = [](Controller& c, const TableAccess& a) { return c.PriorityRead(a.address, a.count); },
                 .write = [](Controller& c, TableAccess& a) { return c.PriorityWrite(a); }});
}

// The protocol byte is looked up at each call and not cached here.
bool Controller::ModbusMaster() const {
    return Eeprom(kCom1ProtocolByte) == kModbusMaster;
}

// All three conditions must hold: firmware 3.119 or later, model code 5, and a third model
// character of 5 or C. ModbusRecordRead and ModbusRecordWrite ask this before they serve sub 18.
bool Controller::KeepsModbusFormats() const {
    // A model of fewer than three characters gives a NUL, which matches neither letter.
    const char letter = config_.model.size() > 2 ? config_.model[2] : '\0';
    return config_.firmware >= kFormatFirmware && config_.modelCode == kFormatModelCode &&
           (letter == '5' || letter == 'C');
}

// Returns the one-based number of the remote point that object `number` commands, or 0 when it
// commands none. Callers must test for 0 before they use the result as a point number.
int Controller::RemoteOfCommandObject(int number) const {
    // Only a TQ controller polls remote points: a meter's objects are its own.
    if (config_.gatewayDatabase || !config_.model.starts_with("TQ")) return 0;
    const int offset = config_.firmware >= kCommandOffsetFirmware ? 1 : 0;
    // Object 185 is RMT-5 before firmware 2.570 and RMT-6 from it on. Object 180 gives n = 0 on
    // the older firmware, so it commands nothing there, and RMT-1 on the newer.
    const int n = number - kCommandObjectBase + offset;
    return n >= 1 && n <= kSimRemotePoints ? n : 0;
}

// --- Optomux/N2 records ---

std::string Controller::RemoteRecordRead(int address) {
    // Table addresses count from zero and the field bus counts its points from one, hence the + 1
    // in the calls below.
    if (address >= kSimRemotePoints) return std::string(reply::kOutOfRange);
    // The second argument of Poll chooses the protocol: false here for the Optomux/N2 definition,
    // true in ModbusRecordRead.
    const SimPolledPoint polled = fieldBus_.Poll(address + 1, false);
    const SimRemotePoint& p = fieldBus_.Point(address + 1);
    return MakeReply(
        HexText().Byte(polled.status).Float(polled.value).Byte(p.address).Byte(p.code).Byte(p.number).Text());
}

// Takes just the three definition bytes; the status and value that a read puts ahead of them are
// not part of a write. The checks run in the order address, length, access level, so a malformed
// write gets its own error code whatever the level, and nothing is changed before all three have
// passed.
std::string Controller::RemoteRecordWrite(const TableAccess& a) {
    if (a.address >= kSimRemotePoints) return std::string(reply::kOutOfRange);
    if (a.data.size() != 3) return std::string(reply::kBadData);
    if (!Allowed(kLevelModify)) return std::string(reply::kAccessLevel);
    SimRemotePoint& p = fieldBus_.Point(a.address + 1);
    p.address = a.data[0];
    p.code = a.data[1];
    p.number = a.data[2];
    // Cleared after the new definition is in place, by the same one-based number.
    fieldBus_.ClearMarks(a.address + 1);
    return std::string(reply::kAck);
}

// --- the bus devices' statistics ---

std::string Controller::BusStatisticsRead(int address) const {
    if (address >= kSimBusStatisticsEntries) return std::string(reply::kOutOfRange);
    const auto& devices = fieldBus_.Devices();
    // An address within the table but past the last device answers a record of zeros, six bytes
    // like a real one, so a reader can step through the whole table. Only addresses beyond the
    // table are out of range.
    if (static_cast<std::size_t>(address) >= devices.size())
        return MakeReply(HexText().Byte(0).Byte(0).Word(0).Word(0).Text());
    const SimFieldDevice& d = devices[static_cast<std::size_t>(address)];
    return MakeReply(
        HexText().Byte(d.address).Byte(d.online ? 1 : 0).Word(d.offlineEvents).Word(d.onlineEvents).Text());
}

// --- Modbus records ---

std::string Controller::ModbusRecordRead(int address, bool withFormat) {
    // Comes before the address check: a controller without format bytes answers sub 18 with bad
    // data for every address.
    if (withFormat && !KeepsModbusFormats()) return std::string(reply::kBadData);
    if (address >= kSimRemotePoints) return std::string(reply::kOutOfRange);
    const SimPolledPoint polled = fieldBus_.Poll(address + 1, true);
    const SimRemotePoint& p = fieldBus_.Point(address + 1);
    HexText text;
    // The format goes last, so the first nine bytes are laid out alike in subs 10 and 18.
    text.Byte(polled.status).Float(polled.value).Byte(p.slave).Byte(p.function).Word(p.reg);
    if (withFormat) text.Byte(p.format);
    return MakeReply(text.Text());
}

std::string Controller::ModbusRecordWrite(const TableAccess& a, bool withFormat) {
    if (withFormat && !KeepsModbusFormats()) return std::string(reply::kBadData);
    if (a.address >= kSimRemotePoints) return std::string(reply::kOutOfRange);
    // The length must match exactly: four bytes for sub 10, five for sub 18.
    if (a.data.size() != (withFormat ? 5u : 4u)) return std::string(reply::kBadData);
    if (!Allowed(kLevelModify)) return std::string(reply::kAccessLevel);
    SimRemotePoint& p = fieldBus_.Point(a.address + 1);
    p.slave = a.data[0];
    p.function = a.data[1];
    // The register comes high byte first: bytes 1 and 44 give 1 * 256 + 44 = 300.
    p.reg = a.data[2] * 256 + a.data[3];
    // A write through sub 10 leaves the point's format as it was.
    if (withFormat) p.format = a.data[4];
    fieldBus_.ClearMarks(a.address + 1);
    return std::string(reply::kAck);
}

// --- the highest point to poll ---

std::string Controller::HighestToPollRead(int address) const {
    // The table is a single record at address 0, with one byte for each of three ports.
    if (address != 0) return std::string(reply::kOutOfRange);
    const auto& h = fieldBus_.highestToPoll;
    return MakeReply(HexText().Byte(h[0]).Byte(h[1]).Byte(h[2]).Text());
}

std::string Controller::HighestToPollWrite(const TableAccess& a) {
    if (a.address != 0) return std::string(reply::kOutOfRange);
    if (a.data.size() != 3) return std::string(reply::kBadData);
    if (!Allowed(kLevelModify)) return std::string(reply::kAccessLevel);
    // The length check above guarantees the three bytes this loop reads.
    for (std::size_t p = 0; p < 3; ++p)
        fieldBus_.highestToPoll[p] = a.data[p];
    return std::string(reply::kAck);
}

// --- the BACnet priority arrays ---

int Controller::ActiveBoPriority(int output) const {
    // Takes a zero-based output and returns a one-based priority, or 0 when all sixteen entries
    // are Null. The lowest number wins, and Off counts as an entry: with Off at 5 and On at 8 the
    // result is 5.
    const auto& entries = boPriorities_[static_cast<std::size_t>(output)];
    for (int k = 0; k < kBoPriorities; ++k)
        if (entries[static_cast<std::size_t>(k)] != kNullEntry) return k + 1;
    return 0;
}

std::string Controller::PriorityRead(int address, int priority) const {
    // The priority arrives as the read's byte count, so it is checked here before it serves as an
    // index.
    if (address >= kBoOutputs || priority < 1 || priority > kBoPriorities) return std::string(reply::kOutOfRange);
    const int entry = boPriorities_[static_cast<std::size_t>(address)][static_cast<std::size_t>(priority - 1)];
    // Two bytes: the entry at the priority asked for, then the number of the priority now in
    // force, which may be another one.
    return MakeReply(HexText().Byte(entry).Byte(ActiveBoPriority(address)).Text());
}

std::string Controller::PriorityWrite(const TableAccess& a) {
    if (a.address >= kBoOutputs) return std::string(reply::kOutOfRange);
    if (a.data.size() != 2) return std::string(reply::kBadData);
    // Address 3 with data 8, 2 puts On into priority 8 of BO-4.
    const int priority = a.data[0];
    const int value = a.data[1];
    if (priority < 1 || priority > kBoPriorities || value > kLastEntry) return std::string(reply::kOutOfRange);
    // Asks for kLevelOperate, where the writes of remote point definitions above ask for
    // kLevelModify.
    if (!Allowed(kLevelOperate)) return std::string(reply::kAccessLevel);
    // Writing 0 (Null) releases this priority and leaves the other fifteen, so the next lower one
    // that is set takes over.
    boPriorities_[static_cast<std::size_t>(a.address)][static_cast<std::size_t>(priority - 1)] =
        static_cast<std::uint8_t>(value);
    return std::string(reply::kAck);
}
