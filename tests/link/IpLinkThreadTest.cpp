// The IP link thread against tq8sim over real transports: the gateway's relay
// pages over HTTP and the emulator line over TCP. Time runs five times faster
// than real time, so the link's waits keep their order and the tests stay short.

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <time.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "link/CommIO.h"
#include "link/IpLink.h"
#include "link/IpRelay.h"
#include "link/LinkState.h"
#include "link/SendAndWait.h"
#include "link/Socket.h"
#include "platform/io/Paths.h"
#include "platform/io/TextFile.h"
#include "platform/io/WaitStats.h"
#include "platform/ui/Framework.h"
#include "platform/ui/HeadlessDesktop.h"
#include "sim/SimServer.h"
#include "tests/link/LinkTestSupport.h"
#include "tests/platform/io/Loopback.h"
#include "tests/support/ScriptedDesktop.h"
#include "tests/support/SimLink.h"

namespace {

constexpr const char* kIdentify = ">aa09cc\r";
constexpr int IDD_BUSY_WINDOW = 951;

// A window whose first tick runs a transaction and whose second, dispatched
// while that transaction waits, keeps the user-interface thread busy a while.
class CBusyWindow : public CDialog {
public:
    explicit CBusyWindow(int busyMs) : CDialog(IDD_BUSY_WINDOW), busyMs_(busyMs) {}

    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        SetTimer(1, 100);
        return TRUE;
    }
    void OnTimer(UINT_PTR) override {
        if (++ticks == 1) {
            result = SendAndWait(kIdentify, reply);
            EndDialog(IDOK);
        } else if (ticks == 2) {
            KillTimer(1);
            Sleep(busyMs_);
        }
    }

    int ticks = 0;
    int result = -1;
    std::string reply;

private:
    int busyMs_;
};

class LinkThread : public DialogTest {
protected:
    LinkThread() {
        server.Start({.emulator = true, .http = true});
        g_useIp = 1;
        g_ipAddressText = "127.0.0.1:" + std::to_string(server.HttpPort());
        g_emulatorPort = server.EmulatorPort();
    }

    // The thread ends before the clock it sleeps on goes.
    ~LinkThread() override { StopIpLinkThread(); }

    void UseEmulator() {
        g_emulatorMode = 1;
        g_ipAddressText = "SEM1";
    }

    void StartThread() { ASSERT_TRUE(StartIpLinkPastProtectedPage(link)); }

    int Exchange(const std::string& templ, std::string& reply) {
        std::string frame = Finished(templ);
        return CommIO(frame, reply);
    }
    std::string DeviceAnswer(const std::string& templ, SimDevice device = SimDevice::Bridge) {
        return server.Site().With(
            [&](SimSite& site) { return site.Device(device).HandleFrame(Finished(templ)); });
    }
    std::vector<std::string> FramesSeen() {
        std::vector<std::string> frames;
        for (const FrameRecord& record : server.Site().Frames())
            frames.push_back(record.frame);
        return frames;
    }

    LinkSettingsGuard settings;
    SimLink link{{.logs = true}}; // state reset, temporary TQ8 folder for the logs
    SimServer server;
    FastClock fast{5};
    ScopedClock fastClock{fast};
};

// --- the relay pages ---

