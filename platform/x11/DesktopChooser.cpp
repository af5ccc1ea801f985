// The desktop's chooser programs: found on the search path, started with an
// argument vector (never through a shell), their answer read from a pipe.
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/core/ChooserBackend.h"
#include "platform/core/DisplayBackend.h"

namespace pel {
namespace {

// Whether the search path holds an executable file of that name.
bool OnSearchPath(const char* searchPath, const std::string& program) {
    std::string folders = searchPath ? searchPath : "";
    size_t start = 0;
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        // An empty entry means the current folder, as for execvp.
        std::string folder = end > start ? folders.substr(start, end - start) : ".";
        std::string candidate = folder + "/" + program;
        struct stat st;
        if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

ChooserProgram DesktopChooser(const char* searchPath) {
    if (OnSearchPath(searchPath, "zenity"))
        return ChooserProgram::Zenity;
    if (OnSearchPath(searchPath, "kdialog"))
        return ChooserProgram::Kdialog;
    return ChooserProgram::Own;
}

int RunChooser(const std::vector<std::string>& args, std::string* out) {
    if (args.empty())
        return -1;
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        return -1;
    }
    if (child == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(fds[1]);
    // The chooser's window lies over ours while it runs and may be moved
    // about: what it uncovers is shown again meanwhile, as the program's
    // loop would show it.
    char buf[4096];
    for (;;) {
        pollfd p{fds[0], POLLIN, 0};
        const int ready = poll(&p, 1, 50);
        Backend().RedrawUncovered();
        if (ready < 0 && errno != EINTR)
            break;
        if (ready <= 0)
            continue;
        const ssize_t n = read(fds[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        out->append(buf, size_t(n));
    }
    close(fds[0]);
    int status = 0;
    if (waitpid(child, &status, 0) < 0 || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status) == 127 ? -1 : WEXITSTATUS(status);
}

}  // namespace pel
