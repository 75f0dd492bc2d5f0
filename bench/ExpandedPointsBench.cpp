// expanded_bench: the dual-core remote points against tq8sim: "Save to disk" as a
// project save runs it (420 record reads) and both initialises (the RMT range in
// 52 frames, the RES_FLT range in 55, each frame followed by its 50 ms pause, then
// the last point read and saved with the label-cache stamp), over the serial link
// (a pseudo-terminal paced at 9600 baud, real clock) and over the emulator link
// (real TCP, real clock), each beside its floor.
//
// The floor is what the link and the dialog make the work wait: the serial floor
// is the same work on the tests' simulated line, paced at 9600 baud on a virtual
// clock where nothing else passes (the dialog's pauses, the link's delays and the
// wire time of every frame and reply). The emulator's floor is counted: per
// transaction the link's own waits and the loopback round trip (as link_bench
// counts them), and the dialog's pauses, which are the virtual run's time outside
// SendAndWait.
//
//   expanded_bench [--load N]

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "bench/BenchLinks.h"
#include "bench/BenchLoad.h"
#include "bench/SectionRuns.h"
#include "device/FactoryTest.h"
#include "link/CommPort.h"
#include "link/LinkState.h"
#include "link/SendAndWait.h"
#include "platform/ui/HeadlessDesktop.h"
#include "remote/RemotosDobleNucleo.h"
#include "resources/celmora/CelmoraTemplates.h"
#include "resources/celmora/RemoteTemplates.h"
#include "schedules/PointLabels.h"
#include "sim/SimServer.h"
#include "state/Identity.h"
#include "state/Project.h"
#include "state/RunMode.h"
#include "state/Settings.h"
#include "tests/support/ScriptedDesktop.h"
#include "tests/support/SimLink.h"

namespace {

using Run = SectionRun<LinkCount>;

enum Operation { kSave, kInitialiseRmt, kInitialiseResFlt, kOperations };
const char* const kNames[kOperations] = {"Save to disk (420 reads)", "initialise RMT (52 writes)",
                                         "initialise RES_FLT (55 writes)"};

ControllerConfig DualCore() {
    ControllerConfig config;
    config.dualCore = true;
    return config;
}

// The dialog with one initialise pressed on its first tick, the initialise alone
// timed (the opening and the list are not part of it); then it ends.
class TimedInitialise : public CRemotosDobleNucleo {
public:
    TimedInitialise(int button, const std::function<double()>& now, Run& run)
        : button_(button), now_(now), run_(run) {}

protected:
    void OnTimer(UINT_PTR) override {
        if (done_) return;
        done_ = true;
        KillTimer(1);
        const LinkCount before = g_linkCount;
        const double start = now_();
        OnCommand(MAKEWPARAM(button_, BN_CLICKED), 0);
        run_.totalMs = now_() - start;
        run_.link = {g_linkCount.insideMs - before.insideMs, g_linkCount.transactions - before.transactions, 0, {}};
        EndDialog(IDOK);
    }

private:
    int button_;
    bool done_ = false;
    std::function<double()> now_;
    Run& run_;
};

Run RunOperation(Operation op, const std::function<double()>& now) {
    if (op == kSave)
        return RunSectionTransfer(
            kNames[op], false, g_linkCount,
            [] {
                CRemotosDobleNucleo dialog;
                dialog.DoModal();
            },
            now);
    Run run;
    g_factoryTestMode = 1; // no question before the initialise
    TimedInitialise dialog(op == kInitialiseRmt ? IDC_XP_CLEAR_RMT : IDC_XP_CLEAR_RESFLT, now, run);
    dialog.DoModal();
    g_factoryTestMode = 0;
    run.ok = run.totalMs > 0;
    return run;
}

void RunAll(Run (&runs)[kOperations], const std::function<double()>& now) {
    for (int op = 0; op < kOperations; ++op)
        runs[op] = RunOperation(static_cast<Operation>(op), now);
}

} // namespace

int main(int argc, char** argv) {
    const int load = LoadOption(argc, argv);
    SectionBench bench("expanded_bench", 2.79f);
    g_identityText = "TQ5-2.79 Hw1";
    WriteRemoteLabels(g_ProyectoTq8 + kDualCoreLabelsFile, kDualCoreLabelsHeader, RemoteLabelTable{});
    Run virtualRuns[kOperations];
    bench.RunVirtually<LinkCount, kOperations>(virtualRuns, RunAll, {.controller = DualCore()});
    const bool ok =
        RunOnBothLinks<LinkCount, kOperations>(load, MakeSiteConfig(DualCore()), kNames, virtualRuns, RunAll);
    return ok ? 0 : 1;
}
