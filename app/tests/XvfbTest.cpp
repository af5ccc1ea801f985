// The program on a real X server: it starts its own Xvfb on a free display
// number, runs pelmaret there, and checks the window, its image, input and
// the close request. Skips only when Xvfb cannot start.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "MainWindowImage.h"
#include "ShellTestSupport.h"
#include "platform/core/DisplayBackend.h"
#include "win/user.h"
#include "foundation/ProcessObjects.h"
#include "foundation/testsupport/TempDir.h"
#include "foundation/testsupport/SelfSpawn.h"
#include "foundation/testsupport/XvfbServer.h"

// Xlib last: its macros would clash with the names above.
#include "foundation/testsupport/XvfbClient.h"
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

extern char** environ;

namespace {

constexpr int kScreenW = 1280;
constexpr int kScreenH = 800;
constexpr int kDeadlineMs = 20000;

using Clock = std::chrono::steady_clock;

int MsLeft(Clock::time_point end) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

std::string WindowName(Display* d, Window w) {
    Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    Atom name = XInternAtom(d, "_NET_WM_NAME", False);
    Atom type;
    int format;
    unsigned long n, after;
    unsigned char* data = nullptr;
    std::string s;
    if (XGetWindowProperty(d, w, name, 0, 256, False, utf8, &type, &format, &n, &after, &data) == Success && data) {
        s.assign(reinterpret_cast<char*>(data), n);
        XFree(data);
    }
    return s;
}

// A left click at a screen point, then a key, as a user would make them.
void ClickAndType(Display* d, int x, int y, KeySym sym) {
    XTestFakeMotionEvent(d, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(d, 1, True, CurrentTime);
    XTestFakeButtonEvent(d, 1, False, CurrentTime);
    KeyCode key = XKeysymToKeycode(d, sym);
    XTestFakeKeyEvent(d, key, True, CurrentTime);
    XTestFakeKeyEvent(d, key, False, CurrentTime);
    XSync(d, False);
}

bool SameImage(Display* d, Window w, const pel::Surface& expected, int* differing) {
    XImage* img = XGetImage(d, w, 0, 0, static_cast<unsigned>(expected.width), static_cast<unsigned>(expected.height),
                            AllPlanes, ZPixmap);
    if (!img)
        return false;
    int diff = 0;
    for (int y = 0; y < expected.height; ++y)
        for (int x = 0; x < expected.width; ++x)
            diff += (XGetPixel(img, x, y) & 0xFFFFFF) != expected.Row(y)[x];
    XDestroyImage(img);
    *differing = diff;
    return diff == 0;
}

TEST(Xvfb, TheProgramShowsItsWindowTakesInputAndEndsOnACloseRequest) {
    XvfbServer server;
    std::string why;
    if (!server.Start(kScreenW, kScreenH, kDeadlineMs, why))
        GTEST_SKIP() << why;
    std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(server.Display().c_str()), XCloseDisplay);
    Display* d = display.get();
    ASSERT_NE(d, nullptr);
    Window root = DefaultRootWindow(d);
    XSelectInput(d, root, SubstructureNotifyMask);
    XSync(d, False);

    TempDir home;
    std::string state = home.File("state");
    mkdir(state.c_str(), 0700);
    mkdir((state + "/pelmaret").c_str(), 0700);
    std::string dump = state + "/pelmaret/dumpfile0";
    ASSERT_TRUE(WriteWholeFile(dump, ""));  // switches the dump on
    StoreHomeFolderFor(home.File("config"));

    // The program is built next to this test.
    char self[4096];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    std::string program(self, static_cast<size_t>(n));
    program = program.substr(0, program.rfind('/')) + "/pelmaret";
    std::vector<std::string> env = {"DISPLAY=" + server.Display(), "PELMARET_DISPLAY=x11", "HOME=" + home.Path(),
                                    "XDG_STATE_HOME=" + state, "XDG_CONFIG_HOME=" + home.File("config")};
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("ASAN_OPTIONS=", 0) == 0 || std::string(*e).rfind("UBSAN_OPTIONS=", 0) == 0 ||
            std::string(*e).rfind("PATH=", 0) == 0)
            env.push_back(*e);
    std::vector<char*> envp;
    for (std::string& s : env)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    char* argv[] = {program.data(), nullptr};
    pid_t pid;
    ASSERT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp.data()), 0);
    int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));

    // The main window appears, named with the program title and then with
    // the editor's.
    auto end = Clock::now() + std::chrono::milliseconds(kDeadlineMs);
    const Window win = WaitForMappedWindow(
        d, end, [&](Window w) { return WindowName(d, w) == programTitle || WindowName(d, w) == kEditorTitle; });
    ASSERT_NE(win, 0u) << "no window named with the program title";
    XWindowAttributes a;
    XGetWindowAttributes(d, win, &a);
    EXPECT_EQ(a.width, kScreenW);  // maximised: the whole width, the height below the caption

    // Its image equals the headless surface (polled until presented).
    pel::Surface expected = MainWindowImage(kScreenW, kScreenH);
    ASSERT_EQ(a.width, expected.width);
    ASSERT_EQ(a.height, expected.height);
    int differing = -1;
    while (!SameImage(d, win, expected, &differing) && MsLeft(end) > 0) {
        pollfd p{ConnectionNumber(d), POLLIN, 0};
        poll(&p, 1, 20);
    }
    EXPECT_EQ(differing, 0);

    // A click and a key, then the window manager's close request.
    // Escape changes nothing, so that closing asks nothing.
    ClickAndType(d, a.x + 100, a.y + 150, XK_Escape);
    SendCloseRequest(d, win);

    int status = -1;
    if (!ChildEndedWithin(pid, pidfd, MsLeft(end), &status))
        ADD_FAILURE() << "the program did not end after the close request";
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::string trace = ReadWholeFile(dump);
    EXPECT_NE(trace.find("main window: WM_LBUTTONDOWN 100 150\n"), std::string::npos) << trace;
    EXPECT_NE(trace.find("main window: WM_KEYDOWN 27\n"), std::string::npos) << trace;
}

