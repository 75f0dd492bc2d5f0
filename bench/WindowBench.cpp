// window_bench: the windowed program as a person meets it, against tq8sim over
// the emulator link (or the IP relay pages, or the demo's serial line) on an X
// server of its own (Xvfb): the
// time from the start to the green lamp and to ready menu buttons, beside the waits
// the start-up itself asks for; the gap between the two identifications; then the
// CPU the connected main window uses while it idles, per thread, from /proc as a
// user would see it, beside the goals (0.3 % of a core on a quiet machine, 1 % on
// a loaded one).
//
//   window_bench [--link emulator|ip|serial] [--idle SECONDS] [--load N] [--celmora PATH] [--tq8sim PATH]
//
// Over the IP relay the settings file of the run's folder names the relay and the
// start-up question "Use IP connection ?" is answered Yes, as a person would. On
// the serial line tq8sim is the demo's controller (scripts/run.sh) on its
// pseudo-terminal, which the settings file's COM2 reaches, as in the demo.

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <thread>

#include "bench/BenchLoad.h"
#include "platform/io/TextFile.h"
#include "shell/CommSettingsFile.h"
#include "resources/celmora/ShellPictures.h"
#include "tests/platform/gui/XvfbServer.h"
#include "tests/platform/io/TestSupport.h"
#include "tests/shell/ProgramRunner.h"
#include "tests/shell/X11Windows.h"

namespace {

using Steady = std::chrono::steady_clock;

// What the start-up waits on its own before the lamp can turn green over the
// emulator link: the first tick of the main timer (2000 ms), the launcher's
// emulator tick (its 500 ms wait), and the IP link thread's two starts (500 ms each).
constexpr double kStartWaitsSeconds = 2.0 + 0.5 + 0.5 + 0.5;
// Goals for the idle window: on a quiet machine, and on one loaded by other work.
constexpr double kIdleGoalPercent = 0.3;
constexpr double kIdleLoadedGoalPercent = 1.0;

double Seconds(Steady::duration d) {
    return std::chrono::duration<double>(d).count();
}

// CPU time of a process or one of its threads so far, in clock ticks.
long CpuTicks(const std::string& statPath) {
    std::ifstream stat(statPath);
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const std::size_t close = text.rfind(')'); // the name may hold spaces
    if (close == std::string::npos) return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) utime = std::atol(field.c_str());
        if (i == 15) stime = std::atol(field.c_str());
    }
    return utime + stime;
}

// The scheduler's own count of a thread's time on a CPU, in nanoseconds: exact,
// where the clock ticks above are samples that a loaded machine skews.
long long RunNanoseconds(const std::filesystem::path& schedstat) {
    std::ifstream in(schedstat);
    long long ns = 0;
    return in >> ns ? ns : 0;
}

long long ProcessRunNanoseconds(pid_t pid) {
    long long total = 0;
    std::error_code error;
    for (const auto& task :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error))
        total += RunNanoseconds(task.path() / "schedstat");
    return total;
}

std::map<std::string, long> ThreadTicks(pid_t pid) {
    std::map<std::string, long> ticks;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        ticks[task.path().filename().string() + " " + name] = CpuTicks((task.path() / "stat").string());
    }
    return ticks;
}

double LoadAverage() {
    double load = 0;
    if (std::FILE* loadavg = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(loadavg, "%lf", &load) != 1) load = 0;
        std::fclose(loadavg);
    }
    return load;
}

// The CPU the process uses over `seconds`, as a whole and per thread, beside the goals.
void MeasureIdle(pid_t pid, int seconds, const std::string& condition) {
    const std::string processStat = "/proc/" + std::to_string(pid) + "/stat";
    const long hz = sysconf(_SC_CLK_TCK);
    const double loadBefore = LoadAverage();
    const long before = CpuTicks(processStat);
    const long long runBefore = ProcessRunNanoseconds(pid);
    const auto threadsBefore = ThreadTicks(pid);
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const long used = CpuTicks(processStat) - before;
    const long long runUsed = ProcessRunNanoseconds(pid) - runBefore;
    const auto threadsAfter = ThreadTicks(pid);
    const double percent = 100.0 * static_cast<double>(used) / static_cast<double>(hz) / seconds;
    std::printf("idle CPU of the connected main window over %d s%s: %.2f %% of a core, load average %.1f to %.1f\n"
                "  (goals: under %.1f %% quiet: %.2f x; under %.0f %% loaded: %.2f x)\n",
                seconds, condition.c_str(), percent, loadBefore, LoadAverage(), kIdleGoalPercent,
                percent / kIdleGoalPercent, kIdleLoadedGoalPercent, percent / kIdleLoadedGoalPercent);
    std::printf("  the scheduler's exact run time: %.2f %% of a core (%.0f ms)\n",
                100.0 * static_cast<double>(runUsed) / 1e9 / seconds, static_cast<double>(runUsed) / 1e6);
    for (const auto& [thread, ticks] : threadsAfter) {
        const auto was = threadsBefore.find(thread);
        const long t = ticks - (was == threadsBefore.end() ? 0 : was->second);
        std::printf("  thread %-24s %.2f %%\n", thread.c_str(),
                    100.0 * static_cast<double>(t) / static_cast<double>(hz) / seconds);
    }
}

} // namespace

