/*
 * Forks a child that first runs a setup step and then the test's piece. The setup either drops
 * root to the shared unprivileged id or enters a private mount namespace and mounts. The child
 * writes the piece's text into a pipe. The parent reads that pipe to its end before it waits for
 * the child, then turns the exit codes 3 to 5 back into reasons.
 */
#include "foundation/testsupport/UnprivilegedChild.h"

#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Loops because write may take only part of the string. It stops without a word on an error, so
// the parent then gets shorter text.
void WriteAll(int fd, const std::string& s) {
    size_t done = 0;
    while (done < s.size()) {
        ssize_t n = write(fd, s.data() + done, s.size() - done);
        if (n <= 0)
            return;
        done += size_t(n);
    }
}

// The child's exit codes before the piece runs.
constexpr int kNoPrivilegeDrop = 3;
constexpr int kNoMountNamespace = 4;
constexpr int kNoMount = 5;

// Forks; the child runs setup (its exit code when that is not 0, else the
// piece, whose text comes back through a pipe).
bool RunInChild(const std::function<int()>& setup, const std::function<std::string()>& piece, std::string* text,
                std::string* why) {
    int fds[2];
    if (pipe(fds) != 0) {
        *why = "no pipe";
        return false;
    }
    pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        *why = "fork failed";
        return false;
    }
    if (pid == 0) {
        close(fds[0]);
        // _exit rather than exit, so the child runs no atexit handlers or static destructors
        // inherited from the test process.
        if (const int failed = setup())
            _exit(failed);
        WriteAll(fds[1], piece());
        close(fds[1]);
        _exit(0);
    }
    // The parent closes its write end so that read sees end of file once the child has closed its
    // end or exited.
    close(fds[1]);
    text->clear();
    char buf[4096];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0)
        text->append(buf, size_t(n));
    close(fds[0]);
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        // Example: a root child whose setresuid fails exits with 3, which names the privilege
        // step. A child killed by a signal gives -1 and the generic reason.
        const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        *why = code == kNoPrivilegeDrop    ? "the child could not give up its privileges"
               : code == kNoMountNamespace ? "the child could not have a mount namespace of its own"
               : code == kNoMount          ? "the child could not mount what the test needs"
                                           : "the child did not end normally";
        return false;
    }
    return true;
}

}  // namespace

bool RunUnprivileged(const std::function<std::string()>& piece, std::string* text, std::string* why) {
    return RunInChild(
        [] {
            // Groups and gid change before the uid, because a process that is already 65534 can no
            // longer change them. A child that does not run as root keeps its ids.
            if (geteuid() == 0 &&
                (setgroups(0, nullptr) != 0 || setresgid(kUnprivilegedId, kUnprivilegedId, kUnprivilegedId) != 0 ||
                 setresuid(kUnprivilegedId, kUnprivilegedId, kUnprivilegedId) != 0))
                return kNoPrivilegeDrop;
            return 0;
        },
        piece, text, why);
}

bool RunWithOwnMounts(const std::function<bool()>& mount, const std::function<std::string()>& piece,
                      std::string* text, std::string* why) {
    return RunInChild(
        [&] {
            // Making / recursively private keeps the mounts made in the child from propagating
            // back to the parent's namespace.
            if (unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
                return kNoMountNamespace;
            return mount() ? 0 : kNoMount;
        },
        piece, text, why);
}
