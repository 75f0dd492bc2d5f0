// script_storage_bench: the memory-sharing dialog's three long operations
// against tq8sim: a 32 KB script stored into the controller's script storage and
// recovered from it (2020 records each), and PLC-2 and PLC-3 cleared (800 block
// writes); over the serial link (a pseudo-terminal paced at 9600 baud, real
// clock) and over the emulator link (real TCP, real clock), beside their floor:
// the waits the link is made to take plus the wire time of every frame and reply.
//
// The serial floor is the same work on the tests' simulated line, paced at 9600
// baud on a virtual clock, where only those waits and the wire time pass. The
// emulator's floor is counted from the frames the controller received: per
// transaction the link's own waits and the loopback round trip, as link_bench
// counts them.
//
// The parts can run apart, in processes side by side (each link has a tq8sim of
// its own): --serial or --emulator for one link, --transfer for the store and
// recover alone, --clear for the clear alone.
//
//   script_storage_bench [--serial | --emulator] [--transfer | --clear]

#include <stdlib.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <cstring>
#include <string>

#include "bench/BenchLinks.h"
#include "config/MemorySharing.h"
#include "link/CommPort.h"
#include "platform/io/Clock.h"
#include "platform/io/Console.h"
#include "platform/io/TextFile.h"
#include "platform/ui/HeadlessDesktop.h"
#include "resources/celmora/CelmoraTemplates.h"
#include "resources/celmora/MemorySharingTemplates.h"
#include "sim/SimServer.h"
#include "state/Identity.h"
#include "state/Project.h"
#include "state/RunMode.h"
#include "tests/support/SimLink.h"

namespace {

// Both 128K expansions: area 0 in bank 3 (20 KB) and segment 1's 32 KB in bank 1.
constexpr std::uint8_t kMemories = 0x35;
constexpr std::size_t kScriptBytes = 32160; // 2010 data records and the 10 of the header

// The three operations in order; their times in ms by the clock given.
struct Times {
    double storeMs = -1;
    double recoverMs = -1;
    double clearMs = -1;
};

// The map gives segment 1 to the script storage, which the second expansion
// makes the 32 KB one.
ControllerConfig BenchController() {
    ControllerConfig c;
    c.fittedMemories = kMemories;
    c.memoryMap = std::array<std::uint8_t, 9>{0xCD, 0x80, 0, 0x21, 0, 0, 1, 0, 0};
    return c;
}

// Which parts run (all by default).
bool g_serialLink = true, g_emulatorLink = true, g_transfer = true, g_clear = true;

// The dialog opened as the user opens it; then its three buttons, each timed.
class BenchSharing : public CMemorySharing {
public:
    BenchSharing(std::function<double()> now, std::function<void(int)> mark, Times& times)
        : now_(std::move(now)), mark_(std::move(mark)), times_(times) {
        m_memExpansion1 = 1;
        m_memExpansion2 = 1;
    }
    BOOL OnInitDialog() override {
        CMemorySharing::OnInitDialog();
        // The transfers as the command line runs them: no file dialog, no question.
        g_commandLineMode = 1;
        g_quietMode = 1;
        if (g_transfer) {
            times_.storeMs = Press(0, IDC_MS_STORE_SCRIPT, 8);
            g_cliFilePath = "copy.txt";
            times_.recoverMs = Press(1, IDC_MS_RECOVER_SCRIPT, 9);
        } else {
            mark_(0);
            mark_(1);
        }
        g_commandLineMode = 0;
        if (g_clear)
            times_.clearMs = Press(2, IDC_MS_CLEAR_PLCS, 0);
        else
            mark_(2);
        mark_(3);
        EndDialog(IDCANCEL);
        return TRUE;
    }

private:
    double Press(int phase, int button, int action) {
        g_batchSaveAction = action;
        mark_(phase);
        const double start = now_();
        SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(button), BN_CLICKED), 0);
        return now_() - start;
    }

    std::function<double()> now_;
    std::function<void(int)> mark_;
    Times& times_;
};

Times Run(
    const std::function<double()>& now, const std::function<void(int)>& mark = [](int) {}) {
    Times times;
    g_cliFilePath = "plant.txt";
    ResetScriptTransfer();
    BenchSharing dialog(now, mark, times);
    dialog.DoModal();
    if (g_transfer && g_scriptTransfer.outcome != ScriptTransferOutcome::Done) times.recoverMs = -1;
    g_commandLineMode = 0;
    g_batchSaveAction = 0;
    return times;
}

