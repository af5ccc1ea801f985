// The one internal consistency check. A failed check never stops the program:
// with a debug dump file open, a line naming the check is written to the dump
// and painted on the main window; without one nothing visible happens.
#pragma once

#include "win/types.h"

void ReportRequirementFailure(const char* code);
// Inline: the checks sit on hot paths, and only a failure costs a call.
inline void Requirement(bool ok, const char* code) {
    if (!ok)
        ReportRequirementFailure(code);
}

// Observers of failed checks, called for every failure whether or not a dump
// file is open (tests record the codes that fire through this).
typedef void (*RequirementObserver)(const char* code);
void SetRequirementObserver(RequirementObserver observer);

// The graphics library installs the painter that shows a report on the main
// window; it receives the whole report line.
typedef void (*RequirementPainter)(const char* line);
void SetRequirementPainter(RequirementPainter painter);
