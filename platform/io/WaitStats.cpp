/*
 * Collects samples of how late waits end, along with run times of threads, replies and
 * transactions, in one shared record guarded by a mutex, and writes them as tab-separated lines
 * when the process exits. The noting functions first ask WaitStatsWanted, which reads the
 * environment once and then answers from an atomic, so the mutex is not touched while counting is
 * off. Counting starts either through the environment or through AskForWaitStats, and both
 * register the exit handler that writes the file.
 */
#include "platform/io/WaitStats.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace {

struct Stats {
    std::mutex mutex;
    std::array<std::vector<double>, static_cast<std::size_t>(WaitKind::Count)> lateMs;
    // Keyed by kernel thread id; a thread that notes itself again replaces its earlier pair.
    std::map<long, std::pair<double, double>> threads; // id: run delay, CPU (ms)
    LineTimes line;
    long transactions = 0;
    double transactionsMs = 0;
    std::string file;
};

Stats& TheStats() {
    static Stats* stats = new Stats; // outlives the exit handlers that write it
    return *stats;
}

std::atomic<int> g_wanted{-1}; // -1: the environment not read yet

// Indexed by WaitKind, so the names must stay in the enum's order, with one for each kind before
// Count.
constexpr const char* kNames[] = {"other", "before frame", "reply look", "link takes post", "link paced",
                                  "reply hand-over"};

void WriteStats() {
    // Records the exiting thread too. It must come before the lock below, because it takes the
    // same non-recursive mutex itself.
    NoteThreadRunDelay();
    Stats& stats = TheStats();
    std::lock_guard<std::mutex> lock(stats.mutex);
    if (stats.file.empty()) return;
    std::FILE* out = std::fopen(stats.file.c_str(), "w");
    if (!out) return;
    for (std::size_t k = 0; k < stats.lateMs.size(); ++k) {
        std::vector<double>& v = stats.lateMs[k];
        if (v.empty()) continue;
        std::sort(v.begin(), v.end());
        double sum = 0;
        for (const double x : v)
            sum += x;
        // Count, mean, median, 90th percentile and maximum, read by position from the sorted
        // samples. With 10 samples the median is index 5 and the percentile index 9; with one
        // sample both are index 0, so neither runs past the end.
        std::fprintf(out, "wait\t%s\t%zu\t%.3f\t%.3f\t%.3f\t%.3f\n", kNames[k], v.size(), sum / v.size(),
                     v[v.size() / 2], v[v.size() * 9 / 10], v.back());
    }
    for (const auto& [id, times] : stats.threads)
        std::fprintf(out, "thread\t%ld\t%.3f\t%.3f\n", id, times.first, times.second);
    if (stats.line.replies > 0) std::fprintf(out, "line\t%ld\t%.3f\n", stats.line.replies, stats.line.totalMs);
    if (stats.transactions > 0)
        std::fprintf(out, "transactions\t%ld\t%.3f\n", stats.transactions, stats.transactionsMs);
    std::fclose(out);
}

void Note(WaitKind kind, double lateMs) {
    Stats& stats = TheStats();
    std::lock_guard<std::mutex> lock(stats.mutex);
    // A wait that ended early counts as 0 late, so it cannot offset late ones in the mean.
    stats.lateMs[static_cast<std::size_t>(kind)].push_back(std::max(lateMs, 0.0));
}

} // namespace

std::int64_t SteadyNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

bool WaitStatsWanted() {
    int wanted = g_wanted.load(std::memory_order_relaxed);
    if (wanted >= 0) return wanted != 0;
    static std::once_flag once;
    std::call_once(once, [] {
        const char* file = std::getenv("CELMORA_WAIT_STATS");
        if (file && *file) {
            TheStats().file = file;
            std::atexit(WriteStats);
        }
        g_wanted = file && *file ? 1 : 0;
    });
    return g_wanted.load() != 0;
}

void AskForWaitStats(const std::string& file) {
    // The first request wins: if counting is already on, this name is ignored. The call also makes
    // sure the environment has been read, so that its one-time step cannot later set g_wanted back
    // to 0.
    if (WaitStatsWanted()) return;
    Stats& stats = TheStats();
    {
        std::lock_guard<std::mutex> lock(stats.mutex);
        stats.file = file;
    }
    std::atexit(WriteStats);
    g_wanted = 1;
}

void NoteWaitEnd(WaitKind kind, std::int64_t dueMs) {
    NoteWaitEndNs(kind, dueMs * 1000000);
}

void NoteWaitEndNs(WaitKind kind, std::int64_t dueNs) {
    if (WaitStatsWanted()) Note(kind, static_cast<double>(SteadyNs() - dueNs) / 1e6);
}

void NoteWakeAfter(WaitKind kind, std::int64_t eventNs) {
    // An eventNs of zero or less means no event time is known, and nothing is counted.
    if (WaitStatsWanted() && eventNs > 0) Note(kind, static_cast<double>(SteadyNs() - eventNs) / 1e6);
}

void NoteThreadRunDelay() {
    if (!WaitStatsWanted()) return;
    // schedstat: time on a processor, time runnable and waiting for one (ns), slices.
    std::FILE* in = std::fopen("/proc/thread-self/schedstat", "r");
    if (!in) return;
    unsigned long long cpu = 0, delay = 0;
    const bool read = std::fscanf(in, "%llu %llu", &cpu, &delay) == 2;
    std::fclose(in);
    if (!read) return;
    Stats& stats = TheStats();
    std::lock_guard<std::mutex> lock(stats.mutex);
    // The kernel's figures are running totals for the thread, so they replace the old pair rather
    // than add to it. The order is swapped here: schedstat gives processor time first, the map
    // holds the delay first.
    stats.threads[static_cast<long>(gettid())] = {static_cast<double>(delay) / 1e6, static_cast<double>(cpu) / 1e6};
}

void NoteLineTime(std::int64_t sentNs, std::int64_t arrivedNs) {
    if (!WaitStatsWanted() || sentNs <= 0 || arrivedNs <= 0) return;
    Stats& stats = TheStats();
    std::lock_guard<std::mutex> lock(stats.mutex);
    ++stats.line.replies;
    stats.line.totalMs += static_cast<double>(std::max<std::int64_t>(arrivedNs - sentNs, 0)) / 1e6;
}

void NoteTransactionTime(std::int64_t ns) {
    if (!WaitStatsWanted()) return;
    Stats& stats = TheStats();
    std::lock_guard<std::mutex> lock(stats.mutex);
    ++stats.transactions;
    stats.transactionsMs += static_cast<double>(ns) / 1e6;
}

LineTimes LineTimesSoFar() {
    Stats& stats = TheStats();
    std::lock_guard<std::mutex> lock(stats.mutex);
    // Copied under the lock, so the count and the total belong together.
    return stats.line;
}
