// section_bench: the label section of a project through the label editor against
// tq8sim, run as a project transfer runs it: a restore with firmware 2.9 (200
// records one by one, then the reindexing and the label cache reloaded), a
// whole-label save (200 reads) and a restore with firmware 3.0 (the table
// cleared, reindexed and written, then the cache reloaded), over the serial link
// (a pseudo-terminal paced at 9600 baud, real clock) and over the emulator link
// (real TCP, real clock), each beside its floor.
//
// The floor is what the link and the dialogs make the work wait: the link's delays
// and reply windows, the wire time of every frame and reply, and the dialogs' waits
// (100 ms, 800 ms before the last records, 1000 ms after the clear command, the
// finder's 50 and 250 ms, the timers of the dialogs). The serial floor is the same
// work on the tests' simulated line, paced at 9600 baud on a virtual clock, where
// nothing else passes (the tests' scripted desktop moves that clock on while the
// dialogs wait for their timers). The emulator's floor is counted: per transaction
// the link's own waits and the loopback round trip (as link_bench counts them), the
// 600 + 3000 ms the link waits around a write of label 200, and the dialogs' waits,
// which are the virtual run's time outside SendAndWait. SendAndWait is counted through the linker (--wrap).
//
// The schedules the same way: the lighting schedules' save (200 reads) and restore
// (200 writes, each read back), and the general schedules' restore of a file of
// 200 records; --schedules runs these alone. And a trend's CSV export of 247
// samples, word by word and in fast frames of eight, timed from the button to
// the closed file (the dialog's opening and list ticks are not part of it).
//
//   section_bench [--schedules] [--load N] [--controller beside]

#include <stdlib.h>

#include <bit>
#include <cstring>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "bench/BenchLinks.h"
#include "bench/BenchLoad.h"
#include "bench/SectionRuns.h"
#include "link/CommIO.h"
#include "link/CommPort.h"
#include "link/IpLink.h"
#include "link/LinkState.h"
#include "link/SendAndWait.h"
#include "link/Tables.h"
#include "platform/io/Clock.h"
#include "platform/io/TextFile.h"
#include "platform/ui/HeadlessDesktop.h"
#include "resources/celmora/LabelTemplates.h"
#include "schedules/Label.h"
#include "schedules/LabelCache.h"
#include "resources/celmora/ScheduleTemplates.h"
#include "resources/celmora/TrendTemplates.h"
#include "schedules/Horarios.h"
#include "schedules/Graficas.h"
#include "schedules/HorariosGenerales.h"
#include "schedules/ScheduleRecord.h"
#include "sim/SimServer.h"
#include "state/Identity.h"
#include "state/Project.h"
#include "state/RunMode.h"
#include "state/Settings.h"
#include "tests/support/ScriptedDesktop.h"
#include "tests/support/SimLink.h"

