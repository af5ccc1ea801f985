// Catching the X errors of a few requests that may fail for a known reason.
#pragma once

#include <X11/Xlib.h>

namespace pel {

// Catches the errors of the requests made while it lives: errors a request
// may meet for a known reason (a window not viewable yet, a segment the
// server cannot attach) and that must not reach the general report.
class XErrorTrap {
public:
    explicit XErrorTrap(Display* d) : dpy(d) {
        XSync(dpy, False);  // earlier requests' errors go to the general handler
        caught = Success;
        old = XSetErrorHandler(Catch);
    }
    ~XErrorTrap() {
        XSync(dpy, False);
        XSetErrorHandler(old);
    }
    XErrorTrap(const XErrorTrap&) = delete;
    XErrorTrap& operator=(const XErrorTrap&) = delete;
    // Waits for the server to handle the requests so far; true when none failed.
    bool Clean() {
        XSync(dpy, False);
        return caught == Success;
    }

private:
    static int Catch(Display*, XErrorEvent* e) {
        caught = e->error_code;
        return 0;
    }
    static inline int caught = Success;
    Display* dpy;
    XErrorHandler old;
};

}  // namespace pel
