#pragma once
// Waits in a row scheduled from deadlines on the monotonic clock: each ends its
// length after the one before was due, so a late wake-up is not added again by
// the next wait. A step that takes time of its own (a write to the line) starts
// the next wait from its end instead (Restart), so nothing follows it sooner than
// its wait allows.
//
//   PacedWaits pace;          // from now
//   pace.Wait(10);            // due at +10, however late the last wake-up was
//   port.SetRts(true);
//   pace.Wait(10);            // due at +20
//   port.Write(frame); pace.Restart();

#include <algorithm>
#include <cstdint>

#include "platform/io/Clock.h"
#include "platform/io/WaitStats.h"

// Sleeps until the process clock's MonotonicMs() reaches dueMs (at once when it
// has); on the real clock to the deadline itself, not to a whole number of
// milliseconds from now. How late it woke is counted under `kind`.
void SleepUntil(std::int64_t dueMs, WaitKind kind = WaitKind::Other);
// For a thread that waits between frames: wake-ups at their deadline and soon
// after it on a busy machine (timer slack, a short scheduler time slice).
void AskForPromptWakeUps();
// The scheduler's usual time slice again, for a thread started by one that asked
// for prompt wake-ups (it inherits them).
void UsualTimeSlice();
// The process clock's now in nanoseconds: SteadyNs() on the real clock, whose
// deadlines are not whole milliseconds, so that a wait begun inside one lasts
// its whole length; a test's clock's milliseconds otherwise.
std::int64_t NowNsForWaits();
// Sleeps until NowNsForWaits() reaches dueNs (at once when it has).
void SleepUntilNs(std::int64_t dueNs, WaitKind kind = WaitKind::Other);
// Whether the process clock is real time, so that a wait on a file descriptor
// (poll) can stand for a sleep; a test's clock moves only when slept on.
bool ProcessClockIsReal();

class PacedWaits {
public:
    PacedWaits() : dueNs_(NowNsForWaits()) {}

    // Sleeps until the next deadline, ms after the last.
    void Wait(int ms, WaitKind kind = WaitKind::Other) {
        Advance(ms);
        SleepUntilNs(dueNs_, kind);
    }
    // Moves the deadline on by ms without sleeping (a wait that may end early,
    // such as one for a reply); returns it in whole milliseconds, rounded up so
    // that a window ending there is never shorter than asked.
    std::int64_t Next(int ms) {
        Advance(ms);
        return Due();
    }
    // Later waits are measured from now: after a step that took time of its own,
    // or a wait that ended early (its reply came).
    void Restart() { dueNs_ = NowNsForWaits(); }
    // Later waits are measured from endMs, a step's end that this thread woke to
    // late (another thread's deadline, a look's latest moment); never from a
    // moment still ahead.
    void RestartFrom(std::int64_t endMs) { dueNs_ = std::min(endMs * kNsPerMs, NowNsForWaits()); }
    // Milliseconds left until the deadline, never below 0.
    int Left() const { return static_cast<int>(std::max<std::int64_t>(Due() - MonotonicMs(), 0)); }
    std::int64_t Due() const { return (dueNs_ + kNsPerMs - 1) / kNsPerMs; }

    // Goes on from the last deadline when it has only just passed (the waits
    // before had little more than a late wake-up between them), else from now;
    // also from now when the deadline lies ahead (another clock was installed).
    void Follow() {
        constexpr std::int64_t kMostLatenessNs = 10 * kNsPerMs;
        const std::int64_t late = NowNsForWaits() - dueNs_;
        if (late < 0 || late > kMostLatenessNs) Restart();
    }

private:
    static constexpr std::int64_t kNsPerMs = 1000000;
    void Advance(int ms) { dueNs_ += std::max(ms, 0) * kNsPerMs; }
    std::int64_t dueNs_;
};

// The waits between this thread's frames, one deadline after another: the link
// restarts it when an exchange ends (the reply came or its windows ran out), so
// the waits before the next frame are measured from there.
PacedWaits& ThreadPace();
// A wait between frames: from the last one's deadline when it follows it.
inline void PacedSleep(int ms) {
    ThreadPace().Follow();
    ThreadPace().Wait(ms);
}