TEST_F(LinkThread, TheFirstRequestFetchesTheProtectedPageThenFramesGoThrough) {
    // Only twice as fast: the page and the frame are fetched in real time, within
    // the second exchange's windows, on a loaded machine too.
    FastClock slower{2};
    ScopedClock slowerClock{slower};
    struct StopsFirst {
        ~StopsFirst() { StopIpLinkThread(); } // the thread ends before its clock goes
    } stopsFirst;
    StartIpLinkThread();
    std::string reply;
    // The protected page comes after 3 s, later than the 2.8 s of reply windows.
    Exchange(kIdentify, reply);
    EXPECT_TRUE(reply.starts_with("N9")) << reply;
    ASSERT_EQ(Exchange(kIdentify, reply), 0);
    EXPECT_EQ(reply, DeviceAnswer(kIdentify));
    EXPECT_EQ(FramesSeen(), (std::vector<std::string>{">FF09F5\r"}));
    const std::string log = link.Log("IP-Opto_bridge.LOG");
    const std::size_t protectedPage =
        log.find("HTML Message:'http://" + g_ipAddressText + "/protect/index.htm'");
    const std::size_t frame = log.find("/opto22.htm?id=2&cmd=>FF09F5\\r&btn=Enviar'");
    ASSERT_NE(protectedPage, std::string::npos) << log.substr(0, 2000);
    ASSERT_NE(frame, std::string::npos) << log;
    EXPECT_LT(protectedPage, frame);
}

TEST_F(LinkThread, RepliesFromTheRelayPages) {
    StartThread();
    std::string reply;
    ASSERT_EQ(Exchange(kIdentify, reply), 0);
    EXPECT_EQ(reply, DeviceAnswer(kIdentify));

    server.Site().SetHttp({.wrongId = true});
    EXPECT_EQ(Exchange(kIdentify, reply), 0);
    const int id = gIP_sequenceIDnr.load();
    EXPECT_EQ(reply, Format("N91:IP_OPTO22_bridge_fail_ACK_sequence:%d/%d\r\r", id + 1, id));

    server.Site().SetHttp({.unauthorized = 1});
    EXPECT_EQ(Exchange(kIdentify, reply), 0);
    EXPECT_EQ(reply, "N93:IP_OPTO22_bridge_PasswordRequired\r\r");

    // An empty reply pair: the thread sends the frame again, with a new id.
    server.Site().AddFault({.kind = FaultKind::Empty});
    const int before = gIP_sequenceIDnr.load();
    ASSERT_EQ(Exchange(kIdentify, reply), 0);
    EXPECT_EQ(reply, DeviceAnswer(kIdentify));
    EXPECT_EQ(gIP_sequenceIDnr.load(), before + 2);

    // Each gateway page: COM1, COM2, and the gateway's own database.
    g_gtw7Port = 1;
    g_busAddress = 1;
    ASSERT_EQ(Exchange(kIdentify, reply), 0);
    EXPECT_EQ(reply, DeviceAnswer(kIdentify, SimDevice::Com1));
    g_gtw7Port = 0;
    g_gtw7DatabaseMode = 1;
    g_busAddress = 254;
    ASSERT_EQ(Exchange(kIdentify, reply), 0);
    EXPECT_EQ(reply, DeviceAnswer(kIdentify, SimDevice::Gateway));
}

// A write is acknowledged by the bare "A" alone: a page that brings an "A" with
// data for it (the reply to the frame before, late) fails the try, and the next
// try's acknowledgement is taken.
TEST_F(LinkThread, AnAWithDataIsNoAcknowledgementOfAWrite) {
    StartThread();
    std::string reply;
    ASSERT_EQ(SendAndWait(kIdentify, reply), 0);
    server.Site().AddFault({.kind = FaultKind::Previous});
    ASSERT_EQ(SendAndWait(">aa271479cc\r", reply), 0); // ADB-21 = 121
    EXPECT_EQ(reply, "A\r");
    EXPECT_EQ(FramesSeen(), (std::vector<std::string>{">FF09F5\r", ">FF271479CA\r", ">FF271479CA\r"}));
}

TEST_F(LinkThread, AnOverlongPageSwitchesIpTrafficOff) {
    StartThread();
    server.Site().SetHttp({.longPage = true});
    desktop.AnswerMessageBox(IDOK, "lleno");
    std::string reply;
    ASSERT_EQ(Exchange(kIdentify, reply), 0);
    EXPECT_EQ(reply, DeviceAnswer(kIdentify));
    EXPECT_EQ(g_useIp, 0);
}

