#include <gtest/gtest.h>

#include "platform/io/Clock.h"
#include "platform/io/PacedWaits.h"

TEST(ManualClock, SleepAdvancesTimeAcrossDayAndYear) {
    ManualClock clock(LocalTime{2025, 12, 31, 23, 59, 59, 990, 3, 364});
    ScopedClock installed(clock);
    Sleep(20);
    const LocalTime t = GetLocalTime();
    EXPECT_EQ(t.year, 2026);
    EXPECT_EQ(t.month, 1);
    EXPECT_EQ(t.day, 1);
    EXPECT_EQ(t.hour, 0);
    EXPECT_EQ(t.second, 0);
    EXPECT_EQ(t.millisecond, 10);
    EXPECT_EQ(t.dayOfWeek, 4); // 2026-01-01 is a Thursday
    EXPECT_EQ(t.dayOfYear, 0);
    EXPECT_EQ(MonotonicMs(), 20);
    EXPECT_EQ(clock.TotalSlept(), 20);
}

TEST(ManualClock, LeapDayAndSetLocalTime) {
    ManualClock clock(LocalTime{2024, 2, 28, 12, 0, 0, 0, 3, 58});
    clock.Advance(24LL * 3600 * 1000);
    EXPECT_EQ(clock.Now().day, 29);
    EXPECT_EQ(clock.Now().dayOfYear, 59);
    clock.SetLocalTime(LocalTime{2030, 6, 1, 8, 30, 0, 0, 6, 151});
    EXPECT_EQ(clock.Now().year, 2030);
    EXPECT_EQ(clock.MonotonicMs(), 24LL * 3600 * 1000) << "setting the wall time keeps the monotonic count";
}

TEST(ProcessClock, RestoresRealClock) {
    ManualClock manual;
    {
        ScopedClock installed(manual);
        EXPECT_EQ(&ProcessClock(), &manual);
    }
    EXPECT_NE(&ProcessClock(), &manual);
    const LocalTime now = ProcessClock().Now();
    EXPECT_GE(now.year, 2024);
}

// Waits scheduled from deadlines: a late wake-up (the clock moved on by itself
// after a sleep) shortens the next wait, and a step of its own length starts the
// next wait from its end.
TEST(PacedWaits, ALateWakeUpIsNotAddedAgainByTheNextWait) {
    ManualClock clock;
    ScopedClock installed(clock);
    PacedWaits pace;
    pace.Wait(10);
    EXPECT_EQ(MonotonicMs(), 10);
    clock.Advance(3); // woke 3 ms late
    pace.Wait(10);
    EXPECT_EQ(MonotonicMs(), 20);
    clock.Advance(25); // later than the whole next wait: it ends at once
    pace.Wait(10);
    EXPECT_EQ(MonotonicMs(), 45);
    pace.Restart(); // a write took those 25 ms: the next wait counts from its end
    pace.Wait(10);
    EXPECT_EQ(MonotonicMs(), 55);
    clock.Advance(7); // woke 7 ms after a step that ended at 57
    pace.RestartFrom(57);
    pace.Wait(10);
    EXPECT_EQ(MonotonicMs(), 67);
    pace.RestartFrom(MonotonicMs() + 40); // an end still ahead is no end: from now
    pace.Wait(10);
    EXPECT_EQ(MonotonicMs(), 77);
    // A deadline set without sleeping, for a wait that may end early.
    EXPECT_EQ(pace.Next(30), 107);
    EXPECT_EQ(pace.Left(), 30);
    EXPECT_EQ(clock.TotalSlept(), 10 + 7 + 10 + 0 + 5 + 10);
}

// On the real clock a wait begun part of the way into a millisecond still lasts
// its whole length.
TEST(PacedWaits, OnTheRealClockAWaitBegunInsideAMillisecondLastsItsWholeLength) {
    ASSERT_TRUE(ProcessClockIsReal());
    for (const std::int64_t intoNs : {100000, 500000, 900000}) {
        while (SteadyNs() % 1000000 < intoNs || SteadyNs() % 1000000 > intoNs + 50000) {
        }
        std::int64_t start = SteadyNs();
        PacedWaits pace;
        pace.Wait(3);
        EXPECT_GE(SteadyNs() - start, 3000000) << intoNs;
        while (SteadyNs() % 1000000 < intoNs) {
        }
        pace.Restart();
        start = SteadyNs();
        pace.Wait(2);
        EXPECT_GE(SteadyNs() - start, 2000000) << intoNs;
    }
}

// The waits between one thread's frames: a wait that follows another goes on
// from its deadline; after an exchange, or a pause longer than a late wake-up,
// from now.
TEST(PacedWaits, AWaitBetweenFramesFollowsTheOneBeforeOnlyWhenNothingCameBetween) {
    ManualClock clock;
    ScopedClock installed(clock);
    ThreadPace().Restart();
    PacedSleep(20);
    clock.Advance(4); // woke late
    PacedSleep(10);
    EXPECT_EQ(MonotonicMs(), 30);
    clock.Advance(50); // work, not a late wake-up
    PacedSleep(10);
    EXPECT_EQ(MonotonicMs(), 90);
    clock.Advance(2);
    ThreadPace().Restart(); // an exchange ended here
    PacedSleep(10);
    EXPECT_EQ(MonotonicMs(), 102);
    ManualClock other; // a clock behind the deadline: from its own now
    ScopedClock again(other);
    PacedSleep(10);
    EXPECT_EQ(MonotonicMs(), 10);
}
