/*
 * Puts shell scripts standing in for named programs into a temporary folder and points PATH at it.
 * Each run appends its name and arguments to spawn.log, fields ended by 0x1F and runs by 0x1E,
 * which Calls parses back. A run exits with 0, with the number in its .status file, or, when Hold
 * has made a FIFO gate, with the line Release writes into it. Waits poll every 5 ms for at most 30
 * seconds.
 */
#include "foundation/testsupport/StandInPrograms.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <thread>

namespace {

// Single-quotes for the shell; each quote inside closes the quoting, adds an escaped quote and
// reopens: it's becomes 'it'\''s'.
std::string Quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

}  // namespace

StandInPrograms::StandInPrograms(const std::vector<std::string>& names, Path path) {
    const std::string log = Quoted(dir_.File("spawn.log"));
    const std::string folder = Quoted(dir_.Path());
    for (const std::string& name : names) {
        // Arguments are separated by 0x1F and runs by 0x1E; only built-ins.
        // A held program notes its process id, then waits for the line
        // that the test writes into its gate: the status to end with.
        const std::string own = folder + "/\"${0##*/}\"";
        const std::string script = "#!/bin/sh\n"
                                   "status=0\n"
                                   "held=\n"
                                   "if [ -p " + own + ".gate ]; then held=1; printf '%s\\n' \"$$\" > " + own +
                                   ".pid; fi\n"
                                   "printf '%s\\037' \"${0##*/}\" \"$@\" >> " + log + "\n"
                                   "printf '\\036' >> " + log + "\n"
                                   "if [ -n \"$held\" ]; then read status < " + own + ".gate\n"
                                   "elif [ -r " + own + ".status ]; then read status < " + own + ".status; fi\n"
                                   "exit \"$status\"\n";
        const std::string file = dir_.File(name);
        WriteWholeFile(file, script);
        chmod(file.c_str(), 0755);
    }
    if (const char* old = std::getenv("PATH")) {
        hadPath_ = true;
        oldPath_ = old;
    }
    const std::string now = path == Path::Only || !hadPath_ ? dir_.Path() : dir_.Path() + ":" + oldPath_;
    setenv("PATH", now.c_str(), 1);
}

StandInPrograms::~StandInPrograms() {
    // Runs still held are let go (their read ends empty), so that none is
    // left waiting when a test stops early.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.Path(), error)) {
        if (entry.path().extension() != ".gate")
            continue;
        // A nonblocking open for writing succeeds only while a run reads the gate; each open and
        // close gives its readers an end of file, and the loop stops at the first open that finds
        // no reader.
        for (int i = 0; i < 100000; ++i) {
            const int fd = open(entry.path().c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0)
                break;
            close(fd);
        }
    }
    if (hadPath_)
        setenv("PATH", oldPath_.c_str(), 1);
    else
        unsetenv("PATH");
}

void StandInPrograms::SetStatus(const std::string& name, int status) {
    WriteWholeFile(dir_.File(name + ".status"), std::to_string(status) + "\n");
}

// Later runs no longer find that program in the folder.
void StandInPrograms::Remove(const std::string& name) { unlink(dir_.File(name).c_str()); }

std::vector<std::vector<std::string>> StandInPrograms::Calls() const {
    std::vector<std::vector<std::string>> calls;
    std::vector<std::string> current;
    std::string field;
    for (char c : ReadWholeFile(dir_.File("spawn.log"))) {
        if (c == '\037') {
            current.push_back(field);
            field.clear();
        } else if (c == '\036') {
            // A run counts only once its 0x1E is written, so one still writing is never returned
            // half.
            calls.push_back(current);
            current.clear();
        } else {
            field += c;
        }
    }
    return calls;
}

void StandInPrograms::ClearCalls() { unlink(dir_.File("spawn.log").c_str()); }

// Only runs that start after this see the gate and wait.
void StandInPrograms::Hold(const std::string& name) { mkfifo(dir_.File(name + ".gate").c_str(), 0600); }

namespace {

// False once the deadline has passed; otherwise sleeps 5 ms and returns true, so callers loop on
// it.
bool Before(std::chrono::steady_clock::time_point end) {
    if (std::chrono::steady_clock::now() > end)
        return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return true;
}

}  // namespace

bool StandInPrograms::Release(const std::string& name, int status) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    const std::string gate = dir_.File(name + ".gate");
    // ENXIO, no reader yet, is retried until the deadline; any other error, such as no gate made
    // by Hold, fails at once.
    int fd;
    // Opened for writing only once a run has it open for reading.
    while ((fd = open(gate.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0)
        if (errno != ENXIO || !Before(end))
            return false;
    const std::string line = std::to_string(status) + "\n";
    const bool written = write(fd, line.data(), line.size()) == ssize_t(line.size());
    close(fd);
    return written;
}

pid_t StandInPrograms::HeldPid(const std::string& name) const {
    const std::string text = ReadWholeFile(dir_.File(name + ".pid"));
    // 0 while no held run has written its pid.
    return text.empty() ? 0 : pid_t(std::atoi(text.c_str()));
}

bool StandInPrograms::AwaitCalls(size_t count) const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (Calls().size() < count)
        if (!Before(end))
            return false;
    return true;
}

char StandInPrograms::HeldRunState(const std::string& name) const {
    const pid_t pid = HeldPid(name);
    if (pid <= 0)
        return 0;
    // "pid (name) state ...": the letter after the last parenthesis.
    const std::string line = ReadWholeFile("/proc/" + std::to_string(pid) + "/stat");
    // The last ')' because the process name inside the parentheses may hold one itself.
    const size_t close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() ? line[close + 2] : 0;
}

bool StandInPrograms::AwaitHeldRunGone(const std::string& name) const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // State 0 means no pid or no /proc entry; a run that has ended but is not yet reaped still
    // shows a state.
    while (HeldRunState(name) != 0)
        if (!Before(end))
            return false;
    return true;
}
