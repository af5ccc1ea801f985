#include "foundation/testsupport/UnprivilegedChild.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

void WriteAll(int fd, const std::string& s) {
    size_t done = 0;
    while (done < s.size()) {
        ssize_t n = write(fd, s.data() + done, s.size() - done);
        if (n <= 0)
            return;
        done += size_t(n);
    }
}

}  // namespace

bool RunUnprivileged(const std::function<std::string()>& piece, std::string* text, std::string* why) {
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
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setresgid(kUnprivilegedId, kUnprivilegedId, kUnprivilegedId) != 0 ||
                               setresuid(kUnprivilegedId, kUnprivilegedId, kUnprivilegedId) != 0))
            _exit(3);
        WriteAll(fds[1], piece());
        close(fds[1]);
        _exit(0);
    }
    close(fds[1]);
    text->clear();
    char buf[4096];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0)
        text->append(buf, size_t(n));
    close(fds[0]);
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        *why = WIFEXITED(status) && WEXITSTATUS(status) == 3 ? "the child could not give up its privileges"
                                                                : "the child did not end normally";
        return false;
    }
    return true;
}
