/*
 * Handles what top-level windows exchange with a window manager that follows the _NET conventions:
 * size hints, the maximised state (set as a property before mapping, asked for by client message
 * after), and frame widths. The helpers read ATOM-list properties and check for a running manager
 * through _NET_SUPPORTING_WM_CHECK on the root, and the public functions build on them.
 * AskFrameExtents stands alone: it creates, asks, waits on, reads and destroys its own probe
 * window before it returns.
 */
#include "platform/x11/X11WindowManager.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/x11/X11ErrorTrap.h"

namespace pel::x11wm {
namespace {

// The atoms of an ATOM-list property (empty when it is missing).
std::vector<Atom> AtomList(Display* d, Window w, Atom property) {
    std::vector<Atom> out;
    XErrorTrap trap(d);  // the window may be gone
    Atom type = None;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    // At most 1024 atoms are read, and a longer list is cut there. Xlib hands format-32 data back
    // as an array of long, which is why the loop reads longs.
    if (XGetWindowProperty(d, w, property, 0, 1024, False, XA_ATOM, &type, &format, &n, &after, &data) ==
            Success &&
        data) {
        if (type == XA_ATOM && format == 32) {
            const long* atoms = reinterpret_cast<const long*>(data);
            for (unsigned long i = 0; i < n; ++i)
                out.push_back(static_cast<Atom>(atoms[i]));
        }
        XFree(data);
    }
    return out;
}

bool Holds(const std::vector<Atom>& list, Atom a) {
    for (Atom x : list)
        if (x == a)
            return true;
    return false;
}

// Whether a window manager names itself on the root window.
bool ManagerRunning(Display* d, Window root, const StateAtoms& atoms) {
    Atom type = None;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    bool running = false;
    if (XGetWindowProperty(d, root, atoms.wmCheck, 0, 1, False, XA_WINDOW, &type, &format, &n, &after, &data) ==
            Success &&
        data) {
        // Only the root's property is looked at: exactly one window value counts as running, and a
        // missing property leaves data null, so the answer is false.
        running = n == 1;
        XFree(data);
    }
    return running;
}

}  // namespace

StateAtoms::StateAtoms(Display* d)
    : state(XInternAtom(d, "_NET_WM_STATE", False)),
      maxHorz(XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_HORZ", False)),
      maxVert(XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_VERT", False)),
      supported(XInternAtom(d, "_NET_SUPPORTED", False)),
      wmCheck(XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False)) {}

void AskPlacement(Display* d, Window w, const RECT& client, bool resizable) {
    XSizeHints* hints = XAllocSizeHints();
    if (!hints)
        return;
    // An empty or inverted rectangle becomes size 1, because X refuses zero sizes: left 10 and
    // right 10 gives width 1.
    const int width = client.right - client.left > 0 ? client.right - client.left : 1;
    const int height = client.bottom - client.top > 0 ? client.bottom - client.top : 1;
    hints->flags = USPosition | PPosition | USSize | PSize | PWinGravity;
    hints->x = client.left;
    hints->y = client.top;
    hints->width = width;
    hints->height = height;
    // Static gravity makes x and y the position of the client itself, not of the frame around it.
    hints->win_gravity = StaticGravity;
    if (!resizable) {
        hints->flags |= PMinSize | PMaxSize;
        hints->min_width = hints->max_width = width;
        hints->min_height = hints->max_height = height;
    }
    XSetWMNormalHints(d, w, hints);
    XFree(hints);
}

bool ManagerMaximises(Display* d, Window root, const StateAtoms& atoms) {
    if (!ManagerRunning(d, root, atoms))
        return false;
    const std::vector<Atom> supported = AtomList(d, root, atoms.supported);
    // All three atoms must be listed, since maximising sets both directions together.
    return Holds(supported, atoms.state) && Holds(supported, atoms.maxHorz) && Holds(supported, atoms.maxVert);
}

bool ReadMaximised(Display* d, Window w, const StateAtoms& atoms) {
    const std::vector<Atom> state = AtomList(d, w, atoms.state);
    return Holds(state, atoms.maxHorz) && Holds(state, atoms.maxVert);
}

void WriteMaximised(Display* d, Window w, const StateAtoms& atoms, bool maximised) {
    if (maximised) {
        // Replace mode leaves exactly these two atoms, dropping any other state the property held.
        Atom st[2] = {atoms.maxHorz, atoms.maxVert};
        XChangeProperty(d, w, atoms.state, XA_ATOM, 32, PropModeReplace, reinterpret_cast<unsigned char*>(st), 2);
    } else {
        XDeleteProperty(d, w, atoms.state);
    }
}

void RequestMaximised(Display* d, Window root, Window w, const StateAtoms& atoms, bool maximised) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = atoms.state;
    e.xclient.format = 32;
    e.xclient.data.l[0] = maximised ? 1 : 0;  // add or remove
    e.xclient.data.l[1] = static_cast<long>(atoms.maxHorz);
    e.xclient.data.l[2] = static_cast<long>(atoms.maxVert);
    e.xclient.data.l[3] = 1;  // a normal application
    // Sent to the root with the redirect masks so that the window manager, not the window,
    // receives the request.
    XSendEvent(d, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
}

// How long an unanswered request for the frame widths stands before it goes
// again.
constexpr long kAskAgainMs = 50;

bool AskFrameExtents(Display* d, Window root, int timeoutMs, FrameExtents* out) {
    const Atom request = XInternAtom(d, "_NET_REQUEST_FRAME_EXTENTS", False);
    const Atom extents = XInternAtom(d, "_NET_FRAME_EXTENTS", False);
    const StateAtoms atoms(d);
    // Both a running manager and a listed request atom are needed, or no answer could come and the
    // loop would only run out its time.
    if (!ManagerRunning(d, root, atoms) || !Holds(AtomList(d, root, atoms.supported), request))
        return false;
    XSetWindowAttributes a{};
    a.event_mask = PropertyChangeMask;
    // The probe is never mapped; its PropertyChangeMask is what delivers the answer as a
    // PropertyNotify.
    const Window probe = XCreateWindow(d, root, 0, 0, 400, 300, 0, CopyFromParent, InputOutput, CopyFromParent,
                                       CWEventMask, &a);
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = probe;
    e.xclient.message_type = request;
    e.xclient.format = 32;
    // A window manager that has only just started may take the request in
    // with the events of its start and look at it only when the next event
    // wakes it: while no answer comes the request goes again now and then.
    using Clock = std::chrono::steady_clock;
    bool answered = false;
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    auto askAt = Clock::now();
    while (!answered) {
        const auto now = Clock::now();
        // On the first pass askAt equals the start time, so the request goes at once, then again
        // every kAskAgainMs while unanswered.
        if (now >= askAt) {
            XSendEvent(d, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
            XFlush(d);
            askAt = now + std::chrono::milliseconds(kAskAgainMs);
        }
        XEvent ev;
        // Each PropertyNotify on the probe is taken off the queue, but only one for
        // _NET_FRAME_EXTENTS ends the loop; the continue checks for more before the deadline test.
        if (XCheckTypedWindowEvent(d, probe, PropertyNotify, &ev)) {
            answered = ev.xproperty.atom == extents;
            continue;
        }
        // Coming after the event check, this still counts an answer that arrives just at the
        // deadline.
        if (now >= end)
            break;
        // Sleeps until the deadline or the next resend, whichever is sooner. The +1 keeps a wait
        // of under a millisecond, truncated to 0, from turning into a busy loop.
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(std::min(end, askAt) - now);
        pollfd p{ConnectionNumber(d), POLLIN, 0};
        poll(&p, 1, static_cast<int>(wait.count()) + 1);
    }
    Atom type = None;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    bool read = false;
    if (answered && XGetWindowProperty(d, probe, extents, 0, 4, False, XA_CARDINAL, &type, &format, &n, &after,
                                       &data) == Success &&
        data) {
        // Exactly four cardinals are needed, in the order left, right, top, bottom.
        if (type == XA_CARDINAL && format == 32 && n == 4) {
            const long* v = reinterpret_cast<const long*>(data);
            *out = FrameExtents{v[0], v[1], v[2], v[3]};
            read = true;
        }
        XFree(data);
    }
    // Reached on every path after the probe is created, answered or not.
    XDestroyWindow(d, probe);
    XFlush(d);
    return read;
}

}  // namespace pel::x11wm