TEST_F(LinkThread, ABridgeThatIsOffSwitchesToTheGatewayDatabase) {
    StartThread();
    server.Site().SetHttp({.bridgeOff = true});
    desktop.AnswerMessageBox(IDOK, "The SPI bridge with the TQ is disabled");
    std::string reply;
    EXPECT_EQ(SendAndWait(kIdentify, reply), 0);
    EXPECT_EQ(g_gtw7DatabaseMode, 1);
    EXPECT_EQ(g_gtw7Standalone, 1);
    EXPECT_EQ(reply, DeviceAnswer(kIdentify, SimDevice::Gateway));
}

TEST_F(LinkThread, AnUnreachableGatewayTimesOut) {
    g_ipAddressText = "127.0.0.1:1";
    StartIpLinkThread();
    std::string reply;
    EXPECT_EQ(Exchange(kIdentify, reply), 4);
    EXPECT_EQ(reply, "N92-TQ8_WIN-IP_TIMEOUT\r");
}

TEST_F(LinkThread, AReplyThatComesAfterItsExchangeGaveUpIsDropped) {
    StartThread();
    // The identify reply takes 0.7 s, longer than the 0.56 s (2.8 s fast) of windows.
    server.Site().AddFault(
        {.match = FaultMatch::Command, .text = "09", .kind = FaultKind::Late, .delayMs = 700});
    std::string reply;
    EXPECT_EQ(Exchange(kIdentify, reply), 4);
    const std::string status = ">aa1E73000000cc\r";
    ASSERT_EQ(Exchange(status, reply), 0);
    EXPECT_EQ(reply, DeviceAnswer(status)); // not the late identify reply
}

// The program stops the thread on its way out: a request that hangs or the wait
// before a new host's first request is given up at once, not waited for.
TEST_F(LinkThread, StoppingGivesUpARequestInProgressAtOnce) {
    StartThread();
    server.Site().SetHttp({.hang = true});
    PostIpRequest(Finished(kIdentify));
    const auto sent = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (g_ipExchangeState != 2 && std::chrono::steady_clock::now() < sent)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_EQ(g_ipExchangeState.load(), 2);
    std::this_thread::sleep_for(std::chrono::milliseconds(50)); // inside the request
    auto start = std::chrono::steady_clock::now();
    StopIpLinkThread();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(400));
    EXPECT_EQ(g_ipThreadCount.load(), 0);

    // A new host: the thread waits 3 s (0.6 s here) before the protected page.
    g_ipAddressText = "127.0.0.1:" + std::to_string(server.HttpPort() == 1 ? 2 : 1);
    PostIpRequest(Finished(kIdentify));
    StartIpLinkThread();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    start = std::chrono::steady_clock::now();
    StopIpLinkThread();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
}

TEST_F(LinkThread, OnlyTheFirstStartRuns) {
    StartIpLinkThread();
    StartIpLinkThread();
    EXPECT_EQ(g_ipThreadCount.load(), 2);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(g_ipThreadIdleTicks.load(), 0); // the waiting thread keeps it down
}

// --- the emulator line ---

// A window whose first tick runs one exchange; the ticks dispatched while it
// waits note their times.
class CTickDuringExchange : public CDialog {
public:
    CTickDuringExchange() : CDialog(IDD_BUSY_WINDOW) {}

    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        SetTimer(1, 100);
        return TRUE;
    }
    void OnTimer(UINT_PTR) override {
        if (inExchange) {
            ticks.push_back(MonotonicMs());
            return;
        }
        inExchange = true;
        const std::int64_t start = MonotonicMs();
        std::string frame = Finished(kIdentify);
        result = CommIO(frame, reply);
        exchangeMs = MonotonicMs() - start;
        EndDialog(IDOK);
    }

    bool inExchange = false;
    int result = -1;
    std::string reply;
    std::int64_t exchangeMs = -1;
    std::vector<std::int64_t> ticks;
};

