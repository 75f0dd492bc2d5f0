// save_bench: a project save through the command line, as a building's script runs
// it, against tq8sim: the data registers (`celmora <project> -a:... save` with
// ADB.INI, ADI.INI and ADF.INI in the project, 300 reads) and `save -all`, over the
// serial link (a pseudo-terminal paced at 9600 baud) and the emulator link (TCP);
// each run a whole process, from its start to its exit, beside its floor, and the
// CPU the process spent per frame.
//
// The serial floor is the same command run in this process on the tests' simulated
// line, paced at 9600 baud on a virtual clock, where only the run's own waits and
// the wire time pass. The emulator's floor: the run's transactions times the
// link's own waits per transaction and the line's round trip as the run itself
// measured it (as link_bench counts them), plus its first request's (see
// kFirstRequestMs), plus the run's whole time outside its transactions as the run
// itself measured it (the emulator's set-up and sections differ from the serial
// line's: the virtual run's would not fit them). Its ratio tells the link's cost.
//
//   save_bench [--load N] [--celmora PATH] [--link serial|emulator]

#include <sys/resource.h>

#include <cstdio>
#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bench/BenchCpu.h"
#include "bench/BenchLinks.h"
#include "bench/BenchLoad.h"
#include "bench/SectionRuns.h"
#include "link/LinkState.h"
#include "link/SendAndWait.h"
#include "platform/io/ProcessExit.h"
#include "platform/io/TextFile.h"
#include "resources/celmora/CelmoraTemplates.h"
#include "shell/CelmoraDlg.h"
#include "shell/MainWindow.h"
#include "sim/SimServer.h"
#include "tests/shell/ProgramRunner.h"
#include "tests/support/ScriptedDesktop.h"
#include "tests/support/SimLink.h"

namespace {

struct Save {
    const char* name;
    std::vector<std::string> words; // after the project and the address
};
const Save kSaves[] = {{"data registers (save)", {"save"}}, {"every section (save -all)", {"save", "-all"}}};

// The emulator run's first request, once per run. The channel check's post is the
// first to the host: the link thread waits 3000 ms and fetches the protected page in
// its place (100 ms more to connect), so the first frame's try meets no reply and
// runs out of its three 800 ms windows (each ends at its first look past 800 ms)
// with 200 ms between them; then the 1000 ms after a silent try and the 100 ms of
// the IP link's recovery (no transaction was good yet), and the try again. That
// frame's two link delays are the default 50 ms, not the 10 ms the link sets after it.
constexpr double kFirstRequestMs = 3 * 801 + 2 * 200 + 1000 + 100 + 2 * (50 - 10);

// A project folder with the data registers' section files: a save rewrites the
// sections the folder holds.
std::string MakeProject(const std::string& home, const char* name) {
    const std::filesystem::path folder = std::filesystem::path(home) / name;
    std::filesystem::create_directories(folder);
    WriteTextFile((folder / "project.TQ8").string(), "C:\\Helvane\\Projects\\Demo\\\r\n");
    for (const char* file : {"ADB.INI", "ADI.INI", "ADF.INI"})
        WriteTextFile((folder / file).string(), "old\r\n");
    return folder.string();
}

std::set<std::string> FilesIn(const std::string& folder) {
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files.insert(entry.path().filename().string());
    return files;
}

struct Floor {
    double totalMs = -1;   // the virtual run from its start to its end
    double outsideMs = -1; // of which outside SendAndWait
    int code = -1;
};

// The command in this process on the paced simulated line, on virtual time.
Floor VirtualRun(const std::string& project, const Save& save) {
    ScriptedDesktop desktop;
    SimLink line({.pace = true});
    ResetShellStateForTest();
    CCelmoraDlg window;
    window.m_args = {"celmora", project, "-a:COM1/255"};
    window.m_args.insert(window.m_args.end(), save.words.begin(), save.words.end());
    window.m_argCount = static_cast<int>(window.m_args.size());
    Floor floor;
    g_linkCount = {};
    const double start = BenchVirtualMs();
    try {
        window.DoModal();
    } catch (const ProcessExit& exit) {
        floor.code = exit.code;
    }
    floor.totalMs = BenchVirtualMs() - start;
    floor.outsideMs = floor.totalMs - g_linkCount.insideMs;
    ResetShellStateForTest();
    return floor;
}

// The finished child processes' CPU, user and system, and their context switches.
struct ChildrenUse {
    double userMs = 0;
    double systemMs = 0;
    long voluntary = 0;   // waits
    long involuntary = 0; // taken off a processor for another thread
};

struct Measured {
    std::string waits; // how late the process's waits ended, per kind (CELMORA_WAIT_STATS)
    std::string console;
    double wallMs = -1;
    double cpuMs = -1;
    ChildrenUse use; // of which user and system, and the context switches
    std::size_t frames = 0;
    int code = -1;
};

ChildrenUse ChildrenSoFar() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto ms = [](const timeval& t) {
        return 1000.0 * static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1000.0;
    };
    return {ms(usage.ru_utime), ms(usage.ru_stime), usage.ru_nvcsw, usage.ru_nivcsw};
}