void Report(const char* link, const Times& measured, const Times& floor) {
    if (!g_transfer) {
        std::printf("%-38s clear PLC2+3 %8.0f ms, floor %8.0f ms, ratio %.3f\n", link, measured.clearMs,
                    floor.clearMs, measured.clearMs / floor.clearMs);
        return;
    }
    if (!g_clear) {
        std::printf("%-38s store %8.0f ms, floor %8.0f ms, ratio %.3f; recover %8.0f ms, floor %8.0f ms, "
                    "ratio %.3f\n",
                    link, measured.storeMs, floor.storeMs, measured.storeMs / floor.storeMs, measured.recoverMs,
                    floor.recoverMs, measured.recoverMs / floor.recoverMs);
        return;
    }
    std::printf("%-38s store %8.0f ms, floor %8.0f ms, ratio %.3f; recover %8.0f ms, floor %8.0f ms, "
                "ratio %.3f; clear PLC2+3 %8.0f ms, floor %8.0f ms, ratio %.3f\n",
                link, measured.storeMs, floor.storeMs, measured.storeMs / floor.storeMs, measured.recoverMs,
                floor.recoverMs, measured.recoverMs / floor.recoverMs, measured.clearMs, floor.clearMs,
                measured.clearMs / floor.clearMs);
}

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--serial") == 0) g_emulatorLink = false;
        if (std::strcmp(argv[i], "--emulator") == 0) g_serialLink = false;
        if (std::strcmp(argv[i], "--transfer") == 0) g_clear = false;
        if (std::strcmp(argv[i], "--clear") == 0) g_transfer = false;
    }
    const std::string home = BenchHome("script_storage_bench");
    RegisterCelmoraTemplates();
    HeadlessDesktop desktop;
    SetConsoleSink([](const std::string&) {});
    g_mainPollingEnabled = 0;
    g_ProyectoTq8 = home + "/project/";
    g_statusFilesPath = home + "/project";
    g_firmwareVersion = 2.79f;
    g_identityText = "TQ5-2.79, Hw1";
    std::string script;
    for (std::size_t i = 0; i < kScriptBytes; ++i)
        script += static_cast<char>(i * 31 % 256);
    TextFile file(ProjectFilePath("plant.txt"), TextMode::Write);
    file.WriteBytes(script);
    file.Close();

    // --- the serial floor: the simulated line on a virtual clock ---
    Times serialFloor;
    if (g_serialLink) {
        SimLink line({.controller = BenchController(), .pace = true});
        CalibrateLinkDelay();
        serialFloor = Run(BenchVirtualMs);
    }
    ::setenv("HELVANE_HOME", home.c_str(), 1); // SimLink put back the environment it found

    // --- serial: tq8sim on a pseudo-terminal, paced at 9600 baud ---
    Times serial;
    if (g_serialLink) {
        SimServer server(MakeSiteConfig(BenchController()));
        StartController(server, {.emulator = false, .http = false, .serial = true, .pace = true});
        UseSerialLink(server);
        serial = Run(BenchWallMs);
        OpenCommPort(g_portName, 0);
    }

    // --- emulator: tq8sim's TCP line ---
    Times emulator;
    Times emulatorFloor;
    if (g_emulatorLink) {
        SimServer server(MakeSiteConfig(BenchController()));
        StartController(server, {.emulator = true, .http = false});
        const LineMeter line; // before the link connects: it stamps the replies
        UseEmulatorLink(server);
        std::size_t frames[4] = {};
        emulator = Run(BenchWallMs, [&server, &frames](int phase) {
            frames[static_cast<std::size_t>(phase)] = server.Site().Frames().size();
        });
        // The link's waits and the round trip measured in the run, as link_bench counts them.
        const double perTransaction = EmulatorFloorMs(best, line.MeanMs());
        emulatorFloor.storeMs = static_cast<double>(frames[1] - frames[0]) * perTransaction;
        emulatorFloor.recoverMs = static_cast<double>(frames[2] - frames[1]) * perTransaction;
        emulatorFloor.clearMs = static_cast<double>(frames[3] - frames[2]) * perTransaction;
        ResetLinkStateForTest();
    }
    SetConsoleSink({});
    std::filesystem::remove_all(home);

    if (g_serialLink) Report("serial (pseudo-terminal, 9600 baud):", serial, serialFloor);
    if (g_emulatorLink) Report("emulator (TCP):", emulator, emulatorFloor);
    const bool recovered = !g_transfer || ((!g_serialLink || serial.recoverMs > 0) &&
                                           (!g_emulatorLink || emulator.recoverMs > 0));
    return recovered ? 0 : 1;
}