namespace {

using WallClock = std::chrono::steady_clock;

double WallMs() {
    return std::chrono::duration<double, std::milli>(WallClock::now().time_since_epoch()).count();
}

using Run = SectionRun<LinkCount>;

enum Operation {
    kRestoreRecords,
    kSave,
    kRestoreReindexed,
    kLightingSave,
    kLightingRestore,
    kGeneralRestore,
    kTrendExport,
    kTrendFastExport,
    kOperations
};
const char* const kNames[kOperations] = {"restore, firmware 2.9",     "save (200 reads)",
                                         "restore, firmware 3.0",     "lighting save (200 reads)",
                                         "lighting restore (200 w+r)", "general restore (200 w+r)",
                                         "trend export (247 words)",  "trend export (31 frames)"};

// The trend dialog with the export pressed on its first tick, the export alone
// timed; then it ends.
class TimedTrendExport : public CGraficas {
public:
    TimedTrendExport(bool fast, const std::function<double()>& now, Run& run) : fast_(fast), now_(now), run_(run) {}

protected:
    void OnTimer(UINT_PTR) override {
        if (done_) return;
        done_ = true;
        KillTimer(1);
        m_use8xBatch = fast_ ? 1 : 0;
        UpdateData(FALSE);
        g_trendBatchExport = 1; // no question, no spreadsheet
        const LinkCount before = g_linkCount;
        const double start = now_();
        ExportTrendCsv();
        run_.totalMs = now_() - start;
        run_.link = {g_linkCount.insideMs - before.insideMs, g_linkCount.transactions - before.transactions, 0, {}};
        g_trendBatchExport = 0;
        EndDialog(IDOK);
    }

private:
    bool fast_;
    bool done_ = false;
    std::function<double()> now_;
    Run& run_;
};

// 247 samples of value, time and date in trend 1.
void FillTrend(Controller& device) {
    SimTrendLog& log = device.Trend(0);
    log.header = {0, 1, 0, 1, 8, 0, 0, 0, 247};
    for (int w = 1; w <= 247; ++w) {
        const auto bits = std::bit_cast<std::uint32_t>(static_cast<float>(w) * 0.5f);
        log.words[static_cast<std::size_t>(w)] = {8,
                                                  static_cast<std::uint8_t>(bits >> 24),
                                                  static_cast<std::uint8_t>(bits >> 16),
                                                  static_cast<std::uint8_t>(bits >> 8),
                                                  static_cast<std::uint8_t>(bits),
                                                  static_cast<std::uint8_t>(w % 24),
                                                  static_cast<std::uint8_t>(w % 60),
                                                  1,
                                                  2};
    }
}

// 199 labels of every type in a scrambled order, and the controller's name.
std::string LabelsFile() {
    const int largest[12] = {0, 40, 40, 10, 60, 100, 100, 100, 255, 40, 16, 50};
    std::string text = "[INICIO ETIQUETAS, timeStamp=0] \n";
    for (int n = 1; n <= kLabelCount; ++n) {
        const int type = 1 + (n * 7) % 11;
        const int number = 1 + (n * 13) % largest[type];
        text += Format("[ETIQUETA %d]\n", n);
        text +=
            n == kLabelCount ? "0\n200\nBench controller\n" : Format("%d\n%d\nLabel %03d\n", type, number, n);
    }
    return text + "[FIN]\n";
}

// 200 general schedules of every action and destination.
std::string GeneralSchedulesFile() {
    std::string text = "[INICIO HORARIOS_GENERALES]\n";
    for (int i = 0; i < kLightingSchedules; ++i) {
        ScheduleFields f;
        f.enabled = i % 5 != 0;
        f.action = i % 4 == 2 ? kSetValue : i % 4;
        f.type = f.action == kSetValue ? 5 + (i % 3) : (i % 2 ? 4 : 8);
        f.number = 1 + i % 40;
        f.startHour = i % 24;
        f.startMinute = i % 60;
        f.month = i % 13;
        f.day = 1 + i % 28;
        f.endHour = (i * 7) % 24;
        f.periodType = i % 2;
        f.value = static_cast<float>(i % 100);
        for (const std::string& line : GeneralRecordLines(kFirstGeneralSchedule + i, f, 1))
            text += line + "\n";
    }
    return text + "[FIN]\n";
}

// One operation through the label editor, as a project transfer runs it.
Run RunOperation(Operation op, const std::function<double()>& now) {
    g_firmwareVersion = op == kRestoreRecords ? 2.9f : 3.0f;
    if (op == kTrendExport || op == kTrendFastExport) {
        ResetSectionTransfers();
        g_linkCount = {};
        Run run;
        TimedTrendExport trends(op == kTrendFastExport, now, run);
        trends.DoModal();
        run.ok = std::filesystem::file_size(g_ProyectoTq8 + "grafica_1.csv") > 247 * 10;
        return run;
    }
    return RunSectionTransfer(kNames[op], op != kSave && op != kLightingSave, g_linkCount, [op] {
        if (op == kLightingSave || op == kLightingRestore) {
            CHorarios lighting;
            lighting.DoModal();
        } else if (op == kGeneralRestore) {
            CHorariosGenerales general;
            general.DoModal();
        } else {
            CLabel labels;
            labels.DoModal();
        }
    }, now);
}

int g_firstOperation = 0; // kLightingSave with --schedules

void RunAll(Run (&runs)[kOperations], const std::function<double()>& now) {
    for (int op = g_firstOperation; op < kOperations; ++op)
        runs[op] = RunOperation(static_cast<Operation>(op), now);
}

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--schedules") == 0) g_firstOperation = kLightingSave;
    const int load = LoadOption(argc, argv);
    const std::string home = BenchHome("section_bench");
    RegisterLabelTemplates();
    RegisterScheduleTemplates();
    RegisterSchedulePictures();
    RegisterTrendTemplates();
    HeadlessDesktop desktop;
    g_mainPollingEnabled = 0;
    g_ProyectoTq8 = home + "/project/";
    g_createDocumentation = 0;
    WriteTextFile(g_ProyectoTq8 + "LABELS.INI", LabelsFile());
    WriteTextFile(g_ProyectoTq8 + "HOR_GRLS.INI", GeneralSchedulesFile());

