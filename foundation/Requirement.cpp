/*
 * Reports a failed check to the observer first, so tests see every code even with no dump file,
 * and then, only while the dump is open, writes the report line and hands it to the painter.
 */
#include "foundation/Requirement.h"

#include <atomic>
#include <cstdio>

#include "foundation/DebugDump.h"

namespace {
// Atomic, so a setter on one thread and a report on another each see a whole pointer.
std::atomic<RequirementObserver> observer{nullptr};
std::atomic<RequirementPainter> painter{nullptr};
}  // namespace

void SetRequirementObserver(RequirementObserver o) { observer.store(o); }
void SetRequirementPainter(RequirementPainter p) { painter.store(p); }

void ReportRequirementFailure(const char* code) {
    if (RequirementObserver o = observer.load())
        o(code);
    if (!DebugDump::IsOpen())
        return;
    // The lock covers formatting, writing and painting, since all three use the one shared dump
    // buffer.
    DebugDump::Lock();
    snprintf(DebugDump::Buffer(), DebugDump::kBufferSize, "!!!! Requirement falure !!!!!! :   %s\n", code);
    DebugDump::WriteBuffer();
    if (RequirementPainter p = painter.load())
        p(DebugDump::Buffer());
    DebugDump::Unlock();
}
