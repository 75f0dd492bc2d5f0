#pragma once
// The section benches' runs: one section dialog run as a project save or restore
// runs it, timed by the clock the bench chooses (virtual on the simulated line,
// the wall clock on the real links), with what the bench's counted SendAndWait
// saw meanwhile; and their report lines beside the floor.

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>

#include "bench/BenchLinks.h"
#include "bench/BenchLoad.h"
#include "device/DeviceDialog.h"
#include "link/CommPort.h"
#include "sim/SimServer.h"
#include "state/Project.h"

// SendAndWait counted through the linker (--wrap, bench/SectionRuns.cpp in the
// bench's sources): the time inside it by the process clock (virtual on the
// simulated line), the transactions, and the writes of label 200, around which
// the IP link waits as for a re-indexing.
struct LinkCount {
    double insideMs = 0;
    int transactions = 0;
    int nameWrites = 0;
};
extern LinkCount g_linkCount;

// Count: the bench's link count, with insideMs (time inside SendAndWait) and transactions.
template <class Count> struct SectionRun {
    double totalMs = -1;
    Count link;
    bool ok = false;
    double OutsideMs() const { return totalMs - link.insideMs; }
};

// Opens the dialog through `runDialog` as a project transfer; `count` starts from
// zero and is what the run's link share is taken from.
template <class Count>
SectionRun<Count> RunSectionTransfer(const char* name, bool restore, Count& count,
                                     const std::function<void()>& runDialog, const std::function<double()>& now) {
    g_projectTransferActive = 1;
    g_projectRestore = restore ? 1 : 0;
    ResetSectionTransfers();
    count = {};
    SectionRun<Count> run;
    const double start = now();
    runDialog();
    run.totalMs = now() - start;
    run.link = count;
    run.ok = g_sectionTransfers.size() == 1 && g_sectionTransfers[0].ok;
    if (!run.ok)
        std::fprintf(stderr, "%s failed: %s\n", name,
                     g_sectionTransfers.empty() ? "no record" : g_sectionTransfers[0].problems.c_str());
    g_projectTransferActive = 0;
    return run;
}

// From `first` on: the runs before it were not made.
template <class Count, std::size_t N>
void ReportSectionRuns(const char* link, const char* const (&names)[N], const SectionRun<Count> (&measured)[N],
                       const double (&floor)[N], std::size_t first = 0) {
    for (std::size_t op = first; op < N; ++op)
        std::printf("%-40s %-27s %9.0f ms, floor %9.0f ms, ratio %.3f (%d transactions, %.0f ms outside them)\n",
                    link, names[op], measured[op].totalMs, floor[op], measured[op].totalMs / floor[op],
                    measured[op].link.transactions, measured[op].OutsideMs());
}

// The runs over both real links against tq8sim serving `site`, quiet and beside
// `load` busy threads: the serial line (a pseudo-terminal paced at 9600 baud) and
// the emulator's TCP line, each reported beside its floor. The serial floor is the
// virtual run; the emulator's is counted: per transaction the link's own waits and
// the loopback round trip (as link_bench counts them), and the virtual run's time
// outside SendAndWait. False when a run failed.
template <class Count, std::size_t N>
bool RunOnBothLinks(int load, const SiteConfig& site, const char* const (&names)[N],
                    const SectionRun<Count> (&virtualRuns)[N],
                    const std::function<void(SectionRun<Count> (&)[N], const std::function<double()>&)>& runAll) {
    bool failed = false;
    for (const SectionRun<Count>& run : virtualRuns)
        failed = failed || !run.ok;
    QuietAndLoaded(load, [&](const std::string& label) {
        SectionRun<Count> serial[N];
        {
            SimServer server(site);
            server.Start({.emulator = false, .http = false, .serial = true, .pace = true});
            UseSerialLink(server);
            runAll(serial, BenchWallMs);
            OpenCommPort(g_portName, 0);
        }

        SectionRun<Count> emulator[N];
        double perTransaction = 0;
        double roundTrip = -1;
        {
            SimServer server(site);
            server.Start({.emulator = true, .http = false});
            roundTrip = EmulatorRoundTripMs(server.EmulatorPort(), 200);
            UseEmulatorLink(server);
            perTransaction = EmulatorFloorMs(best, roundTrip);
            runAll(emulator, BenchWallMs);
            ResetLinkStateForTest();
        }

        double serialFloor[N], emulatorFloor[N];
        for (std::size_t op = 0; op < N; ++op) {
            serialFloor[op] = virtualRuns[op].totalMs;
            emulatorFloor[op] = emulator[op].link.transactions * perTransaction + virtualRuns[op].OutsideMs();
            failed = failed || !serial[op].ok || !emulator[op].ok;
        }
        std::printf("%s:\n", label.c_str());
        ReportSectionRuns("  serial (pseudo-terminal, 9600 baud):", names, serial, serialFloor);
        ReportSectionRuns("  emulator (TCP):", names, emulator, emulatorFloor);
        std::printf("  emulator round trip %.2f ms, %.2f ms a transaction\n", roundTrip, perTransaction);
        std::fflush(stdout);
        failed = failed || roundTrip <= 0;
    });
    return !failed;
}