// Popups on the real display: above their owner, with the keyboard, and
// taking clicks at the right place. Runs in a child process of the test
// below (a fresh process, so that the layer chooses the X11 backend).
struct PopupInput {
    HWND hwnd;
    UINT message;
    WPARAM w;
    LPARAM l;
};
std::vector<PopupInput> popupInput;

LRESULT PopupProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_LBUTTONDOWN || m == WM_KEYDOWN)
        popupInput.push_back(PopupInput{h, m, w, l});
    return DefWindowProcA(h, m, w, l);
}

// Dispatches messages until the condition holds or the time is up.
bool PumpUntil(const std::function<bool()>& done, int ms) {
    auto end = Clock::now() + std::chrono::milliseconds(ms);
    MSG m;
    while (!done() && MsLeft(end) > 0) {
        if (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        } else {
            WaitMessage();
        }
    }
    return done();
}

// The windows of the child tests: shown top-level windows with a caption,
// and a bordered popup whose client area is 100 x 50 at (201, 201).
const char kTestClass[] = "XvfbTestWindow";

bool RegisterTestClass() {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = PopupProc;
    wc.lpszClassName = kTestClass;
    return RegisterClassExA(&wc) != 0;
}

HWND ShownTopLevel(const char* title, int x, int y) {
    return CreateWindowExA(0, kTestClass, title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, x, y, 400, 300, nullptr, nullptr,
                           nullptr, nullptr);
}

HWND PopupOf(HWND owner) {
    return CreateWindowExA(0, kTestClass, "", WS_POPUP | WS_BORDER, 200, 200, 102, 52, owner, nullptr, nullptr,
                           nullptr);
}

TEST(XvfbChild, DISABLED_PopupsStayAboveTheirOwnerAndTakeInput) {
    ASSERT_FALSE(pel::BackendIsHeadless()) << "the child needs the X display";
    ASSERT_TRUE(RegisterTestClass());
    HWND owner = ShownTopLevel("owner", 100, 100);
    HWND popup = PopupOf(owner);
    ASSERT_TRUE(owner && popup);
    ShowWindow(popup, SW_SHOW);
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&m);

    std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
    Display* d = display.get();
    ASSERT_NE(d, nullptr);
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    ASSERT_TRUE(XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count));
    int ownerAt = -1, popupAt = -1;
    Window popupWin = 0;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes a;
        XGetWindowAttributes(d, children[i], &a);
        if (a.map_state != IsViewable)
            continue;
        if (WindowName(d, children[i]) == "owner")
            ownerAt = static_cast<int>(i);
        if (a.override_redirect && a.width == 100 && a.height == 50 && a.border_width == 1) {
            popupAt = static_cast<int>(i);
            popupWin = children[i];
            EXPECT_EQ(a.x + 1, 201);  // the inside of the border is the client area
            EXPECT_EQ(a.y + 1, 201);
        }
    }
    XFree(children);
    ASSERT_GE(ownerAt, 0);
    ASSERT_GE(popupAt, 0);
    EXPECT_GT(popupAt, ownerAt);  // children are listed bottom to top
    Window focus;
    int revert;
    XGetInputFocus(d, &focus, &revert);
    EXPECT_EQ(focus, popupWin);
    EXPECT_EQ(GetFocus(), popup);

    ClickAndType(d, 211, 206, XK_b);
    ASSERT_TRUE(PumpUntil([] { return popupInput.size() >= 2; }, kDeadlineMs));
    EXPECT_EQ(popupInput[0].hwnd, popup);
    EXPECT_EQ(popupInput[0].message, WM_LBUTTONDOWN);
    EXPECT_EQ(GET_X_LPARAM(popupInput[0].l), 10);
    EXPECT_EQ(GET_Y_LPARAM(popupInput[0].l), 5);
    EXPECT_EQ(popupInput[1].hwnd, popup);
    EXPECT_EQ(popupInput[1].message, WM_KEYDOWN);
    EXPECT_EQ(popupInput[1].w, static_cast<WPARAM>('B'));
    DestroyWindow(owner);
    EXPECT_FALSE(IsWindow(popup));
}

