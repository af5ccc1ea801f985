// The real program started on an X server of the test's own, and the
// test's side of it: its windows found by name, input as a person makes it
// (XTest), the idle probe, and the screen read back. Include it after the
// editor's headers: Xlib's macros would clash with their names.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/Surface.h"

#include "foundation/testsupport/XvfbClient.h"
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

extern char** environ;

namespace xvfbprogram {

using Clock = std::chrono::steady_clock;

inline int MsLeft(Clock::time_point end) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Waits for the connection's next event, at most `ms` and never past the
// deadline.
inline void AwaitEvent(Display* d, Clock::time_point end, int ms = 100) {
    if (XPending(d))
        return;
    pollfd p{ConnectionNumber(d), POLLIN, 0};
    poll(&p, 1, std::min(MsLeft(end), ms));
}

inline void DrainEvents(Display* d) {
    while (XPending(d)) {
        XEvent e;
        XNextEvent(d, &e);
    }
}

// The program built beside the test executable.
inline std::string ProgramPath() {
    char self[4096];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return "";
    std::string path(self, static_cast<size_t>(n));
    return path.substr(0, path.rfind('/')) + "/pelmaret";
}

// Starts a program with the environment given; PATH and the sanitizers'
// options come from the test's own environment unless given.
inline pid_t Spawn(const std::string& program, const std::vector<std::string>& args,
                   const std::vector<std::string>& env) {
    std::vector<std::string> argStore = args;
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (std::string& a : argStore)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStore = env;
    auto given = [&](const std::string& name) {
        return std::any_of(env.begin(), env.end(), [&](const std::string& v) { return v.rfind(name, 0) == 0; });
    };
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        for (const char* keep : {"PATH=", "ASAN_OPTIONS=", "UBSAN_OPTIONS=", "LSAN_OPTIONS="})
            if (v.rfind(keep, 0) == 0 && !given(keep))
                envStore.push_back(v);
    }
    std::vector<char*> envp;
    for (std::string& s : envStore)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    return posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) ? -1 : pid;
}

// The viewable window of that WM_NAME anywhere below w, or 0.
inline Window FindNamedWindow(Display* d, Window w, const std::string& name, int depth = 3) {
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, w, &root, &parent, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes a;
        if (WmName(d, children[i]) == name && XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable)
            found = children[i];
        else if (depth > 0)
            found = FindNamedWindow(d, children[i], name, depth - 1);
    }
    if (children)
        XFree(children);
    return found;
}

// Waits until a window of that name is viewable; 0 when none was in time.
inline Window AwaitNamedWindow(Display* d, const std::string& name, Clock::time_point end) {
    Window win = 0;
    while (!win && MsLeft(end) > 0) {
        win = FindNamedWindow(d, DefaultRootWindow(d), name);
        if (!win) {
            DrainEvents(d);
            AwaitEvent(d, end);
        }
    }
    return win;
}

// Waits until no window of that name is viewable.
inline bool AwaitNamedWindowGone(Display* d, const std::string& name, Clock::time_point end) {
    while (MsLeft(end) > 0) {
        if (!FindNamedWindow(d, DefaultRootWindow(d), name))
            return true;
        DrainEvents(d);
        AwaitEvent(d, end);
    }
    return false;
}

inline pel::Surface ScreenImage(Display* d, Window w) {
    pel::Surface s;
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a))
        return s;
    XImage* img = XGetImage(d, w, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap);
    if (!img)
        return s;
    s.Resize(a.width, a.height);
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            s.Row(y)[x] = u32(XGetPixel(img, x, y) & 0xFFFFFF);
    XDestroyImage(img);
    return s;
}

// Keys as a person presses them, to whatever window has the keyboard.
inline void PressKey(Display* d, KeySym sym, bool shift = false, bool ctrl = false) {
    const KeyCode shiftKey = XKeysymToKeycode(d, XK_Shift_L), ctrlKey = XKeysymToKeycode(d, XK_Control_L);
    if (shift)
        XTestFakeKeyEvent(d, shiftKey, True, CurrentTime);
    if (ctrl)
        XTestFakeKeyEvent(d, ctrlKey, True, CurrentTime);
    const KeyCode k = XKeysymToKeycode(d, sym);
    XTestFakeKeyEvent(d, k, True, CurrentTime);
    XTestFakeKeyEvent(d, k, False, CurrentTime);
    if (ctrl)
        XTestFakeKeyEvent(d, ctrlKey, False, CurrentTime);
    if (shift)
        XTestFakeKeyEvent(d, shiftKey, False, CurrentTime);
    XFlush(d);
}

// Letters, digits and blanks typed one key after another.
inline void TypeText(Display* d, const std::string& text) {
    for (char c : text) {
        if (c == ' ')
            PressKey(d, XK_space);
        else if (c >= 'A' && c <= 'Z')
            PressKey(d, XK_a + (c - 'A'), true);
        else if (c >= 'a' && c <= 'z')
            PressKey(d, XK_a + (c - 'a'));
        else if (c >= '0' && c <= '9')
            PressKey(d, XK_0 + (c - '0'));
    }
}

// The program's main window: the idle probe, which it answers only once its
// message loop has nothing left to do and everything is presented.
class IdleProbe {
public:
    IdleProbe(Display* d, Window w) : d_(d), w_(w) {
        probe_ = XInternAtom(d, "_PELMARET_IDLE_PROBE", False);
        answer_ = XInternAtom(d, "_PELMARET_IDLE", False);
        XSelectInput(d, w, PropertyChangeMask | StructureNotifyMask);
        XSync(d, False);
    }

    // Sends the probe after everything sent so far and waits for its answer.
    bool WaitIdle(Clock::time_point end) {
        XSync(d_, False);
        const long number = ++serial_;
        XEvent probe{};
        probe.xclient.type = ClientMessage;
        probe.xclient.window = w_;
        probe.xclient.message_type = probe_;
        probe.xclient.format = 32;
        probe.xclient.data.l[0] = number;
        XSendEvent(d_, w_, False, NoEventMask, &probe);
        XFlush(d_);
        while (MsLeft(end) > 0) {
            while (XPending(d_)) {
                XEvent e;
                XNextEvent(d_, &e);
                if (e.type == PropertyNotify && e.xproperty.window == w_ && e.xproperty.atom == answer_ &&
                    e.xproperty.state == PropertyNewValue && Answer() == number)
                    return true;
            }
            AwaitEvent(d_, end);
        }
        return false;
    }

private:
    long Answer() {
        Atom type;
        int format;
        unsigned long n = 0, after;
        unsigned char* data = nullptr;
        long value = -1;
        if (XGetWindowProperty(d_, w_, answer_, 0, 1, False, XA_CARDINAL, &type, &format, &n, &after, &data) ==
                Success &&
            data) {
            if (n == 1)
                value = *reinterpret_cast<long*>(data);
            XFree(data);
        }
        return value;
    }

    Display* d_;
    Window w_;
    Atom probe_, answer_;
    long serial_ = 0;
};

}  // namespace xvfbprogram
