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

// How long the calls that report a program's outcome wait for it to end: a
// program that runs longer (a mail program or browser started in the
// foreground) has started well.
constexpr DWORD kProgramWaitMs = 3000;

// Starts args[0] (looked for on PATH when it holds no '/') with args as its
// argument vector and waits at most waitMs for it to end.
RunResult RunProgram(const std::vector<std::string>& args, DWORD waitMs);

// Tests: while a hook is set, no program is started; the hook receives each
// argument vector instead (args[0] the program as named) and answers
// whether it stands for a program that started and ended well (false: a
// missing program). An empty hook starts programs again.
void SetProgramStartHook(std::function<bool(const std::vector<std::string>& args)> hook);

}  // namespace pel
