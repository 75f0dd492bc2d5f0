// The meter link's port and its one exchange on the serial line, on virtual
// time: the RS-485 keying and waits, the reply windows, replies in pieces and
// with noise; and on a pseudo-terminal in real time, under another master's frames.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "meter/CommIO.h"
#include "meter/KwatrixState.h"
#include "meter/MeterMap.h"
#include "meter/MeterPort.h"
#include "meter/SendAndWait.h"
#include "platform/io/PseudoTerminal.h"
#include "tests/meter/MeterTestSupport.h"
#include "tests/support/CurrentFolder.h"
#include "tests/support/ScriptedDesktop.h"

namespace {

using namespace kwatrix;

using MeterSerial = DialogTest;

TEST(MeterPort, OpensOnlyComOneToNineOnce) {
    MeterLink link;
    EXPECT_EQ(OpenCommPort("COM10", 1), 6);
    EXPECT_EQ(OpenCommPort("COM0", 1), 6);
    EXPECT_EQ(OpenCommPort("com2", 1), 6);
    EXPECT_EQ(OpenCommPort("COM2", 0), 6); // not open
    EXPECT_EQ(OpenCommPort("COM2", 1), 0);
    EXPECT_EQ(g_CommDeviceOpen, 1);
    EXPECT_EQ(OpenCommPort("COM3", 1), 6); // already open: nothing changes
    EXPECT_EQ(OpenCommPort("COM2", 0), 0);
    EXPECT_EQ(g_CommDeviceOpen, 0);
    EXPECT_EQ(OpenCommPort("COM2", 7), 6);
    link.Line().FailOpen(true);
    EXPECT_EQ(OpenCommPort("COM9", 1), 6);
    EXPECT_EQ(g_CommDeviceOpen, 0);
}

// The meter's reply, never what the line gave back: not the frame's echo, clean
// or spoiled by the adapter (a read of point 10, whose frame holds an "A"), nor
// a line longer than any reply, nor noise an earlier exchange ended inside.
TEST_F(MeterSerial, TheReplyIsTheMetersNeverTheLinesEchoOrNoise) {
    const std::string frame = Finished(ReadPointFrame(255, kPointFloat, 10));
    ASSERT_NE(frame.find('A'), std::string::npos) << frame;
    for (const EchoForm echo :
         {EchoForm::Clean, EchoForm::Nul, EchoForm::FF, EchoForm::NoMark, EchoForm::NulNul, EchoForm::Nul00,
          EchoForm::NoMarkNul, EchoForm::LateNul, EchoForm::LateNoMark}) {
        SCOPED_TRACE(testing::Message() << "echo form " << static_cast<int>(echo));
        MeterLink link({.echo = echo});
        ASSERT_EQ(OpenCommPort(g_portName, 1), 0);
        const std::string answer = link.Meter().HandleFrame(frame);
        std::string reply;
        EXPECT_EQ(CommIO(frame, reply), 0);
        EXPECT_EQ(reply, answer);
        link.Site().AddFault({.kind = FaultKind::NReply, .code = "05"});
        EXPECT_EQ(CommIO(frame, reply), 0);
        EXPECT_EQ(reply, "N05\r");
    }

    MeterLink link;
    ASSERT_EQ(OpenCommPort(g_portName, 1), 0);
    const std::string answer = link.Meter().HandleFrame(frame);
    std::string reply;
    link.Site().AddFault({.kind = FaultKind::Overlong});
    EXPECT_EQ(CommIO(frame, reply), 4);
    EXPECT_EQ(reply, "");

    // Noise too long for a reply that an exchange ends inside, with no CR to
    // come, is gone once the port is purged or reopened: the next exchange takes
    // its reply.
    for (const bool reopen : {false, true}) {
        SCOPED_TRACE(reopen ? "reopened" : "purged");
        link.Site().AddFault({.kind = FaultKind::Silence});
        link.Line().Bring(std::string(260, '#'), 5); // after the exchange's purge
        EXPECT_EQ(CommIO(frame, reply), 4);
        if (reopen) {
            ASSERT_EQ(OpenCommPort(g_portName, 0), 0);
            ASSERT_EQ(OpenCommPort(g_portName, 1), 0);
        }
        EXPECT_EQ(CommIO(frame, reply), 0);
        EXPECT_EQ(reply, answer);
    }
}

TEST_F(MeterSerial, TheDirectMeterAnswersWithinItsOneWindow) {
    MeterLink link;
    std::string reply;
    const std::int64_t start = MonotonicMs();
    ASSERT_EQ(SendAndWait(">nnFcc\r", reply), 0);
    EXPECT_EQ(reply, "A\r");
    // 25 ms before the try, the frame, 20 ms, and the reply there at the first poll.
    EXPECT_EQ(MonotonicMs() - start, 45);
    const auto events = [&] {
        std::vector<std::pair<LineEvent::Kind, std::int64_t>> e;
        for (const LineEvent& ev : link.Line().Events())
            e.emplace_back(ev.kind, ev.atMs - start);
        return e;
    }();
    const std::vector<std::pair<LineEvent::Kind, std::int64_t>> expected = {
        {LineEvent::Open, 25}, {LineEvent::Purge, 25}, {LineEvent::Purge, 25}, {LineEvent::Write, 25}};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(link.Frames(), std::vector<std::string>{">FFFD2\r"});
}

TEST_F(MeterSerial, OnTheBusTheTransmitterIsKeyedAroundTheFrame) {
    MeterLink link({.meters = {{.busAddress = 5}}, .busAddress = 5});
    std::string reply;
    ASSERT_EQ(OpenCommPort(g_portName, 1), 0);
    link.Line().ClearEvents();
    const std::int64_t start = MonotonicMs();
    ASSERT_EQ(CommIO(Finished(">nn09cc\r", 5), reply), 0);
    EXPECT_TRUE(reply.starts_with("A50573331")) << reply; // "PW31"
    const std::int64_t frameLength = static_cast<std::int64_t>(Finished(">nn09cc\r", 5).size());
    std::vector<std::pair<LineEvent::Kind, std::int64_t>> events;
    for (const LineEvent& e : link.Line().Events())
        events.emplace_back(e.kind, e.atMs - start);
    const std::vector<std::pair<LineEvent::Kind, std::int64_t>> expected = {
        {LineEvent::Purge, 0}, {LineEvent::RtsOn, 10}, {LineEvent::Write, 20}, {LineEvent::RtsOff, 30}};
    EXPECT_EQ(events, expected);
    // The pause after the frame: one millisecond a character plus 120.
    EXPECT_EQ(MonotonicMs() - start, 30 + frameLength + 120);
}

TEST_F(MeterSerial, SilenceUsesOneWindowAtTheDirectAddressAndThreeOnTheBus) {
    struct Case {
        int address;
        std::int64_t duration; // of the exchange
        int polls;             // TIMEOUT_3 lines
    };
    const Case cases[] = {
        {255, 20 + 10 + 240, 4},                       // polls every 60 ms in one window of 200
        {5, 30 + 7 + 120 + 50 + 3 * 300 + 2 * 100, 9}, // polls every 100 ms, three windows
    };
    for (const Case& c : cases) {
        MeterLink link({.busAddress = c.address});
        link.Site().AddFault({.kind = FaultKind::Silence, .repeat = true});
        ASSERT_EQ(OpenCommPort(g_portName, 1), 0);
        std::string reply = "stale";
        const std::int64_t start = MonotonicMs();
        EXPECT_EQ(CommIO(Finished(">nnFcc\r", c.address), reply), 4) << c.address;
        EXPECT_EQ(reply, "") << c.address;
        EXPECT_EQ(MonotonicMs() - start, c.duration) << c.address;
        const std::string errors = link.File("CommErr.LOG");
        EXPECT_EQ(Occurrences(errors, "TIMEOUT_3, ---->"), c.polls) << errors;
        EXPECT_EQ(Occurrences(errors, "TIMEOUT_2, start:"), 1) << errors;
    }
}

// A reply without its CR when the window runs out gets one, for the reply check.
// The window began at the first look, which found the reply's first half.
TEST_F(MeterSerial, AnUnfinishedReplyGetsItsCrWhenTheWindowEnds) {
    MeterLink link;
    link.Site().AddFault({.kind = FaultKind::Partial});
    ASSERT_EQ(OpenCommPort(g_portName, 1), 0);
    std::string reply;
    EXPECT_EQ(CommIO(Finished(">nn09cc\r"), reply), 0);
    EXPECT_TRUE(reply.starts_with("A50573331")) << reply;
    EXPECT_EQ(reply.back(), '\r');
    EXPECT_EQ(kwatrix::CheckReply(reply), 3);
    EXPECT_NE(link.File("CommErr.LOG").find("TIMEOUT_2, start:[20] end:[270] total:[250] msec\r\n"),
              std::string::npos)
        << link.File("CommErr.LOG");
}

// Another master's frames on a real line every 12 ms, for longer than any try
// lasts: the exchange drops them as they come, and its windows still run out on
// the clock (one at the direct address, three on the bus), as on a silent line.
TEST(MeterSerialChatter, ATryEndsWithinItsWindowsWhileOtherFramesKeepComing) {
    using namespace std::chrono;
    struct Case {
        int address;
        milliseconds bound; // the try's windows and waits, with room for a loaded machine
    };
    const Case cases[] = {{255, milliseconds(900)}, {5, milliseconds(2000)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "address " << c.address);
        TempFolder folder;
        CurrentFolderGuard here(folder.Path());
        const SerialPortFactory previous = SetSerialPortFactory({}); // the termios port
        ForgetCommPort();
        ResetKwatrixState();
        PseudoTerminal line;
        ASSERT_TRUE(line.Open()) << line.LastError();
        ::setenv("CELMORA_COM1", line.SlavePath().c_str(), 1);
        g_busAddress = c.address;
        ASSERT_EQ(OpenCommPort("COM1", 1), 0);

        std::atomic<bool> stop{false};
        std::thread chatter([&] {
            const std::string frame = Finished(">nn1E6B0000cc\r", 7); // a read by the other master
            for (const auto until = steady_clock::now() + seconds(6); !stop && steady_clock::now() < until;) {
                line.Write(frame);
                std::this_thread::sleep_for(milliseconds(12));
            }
        });
        std::string reply = "stale";
        const auto start = steady_clock::now();
        const int result = CommIO(Finished(">nnFcc\r", c.address), reply);
        const auto took = duration_cast<milliseconds>(steady_clock::now() - start);
        stop = true;
        chatter.join();
        EXPECT_EQ(result, 4);
        EXPECT_EQ(reply, "");
        EXPECT_LT(took, c.bound);

        OpenCommPort("COM1", 0);
        ForgetCommPort();
        ResetKwatrixState();
        ::unsetenv("CELMORA_COM1");
        SetSerialPortFactory(previous);
    }
}

} // namespace