// The command as a script starts it, with the whole process timed.
Measured ProcessRun(const std::string& celmora, const std::string& home, const std::string& work,
                    const std::string& project, const std::string& address, const Save& save,
                    SimServer& server, const std::string& serialPath) {
    auto env = CelmoraEnvironment(home);
    env["DISPLAY"] = std::nullopt;
    env["WAYLAND_DISPLAY"] = std::nullopt;
    env["CELMORA_EMULATOR_PORT"] = std::to_string(server.EmulatorPort());
    if (!serialPath.empty()) env["CELMORA_COM1"] = serialPath;
    const std::string waits = home + "/waits.txt";
    std::filesystem::remove(waits);
    env["CELMORA_WAIT_STATS"] = waits;
    std::vector<std::string> argv = {celmora, project, address};
    argv.insert(argv.end(), save.words.begin(), save.words.end());
    const std::size_t framesBefore = server.Site().Frames().size();
    const ChildrenUse before = ChildrenSoFar();
    Measured m;
    const auto start = std::chrono::steady_clock::now();
    {
        Program run(argv, env, work);
        m.code = run.Wait(600000);
        m.wallMs = ElapsedMs(std::chrono::steady_clock::now() - start);
        m.console = run.Output();
        if (m.code < 0 || m.code > 100) std::fprintf(stderr, "%s\n", m.console.c_str());
    }
    const ChildrenUse after = ChildrenSoFar();
    m.use = {after.userMs - before.userMs, after.systemMs - before.systemMs, after.voluntary - before.voluntary,
             after.involuntary - before.involuntary};
    m.cpuMs = m.use.userMs + m.use.systemMs;
    m.frames = server.Site().Frames().size() - framesBefore;
    ReadTextFile(waits, m.waits);
    return m;
}

// One of the run's own counts (CELMORA_WAIT_STATS): "line", the emulator line's
// time for each reply; "transactions", the time inside SendAndWait. Its count and
// total in ms; no count when the run kept none.
struct Counted {
    long count = 0;
    double totalMs = 0;
    double MeanMs() const { return count > 0 ? totalMs / static_cast<double>(count) : -1; }
};

Counted CountOf(const std::string& waits, const std::string& name) {
    std::istringstream lines(waits);
    for (std::string line; std::getline(lines, line);) {
        Counted c;
        if (std::sscanf(line.c_str(), (name + "\t%ld\t%lf").c_str(), &c.count, &c.totalMs) == 2) return c;
    }
    return {};
}

void Report(const char* link, const Save& save, const Measured& m, double floorMs) {
    std::printf("  %-10s %-26s %8.0f ms, floor %8.0f ms, ratio %.3f; %5zu frames, CPU %.2f ms a frame "
                "(exit %d)\n",
                link, save.name, m.wallMs, floorMs, floorMs > 0 ? m.wallMs / floorMs : 0.0, m.frames,
                m.frames ? m.cpuMs / static_cast<double>(m.frames) : 0.0, m.code);
    // Where the time over the floor went: each kind of wait's lateness, and the
    // time the threads were runnable but had no processor (the scheduler's share).
    const double frames = std::max<double>(static_cast<double>(m.frames), 1);
    double runDelayMs = 0;
    double lateMs = 0;
    std::istringstream lines(m.waits);
    for (std::string line; std::getline(lines, line);) {
        char kind[64] = "";
        std::size_t n = 0;
        double mean = 0, p50 = 0, p90 = 0, most = 0, delay = 0, cpu = 0;
        long thread = 0;
        if (std::sscanf(line.c_str(), "wait\t%63[^\t]\t%zu\t%lf\t%lf\t%lf\t%lf", kind, &n, &mean, &p50, &p90,
                        &most) == 6) {
            std::printf("      %-16s %6zu waits, late by mean %.2f, p50 %.2f, p90 %.2f, most %.1f ms; %.2f ms a "
                        "frame\n",
                        kind, n, mean, p50, p90, most, mean * static_cast<double>(n) / frames);
            lateMs += mean * static_cast<double>(n);
        } else if (std::sscanf(line.c_str(), "thread\t%ld\t%lf\t%lf", &thread, &delay, &cpu) == 3) {
            runDelayMs += delay;
        }
    }
    std::printf("      CPU a frame: user %.2f ms, system %.2f ms; context switches a frame: %.1f waits, %.1f "
                "taken off a processor\n",
                m.use.userMs / frames, m.use.systemMs / frames, static_cast<double>(m.use.voluntary) / frames,
                static_cast<double>(m.use.involuntary) / frames);
    if (!m.waits.empty())
        std::printf("      over the floor %.2f ms a frame; waits late %.2f ms a frame; threads runnable without "
                    "a processor %.2f ms a frame\n",
                    (m.wallMs - floorMs) / frames, lateMs / frames, runDelayMs / frames);
}

} // namespace

