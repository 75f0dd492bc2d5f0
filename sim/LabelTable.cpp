// The label table 0x68: one record per label (sub-byte 0..199: type, number and
// 18 name bytes), and the time stamp in EEPROM that every change of one moves
// (bytes 33 and 34; the gateway's own labels at 27 and 28). The clear command of
// table 0x6F sub 15 with code 0x0008 empties the table. The gateway keeps a cache
// of the labels of the controller behind it, whose status table 0x6F sub 106
// answers; a read at word 2 starts its synchronisation.

#include <algorithm>

#include "sim/Controller.h"

namespace {

namespace reply = sim_reply;

constexpr std::size_t kLabelBytes = 20; // type, number, 18 name bytes
constexpr std::size_t kReadBytes = 21;  // and the last used label index
constexpr int kNameLabel = 199;         // the controller's name: kept by the clear command
constexpr int kControllerStampLow = 33;
constexpr int kGatewayStampLow = 27;
constexpr int kGatewayLabelCacheSub = 106;
constexpr int kCacheStatusAddress = 0;
constexpr int kCacheSyncAddress = 2;

} // namespace

void Controller::RegisterLabelTable() {
    tables_.Add({.table = kSimLabelTable,
                 .read = [](Controller& c, const TableAccess& a) { return c.LabelRead(a); },
                 .write = [](Controller& c, TableAccess& a) { return c.LabelWrite(a); }});
    tables_.Add(
        {.table = kSimRamTable,
         .sub = kGatewayLabelCacheSub,
         .read = [](Controller& c, const TableAccess& a) { return c.GatewayLabelCacheRead(a.address); },
         .write = RefuseWrite});
}

int Controller::LastUsedLabel() const {
    int last = -1;
    for (const auto& [key, bytes] : records_)
        if (std::get<0>(key) == kSimLabelTable && std::get<1>(key) < kSimLabelRecords && !bytes.empty() &&
            bytes[0] != 0)
            last = std::max(last, std::get<1>(key));
    return last;
}

std::string Controller::LabelRead(const TableAccess& a) const {
    std::vector<std::uint8_t> record = StoredRecord(kSimLabelTable, a.sub, a.address, kReadBytes);
    // Byte 20: the controller keeps the index of the last used label itself.
    const int last = LastUsedLabel();
    record[kLabelBytes] = static_cast<std::uint8_t>(last < 0 ? 255 : last);
    return MakeReply(HexText().Bytes(record).Text());
}

std::string Controller::LabelWrite(const TableAccess& a) {
    if (!Allowed(kLevelModify)) return std::string(reply::kAccessLevel);
    std::vector<std::uint8_t> record = a.data;
    if (record.size() > kLabelBytes) record.resize(kLabelBytes);
    SetRecord(kSimLabelTable, a.sub, a.address, std::move(record));
    StampLabelChange(a.sub);
    return std::string(reply::kAck);
}

void Controller::ClearLabels() {
    std::erase_if(records_, [](const auto& entry) {
        return std::get<0>(entry.first) == kSimLabelTable && std::get<1>(entry.first) < kNameLabel;
    });
    StampLabelChange(0);
}

// Any change of a label record moves the stamp to the device clock's minute of
// the month, the count the label editor shows as days, hours and minutes.
void Controller::StampLabelChange(int sub) {
    if (sub >= kSimLabelRecords) return;
    const LocalTime now = Clock();
    const int minutes = ((now.day - 1) * 24 + now.hour) * 60 + now.minute;
    const int low = config_.gatewayDatabase ? kGatewayStampLow : kControllerStampLow;
    SetEeprom(low, static_cast<std::uint8_t>(minutes & 0xFF));
    SetEeprom(low + 1, static_cast<std::uint8_t>((minutes >> 8) & 0xFF));
}

// idx, ctr, last, the stamp (high byte first), Nc and cD: the index the cache
// has reached, the synchronisations started, the last used label, the stamp of
// the labels, the labels cached and whether the cache is done.
std::string Controller::GatewayLabelCacheRead(int address) {
    if (!config_.gatewayDatabase) return std::string(reply::kNotAccepted);
    if (address != kCacheStatusAddress && address != kCacheSyncAddress)
        return std::string(reply::kOutOfRange);
    const int last = LastUsedLabel();
    if (address == kCacheSyncAddress) {
        ++labelCacheSyncs_;
        labelCacheIndex_ = last + 1; // the model synchronises at once
    }
    const int stamp = Eeprom(kGatewayStampLow) + 256 * Eeprom(kGatewayStampLow + 1);
    return MakeReply(HexText()
                         .Byte(labelCacheIndex_)
                         .Byte(labelCacheSyncs_ & 0xFF)
                         .Byte(last < 0 ? 255 : last)
                         .Word(stamp)
                         .Byte(labelCacheIndex_)
                         .Byte(labelCacheSyncs_ > 0 ? 1 : 0)
                         .Text());
}
