// Late replies on the serial line: after a try timed out, the answer to it may
// still come, and the next request must never take it for its own. On a simulated
// line and a manual clock, so that every delay is tried exactly.

#include <gtest/gtest.h>

#include "link/LinkState.h"
#include "link/SendAndWait.h"
#include "platform/io/Clock.h"
#include "tests/link/LinkTestSupport.h"
#include "tests/support/SimLink.h"

namespace {

// Two registers read one after the other; the read of the first is answered late.
constexpr const char* kFirst = ">aa170A02cc\r";  // ADB-11
constexpr const char* kSecond = ">aa170B02cc\r"; // ADB-12

struct TwoReads {
    int firstResult = -1, secondResult = -1;
    std::string first, second;
    std::size_t firstFrames = 0; // the tries of the first read
};

// The first read's answer comes `delayMs` late, every time it is asked for.
TwoReads ReadBothWithTheFirstLate(SimLink& link, int delayMs) {
    link.Site().AddFault({.match = FaultMatch::Command,
                          .text = "170A02",
                          .kind = FaultKind::Late,
                          .delayMs = delayMs,
                          .repeat = true});
    TwoReads reads;
    reads.firstResult = SendAndWait(kFirst, reads.first);
    reads.firstFrames = link.Frames().size();
    commFail = 0; // a failed first read does not keep the second from going out
    reads.secondResult = SendAndWait(kSecond, reads.second);
    return reads;
}

// From inside the reply window to beyond the whole transaction, for the attached
// controller (one window per try) and a slave behind it (three): an answer is
// either the item's own or the item fails; a retry may take the late answer to
// its own frame.
void CheckEveryDelay(EchoForm echo) {
    for (const int address : {255, 7}) {
        int lateAnswersTaken = 0;
        for (int delayMs = 100; delayMs <= 16000; delayMs += 100) {
            SCOPED_TRACE(testing::Message() << "address " << address << ", " << delayMs << " ms late");
            LinkSettingsGuard settings;
            SimLink link({.controller = {.busAddress = address}, .busAddress = address, .echo = echo});
            link.Device().Point(kSimADB, 10).value = 11;
            link.Device().Point(kSimADB, 11).value = 12;
            const std::string firstAnswer = link.Device().HandleFrame(Finished(kFirst));
            const std::string secondAnswer = link.Device().HandleFrame(Finished(kSecond));
            ASSERT_NE(firstAnswer, secondAnswer);

            const TwoReads reads = ReadBothWithTheFirstLate(link, delayMs);
            if (reads.firstResult == 0) EXPECT_EQ(reads.first, firstAnswer);
            if (reads.secondResult == 0) EXPECT_EQ(reads.second, secondAnswer);
            EXPECT_EQ(reads.secondResult, 0);
            if (reads.firstResult == 0 && reads.firstFrames > 1) ++lateAnswersTaken;
        }
        EXPECT_GT(lateAnswersTaken, 0) << "no delay had a retry take the late answer";
    }
}

TEST(LateReplies, TheNextRequestOnTheSerialLineNeverTakesAnEarlierAnswer) {
    CheckEveryDelay(EchoForm::None);
}

// A line that brings each frame back counts no echo as an answer, also one that
// an adapter spoiled.
TEST(LateReplies, NorOnALineThatEchoesItsFrames) {
    for (const EchoForm echo : {EchoForm::Clean, EchoForm::Nul, EchoForm::FF, EchoForm::NoMark}) {
        SCOPED_TRACE(testing::Message() << "echo form " << static_cast<int>(echo));
        CheckEveryDelay(echo);
    }
}

// Only a transaction whose tries timed out leaves anything to wait for: once the
// late answers are in, a read takes exactly as long as on a line that was never late.
TEST(LateReplies, ACleanTransactionWaitsForNothing) {
    LinkSettingsGuard settings;
    std::int64_t cleanMs = 0;
    {
        SimLink link;
        std::string reply;
        ASSERT_EQ(SendAndWait(kFirst, reply), 0);
        const std::int64_t start = MonotonicMs();
        ASSERT_EQ(SendAndWait(kSecond, reply), 0);
        cleanMs = MonotonicMs() - start;
    }
    SimLink link;
    const TwoReads reads = ReadBothWithTheFirstLate(link, 3000);
    ASSERT_EQ(reads.firstResult, 0);
    ASSERT_GT(reads.firstFrames, 1u);
    ASSERT_EQ(reads.secondResult, 0);

    link.ClearEvents();
    std::string reply;
    const std::int64_t start = MonotonicMs();
    ASSERT_EQ(SendAndWait(kSecond, reply), 0);
    EXPECT_EQ(MonotonicMs() - start, cleanMs);
    ASSERT_EQ(link.Events().size(), 2u);
    EXPECT_EQ(link.Events()[0].kind, LineEvent::Purge);
    EXPECT_EQ(link.Events()[1].kind, LineEvent::Write);
}

} // namespace