int main(int argc, char** argv) {
    const int load = LoadOption(argc, argv);
    const std::string celmora = TextOption(argc, argv, "--celmora", CELMORA_PATH);
    const std::string link = TextOption(argc, argv, "--link", "both"); // serial, emulator or both
    if (link != "both" && link != "serial" && link != "emulator") {
        std::fprintf(stderr, "save_bench: --link takes serial or emulator\n");
        return 2;
    }
    const std::string home = BenchHome("save_bench");
    const std::string work = home + "/work";
    std::filesystem::create_directories(work);
    const auto previousFolder = std::filesystem::current_path();
    std::filesystem::current_path(work); // the settings files of the virtual runs
    RegisterCelmoraTemplates();

    // --- the floors: each command on the simulated line, on a virtual clock ---
    Floor floors[2];
    for (int s = 0; s < 2; ++s) {
        floors[s] = VirtualRun(MakeProject(home, "virtual"), kSaves[s]);
        std::filesystem::remove_all(std::filesystem::path(home) / "virtual");
    }
    ::setenv("HELVANE_HOME", home.c_str(), 1); // SimLink put back the environment it found
    std::filesystem::current_path(previousFolder);

    bool failed = false;
    QuietAndLoaded(load, [&](const std::string& label) {
        std::printf("%s:\n", label.c_str());
        std::set<std::string> written[2][2]; // by link and save: the files the save left
        if (link != "emulator") {
            SimServer server;
            StartController(server, {.emulator = true, .http = false, .serial = true, .pace = true});
            for (int s = 0; s < 2; ++s) {
                const std::string project = MakeProject(home, "serial");
                const Measured m = ProcessRun(celmora, home, work, project, "-a:COM1/255", kSaves[s], server,
                                              server.SerialPath());
                Report("serial", kSaves[s], m, floors[s].totalMs);
                failed = failed || m.code != floors[s].code;
                written[0][s] = FilesIn(project);
                std::filesystem::remove_all(std::filesystem::path(home) / "serial");
            }
        }
        if (link != "serial") {
            for (int s = 0; s < 2; ++s) {
                SimServer server;
                StartController(server, {.emulator = true, .http = false});
                constexpr int kIpBest = 10; // the link delay the connect routine sets on IP links
                const std::string project = MakeProject(home, "emulator");
                const Measured m =
                    ProcessRun(celmora, home, work, project, "-a:SEM1/255", kSaves[s], server, std::string());
                // Both measured by the run itself: the line's time for a reply, and the
                // time inside its transactions (the rest of the run is counted whole).
                // (The start-up's channel check is a frame outside every transaction.)
                const double roundTrip = CountOf(m.waits, "line").MeanMs();
                const Counted inside = CountOf(m.waits, "transactions");
                const double floorMs = static_cast<double>(inside.count) * EmulatorFloorMs(kIpBest, roundTrip) +
                                       kFirstRequestMs + (m.wallMs - inside.totalMs);
                Report("emulator", kSaves[s], m, floorMs);
                failed = failed || roundTrip <= 0 || inside.count == 0 || m.code != floors[s].code;
                written[1][s] = FilesIn(project);
                std::filesystem::remove_all(std::filesystem::path(home) / "emulator");
            }
        }
        if (link == "both")
            for (int s = 0; s < 2; ++s)
                for (int l = 0; l < 2; ++l)
                    for (const std::string& file : written[l][s])
                        if (!written[1 - l][s].contains(file))
                            std::printf("  %s: only the %s link wrote %s\n", kSaves[s].name,
                                        l == 0 ? "serial" : "emulator", file.c_str());
        std::fflush(stdout);
    });
    std::printf("the floors' own waits (virtual runs, outside SendAndWait): %.0f ms, %.0f ms\n",
                floors[0].outsideMs, floors[1].outsideMs);

    std::filesystem::remove_all(home);
    return failed ? 1 : 0;
}
