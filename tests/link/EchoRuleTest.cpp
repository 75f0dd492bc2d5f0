// The echo rule by enumeration: no spoiled echo on the serial line is taken for
// the acknowledgement of a write. Compiled optimised (CMakeLists.txt): it reads
// millions of lines under the sanitizers.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "link/Frame.h"
#include "link/Tables.h"
#include "tests/support/EchoDamage.h"

namespace {

// A restore's writes, one after the other, finished for address 255 as
// SendAndWait finishes them; the ADB writes' checksums end in "A", the reply's
// own letter.
std::vector<std::string> RestoreWrites() {
    const int busAddress = std::exchange(g_busAddress, 255);
    const auto adb = [](int number, int value) {
        std::string frame = ObjectWriteFrame(255, kObjADB, number - 1, 2);
        ByteToHex(value, kObjectDataOffset, frame);
        SetFrameChecksum(frame);
        return frame;
    };
    std::string eeprom = EepromWriteFrame(44, 0x40);
    SetFrameChecksum(eeprom);
    g_busAddress = busAddress;
    return {adb(36, 136), adb(48, 73), adb(21, 121), eeprom};
}

// A restore's writes, read as the serial link reads a reply (Celmora's reply check).
TEST(EchoRule, NoDamagedEchoAcknowledgesAWrite) {
    const std::vector<std::string> frames = RestoreWrites();
    ASSERT_EQ(frames[2], ">FF271479CA\r");
    echo_damage::ExpectNoDamagedEchoAcknowledges(frames, [](std::string_view frame, std::string reply) {
        return CheckReply(reply) == kReplyAccepted && ReplyAnswersFrame(frame, reply);
    });
}

} // namespace
