// link_bench: the time of one transaction through SendAndWait against tq8sim, over
// the emulator link (real TCP, real clock) and over the serial link (a
// pseudo-terminal paced at 9600 baud, real clock), beside its floor: what the
// link itself makes a transaction wait (its delays and reply windows) plus the
// wire time at 9600 baud, 10 bits per character. Then the CPU the program uses
// while it idles on an IP link and on an emulator link.
//
//   link_bench [--count N] [--idle SECONDS] [--no-logs] [--load N]

#include <stdlib.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "bench/BenchCpu.h"
#include "bench/BenchFolder.h"
#include "bench/BenchLinks.h"
#include "bench/BenchLoad.h"
#include "link/CommIO.h"
#include "link/CommPort.h"
#include "link/IpLink.h"
#include "link/LinkState.h"
#include "link/SendAndWait.h"
#include "platform/io/Clock.h"
#include "platform/io/Paths.h"
#include "platform/io/TextFile.h"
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
    const double start = BenchVirtualMs();
    for (int i = 0; i < count; ++i)
        SendAndWait(kAdfRead, reply);
    return (BenchVirtualMs() - start) / count;
}

// One transaction's wall time and the process's CPU time for it, in ms.
struct Timed {
    double wallMs = -1;
    double cpuMs = -1;
};

Timed TimeReadsWithCpu(int count) {
    const double cpuBefore = CpuSeconds();
    Timed t;
    t.wallMs = TimeReads(count);
    t.cpuMs = 1000.0 * (CpuSeconds() - cpuBefore) / count;
    return t;
}

} // namespace

int main(int argc, char** argv) {
    int count = 1000;
    int idleSeconds = 5;
    bool logs = true;
    const int load = LoadOption(argc, argv);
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

    bool failed = false;
    double emulatorIdle = -1;
    double ipIdle = -1;
    QuietAndLoaded(load, [&](const std::string& label) {
        // --- serial: tq8sim on a pseudo-terminal, paced at 9600 baud ---
        Timed serial;
        {
            SimServer server;
            StartController(server, {.emulator = false, .http = false, .serial = true, .pace = true});
            UseSerialLink(server);
            std::string reply;
            SendAndWait(kAdfRead, reply);
            serial = TimeReadsWithCpu(count);
            OpenCommPort(g_portName, 0);
        }

        // --- emulator: tq8sim's TCP line ---
        Timed emulator;
        int emulatorBest = 0;
        double roundTrip = -1;
        {
            SimServer server;
            StartController(server, {.emulator = true, .http = true});
            const LineMeter line; // before the link connects: it stamps the replies
            UseEmulatorLink(server);
            emulatorBest = best;
            std::string reply;
            SendAndWait(kAdfRead, reply);
            emulator = TimeReadsWithCpu(count);
            roundTrip = line.MeanMs();
            if (emulatorIdle < 0) {
                emulatorIdle = IdleCpuPercent(idleSeconds);
                // The gateway relay over HTTP, idle after one exchange.
                g_emulatorMode = 0;
                g_ipAddressText = "127.0.0.1:" + std::to_string(server.HttpPort());
                FirstTransaction(); // the first request to this host
                ipIdle = IdleCpuPercent(idleSeconds);
            }
            ResetLinkStateForTest();
        }

        const double emulatorFloor = EmulatorFloorMs(emulatorBest, roundTrip);
        // The process's CPU holds the in-process simulator's too, and under load the
        // busy threads': given quiet only.
        const bool quiet = label.starts_with("quiet");
        const auto cpu = [quiet](double ms) { return quiet ? Format(" (CPU %.3f ms)", ms) : std::string(); };
        std::printf("%s:\n", label.c_str());
        std::printf("  serial (pseudo-terminal, 9600 baud): %d ADF reads, %.2f ms each%s; floor %.2f ms; "
                    "ratio %.3f\n",
                    count, serial.wallMs, cpu(serial.cpuMs).c_str(), serialFloor,
                    serial.wallMs / serialFloor);
        std::printf(
            "  emulator (TCP):                      %d ADF reads, %.2f ms each%s; floor %.2f ms (round trip "
            "%.2f ms, measured in the run); ratio %.3f\n",
            count, emulator.wallMs, cpu(emulator.cpuMs).c_str(), emulatorFloor, roundTrip,
            emulator.wallMs / emulatorFloor);
        std::fflush(stdout);
        failed = failed || serial.wallMs <= 0 || emulator.wallMs <= 0 || roundTrip <= 0;
    });
    std::filesystem::remove_all(home);
    std::printf("idle CPU over %d s: emulator link %.2f %% of a core, IP link %.2f %% of a core\n",
                idleSeconds, emulatorIdle, ipIdle);
    return failed ? 1 : 0;
}
