// The temporary files of safe replacements (pel::CreateReplacementFile): how
// they are named, how an unnamed one is given a name, and how the named ones
// that a crashed process left behind are found and removed.
//
// A replacement is written to an unnamed file (O_TMPFILE) in the target's
// folder where the file system allows it, so that a crash while it is
// written leaves nothing. Only for the rename over the target does it get a
// name, ".<target name>." and six letters or digits (the target name cut
// where the whole would be longer than a name may be), linked a moment before
// the rename; a file system without unnamed files gets such a name from the
// start. While a process may still use such a file it holds an exclusive
// flock on it (a finished replacement, which keeps no descriptor, is listed
// as waiting instead), so a leftover is a file of that pattern that no one
// holds: the next replacement of the same target removes it.
#pragma once

#include <string>

#include "win/types.h"

namespace pel {

// ".<name>." and six letters, in the target's folder; a name too long for
// that is cut, between characters, to what the folder takes.
std::string ReplacementSibling(const std::string& target, unsigned seed);
// Whether a folder entry is a temporary sibling of that target's file name.
bool IsReplacementSiblingOf(const std::string& entry, const std::string& targetName);
// A seed for ReplacementSibling that differs between calls and processes.
unsigned ReplacementSeed();

// Removes the temporary siblings of the target that no process holds and
// that this process does not keep as finished replacements. Only regular
// files of this user are removed.
void RemoveLeftoverReplacements(const std::string& target);

// A finished replacement keeps its named temporary file without a
// descriptor (and so without a lock) until it is committed or abandoned.
void NoteWaitingReplacement(const std::string& temp);
void ForgetWaitingReplacement(const std::string& temp);

// Opens an unnamed file in the folder with that mode; -1 when the file
// system refuses or the file could not be given a name later.
int OpenUnnamedFile(const std::string& folder, unsigned mode);
// Gives an open unnamed file a temporary name beside the target; the name,
// or empty with errno set.
std::string NameUnnamedFile(int fd, const std::string& target);
// Takes the exclusive lock that marks a temporary file as in use.
void HoldReplacement(int fd);

// For tests: unnamed files are not used while this is false (as on a file
// system that refuses them).
void SetUnnamedReplacementFiles(bool allowed);

// For tests of saves cut short: the process kills itself (SIGKILL) once a
// replacement has written that many bytes to its file, or, given
// kKillBeforeRename, when a complete replacement is about to be renamed over
// its target; given kStopBeforeRename it stops itself there (SIGSTOP) and
// goes on when it is continued. 0 turns it off.
constexpr i64 kKillBeforeRename = -1;
constexpr i64 kStopBeforeRename = -2;
void KillDuringReplacement(i64 point);
// Called by the writer: bytes written to a replacement so far.
void ReplacementBytesWritten(u64 total);
void ReplacementAboutToRename();

// For tests of the order of a replacement's steps: each step is told to the
// observer just before its system call (null: to no one).
enum class ReplacementStep { kWrite, kSyncFile, kRename, kSyncFolder };
void ObserveReplacementSteps(void (*observer)(ReplacementStep));
// Called by the writer before each step.
void ReplacementStepTaken(ReplacementStep step);

}  // namespace pel