    // --- the serial floor: the simulated line on a virtual clock, which the
    // scripted desktop moves on whenever the dialogs only wait for their timers ---
    Run virtualRuns[kOperations];
    {
        ScriptedDesktop onVirtualTime;
        SimLink line({.pace = true});
        FillTrend(line.Device());
        CalibrateLinkDelay();
        RunAll(virtualRuns, BenchVirtualMs);
    }
    ::setenv("HELVANE_HOME", home.c_str(), 1); // SimLink put back the environment it found

    bool ok = true;
    for (int op = g_firstOperation; op < kOperations; ++op)
        ok = ok && virtualRuns[op].ok;
    QuietAndLoaded(load, [&](const std::string& label) {
        // --- serial: tq8sim on a pseudo-terminal, paced at 9600 baud ---
        Run serial[kOperations];
        {
            SimServer server;
            StartController(server, {.emulator = false, .http = false, .serial = true, .pace = true});
            server.Site().With([](SimSite& site) { FillTrend(site.Device(SimDevice::Bridge)); });
            UseSerialLink(server);
            RunAll(serial, WallMs);
            OpenCommPort(g_portName, 0);
        }

        // --- emulator: tq8sim's TCP line ---
        Run emulator[kOperations];
        double perTransaction = 0;
        {
            SimServer server;
            StartController(server, {.emulator = true, .http = false});
            server.Site().With([](SimSite& site) { FillTrend(site.Device(SimDevice::Bridge)); });
            const LineMeter line; // before the link connects: it stamps the replies
            UseEmulatorLink(server);
            RunAll(emulator, WallMs);
            // As link_bench counts the link's own waits, with the round trip measured in the run.
            perTransaction = EmulatorFloorMs(best, line.MeanMs());
            ResetLinkStateForTest();
        }

        constexpr double kNameWriteWaitsMs = 600 + 3000; // the IP link's waits around a write of label 200
        double serialFloor[kOperations], emulatorFloor[kOperations];
        for (int op = g_firstOperation; op < kOperations; ++op) {
            serialFloor[op] = virtualRuns[op].totalMs;
            emulatorFloor[op] = emulator[op].link.transactions * perTransaction +
                                emulator[op].link.nameWrites * kNameWriteWaitsMs + virtualRuns[op].OutsideMs();
            ok = ok && serial[op].ok && emulator[op].ok;
        }
        const auto first = static_cast<std::size_t>(g_firstOperation);
        std::printf("%s:\n", label.c_str());
        ReportSectionRuns("serial (pseudo-terminal, 9600 baud):", kNames, serial, serialFloor, first);
        ReportSectionRuns("emulator (TCP):", kNames, emulator, emulatorFloor, first);
        std::fflush(stdout);
    });
    std::filesystem::remove_all(home);
    std::printf("the dialogs' waits (virtual run, outside SendAndWait):");
    for (int op = g_firstOperation; op < kOperations; ++op)
        std::printf(" %.0f ms", virtualRuns[op].OutsideMs());
    std::printf("\n");
    return ok ? 0 : 1;
}
