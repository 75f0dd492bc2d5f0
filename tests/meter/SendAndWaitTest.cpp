// The meter link's transaction routine against the simulated Pw31 on virtual
// time: tries, the retry question, the fail latch, the refused and "N00"
// replies, and the two logs byte for byte.

#include <gtest/gtest.h>

#include "meter/KwatrixState.h"
#include "meter/SendAndWait.h"
#include "platform/io/TextFile.h"
#include "tests/meter/MeterTestSupport.h"
#include "tests/support/ScriptedDesktop.h"

namespace {

using namespace kwatrix;

// The nn and cc are placeholders for the bus address and the checksum, filled in before the frame
// goes out. Tests pass this unfinished form and compare the sent frames with the finished one.
constexpr const char* kPresence = ">nnFcc\r";
// kPresence with address FF and its checksum: the characters after '>' are summed, so three times
// 0x46 gives 0xD2.
constexpr const char* kPresenceFrame = ">FFFD2\r";

// Transactions run against the fixture's own simulated link. The latch, the busy flag and the
// counters checked below are globals, not members, so a test that sets one by hand has to put it
// back.
class MeterTransaction : public DialogTest {
protected:
    int Send(const std::string& frame = kPresence) { return SendAndWait(frame, reply); }

    MeterLink link;
    std::string reply;
};

// Each row runs on its own MeterLink, so the frame count starts at zero and a latch set by one row
// does not reach the next. Without that, the row after a Cancel would get 4 at once and send
// nothing.
TEST_F(MeterTransaction, ResultsForWhatTheMeterAnswers) {
    struct Case {
        const char* what;
        FaultRule fault;
        int answer; // the retry question's answer, 0 when it is not asked
        int result;
        std::size_t frames;
        int commFail;
    };
    // The first fault matches no frame and so stands for a clean exchange. A fault without repeat
    // hits once, which is why one bad checksum costs two frames. N00 on every try reaches twenty
    // frames instead of ten, because each such reply draws a presence frame, and it ends with 1
    // without asking the question.
    const Case cases[] = {
        {"accepted", {.match = FaultMatch::Prefix, .text = "never"}, 0, 0, 1, 0},
        {"0xFF before the reply", {.kind = FaultKind::LeadingFF, .repeat = true}, 0, 0, 1, 0},
        {"noise before the reply", {.kind = FaultKind::Noise, .repeat = true}, 0, 0, 1, 0},
        {"0x8D before the CR", {.kind = FaultKind::HighCr, .repeat = true}, 0, 0, 1, 0},
        {"characters after the CR", {.kind = FaultKind::Trailing, .repeat = true}, 0, 0, 1, 0},
        {"one bad checksum", {.kind = FaultKind::BadChecksum}, 0, 0, 2, 0},
        {"silence, Cancel", {.kind = FaultKind::Silence, .repeat = true}, IDCANCEL, 4, 10, 1},
        {"refusals, Cancel", {.kind = FaultKind::NReply, .code = "05", .repeat = true}, IDCANCEL, 4, 10, 1},
        {"half replies, Cancel", {.kind = FaultKind::Partial, .repeat = true}, IDCANCEL, 4, 10, 1},
        {"N00 on every try", {.kind = FaultKind::NReply, .code = "00", .repeat = true}, 0, 1, 20, 1},
    };
    for (const Case& c : cases) {
        MeterLink fresh;
        fresh.Site().AddFault(c.fault);
        // The answer is queued before Send because the question opens inside the call. Rows with 0
        // queue nothing.
        if (c.answer) desktop.AnswerMessageBox(c.answer, "Communication error, retry?");
        EXPECT_EQ(Send(">nn09cc\r"), c.result) << c.what;
        EXPECT_EQ(fresh.Frames().size(), c.frames) << c.what;
        EXPECT_EQ(commFail, c.commFail) << c.what;
        // The flag has to be released on every way out, the failed ones included, or the next
        // transaction would be answered as busy.
        EXPECT_EQ(g_transactionBusy, 0) << c.what;
        if (c.result == 0) {
            // The expected text comes from handing the finished frame straight to the simulated
            // meter, so noise around the reply must not be left in it.
            EXPECT_EQ(reply, fresh.Meter().HandleFrame(">FF09F5\r")) << c.what;
        }
    }
}

// The first series is ten tries and Retry adds nine, 19 frames in all, before Cancel sets
// commFail.
TEST_F(MeterTransaction, ASilentMeterGetsTenTriesThenTheQuestionAndCancelLatches) {
    link.Site().AddFault({.kind = FaultKind::Silence, .repeat = true});
    desktop.AnswerMessageBox(IDRETRY);
    desktop.AnswerMessageBox(IDCANCEL);
    EXPECT_EQ(Send(), 4);
    // A retried series starts at the second try: nine more.
    EXPECT_EQ(link.Frames().size(), 19u);
    const auto boxes = desktop.MessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text,
              "Communication error, retry?\n\nTX_buf:\t>FFFD2\r\nRX_buf:\t\nRX_to:\t154\nRX_rtry:\t10");
    EXPECT_EQ(boxes[0].type & MB_TYPEMASK, static_cast<UINT>(MB_RETRYCANCEL));
    // The timeout counter runs on through the second series, from 154 to 244, where a reset would
    // show a smaller number.
    EXPECT_NE(boxes[1].text.find("RX_to:\t244"), std::string::npos) << boxes[1].text;
    EXPECT_EQ(commFail, 1);
    // One error is counted for each failed try, over both series.
    EXPECT_EQ(impl_N2err, 19);

