/*
 * Installs an observer that appends each fired code to one process-wide list under a mutex that
 * every reader and writer takes; the recorder reads and clears that list and removes the observer
 * when destroyed.
 */
#include "foundation/testsupport/RequirementRecorder.h"

#include <algorithm>
#include <mutex>

#include "foundation/Requirement.h"

namespace {
std::mutex recordMutex;
std::vector<std::string> recorded;

void Record(const char* code) {
    std::lock_guard<std::mutex> guard(recordMutex);
    // A null code is kept as an empty string.
    recorded.emplace_back(code ? code : "");
}
}  // namespace

RequirementRecorder::RequirementRecorder() {
    // Cleared before the observer goes in, so codes from before this recorder never show.
    Clear();
    SetRequirementObserver(&Record);
}

RequirementRecorder::~RequirementRecorder() { SetRequirementObserver(nullptr); }

std::vector<std::string> RequirementRecorder::Codes() const {
    std::lock_guard<std::mutex> guard(recordMutex);
    return recorded;
}

bool RequirementRecorder::Fired(const std::string& code) const { return Count(code) > 0; }

size_t RequirementRecorder::Count(const std::string& code) const {
    std::lock_guard<std::mutex> guard(recordMutex);
    return static_cast<size_t>(std::count(recorded.begin(), recorded.end(), code));
}

void RequirementRecorder::Clear() {
    std::lock_guard<std::mutex> guard(recordMutex);
    recorded.clear();
}
