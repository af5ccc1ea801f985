// Today's date packed into 16 bits, the system time, month names.
#pragma once

#include "win/types.h"

class StringA;

// Bits 0-4 day (1-31), bits 5-8 month (1-12), bits 9-15 the year modulo 100.
typedef u16 PackedDate;

PackedDate TodayPackedDate();
void GetSystemFileTime(FILETIME* out);
// "Jan" to "Dec" for months 1 to 12; other months leave out unchanged.
void MonthAbbreviation(StringA& out, u16 month);
