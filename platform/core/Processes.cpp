// Processes: started with posix_spawn from an argument vector, reaped by a
// waiting thread, their handles waitable kernel objects.
#include "platform/core/Processes.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/core/HostPath.h"
#include "platform/core/Waitable.h"
#include "win/kernel.h"

// Spawned programs are handed the current environment.
extern char** environ;

namespace pel {
namespace {

// Guards startHook; Hooked copies the hook under it and calls it outside, so the hook itself may
// call SetProgramStartHook.
std::mutex hookLock;
std::function<bool(const std::vector<std::string>&)> startHook;

// A started program. One reference belongs to the thread that reaps it,
// one to each handle.
class ProcessObject final : public Waitable {
public:
    // references counts the handles and the reaper thread; the object deletes itself when the last
    // one is released.
    ProcessObject(pid_t pid, int references) : pid_(pid), refs_(references) {}

    pid_t Pid() const { return pid_; }
    // STILL_ACTIVE until Ended has run, then the stored code.
    DWORD ExitCode() {
        std::lock_guard<std::mutex> g(mutex_);
        return ended_ ? code_ : STILL_ACTIVE;
    }
    // The waiters are woken after the lock is dropped.
    void Ended(DWORD code) {
        {
            std::lock_guard<std::mutex> g(mutex_);
            code_ = code;
            ended_ = true;
        }
        changed_.notify_all();
    }
    // fetch_sub returns the old count, so 1 means this was the last reference.
    void Release() {
        if (refs_.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }
    void CloseHandleRef() override { Release(); }

private:
    // Signalled once Ended has run.
    bool IsSignalledLocked() const override { return ended_; }

    pid_t pid_;
    std::atomic<int> refs_;
    bool ended_ = false;
    DWORD code_ = 0;
};

// Exit status 3 gives 3; death by signal 9 gives 137; any other status gives 255.
DWORD StatusCode(int status) {
    if (WIFEXITED(status))
        return static_cast<DWORD>(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return 128u + static_cast<DWORD>(WTERMSIG(status));
    return 255u;
}

// Waits for the program on a thread of its own, so that no program is left
// a zombie, whoever keeps its handle.
void Reap(ProcessObject* process) {
    // The thread holds a reference of its own and releases it only after Ended, so the object
    // outlives every handle closed before the program ends. An interrupted waitpid is retried; a
    // failed one reports 255.
    std::thread([process] {
        int status = 0;
        pid_t r;
        do
            r = waitpid(process->Pid(), &status, 0);
        while (r < 0 && errno == EINTR);
        process->Ended(r < 0 ? 255u : StatusCode(status));
        process->Release();
    }).detach();
}

// Starts the program; 0 or the errno of the failure.
int Spawn(const std::string& program, const std::vector<std::string>& args, pid_t* pid) {
    // argv points into args, which outlive the spawn call; the const_cast fits posix_spawn's char*
    // const* argument.
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child reads from /dev/null and inherits no descriptor above stderr.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // An empty mask and every signal set to its default action, so handlers or blocks set in this
    // process do not carry over to the child.
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    // "tool" is looked up on PATH by posix_spawnp; "bin/tool" or "/usr/bin/tool" is run as given.
    const bool onPath = program.find('/') == std::string::npos;
    int rc = onPath ? posix_spawnp(pid, program.c_str(), &actions, &attributes, argv.data(), environ)
                    : posix_spawn(pid, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself rather than setting errno.
    return rc;
}

// The hook standing in for a start, when one is set: true with its answer.
bool Hooked(const std::vector<std::string>& args, bool* started) {
    // A copy, so that the call runs without holding hookLock.
    std::function<bool(const std::vector<std::string>&)> hook;
    {
        std::lock_guard<std::mutex> g(hookLock);
        hook = startHook;
    }
    if (!hook)
        return false;
    *started = hook(args);
    return true;
}

// Starts the program with a process object holding the given references
// besides the reaper's; null with the errno in *error.
ProcessObject* Start(const std::vector<std::string>& args, int references, int* error) {
    *error = 0;
    // A hooked start makes an object with pid -1 that has already ended with code 0 and has no
    // reaper, so it holds just the given references; a refused one fails with ENOENT.
    bool started = false;
    if (Hooked(args, &started)) {
        if (!started) {
            *error = ENOENT;
            return nullptr;
        }
        auto* p = new ProcessObject(-1, references);
        p->Ended(0);
        return p;
    }
    pid_t pid = -1;
    // An empty argument vector or program name counts as a missing program.
    if (args.empty() || args[0].empty()) {
        *error = ENOENT;
        return nullptr;
    }
    *error = Spawn(args[0], args, &pid);
    if (*error != 0)
        return nullptr;
    // One more reference for the reaper thread started next.
    auto* p = new ProcessObject(pid, references + 1);
    Reap(p);
    return p;
}

}  // namespace

// "5000" gives 5000; an unset or empty variable, trailing characters as in "5s", a minus sign
// (strtoul would wrap it), overflow, or INFINITE and above all give kHandOffLimitMs.
DWORD HandOffLimitMs() {
    const char* set = std::getenv("PELMARET_HANDOFF_LIMIT_MS");
    if (!set || !*set)
        return kHandOffLimitMs;
    char* end = nullptr;
    errno = 0;
    const unsigned long ms = std::strtoul(set, &end, 10);
    if (errno != 0 || *end != 0 || set[0] == '-' || ms >= INFINITE)
        return kHandOffLimitMs;
    return static_cast<DWORD>(ms);
}

RunResult RunProgram(const std::vector<std::string>& args, DWORD waitMs) {
    int error = 0;
    // One reference for this call, released at the end; if the program still runs, the reaper's
    // reference keeps the object until it ends.
    ProcessObject* p = Start(args, 1, &error);
    if (!p)
        return RunResult{RunOutcome::Missing, error};
    RunResult result;
    if (p->Wait(waitMs) == WAIT_TIMEOUT) {
        result.outcome = RunOutcome::Running;
    } else {
        // The exit code, 128 plus the signal number for a killed program.
        result.status = static_cast<int>(p->ExitCode());
        result.outcome = result.status == 0 ? RunOutcome::Succeeded : RunOutcome::Failed;
    }
    p->Release();
    return result;
}

// An empty function turns the hook off.
void SetProgramStartHook(std::function<bool(const std::vector<std::string>& args)> hook) {
    std::lock_guard<std::mutex> g(hookLock);
    startHook = std::move(hook);
}

}  // namespace pel

// The program becomes args[0] ahead of the arguments. Two references because hProcess and hThread
// are the same object, each to be closed on its own. Hooked starts report process id 0.
BOOL CreateProcessA(LPCSTR program, const std::vector<std::string>& arguments, LPPROCESS_INFORMATION info) {
    if (!program || !program[0] || !info) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::vector<std::string> args{program};
    args.insert(args.end(), arguments.begin(), arguments.end());
    int error = 0;
    pel::ProcessObject* p = pel::Start(args, 2, &error);
    if (!p) {
        // A missing program or path component is reported as file not found; other errors are
        // mapped from errno.
        SetLastError(error == ENOENT || error == ENOTDIR ? ERROR_FILE_NOT_FOUND : ErrorFromErrno(error));
        return FALSE;
    }
    info->hProcess = pel::HandleFrom(p);
    info->hThread = pel::HandleFrom(p);
    info->dwProcessId = p->Pid() > 0 ? static_cast<DWORD>(p->Pid()) : 0;
    info->dwThreadId = info->dwProcessId;
    return TRUE;
}

BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode) {
    // Any handle for which HandleAs yields no process object is refused.
    auto* p = pel::HandleAs<pel::ProcessObject>(process);
    if (!p || !exitCode) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    *exitCode = p->ExitCode();
    return TRUE;
}

// The module argument is ignored: the answer is always the running executable. readlink does not
// terminate its result, so n is used as the length.
DWORD GetModuleFileNameA(HMODULE, LPSTR fileName, DWORD size) {
    char path[4096];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0 || !fileName || size == 0) {
        SetLastError(n <= 0 ? ERROR_FILE_NOT_FOUND : ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    const std::string name = pel::AnsiPath(std::string(path, static_cast<size_t>(n)));
    const DWORD length = static_cast<DWORD>(name.size());
    // Truncates like this: a 20-character name with size 10 copies 9 characters and a terminator
    // and returns 10.
    if (length + 1 > size) {
        std::memcpy(fileName, name.data(), size - 1);
        fileName[size - 1] = 0;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    std::memcpy(fileName, name.data(), length);
    fileName[length] = 0;
    return length;
}
