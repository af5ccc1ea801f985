/*
 * Checks the clock layer against a fixed test clock, set and advanced through pel calls and read
 * back through GetLocalTime, GetSystemTimeAsFileTime and GetTickCount, then against the real clock
 * and the calendar conversions. TearDown clears the test clock after every test, so the real-clock
 * test never runs on a fixed time.
 */
#include <gtest/gtest.h>

#include "platform/core/TestClock.h"

namespace {

// Value-initialisation leaves wDayOfWeek zero, so the weekdays checked below are computed by the
// clock itself.
SYSTEMTIME Make(WORD y, WORD mo, WORD d, WORD h = 0, WORD mi = 0, WORD s = 0, WORD ms = 0) {
    SYSTEMTIME t{};
    t.wYear = y;
    t.wMonth = mo;
    t.wDay = d;
    t.wHour = h;
    t.wMinute = mi;
    t.wSecond = s;
    t.wMilliseconds = ms;
    return t;
}

u64 Ticks(const FILETIME& f) { return (u64{f.dwHighDateTime} << 32) | f.dwLowDateTime; }

class ClockTest : public ::testing::Test {
protected:
    void TearDown() override { pel::ClearTestClock(); }
};

TEST_F(ClockTest, TestClockFixesLocalTimeFileTimeAndTicks) {
    ASSERT_TRUE(pel::SetTestClock(Make(2008, 12, 13, 23, 59, 59, 500)));
    EXPECT_FALSE(pel::SetTestClock(Make(2008, 2, 30)));  // refused, the time set stays
    pel::SetTestTickCount(1000);
    SYSTEMTIME t;
    GetLocalTime(&t);
    EXPECT_EQ(t.wYear, 2008);
    EXPECT_EQ(t.wMonth, 12);
    EXPECT_EQ(t.wDay, 13);
    EXPECT_EQ(t.wDayOfWeek, 6);  // a Saturday
    EXPECT_EQ(t.wHour, 23);
    EXPECT_EQ(t.wMilliseconds, 500);
    FILETIME f;
    // The half second adds 500 ms × 10 000 = 5 000 000 intervals to the whole seconds scaled by 10
    // 000 000.
    GetSystemTimeAsFileTime(&f);
    // 2008-12-13 23:59:59.5 UTC in 100-ns intervals since 1601.
    EXPECT_EQ(Ticks(f), (u64{1229212799} + 11644473600ull) * 10000000ull + 5000000ull);
    EXPECT_EQ(GetTickCount(), 1000u);

    // From 23:59:59.500, 500 ms lands on 00:00:00.000 of the 14th, a Sunday, hence wDayOfWeek 0;
    // the tick count moves by the same 500.
    pel::AdvanceTestClock(500);  // crosses midnight
    GetLocalTime(&t);
    EXPECT_EQ(t.wDay, 14);
    EXPECT_EQ(t.wHour, 0);
    EXPECT_EQ(t.wDayOfWeek, 0);
    EXPECT_EQ(GetTickCount(), 1500u);
}

TEST_F(ClockTest, RealClockRunsForwardAndAgreesWithTheCalendar) {
    FILETIME a, b;
    GetSystemTimeAsFileTime(&a);
    SYSTEMTIME utc;
    GetSystemTime(&utc);
    GetSystemTimeAsFileTime(&b);
    EXPECT_LE(Ticks(a), Ticks(b));
    u64 fromCalendar = 0;
    ASSERT_TRUE(pel::FileTimeFromSystemTime(utc, &fromCalendar));
    // One millisecond is 10 000 intervals, so the truncated calendar value may lie up to that far
    // below a.
    EXPECT_GE(fromCalendar + 10000, Ticks(a));  // millisecond resolution
    EXPECT_LE(fromCalendar, Ticks(b));
    EXPECT_GE(utc.wYear, 2024);
    DWORD t1 = GetTickCount();
    DWORD t2 = GetTickCount();
    // Unsigned subtraction keeps the difference right even if the count wraps between the reads.
    EXPECT_LE(t2 - t1, 1000u);
}

TEST_F(ClockTest, CalendarConversionsRoundTripAndRefuseImpossibleDates) {
    const SYSTEMTIME good[] = {Make(1601, 1, 1), Make(2000, 2, 29, 12, 30, 15, 999), Make(2038, 1, 19, 3, 14, 8),
                               Make(2016, 12, 31, 23, 59, 59)};
    for (const SYSTEMTIME& s : good) {
        u64 ticks = 0;
        ASSERT_TRUE(pel::FileTimeFromSystemTime(s, &ticks));
        SYSTEMTIME back;
        pel::SystemTimeFromFileTime(ticks, &back);
        EXPECT_EQ(back.wYear, s.wYear);
        EXPECT_EQ(back.wMonth, s.wMonth);
        EXPECT_EQ(back.wDay, s.wDay);
        EXPECT_EQ(back.wSecond, s.wSecond);
        EXPECT_EQ(back.wMilliseconds, s.wMilliseconds);
    }
    // 2001 is no leap year, there is no month 13 and no April 31st, 1600 precedes the 1601 epoch,
    // and hours stop at 23.
    const SYSTEMTIME bad[] = {Make(2001, 2, 29), Make(2008, 13, 1), Make(2008, 4, 31), Make(1600, 1, 1),
                              Make(2008, 1, 1, 24)};
    for (const SYSTEMTIME& s : bad) {
        u64 ticks = 0;
        EXPECT_FALSE(pel::FileTimeFromSystemTime(s, &ticks)) << s.wYear << "-" << s.wMonth << "-" << s.wDay;
    }
}

}  // namespace
