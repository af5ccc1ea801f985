// The widths of a window manager's frames, asked for before any window is
// mapped, on an X server of the test's own with a stand-in window manager:
// one that answers a request as it comes, and one that has just started and
// took the request in with the events of its start, which it looks at only
// when the next event wakes it (openbox does so right after it names itself
// on the root window).
#include <gtest/gtest.h>
#include <poll.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "foundation/testsupport/XvfbServer.h"

// Xlib last: its macros would clash with the names above.
#include "platform/x11/X11WindowManager.h"
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

constexpr int kDeadlineMs = 10000;

using DisplayPtr = std::unique_ptr<Display, int (*)(Display*)>;

// A window manager of the test's own on its connection: it names itself,
// says it answers _NET_REQUEST_FRAME_EXTENTS, and answers the first request
// with the widths given, at once or only once another event has come after
// it. It answers one request and no more (the window asked about is gone
// after the answer).
class StandInManager {
public:
    StandInManager(Display* d, bool answersAtOnce, const long widths[4])
        : d_(d), atOnce_(answersAtOnce), widths_{widths[0], widths[1], widths[2], widths[3]} {
        const Window root = DefaultRootWindow(d);
        XSelectInput(d, root, SubstructureRedirectMask | SubstructureNotifyMask);
        const Window check = XCreateSimpleWindow(d, root, 0, 0, 1, 1, 0, 0, 0);
        const Atom checkAtom = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
        XChangeProperty(d, check, checkAtom, XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&check), 1);
        const Atom supported[] = {XInternAtom(d, "_NET_REQUEST_FRAME_EXTENTS", False),
                                  XInternAtom(d, "_NET_FRAME_EXTENTS", False)};
        XChangeProperty(d, root, XInternAtom(d, "_NET_SUPPORTED", False), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(supported), 2);
        XChangeProperty(d, root, checkAtom, XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&check), 1);
        XSync(d, False);
        thread_ = std::thread([this] { Run(); });
    }
    ~StandInManager() {
        stop_ = true;
        thread_.join();
    }
    StandInManager(const StandInManager&) = delete;
    StandInManager& operator=(const StandInManager&) = delete;

private:
    void Run() {
        const Atom request = XInternAtom(d_, "_NET_REQUEST_FRAME_EXTENTS", False);
        const Atom extents = XInternAtom(d_, "_NET_FRAME_EXTENTS", False);
        Window asked = 0;
        bool woken = false;
        while (!stop_) {
            while (XPending(d_)) {
                XEvent e;
                XNextEvent(d_, &e);
                if (asked)
                    woken = true;
                else if (e.type == ClientMessage && e.xclient.message_type == request)
                    asked = e.xclient.window;
            }
            if (asked && (atOnce_ || woken)) {
                XChangeProperty(d_, asked, extents, XA_CARDINAL, 32, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(widths_), 4);
                XSync(d_, False);
                return;
            }
            pollfd p{ConnectionNumber(d_), POLLIN, 0};
            poll(&p, 1, 20);
        }
    }

    Display* d_;
    bool atOnce_;
    long widths_[4];
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

TEST(X11FrameExtentsXvfb, TheWidthsComeFromAManagerThatAnswersAtOnceOrOnlyWhenWoken) {
    XvfbServer server;
    std::string why;
    if (!server.Start(640, 480, kDeadlineMs, why))
        GTEST_SKIP() << why;
    // A connection held for the whole test: the server resets when its last
    // client goes, and refuses connections while it does.
    DisplayPtr keeper(XOpenDisplay(server.Display().c_str()), XCloseDisplay);
    ASSERT_TRUE(keeper);
    const long widths[4] = {2, 3, 25, 4};  // left, right, top, bottom
    for (const bool atOnce : {true, false}) {
        SCOPED_TRACE(atOnce ? "answers at once" : "answers when woken");
        DisplayPtr managerDisplay(XOpenDisplay(server.Display().c_str()), XCloseDisplay);
        DisplayPtr programDisplay(XOpenDisplay(server.Display().c_str()), XCloseDisplay);
        ASSERT_TRUE(managerDisplay && programDisplay);
        StandInManager manager(managerDisplay.get(), atOnce, widths);
        Display* d = programDisplay.get();
        pel::x11wm::FrameExtents got;
        ASSERT_TRUE(pel::x11wm::AskFrameExtents(d, DefaultRootWindow(d), kDeadlineMs, &got))
            << "the window manager's frame widths were not learnt";
        EXPECT_EQ(got.left, widths[0]);
        EXPECT_EQ(got.right, widths[1]);
        EXPECT_EQ(got.top, widths[2]);
        EXPECT_EQ(got.bottom, widths[3]);
    }
}

}  // namespace
