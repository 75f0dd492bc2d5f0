/*
 * Converts between calendar fields and a millisecond count, and keeps the one clock that the
 * process-wide Sleep, GetLocalTime and MonotonicMs go through. RealClock reads the system's
 * clocks; ManualClock adds a counter, moved by Sleep and Advance, to a stored starting time. The
 * installed clock is borrowed, so it must outlive its installation.
 */
#include "platform/io/Clock.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace {

RealClock g_realClock;
// Never null: SetProcessClock puts g_realClock in place of a null pointer.
std::atomic<Clock*> g_processClock{&g_realClock};

// Days from 1970-01-01 for a proleptic Gregorian date (H. Hinnant's algorithm).
std::int64_t DaysFromCivil(int y, int m, int d) {
    // Years are counted from March, so a leap day falls at the end: 2026-01-15 becomes year 2025,
    // day 320, and the result is 20468.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * static_cast<unsigned>(m + (m > 2 ? -3 : 9)) + 2) / 5 + static_cast<unsigned>(d) - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

} // namespace

LocalTime FromEpochMs(std::int64_t ms) {
    // Rounds down before 1970 too: -1 ms is day -1 with a rest of 86399999, which is 23:59:59.999.
    std::int64_t days = ms >= 0 ? ms / 86400000 : -((-ms + 86399999) / 86400000);
    std::int64_t rest = ms - days * 86400000;
    LocalTime t;
    t.millisecond = static_cast<int>(rest % 1000);
    rest /= 1000;
    t.second = static_cast<int>(rest % 60);
    t.minute = static_cast<int>((rest / 60) % 60);
    t.hour = static_cast<int>(rest / 3600);
    // Adding 11 keeps the sum positive for negative days: day -1 gives 10 % 7 = 3, Wednesday.
    t.dayOfWeek = static_cast<int>((days % 7 + 11) % 7); // 1970-01-01 was a Thursday
    const std::int64_t z = days + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // mp counts from March as 0, so 10 and 11 are January and February, which belong to the next
    // calendar year.
    t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    t.year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (t.month <= 2));
    t.dayOfYear = static_cast<int>(days - DaysFromCivil(t.year, 1, 1));
    return t;
}

std::int64_t ToEpochMs(const LocalTime& t) {
    return ((DaysFromCivil(t.year, t.month, t.day) * 24 + t.hour) * 60 + t.minute) * 60000LL + t.second * 1000LL +
           t.millisecond;
}


LocalTime RealClock::Now() {
    const auto now = std::chrono::system_clock::now();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    LocalTime t;
    t.year = local.tm_year + 1900;
    t.month = local.tm_mon + 1;
    t.day = local.tm_mday;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    t.second = local.tm_sec;
    t.millisecond = static_cast<int>(ms % 1000);
    t.dayOfWeek = local.tm_wday;
    t.dayOfYear = local.tm_yday;
    return t;
}

std::int64_t RealClock::MonotonicMs() {
    // The steady clock does not jump when the system time is set; only differences between two
    // readings mean something.
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void RealClock::Sleep(int milliseconds) {
    if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

ManualClock::ManualClock(const LocalTime& start) : wallStartMs_(ToEpochMs(start)) {}

LocalTime ManualClock::Now() {
    // The lock guards wallStartMs_ against SetLocalTime; the counter is atomic and is read
    // elsewhere without it.
    std::lock_guard<std::mutex> lock(mutex_);
    return FromEpochMs(wallStartMs_ + nowMs_.load());
}

std::int64_t ManualClock::MonotonicMs() { return nowMs_.load(); }

void ManualClock::Sleep(int milliseconds) {
    if (milliseconds <= 0) return;
    // Returns at once; time passed by calling Advance directly is not counted as slept.
    slept_ += milliseconds;
    Advance(milliseconds);
}

void ManualClock::Advance(std::int64_t milliseconds) {
    if (milliseconds > 0) nowMs_ += milliseconds;
}

void ManualClock::SetLocalTime(const LocalTime& time) {
    std::lock_guard<std::mutex> lock(mutex_);
    // With the counter at 5000, setting 10:00:00 stores 09:59:55, so Now gives 10:00:00.
    wallStartMs_ = ToEpochMs(time) - nowMs_.load();
}

Clock& ProcessClock() { return *g_processClock.load(); }

Clock* SetProcessClock(Clock* clock) { return g_processClock.exchange(clock ? clock : &g_realClock); }
