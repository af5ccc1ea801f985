// Default file names of the form y08m12d13_000: the date of today and a
// running number per day, kept in the registry value "S1" under the
// editor's key between sessions.
#pragma once

#include "win/types.h"

class StringA;

// The editor's registry key (HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE).
extern const char* const kEditorRegistryKey;

// Bits 16-31 the PackedDate it counts for, bits 0-15 the number of the name
// generated that day; kept here between generating a name and saving it.
u32 UniqueNameCounter();

// Takes the next number of today (number 0 when the stored counter is of
// another day or cannot be read) and formats the name into out.
void MakeUniqueDateName(StringA& out);
// "y%02dm%02dd%02d_%03d" of the counter's year, month, day and the low 10
// bits of its number (up to 14 characters).
void FormatUniqueDateName(StringA& out, u32 counter);
// Stores the kept counter as "S1"; a failed write is not reported.
void SaveUniqueNameCounter();
