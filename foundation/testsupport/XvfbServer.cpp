#include "foundation/testsupport/XvfbServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

#include <X11/Xlib.h>

namespace {

// Xlib's own handler ends the process on any error, which leaves the test's
// children running with its output pipe open (ctest then waits for ever). A
// window the test asks about can vanish between two requests: the error is
// said and the request's answer is empty, so the test fails on what it
// checks instead.
int SayXError(::Display* d, XErrorEvent* e) {
    char text[128];
    XGetErrorText(d, e->error_code, text, sizeof text);
    std::fprintf(stderr, "X error in the test's requests: %s (request %d)\n", text, e->request_code);
    return 0;
}

}  // namespace

long long SteadyNowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int MsUntil(long long deadline) {
    long long left = deadline - SteadyNowMs();
    return left > 0 ? static_cast<int>(left) : 0;
}

bool XvfbServer::Start(int width, int height, int timeoutMs, std::string& why) {
    int fds[2];
    if (pipe(fds) != 0) {
        why = "no pipe";
        return false;
    }
    const pid_t test = getpid();
    pid_ = fork();
    if (pid_ == 0) {
        // The server goes with the test, however the test ends; the
        // programs on it then lose their display and end too.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != test)
            _exit(127);
        close(fds[0]);
        std::string fd = std::to_string(fds[1]);
        std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 2);
        // The server keeps its abstract local socket: with -displayfd it
        // takes the first number whose sockets it can bind, and the file
        // socket alone is always bindable (an old one is removed first), so
        // servers started without it all take :0 and steal each other's
        // clients.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string number;
    long long end = SteadyNowMs() + timeoutMs;
    for (;;) {
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, MsUntil(end)) <= 0)
            break;
        char c;
        if (read(fds[0], &c, 1) != 1 || c == '\n')
            break;
        number += c;
    }
    close(fds[0]);
    if (pid_ < 0 || number.empty()) {
        why = "Xvfb did not start (is the xvfb package installed?)";
        return false;
    }
    display_ = ":" + number;
    XSetErrorHandler(SayXError);
    return true;
}

XvfbServer::~XvfbServer() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}
