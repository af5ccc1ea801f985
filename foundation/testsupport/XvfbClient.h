// The test's side of a child process on an Xvfb display: the window
// manager's close request, a window's WM_NAME, and waiting for the child to
// end. Include it after the other headers: Xlib's macros would clash with
// their names.
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

// WM_NAME of a window ("" when it has none).
inline std::string WmName(Display* d, Window w) {
    char* name = nullptr;
    std::string s;
    if (XFetchName(d, w, &name) && name) {
        s = name;
        XFree(name);
    }
    return s;
}

// Reads the display's events until a window that named(window) accepts is
// mapped or the deadline passes, waking at least every 50 ms; the window,
// or 0 when none was mapped in time. Events after the map that had already
// arrived are read too.
template <class Named>
Window WaitForMappedWindow(Display* d, std::chrono::steady_clock::time_point end, Named named) {
    auto msLeft = [end] {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        return left.count() > 0 ? static_cast<int>(left.count()) : 0;
    };
    Window win = 0;
    while (!win && msLeft() > 0) {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == MapNotify && named(e.xmap.window))
                win = e.xmap.window;
        }
        pollfd p{ConnectionNumber(d), POLLIN, 0};
        if (!win)
            poll(&p, 1, std::min(msLeft(), 50));
    }
    return win;
}

// Reads the display's events until a window of each WM_NAME given has been
// mapped or the deadline passes, waking at least every 50 ms; the windows in
// the order of the names, 0 for each one not mapped in time.
inline std::vector<Window> WaitForNamedWindows(Display* d, std::chrono::steady_clock::time_point end,
                                               const std::vector<std::string>& names) {
    auto msLeft = [end] {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        return left.count() > 0 ? static_cast<int>(left.count()) : 0;
    };
    std::vector<Window> windows(names.size(), 0);
    auto allMapped = [&windows] { return std::find(windows.begin(), windows.end(), Window(0)) == windows.end(); };
    while (!allMapped() && msLeft() > 0) {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type != MapNotify)
                continue;
            const std::string name = WmName(d, e.xmap.window);
            for (size_t i = 0; i < names.size(); ++i)
                if (name == names[i]) {
                    windows[i] = e.xmap.window;
                    break;
                }
        }
        pollfd p{ConnectionNumber(d), POLLIN, 0};
        if (!allMapped())
            poll(&p, 1, std::min(msLeft(), 50));
    }
    return windows;
}

// The idle probe, which the layer's X11 backend answers: a client message
// with a number sent to one of the program's windows after everything the
// test sent so far; at the program's next idle turn (everything before it
// handled and presented) it sets that window's _PELMARET_IDLE to the
// number. The test hears the answer once it has selected PropertyChangeMask
// on the window. With repaint the window is repainted whole before that turn.
inline void SendIdleProbe(Display* d, Window w, long number, bool repaint = false) {
    XSync(d, False);
    XEvent probe{};
    probe.xclient.type = ClientMessage;
    probe.xclient.window = w;
    probe.xclient.message_type = XInternAtom(d, "_PELMARET_IDLE_PROBE", False);
    probe.xclient.format = 32;
    probe.xclient.data.l[0] = number;
    probe.xclient.data.l[1] = repaint ? 1 : 0;
    XSendEvent(d, w, False, NoEventMask, &probe);
    XFlush(d);
}

// Whether the window has answered that probe; reads the events queued so
// far, waits for none.
inline bool IdleProbeAnswered(Display* d, Window w, long number) {
    const Atom answer = XInternAtom(d, "_PELMARET_IDLE", False);
    while (XPending(d)) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type != PropertyNotify || e.xproperty.window != w || e.xproperty.atom != answer ||
            e.xproperty.state != PropertyNewValue)
            continue;
        Atom type;
        int format;
        unsigned long n = 0, after;
        unsigned char* data = nullptr;
        long value = -1;
        if (XGetWindowProperty(d, w, answer, 0, 1, False, XA_CARDINAL, &type, &format, &n, &after, &data) ==
                Success &&
            data) {
            if (n == 1)
                value = *reinterpret_cast<long*>(data);
            XFree(data);
        }
        if (value == number)
            return true;
    }
    return false;
}

// Sends a probe and waits for its answer until the deadline, waking at
// least every 50 ms; false when none came in time.
inline bool AwaitIdleAnswer(Display* d, Window w, long number, std::chrono::steady_clock::time_point end) {
    SendIdleProbe(d, w, number);
    for (;;) {
        if (IdleProbeAnswered(d, w, number))
            return true;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd p{ConnectionNumber(d), POLLIN, 0};
        poll(&p, 1, std::min(static_cast<int>(left.count()), 50));
    }
}

// WM_DELETE_WINDOW sent to the window, as a window manager asks it to close.
inline void SendCloseRequest(Display* d, Window w) {
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = w;
    request.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    request.xclient.format = 32;
    request.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    request.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, w, False, NoEventMask, &request);
    XSync(d, False);
}

// Waits up to timeoutMs for the child to end (on its pidfd, which it closes,
// when there is one); kills it when it has not. Its wait status goes to
// *status; false when it had to be killed.
inline bool ChildEndedWithin(pid_t pid, int pidfd, int timeoutMs, int* status) {
    if (pidfd >= 0) {
        pollfd done{pidfd, POLLIN, 0};
        poll(&done, 1, timeoutMs);
        close(pidfd);
    }
    if (waitpid(pid, status, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, status, 0);
        return false;
    }
    return true;
}
