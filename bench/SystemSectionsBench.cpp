// system_bench: the system parameters (TQ8_SYS.INI: about 20 reads in the
// dialog's opening, 20 more in the save, 40 writes and a read back in the
// restore) and the LCD labels (LCD_REMOTO.INI: 50 reads, 400 writes) as a project
// transfer runs them, against tq8sim over the serial link (a pseudo-terminal
// paced at 9600 baud, real clock) and over the emulator link (real TCP, real
// clock), each beside its floor.
//
// The floor is what the link and the Part make the work wait: the serial floor
// is the same work on the tests' simulated line, paced at 9600 baud on a virtual
// clock where nothing else passes (the Part's pauses, the dialogs' timers, the
// link's delays and the wire time of every frame and reply). The emulator's floor
// is counted: per transaction the link's own waits (as link_bench counts them),
// and the Part's waits, which are the virtual run's time outside SendAndWait.
// SendAndWait is counted through the linker (--wrap).
//
//   system_bench

#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "bench/BenchLinks.h"
#include "config/Com1Com2.h"
#include "config/EtiquetaLCDremotePt.h"
#include "link/CommPort.h"
#include "link/LinkState.h"
#include "link/SendAndWait.h"
#include "platform/io/Clock.h"
#include "platform/ui/HeadlessDesktop.h"
#include "resources/celmora/CelmoraTemplates.h"
#include "sim/SimServer.h"
#include "state/Identity.h"
#include "state/Project.h"
#include "state/RunMode.h"
#include "state/Settings.h"
#include "tests/support/ScriptedDesktop.h"
#include "tests/support/SimLink.h"

namespace {

struct LinkCount {
    double insideMs = 0;
    int transactions = 0;
};
LinkCount g_count;

} // namespace

int RealSendAndWait(const std::string& frameTemplate, std::string& reply) asm(
    "__real__Z11SendAndWaitRKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEERS4_");
int CountedSendAndWait(const std::string& frameTemplate, std::string& reply) asm(
    "__wrap__Z11SendAndWaitRKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEERS4_");

int CountedSendAndWait(const std::string& frameTemplate, std::string& reply) {
    const double start = BenchVirtualMs();
    const int result = RealSendAndWait(frameTemplate, reply);
    g_count.insideMs += BenchVirtualMs() - start;
    ++g_count.transactions;
    return result;
}

namespace {

struct Run {
    double totalMs = -1;
    LinkCount link;
    bool ok = false;
    double OutsideMs() const { return totalMs - link.insideMs; }
};

enum Operation { kSystemSave, kSystemRestore, kLabelsSave, kLabelsRestore, kOperations };
const char* const kNames[kOperations] = {"TQ8_SYS.INI save", "TQ8_SYS.INI restore", "LCD_REMOTO.INI save",
                                         "LCD_REMOTO.INI restore"};

Run RunOperation(Operation op, const std::function<double()>& now) {
    g_projectTransferActive = 1;
    g_projectRestore = op == kSystemRestore || op == kLabelsRestore ? 1 : 0;
    ResetSectionTransfers();
    g_count = {};
    Run run;
    const double start = now();
    if (op == kSystemSave || op == kSystemRestore) {
        CCom1Com2 dialog;
        dialog.DoModal();
    } else {
        CEtiquetaLCDremotePt dialog;
        dialog.DoModal();
    }
    run.totalMs = now() - start;
    run.link = g_count;
    run.ok = g_sectionTransfers.size() == 1 && g_sectionTransfers[0].ok;
    if (!run.ok)
        std::fprintf(stderr, "%s failed: %s\n", kNames[op],
                     g_sectionTransfers.empty() ? "no record" : g_sectionTransfers[0].problems.c_str());
    g_projectTransferActive = 0;
    return run;
}

void RunAll(Run (&runs)[kOperations], const std::function<double()>& now) {
    for (int op = 0; op < kOperations; ++op)
        runs[op] = RunOperation(static_cast<Operation>(op), now);
}

void Report(const char* link, const Run (&measured)[kOperations], const double (&floor)[kOperations]) {
    for (int op = 0; op < kOperations; ++op)
        std::printf("%-38s %-24s %9.0f ms, floor %9.0f ms, ratio %.3f (%d transactions, %.0f ms outside them)\n",
                    link, kNames[op], measured[op].totalMs, floor[op], measured[op].totalMs / floor[op],
                    measured[op].link.transactions, measured[op].OutsideMs());
}

} // namespace

int main() {
    const std::string home = BenchHome("system_bench");
    RegisterCelmoraTemplates();
    HeadlessDesktop desktop;
    g_mainPollingEnabled = 0;
    g_ProyectoTq8 = home + "/project/";
    g_createDocumentation = 0;
    g_firmwareVersion = 3.153f;

    Run virtualRuns[kOperations];
    {
        ScriptedDesktop onVirtualTime;
        SimLink line({.pace = true});
        CalibrateLinkDelay();
        RunAll(virtualRuns, BenchVirtualMs);
    }
    ::setenv("HELVANE_HOME", home.c_str(), 1); // SimLink put back the environment it found

    Run serial[kOperations];
    {
        SimServer server;
        server.Start({.emulator = false, .http = false, .serial = true, .pace = true});
        UseSerialLink(server);
        RunAll(serial, BenchWallMs);
        OpenCommPort(g_portName, 0);
    }

    Run emulator[kOperations];
    int perTransaction = 0;
    {
        SimServer server;
        server.Start({.emulator = true, .http = false});
        UseEmulatorLink(server);
        perTransaction = 2 * best + 3 * 10; // as link_bench counts the link's own waits
        RunAll(emulator, BenchWallMs);
        ResetLinkStateForTest();
    }
    std::filesystem::remove_all(home);

    double serialFloor[kOperations], emulatorFloor[kOperations];
    bool ok = true;
    for (int op = 0; op < kOperations; ++op) {
        serialFloor[op] = virtualRuns[op].totalMs;
        emulatorFloor[op] = emulator[op].link.transactions * perTransaction + virtualRuns[op].OutsideMs();
        ok = ok && virtualRuns[op].ok && serial[op].ok && emulator[op].ok;
    }
    Report("serial (pseudo-terminal, 9600 baud):", serial, serialFloor);
    Report("emulator (TCP):", emulator, emulatorFloor);
    return ok ? 0 : 1;
}
