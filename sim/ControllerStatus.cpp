// The controller's status areas: the status record of table 0x73 (with the run
// and stop commands), and in table 0x6F the status bit banks and the clock.

#include <algorithm>

#include "sim/Controller.h"

namespace {

namespace reply = sim_reply;

constexpr int kStatusTable = 0x73;
constexpr int kStatusBinaryInputs = 1; // sub 1: binary inputs 1..40, five bytes
constexpr int kStatusBinaryOutputs = 2; // sub 2: binary outputs 1..64, eight bytes
constexpr int kBinaryInputs = 40;
constexpr int kBinaryOutputs = 64;
constexpr int kClockSub = 7;

} // namespace

void Controller::RegisterStatusTables() {
    tables_.Add({.table = kStatusTable,
                 .read =
                     [](Controller& c, const TableAccess& a) {
                         return a.sub == 0 && a.address == 0 ? c.StatusRecord() : std::string(reply::kOutOfRange);
                     },
                 .write = [](Controller& c, TableAccess& a) { return c.StatusTableWrite(a.data); }});
    for (int sub : {kStatusBinaryInputs, kStatusBinaryOutputs})
        tables_.Add({.table = kSimRamTable,
                     .sub = sub,
                     .read = [](Controller& c, const TableAccess& a) { return c.StatusBank(a.sub); },
                     .write = RefuseWrite});
    tables_.Add({.table = kSimRamTable,
                 .sub = kClockSub,
                 .read = [](Controller& c, const TableAccess&) { return MakeReply(ClockData(c.Clock())); },
                 .write = RefuseWrite});
}

std::string Controller::StatusRecord() const {
    StatusFields fields;
    fields.plcRunning = plcRunning_;
    fields.dualCore = SecondCoreWorks();
    fields.identityChar = config_.model.size() >= 3 ? static_cast<unsigned char>(config_.model[2]) : 0;
    // The PC derives the controller kind from data byte 12 and character 27 of this
    // record as well as of the identify reply, while the same places hold the maximum
    // cycle time. The kind wins: a controller with a model code or identity flags
    // carries them there; one without keeps its true maximum (below 256 ms).
    const int kindLow = config_.identityFlags != 0 ? config_.identityFlags : std::min(cycleMaxMs_, 255);
    fields.cycleMaxMs = config_.modelCode * 256 + kindLow;
    return MakeReply(StatusRecordData(fields));
}

std::string Controller::StatusTableWrite(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() != 3) return std::string(reply::kNotAccepted);
    if (!Allowed(kLevelOperate)) return std::string(reply::kAccessLevel);
    if (bytes[0] == 0x00 && bytes[1] == 0x00 && bytes[2] == 0xA5) {
        plcRunning_ = true;
    } else if (bytes[0] == 0x00 && bytes[1] == 0x5A && bytes[2] == 0x00) {
        plcRunning_ = false;
    } else if (bytes[0] == 0x01 && bytes[1] == 0x00 && bytes[2] == 0x00) {
        cycleMaxMs_ = StatusFields{}.cycleMs; // the maximum starts again from the current cycle
    } else {
        return std::string(reply::kNotAccepted);
    }
    return std::string(reply::kAck);
}

std::string Controller::StatusBank(int sub) const {
    const bool inputs = sub == kStatusBinaryInputs;
    const int type = inputs ? kSimBI : kSimBO;
    const int count = inputs ? kBinaryInputs : kBinaryOutputs;
    HexText text;
    for (int first = 0; first < count; first += 8) {
        int packed = 0;
        for (int bit = 0; bit < 8; ++bit) {
            const PointState& p =
                points_[static_cast<std::size_t>(type)][static_cast<std::size_t>(first + bit)];
            if ((p.overridden ? p.forced : p.value) != 0) packed |= 1 << bit;
        }
        text.Byte(packed);
    }
    return MakeReply(text.Text());
}
