// The meter link over IP: the bridge page as text, and transactions through the
// IP link thread against tq8sim's "/opto22.htm" with a Pw31 behind it, on real
// sockets (the waits for the thread follow real time).

#include <gtest/gtest.h>

#include <chrono>

#include "meter/BridgePage.h"
#include "meter/IpLink.h"
#include "meter/KwatrixState.h"
#include "meter/MeterMap.h"
#include "meter/SendAndWait.h"
#include "meter/ValoresInstantaneos.h"
#include "platform/io/TextFile.h"
#include "resources/kwatrix/InstantValuesTemplates.h"
#include "resources/kwatrix/KwatrixTemplates.h"
#include "sim/SimServer.h"
#include "tests/meter/MeterTestSupport.h"
#include "tests/support/ScriptedDesktop.h"

namespace {

using namespace kwatrix;

TEST(BridgePage, RequestAddressAndHost) {
    EXPECT_EQ(BridgeRequestAddress("192.168.1.100", 7, ">FFFD2\r"),
              "http://192.168.1.100/opto22.htm?id=7&cmd=>FFFD2\\r&btn=Enviar");
    EXPECT_EQ(BridgeRequestAddress("https://meter.example", 65535, ">0109F6"),
              "https://meter.example/opto22.htm?id=65535&cmd=>0109F6\\r&btn=Enviar");
    EXPECT_EQ(BridgeHost("10.0.0.5\r\nrest"), "10.0.0.5");
    EXPECT_EQ(BridgeHost(std::string(120, 'h')), std::string(99, 'h'));
    EXPECT_EQ(BridgeHost(std::string("a\0b", 3)), "a");
}

TEST(BridgePage, TheReplyStandsInTheFirstPairAndTheRequestNumberInTheNext) {
    struct Case {
        const char* what;
        std::string page;
        std::string reply;
    };
    const std::string ack = kBridgeAckFailText;
    const Case cases[] = {
        {"reply and echo", "<html><b>[A1234CA]</b> id [12]</html>", "A1234CA"},
        {"echo with a blank", "[A][ 12]", "A"},
        {"a CR ends the reply early", "[A12\rxyz][12]", "A12"},
        {"another request's number", "[A1234CA][13]", ack},
        {"no echo", "[A1234CA]", ack},
        {"echo not closed within ten", "[A1234CA][12         ]", ack},
        {"reply not closed", "[A1234CA", ack},
        {"no pair at all", "<html>timeout</html>", ack},
        {"pairs past the first 1000 characters", std::string(995, ' ').append("[A][12]"), ack},
        // No reply line is longer than 254 characters: the start of a longer one is no reply.
        {"reply of 254 characters", std::string("[").append(254, '5').append("][12]"), std::string(254, '5')},
        {"reply of 255 characters", std::string("[").append(255, '5').append("][12]"), ack},
        {"reply of 300 characters", std::string("[").append(300, '5').append("][12]"), ack},
        // What stands before a NUL would pass for a whole reply.
        {"a NUL after the reply's A", "[A" + std::string(1, '\0') + "0109F6][12]", ack},
        {"a NUL before the pair closes", "[A0109F6" + std::string(1, '\0') + "][12]", ack},
        {"a NUL after the reply's CR", "[N05\r" + std::string(1, '\0') + "junk][12]", "N05"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BridgeReplyText(ParseRelayPage(c.page), 12), c.reply) << c.what;
}

class MeterIp : public DialogTest {
protected:
    MeterIp() {
        sim.Site().AddPowerMeter({.direct = true});
        TransportOptions transports;
        transports.emulator = false;
        sim.Start(transports);
        g_useIp = 1;
        g_ipAddressText = Format("127.0.0.1:%d", sim.HttpPort());
        // As the main dialog's IP comm test starts it: its frame goes first.
        g_ipRequestFrame = ">01FA7\r";
        StartIpLinkThread();
        EXPECT_TRUE(WaitUntil([] { return g_ipExchangeState == 3; }, 5000));
    }
    ~MeterIp() override { StopIpLinkThread(); }

    // Frames the site received over HTTP after the IP comm test's.
    std::size_t FramesSent() { return sim.Site().Frames().size() - 1; }

    SimServer sim;
    MeterLink link; // the serial line, Kwatrix's state and the scratch folder
    std::string reply;
};

TEST_F(MeterIp, ARoundTripThroughTheBridgePage) {
    commFail = 1; // an IP transaction clears the serial link's latch
    ASSERT_EQ(SendAndWait(">nnFcc\r", reply), 0);
    EXPECT_EQ(reply, "A\r");
    EXPECT_EQ(commFail, 0);
    EXPECT_EQ(FramesSent(), 1u);
    EXPECT_EQ(sim.Site().Frames().back().frame, ">FFFD2\r");
    EXPECT_EQ(gIP_sequenceIDnr.load(), 2);
    const std::string url =
        Format("http://127.0.0.1:%d/opto22.htm?id=2&cmd=>FFFD2\\r&btn=Enviar", sim.HttpPort());
    EXPECT_EQ(g_ipRequestUrl, url);
    const std::string log = link.File("IP-Opto22_bridge.LOG");
    EXPECT_NE(log.find("\r\n\r\ngIP_sequenceIDnr:2\r\nHTML Message:'" + url + "'\r\nHTML Acknowledge:\r\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("[A]"), std::string::npos) << log;
    EXPECT_TRUE(link.Frames().empty()); // nothing on the serial line
}

TEST_F(MeterIp, AWrongRequestNumberFailsBothTriesAndAsks) {
    sim.Site().SetHttp({.wrongId = true});
    desktop.AnswerMessageBox(IDCANCEL, "RX_buf:\tN91:IP_OPTO22_bridge_fail_ACK\r\r\nRX_to:\t300\nRX_rtry:\t2");
    EXPECT_EQ(SendAndWait(">nnFcc\r", reply), 4);
    EXPECT_EQ(FramesSent(), 2u);
    EXPECT_EQ(reply, "N91:IP_OPTO22_bridge_fail_ACK\r\r");
    EXPECT_EQ(commFail, 1);
}

TEST_F(MeterIp, ALongPageSwitchesIpOff) {
    sim.Site().SetHttp({.longPage = true});
    desktop.AnswerMessageBox(IDOK, "IP-Opto22 bridging;\n IP buffer full!");
    EXPECT_EQ(SendAndWait(">nnFcc\r", reply), 0); // the reply in the page's head is still read
    EXPECT_EQ(g_useIp.load(), 0);
    // The next transaction goes to the serial port.
    EXPECT_EQ(SendAndWait(">nnFcc\r", reply), 0);
    EXPECT_EQ(link.Frames(), std::vector<std::string>{">FFFD2\r"});
    EXPECT_EQ(FramesSent(), 1u);
}

// A write is acknowledged by the bare "A" alone: a page that brings an "A" with
// data for it (the reply to the frame before, late) fails the try, and the
// second try's acknowledgement is taken.
TEST_F(MeterIp, AnAWithDataIsNoAcknowledgementOfAWrite) {
    ASSERT_EQ(SendAndWait(">nn09cc\r", reply), 0);
    sim.Site().AddFault({.kind = FaultKind::Previous});
    ASSERT_EQ(SendAndWait(WriteFloatPointFrame(255, 105, 16.0f), reply), 0);
    EXPECT_EQ(reply, "A\r");
    EXPECT_EQ(FramesSent(), 3u);
}

// A NUL inside the page's reply pair leaves a bare "A" before it, which the
// reply check takes: the page carries no reply, and both tries fail.
TEST_F(MeterIp, AReplyCutByANulIsNoReply) {
    sim.Site().AddFault({.match = FaultMatch::Command, .text = "09", .kind = FaultKind::Nul, .repeat = true});
    desktop.AnswerMessageBox(IDCANCEL, "RX_buf:\tN91:IP_OPTO22_bridge_fail_ACK\r");
    EXPECT_EQ(SendAndWait(">nn09cc\r", reply), 4);
    EXPECT_EQ(FramesSent(), 2u);
    EXPECT_EQ(reply, "N91:IP_OPTO22_bridge_fail_ACK\r\r");
    EXPECT_NE(link.File("IP-Opto22_bridge.LOG").find(std::string("[A\0", 3)), std::string::npos);
}

// A pair longer than any reply line, whose first 254 characters would pass the
// reply check: the page carries no reply, and both tries fail.
TEST_F(MeterIp, AReplyPairLongerThanAnyReplyIsNoReply) {
    sim.Site().AddFault(
        {.match = FaultMatch::Command, .text = "09", .kind = FaultKind::Overlong300, .repeat = true});
    desktop.AnswerMessageBox(IDCANCEL, "RX_buf:\tN91:IP_OPTO22_bridge_fail_ACK\r");
    EXPECT_EQ(SendAndWait(">nn09cc\r", reply), 4);
    EXPECT_EQ(FramesSent(), 2u);
    EXPECT_EQ(reply, "N91:IP_OPTO22_bridge_fail_ACK\r\r");
    const std::string log = link.File("IP-Opto22_bridge.LOG");
    const std::size_t pair = log.find("[A", log.find("gIP_sequenceIDnr:2")); // past the IP comm test's
    ASSERT_NE(pair, std::string::npos) << log;
    EXPECT_EQ(log.find(']', pair) - pair, 300u) << log; // the page held the whole line
}

// A page that comes after its exchange gave up is dropped: the next
// transaction's frame gets its own reply, not the late identity. The identity
// comes 2.98 s after its frame: after the third window closed (2.82 s), not at
// its end, where a busy machine's late window would still take it.
TEST_F(MeterIp, ALatePageIsNeverTakenForALaterFramesReply) {
    sim.Site().AddFault({.match = FaultMatch::Command, .text = "09", .kind = FaultKind::Late, .delayMs = 2980,
                         .repeat = true});
    desktop.AnswerMessageBox(IDCANCEL, "Communication error, retry?");
    EXPECT_EQ(SendAndWait(">nn09cc\r", reply), 4);
    EXPECT_EQ(reply, "N92-IP_TIMEOUT\r");
    ASSERT_EQ(SendAndWait(">nnFcc\r", reply), 0);
    EXPECT_EQ(reply, "A\r");
    const std::string errors = link.File("CommErr.LOG");
    EXPECT_EQ(Occurrences(errors, ":: IP-OPTO22 bridging :::"), 2) << errors;
    EXPECT_NE(errors.find("RX=N92-IP_TIMEOUT\r\r\n"), std::string::npos) << errors;
}

// Over the bridge the instantaneous values are first read a second after the
// dialog opens, and again three seconds after each poll ends (on the serial
// line: after 250 ms, then every second).
TEST_F(MeterIp, InstantValuesPollAtTheBridgesPace) {
    RegisterKwatrixTemplates();
    std::vector<std::size_t> frames;
    std::int64_t firstPollEnd = 0;
    desktop.When(IDD_VALORES_INSTANTANEOS)
        .After(950)
        .Do([&](CDialog&) { frames.push_back(FramesSent()); })
        .After(100) // runs once the poll that the tick at 1000 ms started has ended
        .Do([&](CDialog&) {
            frames.push_back(FramesSent());
            firstPollEnd = MonotonicMs();
        })
        .After(2900)
        .Do([&](CDialog&) { frames.push_back(FramesSent()); })
        .After(200)
        .Do([&](CDialog&) { frames.push_back(FramesSent()); })
        .Escape();
    CValoresInstantaneos dialog;
    dialog.DoModal();
    EXPECT_GT(firstPollEnd, 1000);
    // The transformers and six blocks, then six blocks.
    EXPECT_EQ(frames, (std::vector<std::size_t>{0, 7, 7, 13}));
}

TEST_F(MeterIp, StoppingTheThreadGivesUpAHangingRequest) {
    sim.Site().SetHttp({.hang = true});
    PostIpFrame(Finished(">nnFcc\r"));
    ASSERT_TRUE(WaitUntil([] { return g_ipExchangeState == 2; }, 5000));
    const auto start = std::chrono::steady_clock::now();
    StopIpLinkThread();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_FALSE(IpLinkThreadRunning());
}

} // namespace
