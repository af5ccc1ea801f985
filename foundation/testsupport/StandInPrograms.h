// Recording stand-ins for the desktop programs the editor starts (xdg-open,
// xdg-email ...): small scripts in a folder of their own, put first on PATH
// while the object lives. Each run appends its program name and arguments
// to a log that the test reads back; each ends with the status the test set
// for it (0 unless told), or, while the program is held, waits once started
// until the test lets it go with the status to end with.
#pragma once

#include <sys/types.h>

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
    // From now on every run of the program waits, once it has noted its run,
    // until Release lets it go.
    void Hold(const std::string& name);
    // Lets one waiting run of the program end with that status (a run just
    // started is waited for); false when none waited within 30 s.
    bool Release(const std::string& name, int status);
    // The process id of the program's latest held run (0: none yet).
    pid_t HeldPid(const std::string& name) const;
    // The state letter /proc gives the program's latest held run ('S'
    // waiting, 'Z' ended but not waited for by its parent ...); 0 once it is
    // gone: ended and waited for.
    char HeldRunState(const std::string& name) const;
    // Waits until the latest held run is gone; false when it still ran, or
    // stayed a zombie, for 30 s.
    bool AwaitHeldRunGone(const std::string& name) const;
    // Waits until the programs have been run that many times in all; false
    // when they had not within 30 s.
    bool AwaitCalls(size_t count) const;
    // Every run so far, in order: the program's name, then its arguments.
    std::vector<std::vector<std::string>> Calls() const;
    void ClearCalls();
    const std::string& Folder() const { return dir_.Path(); }

private:
    TempDir dir_;
    std::string oldPath_;
    bool hadPath_ = false;
};