int main(int argc, char** argv) {
    const int idleSeconds = std::atoi(TextOption(argc, argv, "--idle", "60").c_str());
    const std::string celmoraPath = TextOption(argc, argv, "--celmora", CELMORA_PATH);
    const std::string simPath = TextOption(argc, argv, "--tq8sim", TQ8SIM_PATH);
    const std::string link = TextOption(argc, argv, "--link", "emulator");
    if (link != "emulator" && link != "ip" && link != "serial") {
        std::fprintf(stderr, "window_bench: --link is emulator, ip or serial, not %s\n", link.c_str());
        return 2;
    }
    const bool overIp = link == "ip";
    const bool serial = link == "serial";

    XvfbServer xvfb;
    if (!xvfb.Start()) {
        std::fprintf(stderr, "window_bench: %s\n", xvfb.Error().c_str());
        return 2;
    }
    TempFolder home;
    TempFolder work;
    MakeExampleHome(home.Path());

    std::vector<std::string> simArgs = EmulatorSimArgs(simPath);
    if (overIp) simArgs = {simPath, "--emulator-port", "0", "--http-port", "0", "--log-frames"};
    if (serial)
        simArgs = {simPath,       "--no-emulator", "--no-http",  "--serial",           "--firmware", "3.153",
                   "--dual-core", "--memories",    "65",         "--expanded-remotes", "--log-frames"};
    Program sim(simArgs, {}, work.Path());
    const auto port = serial ? sim.WaitForOutput(std::regex("serial (\\S+)"), 10000, 1) : StartEmulatorSim(sim);
    const auto httpPort = overIp ? sim.WaitForOutput(std::regex("http 127\\.0\\.0\\.1:(\\d+)"), 10000, 1)
                                 : std::optional<std::string>("");
    if (!port || !httpPort) {
        std::fprintf(stderr, "window_bench: tq8sim did not start: %s\n", sim.Output().c_str());
        return 2;
    }
    auto env = CelmoraEnvironment(home.Path());
    env["DISPLAY"] = xvfb.Display();
    env["WAYLAND_DISPLAY"] = std::nullopt;
    CommSettings settings = DefaultCommSettings();
    if (serial) {
        env["CELMORA_COM2"] = *port;
        settings.commPort = 1; // COM2
        settings.commAddress = 255;
    } else if (overIp) {
        settings.useIpCheck = 1;
        settings.ipText = "127.0.0.1:" + *httpPort;
        // GTK then takes the Return the bench sends as a key typed (not only XInput2's).
        env["GDK_CORE_DEVICE_EVENTS"] = "1";
    } else {
        env["CELMORA_EMULATOR_PORT"] = *port;
        env["CELMORA_LINK"] = "emulator";
    }
    if ((serial || overIp) && !WriteTextFile((std::filesystem::path(work.Path()) / kCommSettingsFile).string(),
                                             CommSettingsText(settings, 1.0f))) {
        std::fprintf(stderr, "window_bench: cannot write the settings file\n");
        return 2;
    }
    const auto start = Steady::now();
    Program celmora({celmoraPath}, env, work.Path());
    X11Windows screen(xvfb.Display());
    if (!celmora.Started() || !screen.Connected()) {
        std::fprintf(stderr, "window_bench: celmora did not start\n");
        return 2;
    }

    std::optional<double> firstId, secondId, lampGreen, ready;
    const auto deadline = start + std::chrono::seconds(60);
    while (!ready && Steady::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const double now = Seconds(Steady::now() - start);
        const int ids = Occurrences(sim.Output(), "frame bridge >FF09");
        if (ids >= 1 && !firstId) firstId = now;
        if (ids >= 2 && !secondId) secondId = now;
        const unsigned long mainWindow = screen.FindTitled("TQ v3.17");
        if (overIp && !mainWindow) screen.PressReturn(screen.FindTitled("Celmora"));
        const RgbaImage shot = screen.Grab(mainWindow);
        if (!lampGreen && CountColour(shot, kGoodLampColour) > 200) lampGreen = now;
        if (CountColour(shot, kReadyPictureColour) > 500) ready = now;
    }
    if (!ready) {
        std::fprintf(stderr, "window_bench: the main window never became ready\n%s\n", celmora.Output().c_str());
        return 1;
    }
    if (overIp)
        std::printf("start-up over the IP relay (the question answered as soon as it shows):\n");
    else if (serial)
        std::printf("start-up over the demo's serial line:\n");
    else
        std::printf("start-up over the emulator link (the start-up's own waits: %.1f s):\n", kStartWaitsSeconds);
    if (firstId) std::printf("  first identification sent       %6.2f s\n", *firstId);
    if (lampGreen) std::printf("  lamp green                       %6.2f s\n", *lampGreen);
    if (secondId) std::printf("  second identification sent      %6.2f s\n", *secondId);
    if (overIp || serial)
        std::printf("  menu buttons ready               %6.2f s\n", *ready);
    else
        std::printf("  menu buttons ready               %6.2f s  (%.2f x the waits)\n", *ready,
                    *ready / kStartWaitsSeconds);
    if (firstId && secondId) std::printf("  gap between the identifications  %6.2f s\n", *secondId - *firstId);

    // The connected window settles (its first re-check), then idles: quiet, and
    // with --load N again beside N busy threads.
    std::this_thread::sleep_for(std::chrono::seconds(5));
    MeasureIdle(celmora.Pid(), idleSeconds, "");
    if (const int load = LoadOption(argc, argv); load > 0) {
        BusyThreads busy(load);
        MeasureIdle(celmora.Pid(), idleSeconds, " beside " + std::to_string(load) + " busy threads");
    }
    screen.Close(screen.FindTitled("TQ v3.17"));
    celmora.Wait(10000);
    return 0;
}