Window FocusOf(Display* d) {
    Window focus;
    int revert;
    XGetInputFocus(d, &focus, &revert);
    return focus;
}

// Waits for a map request that the test, standing in for a window manager,
// receives instead of the server mapping the window; 0 when none came.
Window NextMapRequest(Display* d) {
    auto end = Clock::now() + std::chrono::milliseconds(kDeadlineMs);
    while (MsLeft(end) > 0) {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == MapRequest)
                return e.xmaprequest.window;
        }
        pollfd p{ConnectionNumber(d), POLLIN, 0};
        poll(&p, 1, MsLeft(end));
    }
    return 0;
}

// With a window manager a top-level window becomes viewable only when the
// manager maps it: the keyboard asked for before then reaches the window once
// it is mapped, and a request overtaken by a newer one does not take the
// focus back when its window appears.
TEST(XvfbChild, DISABLED_FocusAskedBeforeTheMapWaitsForIt) {
    ASSERT_FALSE(pel::BackendIsHeadless()) << "the child needs the X display";
    std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
    Display* d = display.get();
    ASSERT_NE(d, nullptr);
    XSelectInput(d, DefaultRootWindow(d), SubstructureRedirectMask);
    XSync(d, False);

    ASSERT_TRUE(RegisterTestClass());
    HWND owner = ShownTopLevel("owner", 100, 100);
    ASSERT_TRUE(owner);
    EXPECT_EQ(GetFocus(), owner);
    Window ownerWin = NextMapRequest(d);
    ASSERT_NE(ownerWin, 0u);
    EXPECT_NE(FocusOf(d), ownerWin);
    XMapWindow(d, ownerWin);
    XSync(d, False);
    EXPECT_TRUE(PumpUntil([&] { return FocusOf(d) == ownerWin; }, kDeadlineMs)) << "the waiting request was lost";

    // A second window asks and waits; a popup asks after it and, being
    // override-redirect, is viewable at once.
    HWND other = ShownTopLevel("other", 150, 150);
    ASSERT_TRUE(other);
    Window otherWin = NextMapRequest(d);
    ASSERT_NE(otherWin, 0u);
    HWND popup = PopupOf(owner);
    ASSERT_TRUE(popup);
    ShowWindow(popup, SW_SHOW);
    EXPECT_EQ(GetFocus(), popup);
    Window popupWin = FocusOf(d);
    XWindowAttributes a{};
    ASSERT_NE(popupWin, ownerWin);
    ASSERT_TRUE(popupWin != None && popupWin != PointerRoot && XGetWindowAttributes(d, popupWin, &a));
    EXPECT_TRUE(a.override_redirect);

    // The other window is mapped late; a key pressed after it arrives after
    // its map notice and finds the focus still on the popup.
    XMapWindow(d, otherWin);
    KeyCode key = XKeysymToKeycode(d, XK_c);
    XTestFakeKeyEvent(d, key, True, CurrentTime);
    XTestFakeKeyEvent(d, key, False, CurrentTime);
    XSync(d, False);
    ASSERT_TRUE(PumpUntil([] { return !popupInput.empty() && popupInput.back().message == WM_KEYDOWN; }, kDeadlineMs));
    EXPECT_EQ(popupInput.back().hwnd, popup);
    EXPECT_EQ(popupInput.back().w, static_cast<WPARAM>('C'));
    EXPECT_EQ(FocusOf(d), popupWin);
    DestroyWindow(other);
    DestroyWindow(owner);
}

// Runs one of the XvfbChild tests above in a fresh process on its own server,
// so that the layer there chooses the X11 backend.
void RunChildOnXvfb(const std::string& childTest) {
    XvfbServer server;
    std::string why;
    if (!server.Start(kScreenW, kScreenH, kDeadlineMs, why))
        GTEST_SKIP() << why;
    pid_t pid = SpawnOneTest("XvfbChild." + childTest, {"DISPLAY=" + server.Display(), "PELMARET_DISPLAY=x11"});
    ASSERT_GT(pid, 0);
    int status = -1;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the child's failures are printed above";
}

TEST(Xvfb, PopupsStayAboveTheirOwnerAndTakeInput) {
    RunChildOnXvfb("DISABLED_PopupsStayAboveTheirOwnerAndTakeInput");
}

TEST(Xvfb, FocusAskedBeforeTheMapWaitsForIt) { RunChildOnXvfb("DISABLED_FocusAskedBeforeTheMapWaitsForIt"); }

}  // namespace
