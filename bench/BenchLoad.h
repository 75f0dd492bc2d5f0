#pragma once
// Benchmarks under load: `--load N` runs the measurement once quiet and once
// beside N busy threads at normal priority, as on a busy engineer's PC or a
// shared server; both ratios are printed.

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/io/PacedWaits.h"
#include "platform/io/TextFile.h"

class BusyThreads {
public:
    explicit BusyThreads(int count) {
        for (int i = 0; i < count; ++i)
            threads_.emplace_back([this] {
                UsualTimeSlice(); // not the measuring thread's short one
                unsigned spin = 0;
                while (!stop_.load(std::memory_order_relaxed))
                    spin = spin * 1664525u + 1013904223u; // work the optimiser keeps
                sink_.fetch_add(spin, std::memory_order_relaxed);
            });
    }
    ~BusyThreads() {
        stop_ = true;
        for (std::thread& t : threads_)
            t.join();
    }
    BusyThreads(const BusyThreads&) = delete;
    BusyThreads& operator=(const BusyThreads&) = delete;

private:
    std::atomic<bool> stop_{false};
    std::atomic<unsigned> sink_{0};
    std::vector<std::thread> threads_;
};

// How late a wake-up comes on this machine now: the mean lateness, in ms, of
// `count` sleeps of 10 ms to a deadline. Each hand-over between threads (a
// reply that wakes the link) pays about as much.
inline double MeanWakeUpLatenessMs(int count = 100) {
    double lateMs = 0;
    for (int i = 0; i < count; ++i) {
        const auto due = std::chrono::steady_clock::now() + std::chrono::milliseconds(10);
        std::this_thread::sleep_until(due);
        lateMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - due).count();
    }
    return lateMs / count;
}

// The simulated controller beside the bench, sharing its processors (see
// StartController, BenchController.h).
inline bool& ControllerBeside() {
    static bool beside = false;
    return beside;
}

// N of "--load N"; 0 without it. "--load" alone takes the number of cores. It
// also takes "--controller beside" (see StartController).
inline int LoadOption(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--controller") ControllerBeside() = std::string(argv[i + 1]) == "beside";
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--load") {
            const int n = i + 1 < argc ? std::atoi(argv[i + 1]) : 0;
            return n > 0 ? n : static_cast<int>(std::thread::hardware_concurrency());
        }
    return 0;
}

// The value after `name` on the command line, or `otherwise`.
inline std::string TextOption(int argc, char** argv, const std::string& name, const std::string& otherwise) {
    for (int i = 1; i + 1 < argc; ++i)
        if (argv[i] == name) return argv[i + 1];
    return otherwise;
}

// Runs measure(label) quiet, then beside `load` busy threads when load > 0. The
// calling thread runs the program's code, and waits as the program's own thread
// does (CelmoraMain asks for prompt wake-ups too).
template <typename Measure> void QuietAndLoaded(int load, Measure measure) {
    AskForPromptWakeUps();
    std::printf("the simulated controller %s\n",
                ControllerBeside() ? "beside the bench (--controller beside)"
                                   : "on processors of its own, where the bench's are not all");
    measure("quiet (a wake-up " + Format("%.2f", MeanWakeUpLatenessMs()) + " ms late)");
    if (load <= 0) return;
    BusyThreads busy(load);
    measure("loaded, " + std::to_string(load) + " busy threads, " +
            std::to_string(std::thread::hardware_concurrency()) + " cores (a wake-up " +
            Format("%.2f", MeanWakeUpLatenessMs()) + " ms late)");
}
