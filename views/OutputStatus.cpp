/*
 * Reads and decodes the status of one binary output and reads or writes the override lock, each
 * through one SendAndWait exchange whose result 0 means success. Replies are checked for length
 * before bytes are taken from them, and the read functions report failure as an empty optional.
 */
#include "views/OutputStatus.h"

#include "link/Frame.h"
#include "link/SendAndWait.h"
#include "link/Tables.h"
#include "platform/io/TextFile.h"

namespace {

constexpr const char* kPriorityNames[8] = {"LOGIC_OFF__", "LOGIC_ON___", "SCHED.__OFF", "SCHED.__ON_",
                                           "COMM_OFF___", "COMM_ON____", "OPERATE_OFF", "OPERATE_ON\t"};
constexpr int kLocked = 0x00;
constexpr int kFree = 0xFF;

} // namespace

std::string OutputStatusFrame(int index) {
    return TableReadFrame(kTableRam, kRamBoStatus, index);
}

std::optional<OutputStatus> DecodeOutputStatus(const std::string& reply) {
    if (!ReplyHasBytes(reply, 2)) return std::nullopt;
    return OutputStatus{HexToByte(ReplyByteOffset(0), reply), HexToByte(ReplyByteOffset(1), reply)};
}

std::optional<OutputStatus> ReadOutputStatus(int index) {
    std::string reply;
    if (SendAndWait(OutputStatusFrame(index), reply) != 0) return std::nullopt;
    return DecodeOutputStatus(reply);
}

const char* PriorityName(int level) {
    // The mask keeps the index inside the eight names whatever comes in: 9 gives entry 1.
    return kPriorityNames[level & 0x07];
}

std::string StateName(int state) {
    if (state == 0) return "OFF (0)";
    if (state == 1) return "ON  (1)";
    return Format("??? (%d)", state);
}

std::optional<bool> ReadOverrideLock() {
    std::string reply;
    if (SendAndWait(EepromReadFrame(kEepromBoOverrideLock), reply) != 0 || !ReplyHasBytes(reply, 1))
        return std::nullopt;
    // Only 0x00 means locked; any other byte, not just the 0xFF that WriteOverrideLock stores,
    // reads as free.
    return HexToByte(ReplyByteOffset(0), reply) == kLocked;
}

bool WriteOverrideLock(bool locked) {
    std::string reply;
    return SendAndWait(EepromWriteFrame(kEepromBoOverrideLock, locked ? kLocked : kFree), reply) == 0;
}