// The emulator line's thread on real time against tq8sim, past its protected
// page, every reply `lateMs` late; the busy window's template registered.
class RealTimeEmulatorLine {
public:
    explicit RealTimeEmulatorLine(int lateMs) {
        RegisterDialogTemplate(
            {IDD_BUSY_WINDOW, "Busy", {{IDCANCEL, ControlKind::Button, "Cancel", 0, 1, 1, 10, 2}}});
        server_.Start({.emulator = true, .http = false});
        g_useIp = 1;
        g_emulatorMode = 1;
        g_ipAddressText = "SEM1";
        g_emulatorPort = server_.EmulatorPort();
        g_firstIpRequest = 0; // past the protected page, which is tested above
        g_ipLastHost = RelayHost(g_ipAddressText);
        StartIpLinkThread();
        server_.Site().AddFault({.match = FaultMatch::Any, .kind = FaultKind::Late, .delayMs = lateMs});
    }
    ~RealTimeEmulatorLine() {
        StopIpLinkThread();
        UnregisterDialogTemplate(IDD_BUSY_WINDOW);
    }
    RealTimeEmulatorLine(const RealTimeEmulatorLine&) = delete;
    RealTimeEmulatorLine& operator=(const RealTimeEmulatorLine&) = delete;

private:
    LinkSettingsGuard settings_;
    SimLink link_{{.logs = true}}; // state reset, the logs in a temporary folder
    RealClock real_;
    ScopedClock realClock_{real_}; // after SimLink's manual one
    SimServer server_;
};

// A run with no window toolkit (real time, the headless desktop) waits for the
// thread's reply in one wait, not in short slices: the reply ends it, and a
// timer tick owed meanwhile still comes on time.
TEST(LinkThreadWithoutToolkit, TheReplyEndsTheWaitAndTimerTicksComeOnTime) {
    CTickDuringExchange window;
    {
        RealTimeEmulatorLine line(400);
        window.DoModal();
    }
    EXPECT_EQ(window.result, 0);
    EXPECT_EQ(CheckReply(window.reply), kReplyAccepted) << window.reply;
    // Taken when it came (~420 ms), not at the windows' next look, 801 ms on.
    EXPECT_GE(window.exchangeMs, 400);
    EXPECT_LT(window.exchangeMs, 750);
    ASSERT_GE(window.ticks.size(), 2u);
    for (std::size_t i = 1; i < window.ticks.size(); ++i)
        EXPECT_LT(window.ticks[i] - window.ticks[i - 1], 300) << "tick " << i;
}

double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// A window that stops its timer before its exchange, as a section dialog's
// transfer does: nothing of its own would wake it while the reply is on its way.
class CExchangeWithoutTimer : public CDialog {
public:
    CExchangeWithoutTimer() : CDialog(IDD_BUSY_WINDOW) {}

    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        SetTimer(1, 20);
        return TRUE;
    }
    void OnTimer(UINT_PTR) override {
        KillTimer(1);
        const std::int64_t start = MonotonicMs();
        const double cpuStart = ThreadCpuMs();
        std::string frame = Finished(kIdentify);
        result = CommIO(frame, reply);
        cpuMs = ThreadCpuMs() - cpuStart;
        exchangeMs = MonotonicMs() - start;
        EndDialog(IDOK);
    }

    int result = -1;
    std::string reply;
    std::int64_t exchangeMs = -1;
    double cpuMs = -1;
};

