// compile_bench: the time and memory of a whole compile of the largest legal
// script (three PLCs of 400 blocks, 200 stored labels, 16 trends, 200 schedules,
// every set point, remote points, wireless links, analog inputs, limits and
// alarms), compiled through the core as a command-line compile-only run does
// (no traffic), and the same script at a quarter and at half its size, to show
// that the time grows linearly with the script.
//
//   compile_bench [--keep FOLDER] [--repeat N]

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/BenchFolder.h"
#include "compiler/CompileDriver.h"
#include "compiler/CompilerState.h"
#include "platform/io/TextFile.h"
#include "resources/celmora/CompilerTemplates.h"
#include "state/CompileStatus.h"
#include "state/Project.h"
#include "state/RunMode.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPlcs = 3;
constexpr int kBlocksPerPlc = 400;
constexpr int kSchedules = 200;
constexpr int kStoredLabels = 200;
constexpr int kTrends = 16;
constexpr int kSetpoints = 100; // ADF, ADI and ADB each
constexpr int kRemotePoints = 50;
constexpr int kWirelessLinks = 10;
constexpr int kAnalogInputs = 40;
constexpr int kLimits = 16;
constexpr int kAlarms = 8;

int Scaled(int count, double fraction) {
    return std::max(1, static_cast<int>(count * fraction));
}

// The script at `fraction` of the largest size: definitions first, then the
// three PLCs filled with logic and schedules up to their block limit.
std::string GenerateScript(double fraction) {
    std::string s = "COMM 2 PROTOCOL_OPTO22_MASTER\n";
    for (int i = 1; i <= Scaled(kLimits, fraction); ++i)
        s += Format("config.limitValue = LIMIT_MIN_MAX RES_FLT_%d RES_FLT_%d -10.0 10.0\n", i, i);
    for (int i = 1; i <= Scaled(kAlarms, fraction); ++i)
        s += Format("config.alarm = RES_BIT_%d ALARM_%d\n", 200 + i, i);
    const int setpoints = Scaled(kSetpoints, fraction);
    for (int i = 1; i <= setpoints; ++i) {
        s += Format("DEFINE ADF_%d SP_F%d %d.5 INITIALIZE\n", i, i, i);
        s += Format("DEFINE ADI_%d SP_I%d %d INITIALIZE\n", i, i, i * 3);
        s += Format("DECLARE ADB_%d SP_B%d %d INITIALIZE\n", i, i, i % 200);
    }
    // Stored labels beyond the set points name outputs and result bits.
    for (int i = 1; i <= Scaled(kStoredLabels, fraction) - 2 * setpoints; ++i)
        s += Format("DEFINE RES_BIT_%d FLAG_%d\n", i, i);
    for (int i = 1; i <= Scaled(kRemotePoints, fraction); ++i)
        s += Format("REMOTE COM2 AI_%d DEVICE_ADDRESS %d R2_%d\n", (i - 1) % 8 + 1, (i - 1) / 8 + 1, i);
    for (int i = 1; i <= Scaled(kWirelessLinks, fraction); ++i)
        s += Format("WIRELESS_LINK %d WLS_GROUP %d WLS_ADDRESS %d\n", i, i, 40 + i);
    for (int i = 1; i <= Scaled(kAnalogInputs, fraction); ++i)
        s += Format("AI_CONFIGURATION AI_%d = AI_TYPE_4_20_ma AI_CALIBRATION = 0.5\n", i);
    for (int i = 1; i <= Scaled(kTrends, fraction); ++i)
        s += Format("TREND AI_%d INTERVAL_MINUTES 5\n", i);

    const int blocks = Scaled(kBlocksPerPlc, fraction);
    const int schedulesPerPlc = Scaled(kSchedules, fraction) / kPlcs + 1;
    int schedule = 0;
    for (int plc = 1; plc <= kPlcs; ++plc) {
        if (plc > 1) s += Format("PLC_%d_START\n", plc); // the compile starts in PLC 1
        for (int i = 0; i < schedulesPerPlc && schedule < Scaled(kSchedules, fraction);
             ++i, ++schedule)
            s += Format("BO_%d = SCHEDULE WEEK {MTWTF--H} ON {%d:00} OFF {%d:30}\n", schedule % 60 + 1,
                        6 + i % 4, 16 + i % 6);
        // Logic: each statement makes two blocks (the operation and its output
        // assignment); the PLC's first block is its start label, the last its END.
        for (int i = 0; i < (blocks - 2) / 2; ++i)
            s += Format(i % 2 ? "BO_%d = AND BI_%d BI_%d\n" : "RES_FLT_%d = AI_%d + AI_%d\n", i % 30 + 1,
                        i % 40 + 1, (i + 7) % 40 + 1);
    }
    return s;
}

struct Result {
    double ms = 0;
    bool ok = false;
    std::size_t scriptBytes = 0;
};

Result CompileOnce(const std::string& folder, double fraction, int repeat) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    g_ProyectoTq8 = folder + "/";
    const std::string script = GenerateScript(fraction);
    WriteTextFile(folder + "/script_1.txt", script);
    Result result;
    result.scriptBytes = script.size();
    double best = 1e300;
    for (int r = 0; r < repeat; ++r) {
        const auto compiler = std::make_unique<CompilerState>();
        compiler->m_usePlc1 = compiler->m_usePlc2 = compiler->m_usePlc3 = 1;
        compiler->m_forceDownloadAll = 0;
        const auto start = Clock::now();
        CompileScripts(*compiler);
        best = std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        result.ok = g_compileFailed == 0;
    }
    result.ms = best;
    return result;
}

long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

int main(int argc, char** argv) {
    std::string keep;
    int repeat = 3;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--keep" && i + 1 < argc)
            keep = argv[++i];
        else if (arg == "--repeat" && i + 1 < argc)
            repeat = std::max(1, std::atoi(argv[++i]));
    }
    RegisterCompilerTemplates();
    // A command-line compile-only run: no window, no question, no traffic.
    g_commandLineMode = 1;
    g_compileOnly = 1;
    g_quietMode = 1;
    const std::string own = keep.empty() ? PrivateBenchFolder("compile_bench") : std::string();
    const std::string base = keep.empty() ? own + "/project" : keep;

    std::printf("compile_bench: the largest legal script, through the compiler core without traffic\n");
    std::printf("%-8s %10s %10s %12s\n", "size", "bytes", "ms", "ms per KB");
    double fullMs = 0;
    bool allOk = true;
    for (double fraction : {0.25, 0.5, 1.0}) {
        const Result r =
            CompileOnce(base + Format("_%d", static_cast<int>(fraction * 100)), fraction, repeat);
        allOk = allOk && r.ok;
        std::printf("%-8s %10zu %10.1f %12.3f%s\n", Format("%d%%", static_cast<int>(fraction * 100)).c_str(),
                    r.scriptBytes, r.ms, r.ms / (static_cast<double>(r.scriptBytes) / 1024.0),
                    r.ok ? "" : "  (compile failed: see script_error.txt)");
        if (fraction == 1.0) fullMs = r.ms;
    }
    const double peakMb = static_cast<double>(PeakKilobytes()) / 1024.0;
    std::printf(
        "full size: %.1f ms (target under 200 ms, %.2f of it); peak memory %.1f MB (target under 50 MB, "
        "%.2f of it)\n",
        fullMs, fullMs / 200.0, peakMb, peakMb / 50.0);
    if (keep.empty()) std::filesystem::remove_all(own);
    return allOk ? 0 : 1;
}
