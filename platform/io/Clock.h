#pragma once
// One clock for the whole process: local time with milliseconds, a monotonic
// millisecond count and Sleep. Tests install a ManualClock so that waits of the
// device protocol cost no wall-clock time.

#include <atomic>
#include <cstdint>
#include <mutex>

struct LocalTime {
    int year = 2000;
    int month = 1;       // 1..12
    int day = 1;         // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0; // 0..999
    int dayOfWeek = 6;   // 0 Sunday .. 6 Saturday
    int dayOfYear = 0;   // 0..365
};

// A local time as milliseconds from 1970-01-01 00:00 of the same calendar (no
// time zone involved), and back; the day of week and of year are filled in.
std::int64_t ToEpochMs(const LocalTime& t);
LocalTime FromEpochMs(std::int64_t ms);

class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalTime Now() = 0;
    virtual std::int64_t MonotonicMs() = 0;
    virtual void Sleep(int milliseconds) = 0;
};

class RealClock final : public Clock {
public:
    LocalTime Now() override;
    std::int64_t MonotonicMs() override;
    void Sleep(int milliseconds) override;
};

// Time moves only when told to: Sleep advances it by the amount slept, Advance by
// any amount. Safe to read from several threads.
class ManualClock final : public Clock {
public:
    explicit ManualClock(const LocalTime& start = LocalTime{2026, 1, 15, 10, 0, 0, 0, 4, 14});
    LocalTime Now() override;
    std::int64_t MonotonicMs() override;
    void Sleep(int milliseconds) override;
    void Advance(std::int64_t milliseconds);
    void SetLocalTime(const LocalTime& time); // keeps the monotonic count
    std::int64_t TotalSlept() const { return slept_.load(); }

private:
    mutable std::mutex mutex_;
    std::int64_t wallStartMs_; // local time at monotonic 0, as ms since the epoch (UTC-free)
    std::atomic<std::int64_t> nowMs_{0};
    std::atomic<std::int64_t> slept_{0};
};

Clock& ProcessClock();
// Installs a clock for the whole process (nullptr restores the real clock).
// Returns the previous one.
Clock* SetProcessClock(Clock* clock);

inline void Sleep(int milliseconds) { ProcessClock().Sleep(milliseconds); }
inline LocalTime GetLocalTime() { return ProcessClock().Now(); }
inline std::int64_t MonotonicMs() { return ProcessClock().MonotonicMs(); }

// RAII installation for tests.
class ScopedClock {
public:
    explicit ScopedClock(Clock& clock) : previous_(SetProcessClock(&clock)) {}
    ~ScopedClock() { SetProcessClock(previous_); }
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    Clock* previous_;
};