// An unattended run takes a window whose request is on its way for one that
// waits for the reply, not for a person: it is not cancelled, says nothing, and
// sleeps until the reply comes.
TEST(LinkThreadWithoutToolkit, AWindowWaitingForItsReplyIsNotCancelledAndDoesNotSpin) {
    std::size_t reports = 0;
    std::string firstReport;
    HeadlessDesktop headless([&](const std::string& text) {
        if (reports++ == 0) firstReport = text;
    });
    Desktop* previous = SetDesktop(&headless);
    CExchangeWithoutTimer window;
    INT_PTR ended = 0;
    {
        RealTimeEmulatorLine line(400);
        ended = window.DoModal();
    }
    SetDesktop(previous);
    EXPECT_EQ(reports, 0u) << firstReport;
    EXPECT_EQ(ended, IDOK);
    EXPECT_EQ(window.result, 0);
    EXPECT_EQ(CheckReply(window.reply), kReplyAccepted) << window.reply;
    EXPECT_GE(window.exchangeMs, 400);
    // A busy loop would take about the whole wait (less on a loaded machine).
    EXPECT_LT(window.cpuMs, static_cast<double>(window.exchangeMs) / 4) << window.exchangeMs << " ms";
}

// The waits before the next frame count from the link thread's last deadline,
// not from the moment the caller woke to take the reply; still, no frame follows
// a reply sooner than the thread's two 10 ms waits and the 10 ms link delay allow.
// Alike in a window, where the thread carries each frame, and in a command-line
// run, where the caller carries it itself.
TEST(LinkThreadWithoutToolkit, NoFrameFollowsAReplySoonerThanTheWaitsAfterItAllow) {
    for (const int commandLine : {0, 1}) {
        SCOPED_TRACE(commandLine ? "command line" : "window");
        LinkSettingsGuard settings;
        SimLink link{{.logs = true}};
        RealClock real;
        ScopedClock realClock{real};
        SimServer server;
        std::vector<std::chrono::steady_clock::time_point> arrivals; // under the site's lock
        server.Site().SetFrameObserver(
            [&arrivals](SimDevice, std::string_view) { arrivals.push_back(std::chrono::steady_clock::now()); });
        server.Start({.emulator = true, .http = false});
        g_commandLineMode = commandLine;
        g_useIp = 1;
        g_emulatorMode = 1;
        g_ipAddressText = "SEM1";
        g_emulatorPort = server.EmulatorPort();
        g_firstIpRequest = 0;
        g_ipLastHost = RelayHost(g_ipAddressText);
        best = 10;
        g_deviceOpenedAndOnLine = 2; // the controller on line: no link delay of its own before a frame
        StartIpLinkThread();
        std::string reply;
        for (int i = 0; i < 8; ++i)
            ASSERT_EQ(SendAndWait(kIdentify, reply), 0) << i;
        StopIpLinkThread();
        const auto seen = server.Site().With([&arrivals](SimSite&) { return arrivals; });
        ASSERT_EQ(seen.size(), 8u);
        // The link's deadlines are whole milliseconds: one may start up to 1 ms early.
        for (std::size_t i = 1; i < seen.size(); ++i)
            EXPECT_GE(seen[i] - seen[i - 1], std::chrono::milliseconds(29)) << "frame " << i;
    }
}

// A command-line run carries a frame to the emulator on its own thread: it is
// answered even though no thread takes posts (the count stands for a started
// thread that never wakes), where a window's post runs out of its reply windows.
// A reply that comes late, within the emulator's polls, is still taken.
TEST_F(LinkThread, ACommandLineRunCarriesEmulatorFramesItself) {
    UseEmulator();
    g_firstIpRequest = 0; // past the protected page, which the thread fetches
    g_ipLastHost = RelayHost(g_ipAddressText);
    g_ipThreadCount = 1;
    server.Site().AddFault(
        {.match = FaultMatch::Command, .text = "09", .kind = FaultKind::Late, .delayMs = 100});
    for (const int commandLine : {1, 0}) {
        SCOPED_TRACE(commandLine ? "command line" : "window");
        g_commandLineMode = commandLine;
        std::string reply;
        const std::size_t framesBefore = FramesSeen().size();
        if (commandLine) {
            ASSERT_EQ(SendAndWait(kIdentify, reply), 0) << reply;
            EXPECT_EQ(reply, DeviceAnswer(kIdentify));
            const std::string status = ">aa1E73000000cc\r";
            ASSERT_EQ(SendAndWait(status, reply), 0) << reply;
            EXPECT_EQ(reply, DeviceAnswer(status));
            EXPECT_EQ(FramesSeen().size(), framesBefore + 2);
            EXPECT_EQ(g_ipExchangeBusy, 0);
        } else {
            EXPECT_EQ(Exchange(kIdentify, reply), 4);
            EXPECT_EQ(reply, "N92-TQ8_WIN-IP_TIMEOUT\r");
            EXPECT_EQ(FramesSeen().size(), framesBefore);
        }
    }
    g_ipThreadCount = 0;
}

