#include <gtest/gtest.h>

#include "platform/io/Clock.h"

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
