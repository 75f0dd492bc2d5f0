// The GTW7 gateway's IP block in bank 0 of table 0x71: at 32700 the status and
// command byte, the DHCP client and server flags, 0, the address, mask and
// default gateway; at 32716 the two DNS servers. Written 1, byte 0 asks the
// gateway to publish its settings there: it does so (and clears the byte) after
// a few reads. Written 2 with the whole block, it takes the settings and
// restarts, answering nothing meanwhile. Every controller model keeps the block;
// the gateway's own database also holds its identity word (0xA65A) and the
// BACnet-ID source and ID over IP at 56..58.

#include "platform/io/Clock.h"
#include "sim/Controller.h"

namespace {

namespace reply = sim_reply;

constexpr int kMemoryTable = 0x71;
constexpr int kIpBlock = 32700;
constexpr int kIpDns = 32716;
constexpr int kIpBlockBytes = 16;
constexpr int kPublish = 1;
constexpr int kApply = 2;
constexpr int kRestartMs = 3000;
constexpr std::uint8_t kPublishedDns[] = {192, 168, 1, 1, 8, 8, 8, 8};

constexpr int kIdentityWord = 0xA65A;
constexpr int kBacnetIdSource = 56;
constexpr std::uint8_t kBacnetIdBytes[] = {1, 0x39, 0x30}; // NVRAM source, ID 12345

bool Covers(int address, int count, int byte) {
    return address <= byte && address + count > byte;
}

} // namespace

void Controller::RegisterGatewayIpTable() {
    tables_.Add({.table = kMemoryTable,
                 .sub = 0,
                 .read = [](Controller& c, const TableAccess& a) { return c.BankZeroRead(a); },
                 .write = [](Controller& c, TableAccess& a) { return c.BankZeroWrite(a); }});
}

void Controller::PresetGatewayIp() {
    for (int i = 0; i < static_cast<int>(sizeof kPublishedDns); ++i)
        SetEeprom(kIpDns + i, kPublishedDns[i]);
    if (!config_.gatewayDatabase) return;
    SetEeprom(0, kIdentityWord >> 8);
    SetEeprom(1, kIdentityWord & 0xFF);
    for (int i = 0; i < static_cast<int>(sizeof kBacnetIdBytes); ++i)
        SetEeprom(kBacnetIdSource + i, kBacnetIdBytes[i]);
}

bool Controller::Restarting() const {
    return restartingUntilMs_ != 0 && MonotonicMs() < restartingUntilMs_;
}

std::string Controller::BankZeroRead(const TableAccess& a) {
    if (ipPublishPolls_ > 0 && Covers(a.address, a.count, kIpBlock) && --ipPublishPolls_ == 0) {
        const std::uint8_t block[] = {0, static_cast<std::uint8_t>(config_.dhcp ? 1 : 0), 0, 0};
        for (int i = 0; i < 4; ++i) {
            SetEeprom(kIpBlock + i, block[i]);
            SetEeprom(kIpBlock + 4 + i, config_.ipAddress[static_cast<std::size_t>(i)]);
            SetEeprom(kIpBlock + 8 + i, config_.netMask[static_cast<std::size_t>(i)]);
            SetEeprom(kIpBlock + 12 + i, config_.defaultGateway[static_cast<std::size_t>(i)]);
        }
    }
    return ReadBankBytes(0, a.address, a.count);
}

std::string Controller::BankZeroWrite(TableAccess& a) {
    std::string answer = CountedBankWrite(a);
    if (answer != reply::kAck || a.address != kIpBlock) return answer;
    if (a.data[0] == kPublish) {
        ipPublishPolls_ = config_.ipPublishReads;
    } else if (a.data[0] == kApply && a.data.size() == kIpBlockBytes) {
        config_.dhcp = a.data[1] != 0;
        for (std::size_t i = 0; i < 4; ++i) {
            config_.ipAddress[i] = a.data[4 + i];
            config_.netMask[i] = a.data[8 + i];
            config_.defaultGateway[i] = a.data[12 + i];
        }
        SetEeprom(kIpBlock, 0);
        ++restarts_;
        restartingUntilMs_ = MonotonicMs() + kRestartMs;
    }
    return answer;
}
