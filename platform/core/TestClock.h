// A wall clock and tick count that tests can fix. While a test time is set,
// GetLocalTime reports it, GetSystemTime and GetSystemTimeAsFileTime report
// the same instant (the test clock has no zone offset), and the tick count
// is the one set. Waits and sleeps always use the real monotonic clock.
#pragma once

#include "win/kernel.h"

namespace pel {

// False, and no change, for a date that does not exist.
bool SetTestClock(const SYSTEMTIME& localTime);
void SetTestTickCount(DWORD ticks);
// Moves a set test clock and tick count on by the given milliseconds.
void AdvanceTestClock(DWORD milliseconds);
// Back to the real clock.
void ClearTestClock();

// Conversions between the calendar form and 100-ns intervals since
// 1601-01-01; false for a calendar date that does not exist.
bool FileTimeFromSystemTime(const SYSTEMTIME& time, u64* out);
void SystemTimeFromFileTime(u64 ticks, SYSTEMTIME* out);

}  // namespace pel
