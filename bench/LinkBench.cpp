// link_bench: the time of one transaction through SendAndWait against tq8sim, over
// the emulator link (real TCP, real clock) and over the serial link (a
// pseudo-terminal paced at 9600 baud, real clock), beside its floor: what the
// link itself makes a transaction wait (its delays and reply windows) plus the
// wire time at 9600 baud, 10 bits per character. Then the CPU the program uses
// while it idles on an IP link and on an emulator link.
//
//   link_bench [--count N] [--idle SECONDS] [--no-logs]

#include <stdlib.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "bench/BenchCpu.h"
#include "bench/BenchLinks.h"
#include "link/CommIO.h"
#include "link/CommPort.h"
#include "link/IpLink.h"
#include "link/LinkState.h"
#include "link/SendAndWait.h"
#include "platform/io/Clock.h"
#include "platform/io/Paths.h"
#include "sim/SimServer.h"
#include "state/RunMode.h"
#include "state/Settings.h"
#include "tests/support/SimLink.h"

namespace {

// The serial floor, measured where only the link's own waits count: the same
// transactions on the simulated line of the tests, paced at 9600 baud, on a
// virtual clock.
double SerialFloor(int count) {
    SimLink line({.pace = true});
    CalibrateLinkDelay();
    std::string reply;
    SendAndWait(kAdfRead, reply); // on line from here
    const std::int64_t start = MonotonicMs();
    for (int i = 0; i < count; ++i)
        SendAndWait(kAdfRead, reply);
    return static_cast<double>(MonotonicMs() - start) / count;
}

} // namespace

int main(int argc, char** argv) {
    int count = 1000;
    int idleSeconds = 5;
    bool logs = true;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--no-logs") logs = false;
        if (option == "--count" && i + 1 < argc) count = std::atoi(argv[++i]);
        if (option == "--idle" && i + 1 < argc) idleSeconds = std::atoi(argv[++i]);
    }

    // The logs are part of every transaction's cost: on by default, in a folder of
    // our own (without its TQ8 folder nothing is logged).
    const std::string home = PrivateBenchFolder("link_bench");
    if (logs) std::filesystem::create_directories(home + "/TQ8");
    ::setenv("HELVANE_HOME", home.c_str(), 1);
    g_mainPollingEnabled = 0; // a dialog reads: the main window does not poll

    const double serialFloor = SerialFloor(50);
    ::setenv("HELVANE_HOME", home.c_str(), 1); // SimLink put back the environment it found

    // --- serial: tq8sim on a pseudo-terminal, paced at 9600 baud ---
    double serial = -1;
    {
        SimServer server;
        server.Start({.emulator = false, .http = false, .serial = true, .pace = true});
        UseSerialLink(server);
        std::string reply;
        SendAndWait(kAdfRead, reply);
        serial = TimeReads(count);
        OpenCommPort(g_portName, 0);
    }

    // --- emulator: tq8sim's TCP line ---
    double emulator = -1;
    int emulatorBest = 0;
    double emulatorIdle = -1;
    double ipIdle = -1;
    {
        SimServer server;
        server.Start({.emulator = true, .http = true});
        UseEmulatorLink(server);
        emulatorBest = best;
        std::string reply;
        SendAndWait(kAdfRead, reply);
        emulator = TimeReads(count);
        emulatorIdle = IdleCpuPercent(idleSeconds);

        // The gateway relay over HTTP, idle after one exchange.
        g_emulatorMode = 0;
        g_ipAddressText = "127.0.0.1:" + std::to_string(server.HttpPort());
        FirstTransaction(); // the first request to this host
        ipIdle = IdleCpuPercent(idleSeconds);
        ResetLinkStateForTest();
    }
    std::filesystem::remove_all(home);

    // The emulator's floor: the link's own waits only: `best` (10 ms on IP links)
    // twice, once for a controller not on line (an IP link never is) and once for
    // the IP link; then the thread's 10 ms before its first read, 10 ms before the
    // discarded second read and 10 ms before it hands the reply over. TCP on one
    // machine has no wire time.
    const double emulatorFloor = 2 * emulatorBest + 3 * 10;
    std::printf(
        "serial (pseudo-terminal, 9600 baud): %d ADF reads, %.2f ms each; floor %.2f ms; ratio %.3f\n", count,
        serial, serialFloor, serial / serialFloor);
    std::printf(
        "emulator (TCP):                      %d ADF reads, %.2f ms each; floor %.2f ms; ratio %.3f\n", count,
        emulator, emulatorFloor, emulator / emulatorFloor);
    std::printf("idle CPU over %d s: emulator link %.2f %% of a core, IP link %.2f %% of a core\n",
                idleSeconds, emulatorIdle, ipIdle);
    return serial > 0 && emulator > 0 ? 0 : 1;
}
