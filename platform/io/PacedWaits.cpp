#include "platform/io/PacedWaits.h"

#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <ctime>

#include "platform/io/WaitStats.h"

bool ProcessClockIsReal() {
    return dynamic_cast<RealClock*>(&ProcessClock()) != nullptr;
}

std::int64_t NowNsForWaits() {
    return ProcessClockIsReal() ? SteadyNs() : MonotonicMs() * 1000000;
}

void SleepUntil(std::int64_t dueMs, WaitKind kind) {
    SleepUntilNs(dueMs * 1000000, kind);
}

void SleepUntilNs(std::int64_t dueNs, WaitKind kind) {
    if (ProcessClockIsReal()) {
        // An absolute sleep on CLOCK_MONOTONIC (SteadyNs, steady_clock) is not
        // lengthened by the time taken to work out a relative one.
        // A deadline already passed is no wait: the system would still take the
        // processor away and give it back. Only sleeps are counted.
        if (SteadyNs() >= dueNs) return;
        const timespec due{static_cast<time_t>(dueNs / 1000000000), static_cast<long>(dueNs % 1000000000)};
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &due, nullptr) == EINTR) {
        }
        NoteWaitEndNs(kind, dueNs);
        return;
    }
    // A test's clock: whole milliseconds, the deadline's rounded up.
    const std::int64_t left = (dueNs + 999999) / 1000000 - MonotonicMs();
    if (left > 0) Sleep(static_cast<int>(left));
}

namespace {

struct SchedAttr {
    std::uint32_t size;
    std::uint32_t policy;
    std::uint64_t flags;
    std::int32_t nice;
    std::uint32_t priority;
    std::uint64_t runtime;
    std::uint64_t deadline;
    std::uint64_t period;
};

// Sets the calling thread's own time slice (0: the scheduler's usual one), unless
// another policy was chosen for it.
void SetTimeSlice(std::uint64_t ns) {
    SchedAttr attr{};
    if (syscall(SYS_sched_getattr, 0, &attr, sizeof attr, 0) != 0) return;
    if (attr.policy != 0 /* SCHED_OTHER */) return;
    attr.size = sizeof attr;
    attr.runtime = ns;
    [[maybe_unused]] const long ignored = syscall(SYS_sched_setattr, 0, &attr, 0);
}

} // namespace

void AskForPromptWakeUps() {
    // Timers end at their deadline rather than up to 50 us later, batched with others.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    // A short time slice: a thread that wakes for a frame and goes back to sleep
    // within a fraction of a millisecond is run soon after it wakes, before busy
    // threads of the same priority use up their longer slices. No more CPU and no
    // higher priority; a kernel that does not know the hint ignores it.
    constexpr std::uint64_t kShortSliceNs = 300000;
    SetTimeSlice(kShortSliceNs);
}

void UsualTimeSlice() {
    SetTimeSlice(0);
}

PacedWaits& ThreadPace() {
    thread_local PacedWaits pace;
    return pace;
}
