// Table 0x75, the link between the two cores of a dual-core controller: the
// label-cache stamp through which the second core learns that the PC changed
// remote labels (sub 8, address 80: day, hour, minute, second, then a 32-bit map
// of changed label groups), and the link-test buffer (sub 16, address 8000) that
// the second core copies, read back through subs 1 and 2 at the same address.
// A controller without a working second core answers none of it.

#include <algorithm>

#include "sim/Controller.h"

namespace {

namespace reply = sim_reply;

constexpr int kLinkTable = 0x75;
constexpr int kStampSub = 8;
constexpr int kStampAddress = 80;
constexpr std::size_t kStampBytes = 8;
constexpr int kLinkTestSub = 16;
constexpr int kCoreOneView = 1; // the buffer as the first core holds it
constexpr int kCoreTwoView = 2; // as the second core copied it
constexpr int kLinkTestAddress = 8000;
constexpr std::size_t kLinkTestBytes = 16;

} // namespace

void Controller::RegisterDualCoreLinkTable() {
    tables_.Add({.table = kLinkTable,
                 .read = [](Controller& c, const TableAccess& a) { return c.DualCoreLinkRead(a); },
                 .write = [](Controller& c, TableAccess& a) { return c.DualCoreLinkWrite(a); }});
}

bool Controller::SecondCoreWorks() const {
    return config_.dualCore && !config_.secondCoreOff;
}

std::string Controller::DualCoreLinkRead(const TableAccess& a) const {
    if (!SecondCoreWorks()) return std::string(reply::kOutOfRange);
    if (a.sub == kStampSub && a.address == kStampAddress)
        return MakeReply(
            HexText().Bytes(std::vector<std::uint8_t>(labelStamp_.begin(), labelStamp_.end())).Text());
    const bool linkTest = a.sub == kLinkTestSub || a.sub == kCoreOneView || a.sub == kCoreTwoView;
    if (linkTest && a.address == kLinkTestAddress)
        return MakeReply(
            HexText().Bytes(std::vector<std::uint8_t>(linkTest_.begin(), linkTest_.end())).Text());
    return std::string(reply::kOutOfRange);
}

// As in every table but the extended memory, a write carries the record's bytes
// alone, without a count.
std::string Controller::DualCoreLinkWrite(const TableAccess& a) {
    if (!SecondCoreWorks()) return std::string(reply::kOutOfRange);
    if (!Allowed(kLevelModify)) return std::string(reply::kAccessLevel);
    if (a.sub == kStampSub && a.address == kStampAddress) {
        if (a.data.size() != kStampBytes) return std::string(reply::kBadData);
        std::copy(a.data.begin(), a.data.end(), labelStamp_.begin());
        return std::string(reply::kAck);
    }
    if (a.sub == kLinkTestSub && a.address == kLinkTestAddress) {
        if (a.data.size() != kLinkTestBytes) return std::string(reply::kBadData);
        std::copy(a.data.begin(), a.data.end(), linkTest_.begin());
        return std::string(reply::kAck);
    }
    if (a.sub == kCoreOneView || a.sub == kCoreTwoView) return std::string(reply::kNotAccepted);
    return std::string(reply::kOutOfRange);
}
