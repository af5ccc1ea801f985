#include "platform/core/ProgramEnd.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <thread>

#include "win/user.h"

namespace pel {

namespace {

// How long the GUI thread has to end the program after a signal before the
// watching thread does it.
constexpr int kGuiGraceMs = 4000;

std::atomic<void (*)()> displayLost{nullptr};
std::atomic<bool> displayLostRan{false};

// The self-pipe: the signal handler writes the signal number as one byte.
int signalPipe[2] = {-1, -1};
std::once_flag watcherStarted;
std::atomic<HWND> watchWindow{nullptr};
std::atomic<UINT> watchMessage{0};
std::atomic<void (*)(int)> watchStuck{nullptr};

void OnSignal(int signal) {
    const int saved = errno;
    const char byte = static_cast<char>(signal);
    if (::write(signalPipe[1], &byte, 1) < 0) {
        // The pipe is full: a signal is already on its way.
    }
    errno = saved;
}

int ReadSignal(int timeoutMs) {
    pollfd p{signalPipe[0], POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0)
        return 0;
    char byte = 0;
    return ::read(signalPipe[0], &byte, 1) == 1 ? static_cast<unsigned char>(byte) : 0;
}

void Watch() {
    for (;;) {
        const int signal = ReadSignal(-1);
        if (signal == 0)
            continue;
        HWND window = watchWindow.load();
        if (!window || !PostMessageA(window, watchMessage.load(), static_cast<WPARAM>(signal), 0)) {
            if (void (*stuck)(int) = watchStuck.load())
                stuck(signal);
            EndBySignal(signal);
        }
        // Further signals meanwhile change nothing.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kGuiGraceMs);
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  deadline - std::chrono::steady_clock::now())
                                  .count();
            if (left <= 0)
                break;
            ReadSignal(static_cast<int>(left));
        }
        if (!watchWindow.load())
            continue;  // no longer watched: the program is ending its own way
        if (void (*stuck)(int) = watchStuck.load())
            stuck(signal);
        EndBySignal(signal);
    }
}

void SetHandlers(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // Interrupted calls go on as if nothing happened: the signal's work is
    // done by the message loop.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGHUP, &action, nullptr);
}

}  // namespace

void SetDisplayLostHandler(void (*handler)()) { displayLost.store(handler); }

void RunDisplayLostHandler() {
    if (displayLostRan.exchange(true))
        return;
    if (void (*handler)() = displayLost.load())
        handler();
}

void WatchTerminationSignals(HWND window, UINT message, void (*stuck)(int signal)) {
    std::call_once(watcherStarted, [] {
        if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
            return;
        // The reading end waits in poll.
        std::thread(Watch).detach();
    });
    if (signalPipe[1] < 0)
        return;
    watchMessage.store(message);
    watchStuck.store(stuck);
    watchWindow.store(window);
    SetHandlers(OnSignal);
}

void StopWatchingTerminationSignals() {
    SetHandlers(SIG_DFL);
    watchWindow.store(nullptr);
}

void EndBySignal(int signal) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signal);
    ::_exit(128 + signal);
}

}  // namespace pel