// The first request to the emulator waits seconds for the protected page, past the
// caller's reply windows: a command-line run leaves it to the thread, as a window does.
TEST_F(LinkThread, ACommandLineRunLeavesTheProtectedPageToTheThread) {
    UseEmulator();
    g_commandLineMode = 1;
    StartIpLinkThread();
    std::string reply;
    const std::int64_t start = MonotonicMs();
    EXPECT_EQ(Exchange(kIdentify, reply), 4);
    // Its own reply windows (2.8 s) and a busy machine's lateness, never the
    // page's wait (3 s) and the windows after it.
    EXPECT_LT(MonotonicMs() - start, 3800);
    EXPECT_TRUE(FramesSeen().empty());
    const auto fetched = [&] {
        return link.Log("IP-Emulator.LOG").find("/protect/index.htm'") != std::string::npos;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!fetched() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(fetched());
    ASSERT_EQ(SendAndWait(kIdentify, reply), 0);
    EXPECT_EQ(reply, DeviceAnswer(kIdentify));
    EXPECT_EQ(FramesSeen(), (std::vector<std::string>{">FF09F5\r"}));
}

TEST_F(LinkThread, TheEmulatorAnswersOneLinePerFrame) {
    UseEmulator();
    StartThread();
    std::string reply;
    ASSERT_EQ(Exchange(kIdentify, reply), 0);
    EXPECT_EQ(reply, DeviceAnswer(kIdentify) + "\r");
    EXPECT_EQ(CheckReply(reply), kReplyAccepted);
    EXPECT_NE(link.Log("IP-Emulator.LOG")
                  .find("\r\nEMU:gIP_sequenceIDnr:2\r\nHTML Message:'http://127.0.0.1/"
                        "opto22.htm?id=2&cmd=>FF09F5\\r&btn=Enviar'"),
              std::string::npos);

    best = 10;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(SendAndWait(kIdentify, reply), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
}

TEST_F(LinkThread, AnUnsupportedEmulatorRequestEndsTheTransaction) {
    UseEmulator();
    StartThread();
    server.Site().AddFault({.kind = FaultKind::NReply, .code = "XX_UNSUPPORTED"});
    desktop.AnswerMessageBox(IDOK, "Emulator unsupportted API: NXX_UNSUPPORTED\r");
    std::string reply;
    EXPECT_EQ(SendAndWait(kIdentify, reply), 1);
    EXPECT_EQ(FramesSeen().size(), 1u);
}

// The first request of a run fetches the protected page instead of the frame.
// A wait held up past that page (a busy handler inside it) must not take the
// page's answer, here the emulator's "unsupported", for the frame's reply.
TEST_F(LinkThread, AWaitHeldUpPastTheProtectedPageDoesNotTakeItsAnswer) {
    UseEmulator();
    StartIpLinkThread();
    RegisterDialogTemplate(
        {IDD_BUSY_WINDOW, "Busy", {{IDCANCEL, ControlKind::Button, "Cancel", 0, 1, 1, 10, 2}}});
    CBusyWindow window(2500); // the reply windows end near 4.7 s, the page comes at 3 s
    EXPECT_EQ(window.DoModal(), IDOK);
    UnregisterDialogTemplate(IDD_BUSY_WINDOW);
    EXPECT_EQ(window.ticks, 2);
    EXPECT_EQ(window.result, 0) << window.reply;
    EXPECT_EQ(window.reply, DeviceAnswer(kIdentify));
    EXPECT_TRUE(desktop.MessageBoxes().empty());
    EXPECT_EQ(FramesSeen(), (std::vector<std::string>{">FF09F5\r"}));
    EXPECT_NE(link.Log("IP-Emulator.LOG").find("HTML Message:'http://127.0.0.1/protect/index.htm'"),
              std::string::npos);
}

TEST_F(LinkThread, AnEmulatorThatIsNotRunningIsOfferedOnce) {
    UseEmulator();
    server.Stop();
    // The emulator program the offer starts: it only leaves a mark.
    const std::string program = JoinPath(JoinPath(link.HelvaneFolder(), "Emulator"), "tq-emu");
    const std::string mark = JoinPath(link.HelvaneFolder(), "started");
    CreateFolder(JoinPath(link.HelvaneFolder(), "Emulator"));
    std::ofstream(program) << "#!/bin/sh\ntouch '" << mark << "'\n";
    ::chmod(program.c_str(), 0755);

    desktop.AnswerMessageBox(IDYES, "Do you want to start the emulator?");
    StartThread();
    std::string reply;
    EXPECT_EQ(Exchange(kIdentify, reply), 0);
    EXPECT_EQ(reply, "NFF_NO_TQ_EMULATOR\r\r");
    EXPECT_EQ(Exchange(kIdentify, reply), 0);
    EXPECT_EQ(reply, "NFF_NO_TQ_EMULATOR\r\r");
    EXPECT_EQ(desktop.MessageBoxes().size(), 1u);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!FileExists(mark) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(FileExists(mark));
}

TEST_F(LinkThread, AnUnattendedRunDoesNotStartTheEmulator) {
    UseEmulator();
    server.Stop();
    std::string reports;
    HeadlessDesktop headless([&](const std::string& text) { reports += text; });
    Desktop* previous = SetDesktop(&headless);
    StartThread();
    std::string reply;
    EXPECT_EQ(Exchange(kIdentify, reply), 0);
    EXPECT_EQ(reply, "NFF_NO_TQ_EMULATOR\r\r");
    StopIpLinkThread(); // no box may come after the desktop goes back
    SetDesktop(previous);
    EXPECT_NE(reports.find("Do you want to start the emulator?\n  -> No (default answer"), std::string::npos)
        << reports;
}

// --- late answers ---

// One register read answered late (every time it is asked for), then the read of
// the next register, each case on a fresh site and link. The delays are real time;
// the link's clock runs five times faster, so 520 ms stands for 2.6 s: around the
// emulator's 1.5 s of polls per try and the relay's 2.4 s of windows.
class LateAnswer : public DialogTest {
protected:
    struct Reads {
        int firstResult = -1, secondResult = -1;
        std::string first, second, firstAnswer, secondAnswer;
        int firstTries = 0;
    };

    Reads ReadBothWithTheFirstLate(bool emulator, int delayMs) {
        LinkSettingsGuard settings;
        SimLink link{{.logs = true}};
        SimServer server;
        server.Start({.emulator = emulator, .http = !emulator});
        Reads reads;
        server.Site().With([&](SimSite& site) {
            Controller& device = site.Device(SimDevice::Bridge);
            device.Point(kSimADB, 10).value = 11;
            device.Point(kSimADB, 11).value = 12;
            reads.firstAnswer = device.HandleFrame(Finished(kFirst));
            reads.secondAnswer = device.HandleFrame(Finished(kSecond));
        });
        server.Site().AddFault({.match = FaultMatch::Command,
                                .text = "170A02",
                                .kind = FaultKind::Late,
                                .delayMs = delayMs,
                                .repeat = true});
        FastClock fast{5};
        ScopedClock fastClock{fast};
        struct StopsFirst {
            ~StopsFirst() { StopIpLinkThread(); } // the thread ends before its clock goes
        } stopsFirst;
        g_useIp = 1;
        g_emulatorMode = emulator ? 1 : 0;
        g_ipAddressText = emulator ? "SEM1" : "127.0.0.1:" + std::to_string(server.HttpPort());
        g_emulatorPort = server.EmulatorPort();
        if (!StartIpLinkPastProtectedPage(link)) {
            ADD_FAILURE() << "the protected page was not fetched";
            return reads;
        }
        reads.firstResult = SendAndWait(kFirst, reads.first);
        for (const FrameRecord& record : server.Site().Frames())
            reads.firstTries += record.frame.find("170A02") != std::string::npos ? 1 : 0;
        reads.secondResult = SendAndWait(kSecond, reads.second);
        return reads;
    }

    static constexpr const char* kFirst = ">aa170A02cc\r";  // ADB-11
    static constexpr const char* kSecond = ">aa170B02cc\r"; // ADB-12
};

TEST_F(LateAnswer, ANewRequestNeverTakesTheLateAnswerToAnEarlierOne) {
    struct Case {
        bool emulator;
        int delayMs;
    };
    int lateAnswersTaken = 0;
    for (const Case c : {Case{true, 360}, Case{true, 520}, Case{true, 720}, Case{false, 520}}) {
        SCOPED_TRACE(testing::Message()
                     << (c.emulator ? "emulator, " : "relay, ") << c.delayMs << " ms late");
        const Reads reads = ReadBothWithTheFirstLate(c.emulator, c.delayMs);
        if (reads.firstResult == 0) EXPECT_EQ(reads.first, reads.firstAnswer);
        if (reads.secondResult == 0) EXPECT_EQ(reads.second, reads.secondAnswer);
        if (reads.firstResult == 0 && reads.firstTries > 1) ++lateAnswersTaken;
    }
    EXPECT_GT(lateAnswersTaken, 0) << "no case had a retry take the late answer";
}

// Asked for, a read tells when its bytes arrived, not when they were read: the
// line's own time that the benches' floors count.
TEST(EmulatorSocket, AReadTellsWhenItsBytesArrived) {
    LoopbackListener listener;
    ASSERT_TRUE(listener.Ok());
    for (const bool stamped : {false, true}) {
        Socket socket;
        ASSERT_EQ(socket.Create(AF_INET, SOCK_STREAM, 0), nullptr);
        ASSERT_EQ(socket.Select(nullptr, 0x8001, 0), nullptr);
        ASSERT_EQ(socket.Connect("127.0.0.1", listener.Port()), nullptr);
        const int peer = listener.Accept(5000);
        ASSERT_GE(peer, 0);
        if (stamped) socket.StampArrivals();
        std::int64_t sentNs = 0;
        std::int64_t arrivedByNs = 0;
        // The kernel turns its arrival stamps on a little after the first socket of
        // the process asks for them: what comes before carries none, and a read
        // without one tells 0 (the benches' counts pass it over). Stamped, the line
        // goes again until its read has a stamp.
        for (int tries = 0; tries < 100; ++tries) {
            sentNs = SteadyNs();
            ASSERT_EQ(::write(peer, "A00\r", 4), 4);
            ASSERT_TRUE(socket.WaitForLine(MonotonicMs() + 5000));
            arrivedByNs = SteadyNs();
            std::this_thread::sleep_for(std::chrono::milliseconds(30)); // read well after it came
            EXPECT_EQ(socket.Read(), "A00\r");
            if (!stamped || socket.LastArrivalNs() != 0) break;
        }
        if (stamped) {
            EXPECT_GE(socket.LastArrivalNs(), sentNs - 1000000); // the two clocks agree within a millisecond
            EXPECT_LE(socket.LastArrivalNs(), arrivedByNs + 1000000);
        } else {
            EXPECT_EQ(socket.LastArrivalNs(), 0);
        }
        ::close(peer);
    }
}

} // namespace
