#pragma once
// The section benches' runs: one section dialog run as a project save or restore
// runs it, timed by the clock the bench chooses (virtual on the simulated line,
// the wall clock on the real links), with what the bench's counted SendAndWait
// saw meanwhile; and their report lines beside the floor.

#include <cstddef>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "bench/BenchLinks.h"
#include "bench/BenchLoad.h"
#include "device/DeviceDialog.h"
#include "link/CommIO.h"
#include "link/CommPort.h"
#include "platform/ui/HeadlessDesktop.h"
#include "sim/SimServer.h"
#include "state/Project.h"
#include "tests/support/ScriptedDesktop.h"
#include "tests/support/SimLink.h"

// SendAndWait counted through the linker (--wrap, bench/SectionRuns.cpp in the
// bench's sources): the time inside it by the process clock (virtual on the
// simulated line, to the microsecond on the real clock), the transactions, the
// writes of label 200, around which the IP link waits as for a re-indexing, and
// per command and table (">aa1E69..." gives "1E69") the transactions and their time.
struct LinkCount {
    double insideMs = 0;
    int transactions = 0;
    int nameWrites = 0;
    std::map<std::string, std::pair<int, double>> byCommand;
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

// A button of `dialog` pressed as a person presses it, timed by `now`, with what
// the counted SendAndWait saw meanwhile; marked ok, for the caller to judge.
SectionRun<LinkCount> PressTimed(CWnd& dialog, int button, const std::function<double()>& now);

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
            StartController(server, {.emulator = false, .http = false, .serial = true, .pace = true});
            UseSerialLink(server);
            runAll(serial, BenchWallMs);
            OpenCommPort(g_portName, 0);
        }

        SectionRun<Count> emulator[N];
        double perTransaction = 0;
        double roundTrip = -1;
        {
            SimServer server(site);
            StartController(server, {.emulator = true, .http = false});
            const LineMeter line; // before the link connects: it stamps the replies
            UseEmulatorLink(server);
            runAll(emulator, BenchWallMs);
            roundTrip = line.MeanMs();
            perTransaction = EmulatorFloorMs(best, roundTrip);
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
        std::printf("  emulator round trip %.2f ms (measured in the run), %.2f ms a transaction\n", roundTrip,
                    perTransaction);
        std::fflush(stdout);
        failed = failed || roundTrip <= 0;
    });
    return !failed;
}

// A measurement over the gateway's HTTP relay: tq8sim serving `site` with its
// pages (`prepare` fills it first), the loopback round trip of one relay page,
// the link on the relay with its first request done, `run` on the wall clock
// (with the server, for work between its runs) and `check` on the site after it;
// then the link thread stopped and the link's state put back. A relay
// transaction's floor comes from the round trip through `perTransactionMs`.
// Meanwhile a headless desktop takes what would be shown (message boxes).
struct RelayMeasurement {
    double roundTripMs = -1;
    double perTransactionMs = 0;
    bool checked = false; // `check` held
    std::vector<std::string> shown;
};
RelayMeasurement MeasureOverHttpRelay(const SiteConfig& site, const std::function<void(SimSite&)>& prepare,
                                      const std::function<double(double roundTripMs)>& perTransactionMs,
                                      const std::function<void(SimServer&)>& run,
                                      const std::function<bool(SimSite&)>& check);

// The runs over the relay under `label`, each beside its floor: its transactions
// at the relay's floor and `pausesMs`, the work's own pauses; then the round
// trip. False when a run failed, the relay did not answer or the check failed.
template <class Count, std::size_t N>
bool ReportRelayRuns(const std::string& label, const char* const (&names)[N], const SectionRun<Count> (&relay)[N],
                     const double (&pausesMs)[N], const RelayMeasurement& measured) {
    bool ok = measured.checked;
    double floor[N];
    for (std::size_t op = 0; op < N; ++op) {
        floor[op] = relay[op].link.transactions * measured.perTransactionMs + pausesMs[op];
        ok = ok && relay[op].ok;
    }
    if (measured.roundTripMs <= 0) {
        std::fprintf(stderr, "%s: the relay did not answer\n", label.c_str());
        ok = false;
    }
    std::printf("%s:\n", label.c_str());
    ReportSectionRuns("  IP relay (HTTP):", names, relay, floor);
    std::printf("  relay round trip %.2f ms, %.2f ms a transaction\n", measured.roundTripMs,
                measured.perTransactionMs);
    std::fflush(stdout);
    return ok;
}

// The opening of a section bench: its home folder (removed at the end), the
// templates, a headless desktop, and a project transfer's globals with no main
// window polling and no documentation, for a controller of this firmware.
class SectionBench {
public:
    SectionBench(const char* name, float firmware);
    ~SectionBench();
    SectionBench(const SectionBench&) = delete;
    SectionBench& operator=(const SectionBench&) = delete;
    const std::string& Home() const { return home_; }

    // The serial floor: runAll on the simulated line, paced at 9600 baud on
    // virtual time (the clock the scripted desktop moves); `prepare` fills the
    // line's controller first.
    template <class Count, std::size_t N>
    void RunVirtually(SectionRun<Count> (&runs)[N],
                      const std::function<void(SectionRun<Count> (&)[N], const std::function<double()>&)>& runAll,
                      SimLinkOptions options = {}, const std::function<void(ScriptedDesktop&, SimLink&)>& prepare = {},
                      const std::function<void(ScriptedDesktop&, SimLink&)>& check = {}) {
        ScriptedDesktop onVirtualTime;
        options.pace = true;
        {
            SimLink line(options);
            if (prepare) prepare(onVirtualTime, line);
            CalibrateLinkDelay();
            runAll(runs, BenchVirtualMs);
            if (check) check(onVirtualTime, line);
        }
        AfterVirtualRuns();
    }

private:
    void AfterVirtualRuns() const;

    std::string home_;
    HeadlessDesktop desktop_;
};
