// The serial port and one serial exchange, on a simulated line and a manual clock.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "link/CommIO.h"
#include "link/CommPort.h"
#include "link/LinkState.h"
#include "link/SendAndWait.h"
#include "platform/io/SerialPort.h"
#include "platform/io/TextFile.h"
#include "platform/io/WaitStats.h"
#include "tests/link/LinkTestSupport.h"
#include "tests/platform/io/TestSupport.h"
#include "tests/support/SimLink.h"

namespace {

std::vector<LineEvent::Kind> Kinds(const std::vector<LineEvent>& events) {
    std::vector<LineEvent::Kind> kinds;
    for (const LineEvent& event : events)
        kinds.push_back(event.kind);
    return kinds;
}

// --- OpenCommPort ---

TEST(OpenCommPort, OpensMapsAndClosesThePort) {
    LinkSettingsGuard settings;
    ::setenv("CELMORA_COM10", "/dev/simulated-com10", 1);
    SimLink link({.logs = true});
    g_portName = "COM10";
    EXPECT_EQ(OpenCommPort(g_portName, 1), 0);
    EXPECT_EQ(g_CommDeviceOpen, 1);
    EXPECT_EQ(g_deviceOpenedAndOnLine, 1);
    ASSERT_NE(CommPortHandle(), nullptr);
    EXPECT_EQ(link.Events().front().bytes, "/dev/simulated-com10");

    EXPECT_EQ(OpenCommPort(g_portName, 1), 0); // already open: logged, kept
    EXPECT_EQ(Occurrences(link.Log("CommOK.LOG"), "-- Re-open --"), 1);
    EXPECT_EQ(OpenCommPort(g_portName, 0), 0);
    EXPECT_EQ(g_CommDeviceOpen, 0);
    EXPECT_EQ(CommPortHandle(), nullptr);
    EXPECT_EQ(g_deviceOpenedAndOnLine, 1);     // a close leaves it
    EXPECT_EQ(OpenCommPort(g_portName, 0), 6); // nothing to close
    EXPECT_EQ(OpenCommPort(g_portName, 2), 6);
    ::unsetenv("CELMORA_COM10");
}

TEST(OpenCommPort, DoesNothingOnIpAndOnlyLogsWhileOnLine) {
    LinkSettingsGuard settings;
    SimLink link({.logs = true});
    g_useIp = 1;
    EXPECT_EQ(OpenCommPort(g_portName, 1), 0);
    EXPECT_EQ(OpenCommPort(g_portName, 0), 0);
    EXPECT_EQ(g_CommDeviceOpen, 0);
    EXPECT_EQ(link.Log("CommOK.LOG"), "");

    g_useIp = 0;
    ASSERT_EQ(OpenCommPort(g_portName, 1), 0);
    g_deviceOpenedAndOnLine = 2;
    EXPECT_EQ(OpenCommPort(g_portName, 0), 0);
    EXPECT_EQ(g_CommDeviceOpen, 1); // still open
    EXPECT_EQ(OpenCommPort(g_portName, 1), 0);
    const std::string log = link.Log("CommOK.LOG");
    EXPECT_EQ(Occurrences(log, "   -- close ignored --"), 1);
    EXPECT_EQ(Occurrences(log, "   ++ open ignored ++"), 1);
}

TEST(OpenCommPort, WritesTheLinkLogEntryByteForByte) {
    LinkSettingsGuard settings;
    SimLink link({.logs = true});
    ASSERT_EQ(OpenCommPort(g_portName, 1), 0);
    EXPECT_EQ(link.Log("CommOK.LOG"),
              "\r\n\r\n[n2seq = 0][IP=0]\r\n"
              "======> COMM Open: ++\t[g_CommDeviceOpen No ] [g_deviceOpenedAndOnLine 0] --- O P E N ---\r\n"
              "TIME: 10:00:00.000 DATE: 15/01/2026\r\n"
              "\tLOG v3.17, sequence=[00000] /To Open=COM1 COM1-Dir=[255] \r\n\r\n\r\n");
    EXPECT_EQ(g_logSequence, 1);
}

TEST(OpenCommPort, CommandLineRunsReportFailuresAndKeepThePortOpen) {
    LinkSettingsGuard settings;
    SimLink link;
    g_commandLineMode = 1;
    g_statusFilesPath = link.HelvaneFolder();
    const std::string statusLog = link.HelvaneFolder() + "/status_log.txt";

    g_portName = "LPT1"; // no such port
    EXPECT_EQ(OpenCommPort(g_portName, 1), 6);
    std::string text;
    ASSERT_TRUE(ReadTextFile(statusLog, text));
    EXPECT_NE(text.find("\n\t-ERROR OpenCommPort( !hCOMhandle )\n"), std::string::npos);

    g_portName = "COM1";
    ASSERT_EQ(OpenCommPort(g_portName, 1), 0);
    EXPECT_EQ(OpenCommPort(g_portName, 0), 0);
    EXPECT_EQ(g_CommDeviceOpen, 1); // the batch run keeps its port
}

TEST(OpenCommPort, AFailedOpenOfTheCommandLinePortIsReported) {
    LinkSettingsGuard settings;
    SimLink link({.openFails = true});
    g_commandLineMode = 1;
    g_statusFilesPath = link.HelvaneFolder();
    g_portName = "COM3";
    g_portNumber = 3;
    EXPECT_EQ(OpenCommPort(g_portName, 1), 6);
    EXPECT_EQ(g_CommDeviceOpen, 0);
    std::string text;
    ASSERT_TRUE(ReadTextFile(link.HelvaneFolder() + "/status_log.txt", text));
    EXPECT_NE(text.find("\n\t-ERROR OpenCommPort( COM3 )\n"), std::string::npos);

    // Ports above COM10 take the text the command line gave.
    g_portName = "";
    g_portNumber = 12;
    g_ipAddressText = "COM12";
    EXPECT_EQ(OpenCommPort(g_portName, 1), 6);
    ASSERT_TRUE(ReadTextFile(link.HelvaneFolder() + "/status_log.txt", text));
    EXPECT_NE(text.find("\n\t-ERROR OpenCommPort( COM11..255 )\n"), std::string::npos);
    EXPECT_EQ(link.Events().back().bytes, *ComPortPath(12));
}

// --- one serial exchange ---

class SerialExchange : public ::testing::Test {
protected:
    // Opens the port and runs one exchange of the identify frame.
    int Exchange(std::string& reply) {
        if (!g_CommDeviceOpen) OpenCommPort(g_portName, 1);
        std::string frame = Finished(">aa09cc\r");
        const std::int64_t start = MonotonicMs();
        const int result = CommIO(frame, reply);
        elapsedMs = MonotonicMs() - start;
        return result;
    }
    std::string IdentifyReply() { return link.Device().HandleFrame(Finished(">aa09cc\r")); }

