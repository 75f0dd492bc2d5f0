// system_bench: the system parameters (TQ8_SYS.INI: about 20 reads in the
// dialog's opening, 20 more in the save, 40 writes and a read back in the
// restore) and the LCD labels (LCD_REMOTO.INI: 50 reads, 400 writes) as a project
// transfer runs them, against tq8sim over the serial link (a pseudo-terminal
// paced at 9600 baud, real clock) and over the emulator link (real TCP, real
// clock), each beside its floor.
//
// The floor is what the link and the dialogs make the work wait: the serial floor
// is the same work on the tests' simulated line, paced at 9600 baud on a virtual
// clock where nothing else passes (the dialogs' pauses and timers, the
// link's delays and the wire time of every frame and reply). The emulator's floor
// is counted: per transaction the link's own waits and the loopback round trip
// (as link_bench counts them), and the pauses of the dialogs, which are the
// virtual run's time outside SendAndWait.
//
//   system_bench [--load N]

#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "bench/BenchLinks.h"
#include "bench/BenchLoad.h"
#include "bench/SectionRuns.h"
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

using Run = SectionRun<LinkCount>;

enum Operation { kSystemSave, kSystemRestore, kLabelsSave, kLabelsRestore, kOperations };
const char* const kNames[kOperations] = {"TQ8_SYS.INI save", "TQ8_SYS.INI restore", "LCD_REMOTO.INI save",
                                         "LCD_REMOTO.INI restore"};

Run RunOperation(Operation op, const std::function<double()>& now) {
    return RunSectionTransfer(kNames[op], op == kSystemRestore || op == kLabelsRestore, g_linkCount, [op] {
        if (op == kSystemSave || op == kSystemRestore) {
            CCom1Com2 dialog;
            dialog.DoModal();
        } else {
            CEtiquetaLCDremotePt dialog;
            dialog.DoModal();
        }
    }, now);
}

void RunAll(Run (&runs)[kOperations], const std::function<double()>& now) {
    for (int op = 0; op < kOperations; ++op)
        runs[op] = RunOperation(static_cast<Operation>(op), now);
}

} // namespace

int main(int argc, char** argv) {
    const int load = LoadOption(argc, argv);
    SectionBench bench("system_bench", 3.153f);
    Run virtualRuns[kOperations];
    bench.RunVirtually<LinkCount, kOperations>(virtualRuns, RunAll);
    return RunOnBothLinks<LinkCount, kOperations>(load, MakeSiteConfig(), kNames, virtualRuns, RunAll) ? 0 : 1;
}
