#pragma once
// The links the benchmarks measure, each against a tq8sim server started by the
// caller: the serial link on its pseudo-terminal, and the emulator link on its
// TCP line with its first request done, each calibrated as the connect routine
// calibrates it.

#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/BenchController.h"
#include "bench/BenchFolder.h"
#include "link/CommIO.h"
#include "link/Frame.h"
#include "link/IpRelay.h"
#include "platform/io/Http.h"
#include "link/IpLink.h"
#include "link/LinkState.h"
#include "link/SendAndWait.h"
#include "platform/io/Clock.h"
#include "platform/io/WaitStats.h"
#include "sim/SimServer.h"
#include "state/Settings.h"
#include "tests/support/SimLine.h"

// A fresh folder of the run's own for a PLC benchmark, in the place of the Helvane
// folder: the project in project/, the link's logs in TQ8/ (part of every
// transaction's cost).
inline std::string BenchHome(const char* name) {
    const std::string home = PrivateBenchFolder(name);
    std::filesystem::create_directories(home + "/project");
    std::filesystem::create_directories(home + "/TQ8");
    ::setenv("HELVANE_HOME", home.c_str(), 1);
    return home;
}

inline void UseSerialLink(SimServer& server) {
    ResetLinkStateForTest();
    ::setenv("CELMORA_COM1", server.SerialPath().c_str(), 1);
    g_portName = "COM1";
    g_useIp = 0;
    g_emulatorMode = 0;
    g_busAddress = 255;
    CalibrateLinkDelay();
}

// The clocks a benchmark reads, in ms: the wall clock, and the floor's clock: the
// process clock (virtual on the tests' simulated line) less what that clock's
// millisecond ticks added to the waits for replies (SimLine::RoundedUpMicros),
// so that a floor is the waits and the wire time exactly.
inline double BenchWallMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
inline double BenchVirtualMs() {
    return static_cast<double>(ProcessClock().MonotonicMs()) - static_cast<double>(SimLine::RoundedUpMicros()) / 1000;
}

// One ADF object query, as the object helpers send it.
inline constexpr const char* kAdfRead = ">aa150502cc\r";

// Runs `count` reads; returns the mean wall time of one in ms, or a negative
// number when one failed.
inline double TimeReads(int count) {
    std::string reply;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i)
        if (SendAndWait(kAdfRead, reply) != 0) {
            std::fprintf(stderr, "read %d failed: %s\n", i, reply.c_str());
            return -1;
        }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
           count;
}

// The first request to a host fetches the protected page in the frame's place:
// the first transaction takes it (its first try runs out of its reply windows),
// as the main window's first identification does.
inline void FirstTransaction() {
    StartIpLinkThread(); // only the first start runs
    std::string reply;
    SendAndWait(kAdfRead, reply);
}

inline void UseEmulatorLink(SimServer& server) {
    ResetLinkStateForTest();
    g_useIp = 1;
    g_emulatorMode = 1;
    g_emulatorPort = server.EmulatorPort();
    g_ipAddressText = "SEM1";
    FirstTransaction();
    CalibrateLinkDelay();
}

// The emulator line's own time in a run, as the link measures it inside the run:
// from each frame's sending to its reply's arrival, as the system stamped it.
// Made before the run (before the link connects), read after it: the round trip
// a floor counts, so that the floor never holds more of the line than the run met.
class LineMeter {
public:
    LineMeter() : start_((AskForWaitStats(""), LineTimesSoFar())) {}
    // The mean per reply, in ms; negative when no reply came.
    double MeanMs() const {
        const LineTimes now = LineTimesSoFar();
        const long replies = now.replies - start_.replies;
        return replies > 0 ? (now.totalMs - start_.totalMs) / static_cast<double>(replies) : -1;
    }

private:
    LineTimes start_;
};

// The floor of one relay transaction to the controller at 255: the link's own
// waits, `best` (10 ms on IP links) twice, once for a controller not on line (an
// IP link never is) and once for the IP link; the wait before the frame is posted
// to the link thread, `postDelayMs` (IpPostDelay); and the round trip, since the
// reply is handed over as soon as it is there.
inline double RelayFloorMs(int linkBest, int postDelayMs, double roundTripMs) {
    return 2 * linkBest + postDelayMs + roundTripMs;
}

// The floor of one relay transaction to the gateway's own database (254, in
// database mode): the relay's (above) with the database mode's wait before the
// post, the IP link's wait 10 ms longer in database mode, and `best` + 10 more
// for an address other than 255.
inline double GatewayDatabaseFloorMs(int linkBest, double roundTripMs) {
    return RelayFloorMs(linkBest, IpPostDelay(1, 0), roundTripMs) + 10 + (linkBest + 10);
}

// The gateway relay over HTTP to tq8sim's pages, with its first request (the
// protected page) done.
inline void UseHttpRelay(SimServer& server) {
    ResetLinkStateForTest();
    g_useIp = 1;
    g_emulatorMode = 0;
    g_ipAddressText = "127.0.0.1:" + std::to_string(server.HttpPort());
    FirstTransaction();
    CalibrateLinkDelay();
}

// The round trip of one ADF read through tq8sim's relay page on one kept-alive
// session, as the IP link thread makes it, without the link's waits. Mean of
// `count`, in ms; a negative number when a page did not come.
inline double HttpRelayRoundTripMs(int port, int count) {
    HttpSession session;
    std::string frame = kAdfRead;
    SetFrameChecksum(frame);
    frame.pop_back(); // the relay carries the frame without its CR
    const std::string host = "127.0.0.1:" + std::to_string(port);
    double totalMs = 0;
    for (int i = 0; i < count; ++i) {
        const std::string url = RelayRequestAddress(host, static_cast<unsigned>(i + 1), frame, 0, 0);
        const auto start = std::chrono::steady_clock::now();
        const HttpResult page = session.Get(url);
        if (!page.ok || !ParseRelayPage(page.body).replyFound) return -1;
        totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    return totalMs / count;
}

// The floor of one emulator transaction: the relay's (above) with the emulator
// line's round trip, and the thread's 10 ms before the discarded second read and
// 10 ms before it hands the reply over.
inline double EmulatorFloorMs(int linkBest, double roundTripMs) {
    return RelayFloorMs(linkBest, IpPostDelay(0, 1), roundTripMs) + 2 * 10;
}