    // The latch: the next serial transaction fails at once, with one log line.
    const std::string before = link.File("CommErr.LOG");
    // With commFail set the result is still 4, but no frame goes out: the count stays at 19.
    EXPECT_EQ(Send(), 4);
    EXPECT_EQ(link.Frames().size(), 19u);
    const std::string after = link.File("CommErr.LOG");
    ASSERT_GT(after.size(), before.size());
    // A silent try uses two sequence numbers, one for the timeout record and one for the error
    // record. Nineteen tries take 0 to 37, so the latch line gets 38.
    EXPECT_EQ(after.substr(before.size()), "commFail SET, sequence=[00038]\r\n");
}

// A refused password level is not a communication failure: No gives result 1 after a single frame
// and leaves commFail clear, so the next read goes through.
TEST_F(MeterTransaction, NeeAsksForThePasswordAndNoEndsWithoutLatching) {
    link.Site().AddFault({.match = FaultMatch::Writes, .kind = FaultKind::NReply, .code = "EE", .repeat = true});
    desktop.AnswerMessageBox(IDNO, "Password level insuficent for this action.\n\nDo you want to input password "
                                   "and retry ?");
    // Command 25 writes one float point: 7D is point 125 and 3F800000 is 1.0 as an IEEE single.
    EXPECT_EQ(Send(">nn257D3F800000cc\r"), 1);
    EXPECT_EQ(link.Frames().size(), 1u);
    EXPECT_EQ(commFail, 0);
    EXPECT_EQ(desktop.MessageBoxes().at(0).type & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
    const std::string errors = link.File("CommErr.LOG");
    // "==PWD_ERROR" is 11 characters, so 57 more '=' bring the heading to the 68 columns of the
    // other log rules.
    EXPECT_TRUE(errors.starts_with("==PWD_ERROR" + std::string(68 - 11, '=') + "\r\n")) << errors;
    EXPECT_NE(errors.find("(N00) / COM2-Dir=[255], okCnt=[0]\r\n"), std::string::npos) << errors;
    // Reads are not refused: only the writes.
    EXPECT_EQ(Send(), 0);
}

// The fault does not repeat, so Yes sends the same frame again and the second one is accepted.
TEST_F(MeterTransaction, NeeWithYesRepeatsTheFrame) {
    link.Site().AddFault({.match = FaultMatch::Writes, .kind = FaultKind::NReply, .code = "EE"});
    desktop.AnswerMessageBox(IDYES, "Password level");
    EXPECT_EQ(Send(">nn257D3F800000cc\r"), 0);
    EXPECT_EQ(link.Frames().size(), 2u);
}

TEST_F(MeterTransaction, AnN00ReplyGetsThePresenceFrameBeforeTheNextTry) {
    link.Site().AddFault({.kind = FaultKind::NReply, .code = "00"});
    EXPECT_EQ(Send(">nn09cc\r"), 0);
    // The presence frame stands between the refused frame and its repeat. One N00 raises both
    // n00Cnt and chkCnt by one.
    EXPECT_EQ(link.Frames(), (std::vector<std::string>{">FF09F5\r", kPresenceFrame, ">FF09F5\r"}));
    EXPECT_EQ(n00Cnt, 1);
    EXPECT_EQ(chkCnt, 1);
}

// N8x replies wait 500 ms more before the next try.
TEST_F(MeterTransaction, AnN8ReplyWaitsLonger) {
    // Each call measures a fresh link with one refused try and one accepted try.
    const auto duration = [](const std::string& code) {
        MeterLink fresh;
        fresh.Site().AddFault({.kind = FaultKind::NReply, .code = code});
        std::string reply;
        const std::int64_t start = MonotonicMs();
        EXPECT_EQ(SendAndWait(kPresence, reply), 0);
        return MonotonicMs() - start;
    };
    // Both runs hold the same tries, so subtracting them cancels the common time and leaves the
    // extra wait. Virtual time makes the exact comparison possible.
    EXPECT_EQ(duration("80") - duration("02"), 500);
}

// Setting the flag by hand plays a transaction already under way. The second caller spends 250 ms,
// sends nothing and finds "N00\r" in its reply.
TEST_F(MeterTransaction, ABusyLinkAnswersFourAtOnce) {
    g_transactionBusy = 1;
    const std::int64_t start = MonotonicMs();
    EXPECT_EQ(Send(), 4);
    EXPECT_EQ(reply, "N00\r");
    EXPECT_EQ(MonotonicMs() - start, 250);
    EXPECT_TRUE(link.Frames().empty());
    // The flag is global and this test set it, so it is cleared here for the transactions that
    // follow.
    g_transactionBusy = 0;
}

// One silent try, then an accepted one: the logs as the meter link writes them,
// text mode's CR LF included.
TEST_F(MeterTransaction, LogsByteForByte) {
    link.Site().AddFault({.kind = FaultKind::Silence});
    ASSERT_EQ(Send(), 0);
    const std::string dashes(68, '-');
    const std::string equals(68, '=');
    const std::string colons(68, ':');
    std::string errors;
    // The four timeout lines are 60 ms apart and the total is counted from the start at 55, so 235
    // gives 180.
    for (const auto& [now, total] : {std::pair{55, 0}, {115, 60}, {175, 120}, {235, 180}})
        errors += Format("TIMEOUT_3, ---->: Sequence: [00000] realStart: [55] NowMillitm: [%d] total:[%d] msec "
                         "retryCtr = 0\r\n",
                         now, total);
    // The wait ends at 295, which is 240 ms after the start. The TX line ends in CR CR LF: the
    // frame's own CR, then text mode's CR LF.
    errors += colons + "\r\nTIME: 10:00:00.295 DATE: 15/01/2026\r\n"
                       "TIMEOUT_2, start:[55] end:[295] total:[240] msec\r\n"
                       "LOG v1.01, sequence=[00000] / COM2-Dir=[255]\r\n"
                       "TX=>FFFD2\r\r\n"
                       "RX= {64}\r\n\r\n";
    // The failed try gets a second record 200 ms later, with the next sequence number and the
    // counters.
    errors += equals + "\r\nTIME: 10:00:00.495 DATE: 15/01/2026\r\n"
                       "LOG v1.01, sequence=[00001] / COM2-Dir=[255]\r\n"
                       "okCnt=[0], errCnt[1], chkCnt[0], n00Cnt=[0], impl_N2err[1]\r\n"
                       "ERR_FLG=[4]\r\n"
                       "TX=>FFFD2\r\r\n"
                       "RX=\r\n\r\n";
    EXPECT_EQ(link.File("CommErr.LOG"), errors);
    // The accepted try goes to the other log but takes its number from the same sequence, so it is
    // 2 here.
    EXPECT_EQ(link.File("CommOK.LOG"), dashes + "\r\nTIME: 10:00:00.615 DATE: 15/01/2026\r\n"
                                                "LOG v1.01, sequence=[00002] / COM2-Dir=[255], okCnt=[1]\r\n"
                                                "TX=>FFFD2\r\r\n"
                                                "RX=A\r\r\n\r\n");
}

} // namespace
