// What the PC's main window reads about the controller besides its identity: its
// name in label 199, the alarm flag ADB-141, the clock's offset, the hardware
// revision byte, the exact firmware (table 0x77); and the gateway's IP settings
// (table 0xC8, a controller's power trend). The tables are registered here.

#include <algorithm>

#include "sim/Controller.h"

namespace {

namespace reply = sim_reply;

constexpr int kFirmwareTable = 0x77;
constexpr int kGatewayIpTable = 0xC8;
constexpr int kNameLabel = 199; // type and number 0, then the name
constexpr int kNameBytes = 18;
constexpr int kAlarmFlag = 140; // ADB-141
constexpr int kEepromHardwareRevision = 97;

} // namespace

void Controller::RegisterIdentityTables() {
    tables_.Add({.table = kFirmwareTable,
                 .read =
                     [](Controller& c, const TableAccess& a) {
                         return a.sub == 0 && a.address == 0 ? MakeReply(FirmwareRecordData(c.config_.firmware))
                                                             : std::string(reply::kOutOfRange);
                     },
                 .write = RefuseWrite});
    tables_.Add({.table = kGatewayIpTable,
                 .read =
                     [](Controller& c, const TableAccess& a) {
                         return c.config_.gatewayDatabase ? c.GatewayIpRecord() : c.StoredRead(a);
                     }});
}

void Controller::PresetIdentityRecords() {
    std::vector<std::uint8_t> label(2 + kNameBytes, 0);
    const std::size_t length = std::min<std::size_t>(config_.name.size(), kNameBytes);
    std::copy_n(config_.name.begin(), length, label.begin() + 2);
    records_[{kSimLabelTable, kNameLabel, 0}] = label;

    if (config_.alarms) Point(kSimADB, kAlarmFlag).value = 1;
    clockOffsetMs_ = 60000LL * config_.clockOffsetMinutes;

    // Boards of revisions 0 to 2 know theirs; any other hardware character leaves
    // the byte erased, which the PC shows as an unknown revision.
    const char hardware = config_.hardware;
    if (hardware >= '0' && hardware <= '2')
        SetEeprom(kEepromHardwareRevision, static_cast<std::uint8_t>(hardware - '0'));
}

// DHCP flag, a reserved byte, then address, mask and gateway, four bytes each.
std::string Controller::GatewayIpRecord() const {
    HexText text;
    text.Byte(config_.dhcp ? 1 : 0).Byte(0);
    for (const auto* field : {&config_.ipAddress, &config_.netMask, &config_.defaultGateway})
        for (std::uint8_t byte : *field)
            text.Byte(byte);
    return MakeReply(text.Text());
}

// A board that does not know its revision ("?") reports the one the PC stored in
// its revision byte, once there is one.
char Controller::HardwareCharacter() const {
    const int stored = Eeprom(kEepromHardwareRevision);
    if (config_.hardware == '?' && stored <= 2) return static_cast<char>('0' + stored);
    return config_.hardware;
}