    LinkSettingsGuard settings;
    SimLink link{{.controller = {.busAddress = 5}, .logs = true}};
    std::int64_t elapsedMs = 0;
};

TEST_F(SerialExchange, AtTheAttachedControllerNoRtsAndOneWindow) {
    std::string reply;
    ASSERT_EQ(Exchange(reply), 0);
    EXPECT_EQ(reply, IdentifyReply());
    EXPECT_EQ(elapsedMs, 0); // the reply was there with the write: the wait for it ends at once
    EXPECT_EQ(Kinds(link.Events()),
              (std::vector<LineEvent::Kind>{LineEvent::Open, LineEvent::Purge, // the open
                                            LineEvent::Purge, LineEvent::Write}));

    link.Site().AddFault({.kind = FaultKind::Silence, .repeat = true});
    EXPECT_EQ(Exchange(reply), 4);
    EXPECT_EQ(reply, "");
    EXPECT_EQ(g_deviceOpenedAndOnLine, 0);
    EXPECT_LT(elapsedMs, 300); // one 200 ms window
    const std::string errors = link.Log("CommErr.LOG");
    EXPECT_EQ(Occurrences(errors, "TIMEOUT_2, start:"), 1);
    EXPECT_EQ(Occurrences(errors, "retryCtr = 1"), 0);
}

TEST_F(SerialExchange, WritesTheIpDebugLogOfItsSteps) {
    std::string reply;
    ASSERT_EQ(Exchange(reply), 0);
    EXPECT_EQ(link.Log("IP-DBG.LOG"),
              "[n2seq = 0]\r\n\r\n" + std::string(83, '*') +
                  "\r\n"
                  "[TIME: 10:00:00.000] 1 flag(0) Sleep( 15, 50 ) best = 50 - Thread 1 post\r\n"
                  "[n2seq = 0]\r\n"
                  "[TIME: 10:00:00.000] 2 flag(2) Sleep( 15, 50 ) best = 50 - SEND\r\n"
                  "[n2seq = 0]\r\n"
                  "[TIME: 10:00:00.000] 3 flag(3) Sleep( 15, 50 ) best = 50 - RECEIVE\r\n");
}

TEST_F(SerialExchange, ASlaveIsKeyedWithRtsAndHasThreeWindows) {
    g_busAddress = 5;
    std::string reply;
    link.ClearEvents();
    ASSERT_EQ(Exchange(reply), 0);
    const auto events = link.Events();
    ASSERT_EQ(Kinds(events),
              (std::vector<LineEvent::Kind>{LineEvent::Open, LineEvent::Purge, LineEvent::Purge,
                                            LineEvent::RtsOn, LineEvent::Write, LineEvent::RtsOff}));
    const std::int64_t purge = events[2].atMs;
    EXPECT_EQ(events[3].atMs, purge + 10);
    EXPECT_EQ(events[4].atMs, purge + 20);
    EXPECT_EQ(events[5].atMs, purge + 30);
    EXPECT_EQ(events[4].bytes, Finished(">aa09cc\r"));

    // A reply 500 ms late is still taken: the slave has three windows.
    link.Site().AddFault({.kind = FaultKind::Late, .delayMs = 500});
    ASSERT_EQ(Exchange(reply), 0);
    EXPECT_EQ(reply, IdentifyReply());

    link.Site().AddFault({.kind = FaultKind::Silence});
    EXPECT_EQ(Exchange(reply), 4);
    EXPECT_GT(elapsedMs, 3 * 200);
    EXPECT_GT(Occurrences(link.Log("CommErr.LOG"), "retryCtr = 2"), 0);
}

TEST_F(SerialExchange, NoiseBeforeTheReplyAndTextAfterItsCrAreDropped) {
    std::string reply;
    link.Site().AddFault({.kind = FaultKind::Noise, .noise = "\x01#?~"});
    ASSERT_EQ(Exchange(reply), 0);
    EXPECT_EQ(reply, IdentifyReply());
    link.Site().AddFault({.kind = FaultKind::Trailing, .noise = "#?~X"});
    ASSERT_EQ(Exchange(reply), 0);
    EXPECT_EQ(reply, IdentifyReply());
    link.Site().AddFault({.kind = FaultKind::LeadingFF});
    ASSERT_EQ(Exchange(reply), 0);
    EXPECT_EQ(reply, IdentifyReply());
}

// A two-wire line brings the frame back ahead of its reply, and its adapter may
// put a byte before the echo or lose its ">": the echo of a write whose checksum
// holds an "A" is never the controller's acknowledgement, nor is the part of an
// echo that the time-out cuts.
TEST(SerialEcho, TheFramesOwnEchoIsNoReply) {
    for (const EchoForm echo :
         {EchoForm::Clean, EchoForm::Nul, EchoForm::FF, EchoForm::NoMark, EchoForm::NulNul, EchoForm::Nul00,
          EchoForm::NoMarkNul, EchoForm::LateNul, EchoForm::LateNoMark}) {
        SCOPED_TRACE(testing::Message() << "echo form " << static_cast<int>(echo));
        LinkSettingsGuard settings;
        SimLink link({.echo = echo});
        ASSERT_EQ(OpenCommPort(g_portName, 1), 0);
        const std::string write = ">FF271479CA\r"; // ADB-21 = 121
        ASSERT_EQ(Finished(write), write);
        std::string frame = write, reply;
        EXPECT_EQ(CommIO(frame, reply), 0);
        EXPECT_EQ(reply, link.Device().HandleFrame(write));

        link.Site().AddFault({.kind = FaultKind::NReply, .code = "05"});
        EXPECT_EQ(CommIO(frame, reply), 0);
        EXPECT_EQ(reply, "N05\r");

        link.Site().AddFault({.kind = FaultKind::Silence});
        EXPECT_EQ(CommIO(frame, reply), 4);
        EXPECT_EQ(reply, "");

        // A frame without its CR: the device waits, and the echo the line brought by
        // the time-out is no reply either.
        frame = write.substr(0, write.size() - 1);
        EXPECT_EQ(CommIO(frame, reply), 4);
        EXPECT_EQ(reply, "");
    }
}

TEST_F(SerialExchange, APartialReplyComesBackWithACrAtTheTimeOut) {
    std::string reply;
    link.Site().AddFault({.kind = FaultKind::Partial});
    ASSERT_EQ(Exchange(reply), 0);
    const std::string full = IdentifyReply();
    EXPECT_EQ(reply, full.substr(0, (full.size() - 1) / 2) + "\r");
    EXPECT_EQ(CheckReply(reply), kReplyBadChecksum);
}

// A line longer than any reply is noise, never a reply nor cut to a reply's
// length: the fault's 10 KB line, or a reply behind noise that makes its line too
// long.
TEST_F(SerialExchange, ALineLongerThanAnyReplyIsNoReply) {
    std::string reply;
    link.Site().AddFault({.kind = FaultKind::Overlong});
    EXPECT_EQ(Exchange(reply), 4);
    EXPECT_EQ(reply, "");
    EXPECT_FALSE(g_serialInLongLine);
    ASSERT_EQ(Exchange(reply), 0);
    EXPECT_EQ(reply, IdentifyReply());

    link.Site().AddFault({.kind = FaultKind::Noise, .noise = std::string(300, '#')});
    EXPECT_EQ(Exchange(reply), 4);
    EXPECT_EQ(reply, "");
}

// An exchange that ends inside noise too long for a reply, with no CR to come,
// leaves nothing behind once the port is purged or reopened: the next exchange
// takes its reply at once.
TEST_F(SerialExchange, APurgeOrAReopenEndsALineTooLong) {
    for (const bool reopen : {false, true}) {
        SCOPED_TRACE(reopen ? "reopened" : "purged");
        std::string reply;
        link.Site().AddFault({.kind = FaultKind::Silence});
        link.Line().Bring(std::string(260, '#'), 5); // after the exchange's purge
        EXPECT_EQ(Exchange(reply), 4);
        EXPECT_EQ(reply, "");
        if (reopen) {
            ASSERT_EQ(OpenCommPort(g_portName, 0), 0);
            ASSERT_EQ(OpenCommPort(g_portName, 1), 0);
        }
        ASSERT_EQ(Exchange(reply), 0);
        EXPECT_EQ(reply, IdentifyReply());
    }
}

TEST_F(SerialExchange, TheExtraWriteDelayAppliesToOneWriteOnly) {
    std::string reply;
    g_extraWriteDelay = 1;
    ASSERT_EQ(Exchange(reply), 0);
    EXPECT_EQ(elapsedMs, 20 + 500); // waited out whole, reply or not
    EXPECT_EQ(g_extraWriteDelay, 0);
    ASSERT_EQ(Exchange(reply), 0);
    EXPECT_EQ(elapsedMs, 0);
}

TEST(SerialExchangePaced, TheWaitForTheReplyEndsWhenItIsComplete) {
    LinkSettingsGuard settings;
    SimLink link({.pace = true});
    ASSERT_EQ(OpenCommPort(g_portName, 1), 0);
    std::string frame = Finished(">aa09cc\r");
    std::string reply;
    const std::int64_t start = link.Clock().MonotonicMs();
    ASSERT_EQ(CommIO(frame, reply), 0);
    // Frame and reply take more than the 20 + 10 ms before the first look at the
    // line; the look finds part of the reply, and the exchange ends as its CR
    // comes, not at the next look 50 ms later.
    const std::int64_t wireMs = static_cast<std::int64_t>((frame.size() + reply.size()) * 1042 / 1000);
    EXPECT_GT(wireMs, 30);
    const std::int64_t elapsed = link.Clock().MonotonicMs() - start;
    EXPECT_GE(elapsed, wireMs);
    EXPECT_LE(elapsed, wireMs + 2);
}

TEST(SerialExchangePaced, ASlavesWaitsRunFromDeadlinesSoALateWakeUpIsNotAddedAgain) {
    LinkSettingsGuard settings;
    SimLink link({.controller = {.busAddress = 5}, .pace = true});
    g_busAddress = 5;
    ASSERT_EQ(OpenCommPort(g_portName, 1), 0);
    link.ClearEvents();
    // Each sleep on the line's clock oversleeps by 3 ms, as on a loaded machine.
    class Oversleeping final : public Clock {
    public:
        explicit Oversleeping(ManualClock& inner) : inner_(inner) {}
        LocalTime Now() override { return inner_.Now(); }
        std::int64_t MonotonicMs() override { return inner_.MonotonicMs(); }
        void Sleep(int ms) override { inner_.Sleep(ms > 0 ? ms + 3 : ms); }

    private:
        ManualClock& inner_;
    } late(link.Clock());
    ScopedClock installed(late);
    std::string frame = Finished(">aa09cc\r");
    std::string reply;
    ASSERT_EQ(CommIO(frame, reply), 0);
    const auto events = link.Events();
    ASSERT_GE(events.size(), 4u);
    ASSERT_EQ(events[0].kind, LineEvent::Purge);
    ASSERT_EQ(events[1].kind, LineEvent::RtsOn);
    ASSERT_EQ(events[2].kind, LineEvent::Write);
    ASSERT_EQ(events[3].kind, LineEvent::RtsOff);
    const std::int64_t purge = events[0].atMs;
    EXPECT_EQ(events[1].atMs, purge + 10 + 3);
    EXPECT_EQ(events[2].atMs, purge + 20 + 3); // not 20 + 6: the second wait ran from the first's deadline
}

// On the real clock, with no wait due before a frame (the controller on line,
// `best` 0), the next frame goes as soon as the reply is taken: the waits before
// it end at their deadline, not at the next whole millisecond. The line writes
// each frame early in a millisecond, so that a wait rounded up to the next one
// would hold the frame back for most of a millisecond.
TEST(SerialExchangeRealClock, WithNoWaitDueTheNextFrameGoesAsSoonAsTheReplyIsTaken) {
    LinkSettingsGuard settings;
    SimLink link;
    RealClock real;
    ScopedClock realClock{real}; // after SimLink's manual one
    struct Stamps {
        std::vector<std::int64_t> writes, replies;
    } stamps;
    class EarlyInAMillisecond final : public SerialPort {
    public:
        EarlyInAMillisecond(std::unique_ptr<SerialPort> line, Stamps& stamps)
            : line_(std::move(line)), stamps_(stamps) {}
        bool Open(const std::string& path) override { return line_->Open(path); }
        bool IsOpen() const override { return line_->IsOpen(); }
        bool Close() override { return line_->Close(); }
        bool SetRts(bool on) override { return line_->SetRts(on); }
        bool Purge() override { return line_->Purge(); }
        int QueuedInput() override { return line_->QueuedInput(); }
        bool Write(std::string_view bytes, int timeoutMs) override {
            stamps_.writes.push_back(SteadyNs());
            while (SteadyNs() % 1000000 < 100000 || SteadyNs() % 1000000 > 300000) {
            }
            return line_->Write(bytes, timeoutMs);
        }
        bool WaitForInput(int timeoutMs) override { return line_->WaitForInput(timeoutMs); }
        ssize_t Read(char* buffer, std::size_t maxBytes) override {
            const ssize_t got = line_->Read(buffer, maxBytes);
            if (got > 0 && std::find(buffer, buffer + got, '\r') != buffer + got)
                stamps_.replies.push_back(SteadyNs());
            return got;
        }
        const std::string& LastError() const override { return line_->LastError(); }
        int LastErrno() const override { return line_->LastErrno(); }

    private:
        std::unique_ptr<SerialPort> line_;
        Stamps& stamps_;
    };
    SerialPortFactory simulated = SetSerialPortFactory(nullptr);
    SetSerialPortFactory(
        [&simulated, &stamps] { return std::make_unique<EarlyInAMillisecond>(simulated(), stamps); });
    std::string reply;
    ASSERT_EQ(SendAndWait(">aa09cc\r", reply), 0) << reply; // opens the port, goes on line
    ASSERT_EQ(g_deviceOpenedAndOnLine, 2);
    best = 0;
    stamps = {};
    for (int i = 0; i < 12; ++i)
        ASSERT_EQ(SendAndWait(">aa09cc\r", reply), 0) << reply;
    OpenCommPort(g_portName, 0);
    SetSerialPortFactory(std::move(simulated));
    ASSERT_EQ(stamps.writes.size(), 12u);
    ASSERT_EQ(stamps.replies.size(), 12u);
    std::vector<std::int64_t> gaps;
    for (std::size_t i = 1; i < stamps.writes.size(); ++i)
        gaps.push_back(stamps.writes[i] - stamps.replies[i - 1]);
    std::sort(gaps.begin(), gaps.end());
    // Held to the next whole millisecond, every gap would be 0.7 ms or more; a busy
    // machine only lengthens gaps, so the shortest tells.
    EXPECT_LT(gaps.front(), 400000) << "shortest ns from a reply to the next frame";
}

// --- CalibrateLinkDelay ---

TEST(CalibrateLinkDelay, SettlesOnTheDelayAtWhichATransactionFailed) {
    struct Case {
        int failFromFrame; // 0: never
        int best;
    };
    for (const Case c : {Case{0, 0}, Case{1, 50}, Case{3, 30}}) {
        LinkSettingsGuard settings;
        SimLink link;
        if (c.failFromFrame != 0)
            for (int n = c.failFromFrame; n < c.failFromFrame + 12; ++n)
                link.Site().AddFault({.match = FaultMatch::NthFrame, .n = n, .kind = FaultKind::Silence});
        CalibrateLinkDelay();
        EXPECT_EQ(best.load(), c.best) << "failing from frame " << c.failFromFrame;
        for (const std::string& frame : link.Frames())
            EXPECT_EQ(frame, ">FFFD2\r");
    }
    LinkSettingsGuard settings;
    SimLink link;
    g_useIp = 1;
    CalibrateLinkDelay();
    EXPECT_EQ(best.load(), 10);
    EXPECT_TRUE(link.Frames().empty());
}

} // namespace
