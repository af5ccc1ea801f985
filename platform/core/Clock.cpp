/*
 * Implements the Windows clock calls on POSIX clocks, with a test clock that can replace them.
 * Wall time is held as 100-ns ticks since 1601. FileTimeFromSystemTime and SystemTimeFromFileTime
 * convert through timegm and gmtime_r plus the 1601–1970 offset. testNow and testTicks, shared
 * under clockMutex, override the wall clock and GetTickCount once set. AdvanceTestClock moves
 * whichever are set, and ClearTestClock returns both to the real clocks.
 */
#include <time.h>

#include <mutex>
#include <optional>

#include "platform/core/TestClock.h"

namespace {

constexpr u64 kTicksPerSecond = 10000000;
// Seconds from 1601-01-01 to 1970-01-01.
constexpr i64 kEpochDifference = 11644473600;

std::mutex clockMutex;
// Empty means the real clock is read; set by SetTestClock, moved by AdvanceTestClock.
std::optional<u64> testNow;  // 100-ns ticks since 1601
std::optional<DWORD> testTicks;

// Copies the value out under the lock, so callers convert it without holding the mutex.
std::optional<u64> TestNow() {
    std::lock_guard<std::mutex> lock(clockMutex);
    return testNow;
}

void FromTm(const tm& t, u32 milliseconds, SYSTEMTIME* out) {
    out->wYear = static_cast<WORD>(t.tm_year + 1900);
    out->wMonth = static_cast<WORD>(t.tm_mon + 1);
    out->wDayOfWeek = static_cast<WORD>(t.tm_wday);
    out->wDay = static_cast<WORD>(t.tm_mday);
    out->wHour = static_cast<WORD>(t.tm_hour);
    out->wMinute = static_cast<WORD>(t.tm_min);
    out->wSecond = static_cast<WORD>(t.tm_sec);
    out->wMilliseconds = static_cast<WORD>(milliseconds);
}

}  // namespace

namespace pel {

bool FileTimeFromSystemTime(const SYSTEMTIME& s, u64* out) {
    if (s.wYear < 1601 || s.wMonth < 1 || s.wMonth > 12 || s.wDay < 1 || s.wHour > 23 || s.wMinute > 59 ||
        s.wSecond > 59 || s.wMilliseconds > 999)
        return false;
    tm t{};
    t.tm_year = s.wYear - 1900;
    t.tm_mon = s.wMonth - 1;
    t.tm_mday = s.wDay;
    t.tm_hour = s.wHour;
    t.tm_min = s.wMinute;
    t.tm_sec = s.wSecond;
    // timegm normalises out-of-range fields: February 30 becomes a day in March, and day 32 of
    // January becomes February 1. The day check below catches both; wDayOfWeek is never read.
    time_t seconds = timegm(&t);
    if (t.tm_mday != s.wDay)  // normalised: the day does not exist in that month
        return false;
    *out = static_cast<u64>(seconds + kEpochDifference) * kTicksPerSecond + u64{s.wMilliseconds} * 10000;
    return true;
}

void SystemTimeFromFileTime(u64 ticks, SYSTEMTIME* out) {
    // Whole seconds since 1970 go to gmtime_r; the leftover ticks divided by 10000 give
    // milliseconds, so 1234567 leftover ticks give 123 ms.
    time_t seconds = static_cast<time_t>(ticks / kTicksPerSecond) - kEpochDifference;
    tm t{};
    gmtime_r(&seconds, &t);
    FromTm(t, static_cast<u32>((ticks % kTicksPerSecond) / 10000), out);
}

bool SetTestClock(const SYSTEMTIME& localTime) {
    u64 ticks = 0;
    if (!FileTimeFromSystemTime(localTime, &ticks))
        return false;
    std::lock_guard<std::mutex> lock(clockMutex);
    testNow = ticks;
    return true;
}

void SetTestTickCount(DWORD ticks) {
    std::lock_guard<std::mutex> lock(clockMutex);
    testTicks = ticks;
}

void AdvanceTestClock(DWORD milliseconds) {
    std::lock_guard<std::mutex> lock(clockMutex);
    // Only clocks already set move; one left unset keeps following the real clock.
    if (testNow)
        *testNow += u64{milliseconds} * 10000;
    if (testTicks)
        *testTicks += milliseconds;
}

void ClearTestClock() {
    std::lock_guard<std::mutex> lock(clockMutex);
    testNow.reset();
    testTicks.reset();
}

}  // namespace pel

void GetLocalTime(LPSYSTEMTIME out) {
    if (auto now = TestNow()) {
        pel::SystemTimeFromFileTime(*now, out);
        return;
    }
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    tm t{};
    localtime_r(&ts.tv_sec, &t);
    FromTm(t, static_cast<u32>(ts.tv_nsec / 1000000), out);
}

void GetSystemTime(LPSYSTEMTIME out) {
    FILETIME ft;
    GetSystemTimeAsFileTime(&ft);
    pel::SystemTimeFromFileTime((u64{ft.dwHighDateTime} << 32) | ft.dwLowDateTime, out);
}

void GetSystemTimeAsFileTime(FILETIME* out) {
    u64 ticks;
    if (auto now = TestNow()) {
        ticks = *now;
    } else {
        timespec ts{};
        clock_gettime(CLOCK_REALTIME, &ts);
        ticks = static_cast<u64>(ts.tv_sec + kEpochDifference) * kTicksPerSecond + static_cast<u64>(ts.tv_nsec) / 100;
    }
    out->dwLowDateTime = static_cast<DWORD>(ticks);
    out->dwHighDateTime = static_cast<DWORD>(ticks >> 32);
}

DWORD GetTickCount() {
    {
        // The lock is released at the end of this block, before the real clock is read.
        std::lock_guard<std::mutex> lock(clockMutex);
        if (testTicks)
            return *testTicks;
    }
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Milliseconds from the monotonic clock, cut to 32 bits by the cast, so the count wraps as a
    // DWORD does.
    return static_cast<DWORD>(static_cast<u64>(ts.tv_sec) * 1000 + static_cast<u64>(ts.tv_nsec) / 1000000);
}
