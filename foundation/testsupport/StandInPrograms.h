// Recording stand-ins for the desktop programs the editor starts (xdg-open,
// xdg-email ...): small scripts in a folder of their own, put first on PATH
// while the object lives. Each run appends its program name and arguments
// to a log that the test reads back; each ends with the status the test set
// for it (0 unless told).
#pragma once

#include <string>
#include <vector>

#include "foundation/testsupport/TempDir.h"

class StandInPrograms {
public:
    enum class Path {
        First,  // the stand-ins' folder before the search path as it was
        Only,   // the stand-ins' folder alone: every other program is missing
    };
    explicit StandInPrograms(const std::vector<std::string>& names, Path path = Path::First);
    ~StandInPrograms();
    StandInPrograms(const StandInPrograms&) = delete;
    StandInPrograms& operator=(const StandInPrograms&) = delete;

    void SetStatus(const std::string& name, int status);
    // Takes the program away (with Path::Only it is then missing).
    void Remove(const std::string& name);
    // Every run so far, in order: the program's name, then its arguments.
    std::vector<std::vector<std::string>> Calls() const;
    void ClearCalls();
    const std::string& Folder() const { return dir_.Path(); }

private:
    TempDir dir_;
    std::string oldPath_;
    bool hadPath_ = false;
};
