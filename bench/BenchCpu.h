#pragma once
// Real time and the CPU time of the benchmark's own process.

#include <sys/resource.h>

#include <chrono>
#include <thread>

inline double ElapsedMs(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

inline double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Percent of one core the process used while this thread slept the seconds.
inline double IdleCpuPercent(int seconds) {
    const double before = CpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    return 100.0 * (CpuSeconds() - before) / (ElapsedMs(std::chrono::steady_clock::now() - start) / 1000.0);
}
