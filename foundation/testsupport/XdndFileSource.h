// A test playing a file manager that drags files onto a window over XDND:
// it owns the drag's selection, sends the drag's messages to the window and
// serves the selection's text/uri-list while it waits for an answer. Include
// it after the other headers: Xlib's macros would clash with their names.
#pragma once

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <string>

#include <X11/Xlib.h>

class XdndFileSource {
public:
    // A source window of the test's own client owns XdndSelection; uris is
    // the text/uri-list it serves ("file:///a%20b.pmt\r\n…").
    XdndFileSource(Display* d, Window target, std::string uris) : d_(d), target_(target), uris_(std::move(uris)) {
        source_ = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
        XSetSelectionOwner(d, AtomOf("XdndSelection"), source_, CurrentTime);
    }
    XdndFileSource(const XdndFileSource&) = delete;
    XdndFileSource& operator=(const XdndFileSource&) = delete;
    ~XdndFileSource() { XDestroyWindow(d_, source_); }

    Atom AtomOf(const char* name) const { return XInternAtom(d_, name, False); }

    // An XDND client message to the target, the source in its first word.
    void Send(const char* message, long l1, long l2, long l3, long l4) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = target_;
        e.xclient.message_type = AtomOf(message);
        e.xclient.format = 32;
        e.xclient.data.l[0] = static_cast<long>(source_);
        e.xclient.data.l[1] = l1;
        e.xclient.data.l[2] = l2;
        e.xclient.data.l[3] = l3;
        e.xclient.data.l[4] = l4;
        XSendEvent(d_, target_, False, NoEventMask, &e);
        XFlush(d_);
    }
    // Enter (version 5, the uri list its one type) and a position at the
    // root coordinates with the copy action.
    void EnterAt(long x, long y) {
        Send("XdndEnter", 5L << 24, static_cast<long>(AtomOf("text/uri-list")), 0, 0);
        Send("XdndPosition", 0, (x << 16) | y, static_cast<long>(CurrentTime),
             static_cast<long>(AtomOf("XdndActionCopy")));
    }
    void Drop() { Send("XdndDrop", 0, static_cast<long>(CurrentTime), 0, 0); }

    // Reads events, serving the selection, until the named message comes
    // back; found false when the deadline passed first.
    XClientMessageEvent Answer(const char* message, std::chrono::steady_clock::time_point end, bool* found) {
        *found = false;
        const Atom wanted = AtomOf(message);
        while (MsLeft(end) > 0) {
            while (XPending(d_)) {
                XEvent e;
                XNextEvent(d_, &e);
                if (e.type == SelectionRequest) {
                    Serve(e.xselectionrequest);
                } else if (e.type == ClientMessage && e.xclient.message_type == wanted) {
                    *found = true;
                    return e.xclient;
                }
            }
            pollfd p{ConnectionNumber(d_), POLLIN, 0};
            poll(&p, 1, std::min(MsLeft(end), 50));
        }
        return XClientMessageEvent{};
    }

private:
    static int MsLeft(std::chrono::steady_clock::time_point end) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        return left.count() > 0 ? static_cast<int>(left.count()) : 0;
    }
    void Serve(const XSelectionRequestEvent& r) {
        XEvent reply{};
        reply.xselection.type = SelectionNotify;
        reply.xselection.requestor = r.requestor;
        reply.xselection.selection = r.selection;
        reply.xselection.target = r.target;
        reply.xselection.time = r.time;
        reply.xselection.property = None;
        if (r.target == AtomOf("text/uri-list")) {
            XChangeProperty(d_, r.requestor, r.property, r.target, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(uris_.data()), static_cast<int>(uris_.size()));
            reply.xselection.property = r.property;
        }
        XSendEvent(d_, r.requestor, False, NoEventMask, &reply);
        XFlush(d_);
    }

    Display* d_;
    Window target_;
    std::string uris_;
    Window source_ = 0;
};
