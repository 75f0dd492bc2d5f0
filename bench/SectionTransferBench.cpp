// section_bench: the label section of a project through the label editor against
// tq8sim, run as a project transfer runs it: a restore with firmware 2.9 (200
// records one by one, then the reindexing and the label cache reloaded), a
// whole-label save (200 reads) and a restore with firmware 3.0 (the table
// cleared, reindexed and written, then the cache reloaded), over the serial link
// (a pseudo-terminal paced at 9600 baud, real clock) and over the emulator link
// (real TCP, real clock), each beside its floor.
//
// The floor is what the link and the Part make the work wait: the link's delays
// and reply windows, the wire time of every frame and reply, and the Part's waits
// (100 ms, 800 ms before the last records, 1000 ms after the clear command, the
// finder's 50 and 250 ms, the timers of the dialogs). The serial floor is the same
// work on the tests' simulated line, paced at 9600 baud on a virtual clock, where
// nothing else passes (the tests' scripted desktop moves that clock on while the
// dialogs wait for their timers). The emulator's floor is counted: per transaction the
// link's own waits (as link_bench counts them), the 600 + 3000 ms the link waits
// around a write of label 200, and the Part's waits, which are the virtual run's
// time outside SendAndWait. SendAndWait is counted through the linker (--wrap).
//
// The schedules the same way: the lighting schedules' save (200 reads) and restore
// (200 writes, each read back), and the general schedules' restore of a file of
// 200 records.
//
//   section_bench

#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "bench/BenchLinks.h"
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
#include "schedules/Horarios.h"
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

// Inside SendAndWait, by the process clock (virtual on the simulated line).
struct LinkCount {
    double insideMs = 0;
    int transactions = 0;
    int nameWrites = 0; // writes of label 200, which the link treats as a re-indexing
};
LinkCount g_count;

double ProcessMs() {
    return static_cast<double>(ProcessClock().MonotonicMs());
}

} // namespace

int RealSendAndWait(const std::string& frameTemplate, std::string& reply) asm(
    "__real__Z11SendAndWaitRKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEERS4_");
int CountedSendAndWait(const std::string& frameTemplate, std::string& reply) asm(
    "__wrap__Z11SendAndWaitRKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEERS4_");

int CountedSendAndWait(const std::string& frameTemplate, std::string& reply) {
    const double start = ProcessMs();
    const int result = RealSendAndWait(frameTemplate, reply);
    g_count.insideMs += ProcessMs() - start;
    ++g_count.transactions;
    if (IsLabelWriteFrame(frameTemplate)) ++g_count.nameWrites;
    return result;
}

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
    kOperations
};
const char* const kNames[kOperations] = {"restore, firmware 2.9",     "save (200 reads)",
                                         "restore, firmware 3.0",     "lighting save (200 reads)",
                                         "lighting restore (200 w+r)", "general restore (200 w+r)"};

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

// One operation through the label editor or a schedule dialog, as a project transfer runs it.
Run RunOperation(Operation op, const std::function<double()>& now) {
    g_firmwareVersion = op == kRestoreRecords ? 2.9f : 3.0f;
    return RunSectionTransfer(kNames[op], op != kSave && op != kLightingSave, g_count, [op] {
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

void RunAll(Run (&runs)[kOperations], const std::function<double()>& now) {
    for (int op = 0; op < kOperations; ++op)
        runs[op] = RunOperation(static_cast<Operation>(op), now);
}

} // namespace

int main() {
    const std::string home = BenchHome("section_bench");
    RegisterLabelTemplates();
    RegisterScheduleTemplates();
    RegisterSchedulePictures();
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
        CalibrateLinkDelay();
        RunAll(virtualRuns, ProcessMs);
    }
    ::setenv("HELVANE_HOME", home.c_str(), 1); // SimLink put back the environment it found

    // --- serial: tq8sim on a pseudo-terminal, paced at 9600 baud ---
    Run serial[kOperations];
    {
        SimServer server;
        server.Start({.emulator = false, .http = false, .serial = true, .pace = true});
        UseSerialLink(server);
        RunAll(serial, WallMs);
        OpenCommPort(g_portName, 0);
    }

    // --- emulator: tq8sim's TCP line ---
    Run emulator[kOperations];
    int perTransaction = 0;
    {
        SimServer server;
        server.Start({.emulator = true, .http = false});
        UseEmulatorLink(server);
        perTransaction = 2 * best + 3 * 10; // as link_bench counts the link's own waits
        RunAll(emulator, WallMs);
        ResetLinkStateForTest();
    }
    std::filesystem::remove_all(home);

    constexpr double kNameWriteWaitsMs = 600 + 3000; // the IP link's waits around a write of label 200
    double serialFloor[kOperations], emulatorFloor[kOperations];
    bool ok = true;
    for (int op = 0; op < kOperations; ++op) {
        serialFloor[op] = virtualRuns[op].totalMs;
        emulatorFloor[op] = emulator[op].link.transactions * perTransaction +
                            emulator[op].link.nameWrites * kNameWriteWaitsMs + virtualRuns[op].OutsideMs();
        ok = ok && virtualRuns[op].ok && serial[op].ok && emulator[op].ok;
    }
    ReportSectionRuns("serial (pseudo-terminal, 9600 baud):", kNames, serial, serialFloor);
    ReportSectionRuns("emulator (TCP):", kNames, emulator, emulatorFloor);
    std::printf("the Part's waits (virtual run, outside SendAndWait):");
    for (const Run& run : virtualRuns)
        std::printf(" %.0f ms", run.OutsideMs());
    std::printf("\n");
    return ok ? 0 : 1;
}
