// Starting programs: an argument vector handed to posix_spawn, never to a
// shell. The kernel calls (CreateProcessA), the shell's opener
// (ShellExecuteA) and the mail call (MAPISendMail) all start theirs here.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "win/types.h"

namespace pel {

// How a program that a call waits for ended.
enum class RunOutcome {
    Missing,    // it could not be started (not found, not executable)
    Failed,     // it ended with a non-zero status or by a signal
    Succeeded,  // it ended with status 0
    Running,    // it still ran when the wait ended; it is reaped later
};
struct RunResult {
    RunOutcome outcome = RunOutcome::Missing;
    int status = 0;  // Failed: the exit status (128 + signal); Missing: the errno
};

// How long the hand-off calls (the mail call, the shell's opener) wait for
// the desktop's program to end. The program's own result is theirs:
// xdg-email and xdg-open end once they have handed the mail or the page
// over, having tried every program they know, which may take seconds. Only
// a program still running after this long (a mail program or browser that
// stays in the foreground) has taken what it was given.
constexpr DWORD kHandOffLimitMs = 30000;
// That limit, unless PELMARET_HANDOFF_LIMIT_MS names another number of
// milliseconds (tests shorten it).
DWORD HandOffLimitMs();

// Starts args[0] (looked for on PATH when it holds no '/') with args as its
// argument vector and waits at most waitMs for it to end.
RunResult RunProgram(const std::vector<std::string>& args, DWORD waitMs);

// Tests: while a hook is set, no program is started; the hook receives each
// argument vector instead (args[0] the program as named) and answers
// whether it stands for a program that started and ended well (false: a
// missing program). An empty hook starts programs again.
void SetProgramStartHook(std::function<bool(const std::vector<std::string>& args)> hook);

}  // namespace pel
