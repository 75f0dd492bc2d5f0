// The echo rule by enumeration on the meter's line: no spoiled echo is taken for
// the acknowledgement of a write. Compiled optimised (CMakeLists.txt): it reads
// millions of lines under the sanitizers.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "link/Frame.h"
#include "meter/MeterMap.h"
#include "meter/SendAndWait.h"
#include "meter/SetupFrames.h"
#include "tests/support/EchoDamage.h"

namespace {

using namespace kwatrix;

// Writes of a setup, one after the other, finished for the meter at address 7
// as SendAndWait finishes them; the point writes' checksums end in "A".
std::vector<std::string> SetupWrites() {
    const int busAddress = std::exchange(g_busAddress, 7);
    const auto finished = [](std::string frame) {
        SetFrameChecksum(frame);
        return frame;
    };
    std::vector<std::string> frames = {
        finished(WriteFloatPointFrame(7, 101, 1.0f)), finished(WriteHolidayFrame(3, 25, 12)),
        finished(WriteFloatPointFrame(7, 105, 16.0f)), finished(WriteHolidayFrame(4, 26, 12))};
    g_busAddress = busAddress;
    return frames;
}

// A setup's writes, read as the meter's serial link reads a reply (Kwatrix's reply check).
TEST(MeterEchoRule, NoDamagedEchoAcknowledgesAWrite) {
    const std::vector<std::string> frames = SetupWrites();
    ASSERT_EQ(frames[2], ">07256941800000CA\r");
    echo_damage::ExpectNoDamagedEchoAcknowledges(frames, [](std::string_view frame, std::string reply) {
        return kwatrix::CheckReply(reply) == 0 && ReplyAnswersFrame(frame, reply);
    });
}

} // namespace
