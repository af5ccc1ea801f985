/*
 * Packs the local date, wraps the system time call and names the months.
 */
#include "foundation/Dates.h"

#include "foundation/StringA.h"
#include "win/kernel.h"

PackedDate TodayPackedDate() {
    SYSTEMTIME t;
    GetLocalTime(&t);
    // The year keeps only its last two digits so that it fits bits 9-15.
    return static_cast<PackedDate>((t.wYear % 100) << 9 | (t.wMonth & 0xF) << 5 | (t.wDay & 0x1F));
}

void GetSystemFileTime(FILETIME* out) { GetSystemTimeAsFileTime(out); }

void MonthAbbreviation(StringA& out, u16 month) {
    static const char names[12][4] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    if (month >= 1 && month <= 12)
        out.Assign(names[month - 1]);
}
