// plc_bench: a whole-program backup and restore of one PLC (400 blocks; the
// restore with its six table-0x71 transactions) through the PLC editor against
// tq8sim, over the emulator link (real TCP, real clock) and over the serial link
// (a pseudo-terminal paced at 9600 baud, real clock), beside its floor: the
// waits the link and the editor are made to take (the link's delays and reply
// windows, the emulator's 20 ms after each block write) plus the wire time of
// every frame and reply at 9600 baud.
//
// The serial floor is the same work on the tests' simulated line, paced at 9600
// baud on a virtual clock, where only those waits and the wire time pass. The
// emulator's floor is counted from the frames the controller received: per
// transaction the link's own waits (as link_bench counts them), and 20 ms per
// block write.
//
//   plc_bench [--load N]

#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "bench/BenchLinks.h"
#include "bench/BenchLoad.h"
#include "link/CommIO.h"
#include "link/CommPort.h"
#include "link/IpLink.h"
#include "link/LinkState.h"
#include "link/SendAndWait.h"
#include "platform/io/Clock.h"
#include "platform/ui/HeadlessDesktop.h"
#include "plc/Logic.h"
#include "resources/celmora/PlcTemplates.h"
#include "sim/SimServer.h"
#include "state/Identity.h"
#include "state/Project.h"
#include "state/RunMode.h"
#include "state/Settings.h"
#include "tests/support/SimLink.h"

namespace {

struct Times {
    double backupMs = -1;
    double restoreMs = -1;
};

// A program that uses every block: the backup reads all 400.
void FillProgram(Controller& device) {
    for (int b = 1; b <= kSimPlcBlocks; ++b) {
        SimLogicBlock& block = device.Plc().Block(0, b);
        block.bytes = {
            static_cast<std::uint8_t>(kTypeAdd), 5, static_cast<std::uint8_t>(b % 100), 5, 1, 0, 0, 0, 0,
            static_cast<std::uint8_t>(b % 40)};
    }
}

// The editor opened as a project transfer opens it, so that nothing is asked:
// its opening is not timed, then its two commands are, each by `now` (ms).
// `mark` is told when each command begins (0, 1) and when the last has ended (2).
class BenchEditor : public CLogic {
public:
    BenchEditor(std::function<double()> now, std::function<void(int)> mark, Times& times)
        : now_(std::move(now)), mark_(std::move(mark)), times_(times) {}
    BOOL OnInitDialog() override {
        CLogic::OnInitDialog();
        KillTimer(1);
        mark_(0);
        double start = now_();
        BackupLogicToDisk();
        times_.backupMs = now_() - start;
        mark_(1);
        start = now_();
        RestoreLogicFromDisk();
        times_.restoreMs = now_() - start;
        mark_(2);
        EndDialog(IDCANCEL);
        return TRUE;
    }

private:
    std::function<double()> now_;
    std::function<void(int)> mark_;
    Times& times_;
};

Times RunEditor(
    const std::function<double()>& now, const std::function<void(int)>& mark = [](int) {}) {
    Times times;
    BenchEditor editor(now, mark, times);
    editor.DoModal();
    return times;
}

void Report(const char* link, const Times& measured, const Times& floor) {
    std::printf("%-38s backup %8.0f ms, floor %8.0f ms, ratio %.3f; restore %8.0f ms, floor %8.0f ms, "
                "ratio %.3f\n",
                link, measured.backupMs, floor.backupMs, measured.backupMs / floor.backupMs,
                measured.restoreMs, floor.restoreMs, measured.restoreMs / floor.restoreMs);
}

} // namespace

int main(int argc, char** argv) {
    const int load = LoadOption(argc, argv);
    const std::string home = BenchHome("plc_bench");
    RegisterPlcTemplates();
    HeadlessDesktop desktop;
    g_mainPollingEnabled = 0;
    g_ProyectoTq8 = home + "/project/";
    g_projectTransferActive = 1; // no questions
    g_firmwareVersion = 3.2f;

    // --- the serial floor: the simulated line on a virtual clock ---
    Times serialFloor;
    {
        SimLink line({.pace = true});
        FillProgram(line.Device());
        CalibrateLinkDelay();
        serialFloor = RunEditor(BenchVirtualMs);
    }
    ::setenv("HELVANE_HOME", home.c_str(), 1); // SimLink put back the environment it found

    bool failed = false;
    QuietAndLoaded(load, [&](const std::string& label) {
        // --- serial: tq8sim on a pseudo-terminal, paced at 9600 baud ---
        Times serial;
        {
            SimServer server;
            server.Site().With([](SimSite& site) { FillProgram(site.Device(SimDevice::Bridge)); });
            StartController(server, {.emulator = false, .http = false, .serial = true, .pace = true});
            UseSerialLink(server);
            serial = RunEditor(BenchWallMs);
            OpenCommPort(g_portName, 0);
        }

        // --- emulator: tq8sim's TCP line, answering block writes as the emulator does ---
        Times emulator;
        Times emulatorFloor;
        {
            SimServer server;
            server.Site().With([](SimSite& site) {
                Controller& device = site.Device(SimDevice::Bridge);
                FillProgram(device);
                device.Plc().writeReply = SimPlcWriteReply::Echo;
            });
            StartController(server, {.emulator = true, .http = false});
            const LineMeter line; // before the link connects: it stamps the replies
            UseEmulatorLink(server);

            // The frames of each command as the controller received them.
            std::size_t frames[3] = {}, writes[3] = {};
            emulator = RunEditor(BenchWallMs, [&server, &frames, &writes](int phase) {
                const std::size_t at = static_cast<std::size_t>(phase);
                for (const FrameRecord& f : server.Site().Frames()) {
                    ++frames[at];
                    writes[at] += f.frame.compare(3, 4, "2E69") == 0;
                }
            });
            // Per transaction the link's own waits and the round trip measured in the run.
            const double roundTrip = line.MeanMs();
            const double perTransaction = EmulatorFloorMs(best, roundTrip);
            constexpr double kEmulatorWriteWaitMs = 20;
            emulatorFloor.backupMs = static_cast<double>(frames[1] - frames[0]) * perTransaction;
            emulatorFloor.restoreMs = static_cast<double>(frames[2] - frames[1]) * perTransaction +
                                      static_cast<double>(writes[2] - writes[1]) * kEmulatorWriteWaitMs;
            failed = failed || roundTrip <= 0;
            ResetLinkStateForTest();
        }
        std::printf("%s:\n", label.c_str());
        Report("  serial (pseudo-terminal, 9600 baud):", serial, serialFloor);
        Report("  emulator (TCP):", emulator, emulatorFloor);
        std::fflush(stdout);
        failed = failed || serial.backupMs <= 0 || emulator.backupMs <= 0;
    });
    std::filesystem::remove_all(home);
    return failed ? 1 : 0;
}
