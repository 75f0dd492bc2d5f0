// doc_bench: the documentation report of three PLCs of 400 mixed blocks each,
// ladder layout, through the PLC editor against tq8sim over the emulator link
// (real TCP, real clock). Beside the total it gives the floor of the link: per
// transaction the link's own waits and the loopback round trip, as link_bench
// counts them; then the time spent inside SendAndWait and the time outside it:
// what the walk and the report writer cost.
//
// SendAndWait is timed through the linker (--wrap): every call from the editor
// and the report goes through the section benches' counted wrap (SectionRuns.cpp).
//
//   doc_bench [--load N]

#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "bench/BenchLinks.h"
#include "bench/BenchLoad.h"
#include "bench/SectionRuns.h"
#include "link/CommPort.h"
#include "link/LinkState.h"
#include "link/SendAndWait.h"
#include "platform/ui/HeadlessDesktop.h"
#include "plc/Logic.h"
#include "resources/celmora/PlcTemplates.h"
#include "sim/SimServer.h"
#include "state/Identity.h"
#include "state/Language.h"
#include "state/PlcEditor.h"
#include "state/Project.h"
#include "state/RunMode.h"
#include "state/Settings.h"

namespace {

// Every block used, of the types most programs are made of: logic, arithmetic,
// compare and timer blocks with their live reads, empty and disabled blocks, and
// no program end, so that each walk reads all 400.
void FillProgram(Controller& device, int plc) {
    const int types[] = {kTypeAnd,      kTypeOr,         kTypeAdd,  kTypeCompareGreater,    kTypeTimer,
                         kTypeSubtract, kTypeLightGroup, kTypeNull, DisabledType(kTypeAnd), kTypeStartStop};
    for (int b = 1; b <= kSimPlcBlocks; ++b) {
        SimLogicBlock& block = device.Plc().Block(plc, b);
        const int type = types[static_cast<std::size_t>(b) % std::size(types)];
        block.bytes = {static_cast<std::uint8_t>(type),
                       5,
                       static_cast<std::uint8_t>(b % 100),
                       8,
                       static_cast<std::uint8_t>(b % 60),
                       1,
                       3,
                       0,
                       0,
                       static_cast<std::uint8_t>(b % 40)};
    }
}

struct Times {
    double totalMs = 0;
    double insideLinkMs = 0;
};

// The editor opened as a project transfer opens it, so that nothing is asked;
// its opening is not timed, then the three reports are.
class BenchEditor : public CLogic {
public:
    explicit BenchEditor(Times& times) : times_(times) {}
    BOOL OnInitDialog() override {
        CLogic::OnInitDialog();
        KillTimer(1);
        m_ladderLayout = 1;
        const double inside = g_linkCount.insideMs;
        const double start = BenchWallMs();
        for (int plc = 0; plc < kPlcCount; ++plc) {
            g_activePlc = plc;
            UpdateData(FALSE);
            GenerateDocumentation();
        }
        times_.totalMs = BenchWallMs() - start;
        times_.insideLinkMs = g_linkCount.insideMs - inside;
        EndDialog(IDCANCEL);
        return TRUE;
    }

private:
    Times& times_;
};

} // namespace

int main(int argc, char** argv) {
    const int load = LoadOption(argc, argv);
    const std::string home = BenchHome("doc_bench");
    ::setenv("VISUAL", "true", 1); // the report is "shown" by a program that does nothing
    RegisterPlcTemplates();
    HeadlessDesktop desktop;
    g_mainPollingEnabled = 0;
    g_ProyectoTq8 = home + "/project/";
    g_projectTransferActive = 1; // no questions, no messages
    g_firmwareVersion = 3.2f;
    g_language = 1;

    bool failed = false;
    QuietAndLoaded(load, [&](const std::string& label) {
        Times measured;
        std::size_t transactions = 0;
        int linkBest = 0;
        double roundTrip = -1; // the line's time for one reply, measured in the run
        {
            SimServer server;
            server.Site().With([](SimSite& site) {
                for (int plc = 0; plc < kPlcCount; ++plc)
                    FillProgram(site.Device(SimDevice::Bridge), plc);
            });
            StartController(server, {.emulator = true, .http = false});
            const LineMeter line; // before the link connects: it stamps the replies
            UseEmulatorLink(server);
            linkBest = best;
            std::string reply;
            SendAndWait(kAdfRead, reply); // on line from here
            const std::size_t before = server.Site().Frames().size();
            g_linkCount = {};
            BenchEditor editor(measured);
            editor.DoModal();
            roundTrip = line.MeanMs();
            transactions = server.Site().Frames().size() - before;
            ResetLinkStateForTest();
        }
        bool written = true;
        for (const char* name : {"LOGIC_BLOCKS.TXT", "LOGIC_BLOCKS2.TXT", "LOGIC_BLOCKS3.TXT"})
            written = written && std::filesystem::file_size(home + "/project/" + name) > 400 * 6 * 107;

        // Per transaction the link's own waits and the round trip, as link_bench counts them.
        const double perTransaction = EmulatorFloorMs(linkBest, roundTrip);
        const double floorMs = static_cast<double>(transactions) * perTransaction;
        const double outsideMs = measured.totalMs - measured.insideLinkMs;
        std::printf("%s:\n", label.c_str());
        std::printf("  3 PLCs x 400 blocks, ladder, emulator (TCP): %zu transactions\n", transactions);
        std::printf(
            "  total %9.0f ms; floor %9.0f ms (%.2f ms a transaction, round trip %.2f ms), ratio %.3f\n",
            measured.totalMs, floorMs, perTransaction, roundTrip, measured.totalMs / floorMs);
        std::printf("  inside SendAndWait %9.0f ms; outside %7.1f ms\n", measured.insideLinkMs, outsideMs);
        for (const auto& [command, use] : g_linkCount.byCommand)
            std::printf("    %s: %5d transactions, %7.2f ms each\n", command.c_str(), use.first,
                        use.second / use.first);
        std::fflush(stdout);
        failed = failed || !written || roundTrip <= 0 || measured.totalMs <= 0;
    });
    std::filesystem::remove_all(home);
    return failed ? 1 : 0;
}
