// Activation and pointer leaves on a real X server. A child process shows a
// main window with a popup over it and writes the messages its windows hear
// to a file; this test is the second client: it moves the pointer with
// XTest, takes the keyboard into a window of its own and gives it back.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/testsupport/SelfSpawn.h"
#include "foundation/testsupport/TempDir.h"
#include "foundation/testsupport/XvfbServer.h"
#include "platform/core/DisplayBackend.h"
#include "win/user.h"

// Xlib last: its macros would clash with the names above.
#include "foundation/testsupport/XvfbClient.h"
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

constexpr int kDeadlineMs = 20000;

// The child's side: its windows write what they hear, one line each.
FILE* heard = nullptr;
HWND childMain = nullptr;
HWND childPopup = nullptr;
HWND lastMoved = nullptr;

void Write(HWND h, const char* what, int state = -1) {
    const char* name = h == childMain ? "main" : h == childPopup ? "popup" : "other";
    if (state >= 0)
        std::fprintf(heard, "%s %s %d\n", name, what, state);
    else
        std::fprintf(heard, "%s %s\n", name, what);
    std::fflush(heard);
}

LRESULT ChildProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    switch (m) {
    case WM_NCACTIVATE:
        Write(h, "nc", LOWORD(w));
        break;
    case WM_ACTIVATE:
        Write(h, "activate", LOWORD(w));
        break;
    case WM_ACTIVATEAPP:
        Write(h, "app", static_cast<int>(w));
        break;
    case WM_NCMOUSEMOVE:
        Write(h, "ncmove");
        lastMoved = nullptr;
        break;
    case WM_MOUSEMOVE:
        // One line each time the pointer is in another window.
        if (h != lastMoved)
            Write(h, "move");
        lastMoved = h;
        break;
    case WM_KEYDOWN: {
        // The key and whether Ctrl is held as the program reads it: now,
        // and as of the key's message.
        const char* name = h == childMain ? "main" : h == childPopup ? "popup" : "other";
        std::fprintf(heard, "%s key %d ctrl %d\n", name, static_cast<int>(w), GetAsyncKeyState(VK_CONTROL) < 0 ? 1 : 0);
        std::fprintf(heard, "%s down %d with ctrl %d\n", name, static_cast<int>(w), GetKeyState(VK_CONTROL) < 0 ? 1 : 0);
        std::fflush(heard);
        // Busy with the first Ctrl until the file named appears: what the
        // display sends meanwhile waits to be read together.
        const char* hold = std::getenv("PELMARET_HOLD");
        if (w == VK_CONTROL && hold)
            while (access(hold, F_OK) != 0)
                usleep(10000);
        break;
    }
    case WM_KEYUP:
        Write(h, ("up " + std::to_string(static_cast<int>(w))).c_str());
        break;
    case WM_CLOSE:
        DestroyWindow(childMain);
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcA(h, m, w, l);
}

TEST(XvfbChild, DISABLED_MainWindowWithAPopupOverIt) {
    ASSERT_FALSE(pel::BackendIsHeadless()) << "the child needs the X display";
    const char* path = std::getenv("PELMARET_HEARD");
    ASSERT_NE(path, nullptr);
    heard = std::fopen(path, "w");
    ASSERT_NE(heard, nullptr);
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = ChildProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = "ActivationXvfbChild";
    ASSERT_NE(RegisterClassExA(&wc), 0);
    childMain = CreateWindowExA(0, wc.lpszClassName, "Activation main", WS_OVERLAPPEDWINDOW, 100, 100, 400, 300,
                                nullptr, nullptr, wc.hInstance, nullptr);
    childPopup = CreateWindowExA(0, wc.lpszClassName, "Activation popup", WS_POPUP | WS_BORDER, 200, 200, 100, 80,
                                 childMain, nullptr, wc.hInstance, nullptr);
    ASSERT_TRUE(childMain && childPopup);
    ShowWindow(childMain, SW_SHOW);
    ShowWindow(childPopup, SW_SHOW);  // the keyboard moves to the popup
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    std::fclose(heard);
}

// The test's side.

std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

size_t CountOf(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
}

class ActivationOnTheDisplay : public ::testing::Test {
protected:
    // Waits until the child has written that line n times in all.
    bool WaitFor(const std::string& line, size_t n = 1) {
        while (MsUntil(end) > 0) {
            if (CountOf(Lines(path), line) >= n)
                return true;
            usleep(10000);
        }
        ADD_FAILURE() << "the child never wrote \"" << line << "\" " << n << " times";
        return false;
    }
    // Waits until the server's keyboard is on the window.
    bool AwaitFocus(Window w) {
        while (MsUntil(end) > 0) {
            Window f;
            int revert;
            XGetInputFocus(d, &f, &revert);
            if (f == w)
                return true;
            usleep(10000);
        }
        ADD_FAILURE() << "the keyboard never came to window " << w;
        return false;
    }
    std::chrono::steady_clock::time_point Deadline() const {
        return std::chrono::steady_clock::now() + std::chrono::milliseconds(MsUntil(end));
    }
    void MoveTo(int x, int y) {
        XTestFakeMotionEvent(d, -1, x, y, CurrentTime);
        XSync(d, False);
    }
    // A window of this test's own client, mapped and given the keyboard.
    Window FocusAnotherClientsWindow() {
        XSetWindowAttributes a{};
        a.override_redirect = True;
        const Window other = XCreateWindow(d, DefaultRootWindow(d), 700, 500, 100, 100, 0, CopyFromParent,
                                           InputOutput, CopyFromParent, CWOverrideRedirect, &a);
        XMapWindow(d, other);
        XSync(d, False);
        XSetInputFocus(d, other, RevertToParent, CurrentTime);
        XSync(d, False);
        return other;
    }
    // The screen rectangle of an X window.
    RECT Where(Window w) {
        XWindowAttributes a;
        XGetWindowAttributes(d, w, &a);
        int x = 0, y = 0;
        Window child;
        XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &x, &y, &child);
        return RECT{x, y, x + a.width, y + a.height};
    }

    // The server, the test's connection and the child with its two windows
    // shown; false (with why) when the server could not start.
    bool StartChild(std::string& why, const std::vector<std::string>& moreEnvironment = {}) {
        if (!server.Start(1024, 768, kDeadlineMs, why))
            return false;
        display.reset(XOpenDisplay(server.Display().c_str()));
        d = display.get();
        EXPECT_NE(d, nullptr);
        if (!d)
            return true;
        int event, error, major, minor;
        EXPECT_TRUE(XTestQueryExtension(d, &event, &error, &major, &minor));
        XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
        XSync(d, False);
        path = dir.File("heard");
        std::vector<std::string> environment = {"DISPLAY=" + server.Display(), "PELMARET_DISPLAY=x11",
                                                "PELMARET_HEARD=" + path};
        environment.insert(environment.end(), moreEnvironment.begin(), moreEnvironment.end());
        pid = SpawnOneTest("XvfbChild.DISABLED_MainWindowWithAPopupOverIt", environment);
        EXPECT_GT(pid, 0);
        pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
        const std::vector<Window> windows =
            WaitForNamedWindows(d, std::chrono::steady_clock::now() + std::chrono::milliseconds(MsUntil(end)),
                                {"Activation main", "Activation popup"});
        mainX = windows[0];
        popupX = windows[1];
        EXPECT_TRUE(mainX && popupX) << "the child's windows did not appear";
        return true;
    }
    // The window manager's close request ends the child.
    void CloseChild() {
        SendCloseRequest(d, mainX);
        int status = -1;
        if (!ChildEndedWithin(pid, pidfd, MsUntil(end), &status))
            ADD_FAILURE() << "the child did not end";
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the child's failures are printed above";
    }

    long long end = SteadyNowMs() + kDeadlineMs;
    XvfbServer server;
    std::unique_ptr<Display, int (*)(Display*)> display{nullptr, XCloseDisplay};
    Display* d = nullptr;
    TempDir dir;
    std::string path;
    pid_t pid = -1;
    int pidfd = -1;
    Window mainX = 0, popupX = 0;
};

TEST_F(ActivationOnTheDisplay, AnotherClientTakesTheKeyboardAndThePointerMovesBetweenOurWindows) {
    std::string why;
    if (!StartChild(why))
        GTEST_SKIP() << why;
    ASSERT_FALSE(HasFailure());
    const Window root = DefaultRootWindow(d);
    // The keyboard moves from the main window to the popup on the server too.
    ASSERT_TRUE(AwaitFocus(popupX));

    // The pointer: into the main window, into the popup over it, back, out
    // of the program; then into the popup and out.
    RECT m = Where(mainX), p = Where(popupX);
    ASSERT_TRUE(p.left > m.left + 20 && p.top > m.top + 20) << "the popup is not over the main window";
    MoveTo(m.left + 10, m.top + 10);
    WaitFor("main move");
    MoveTo((p.left + p.right) / 2, (p.top + p.bottom) / 2);
    WaitFor("popup move");
    MoveTo(m.left + 10, m.top + 10);
    WaitFor("main move", 2);
    MoveTo(1000, 750);
    WaitFor("main ncmove");
    MoveTo((p.left + p.right) / 2, (p.top + p.bottom) / 2);
    WaitFor("popup move", 2);
    MoveTo(1000, 750);
    WaitFor("popup ncmove");
    std::vector<std::string> before = Lines(path);
    std::string shown;
    for (const std::string& line : before)
        shown += line + "; ";
    EXPECT_EQ(CountOf(before, "main ncmove"), 1u) << shown;
    EXPECT_EQ(CountOf(before, "popup ncmove"), 1u) << shown;
    // The keyboard moving from the main window to the popup deactivated
    // nothing of the program.
    for (const char* line : {"main app 0", "popup app 0", "main app 1", "popup app 1"})
        EXPECT_EQ(CountOf(before, line), 0u) << line;
    EXPECT_EQ(CountOf(before, "popup activate 1"), 1u);

    // A window of this second client takes the keyboard.
    XSetWindowAttributes a{};
    a.override_redirect = True;
    a.event_mask = StructureNotifyMask;
    Window other = XCreateWindow(d, root, 700, 500, 100, 100, 0, CopyFromParent, InputOutput, CopyFromParent,
                                 CWOverrideRedirect | CWEventMask, &a);
    XMapWindow(d, other);
    for (XEvent e; MsUntil(end) > 0;) {
        XNextEvent(d, &e);
        if (e.type == MapNotify && e.xmap.window == other)
            break;
    }
    XSetInputFocus(d, other, RevertToParent, CurrentTime);
    XSync(d, False);
    WaitFor("popup app 0");
    // And gives it back to the main window: the popup, active when the
    // program was left, is active again.
    XSetInputFocus(d, mainX, RevertToParent, CurrentTime);
    XSync(d, False);
    WaitFor("popup activate 1", 2);
    // Anything more the focus moves bring comes before the answer to an
    // idle probe sent once the server's keyboard is back on the popup (the
    // program's own move of it made).
    ASSERT_TRUE(AwaitFocus(popupX));
    XSelectInput(d, popupX, PropertyChangeMask);
    ASSERT_TRUE(AwaitIdleAnswer(d, popupX, 1, Deadline())) << "the child never went idle";
    std::vector<std::string> all = Lines(path);
    std::vector<std::string> after(all.begin() + static_cast<long>(before.size()), all.end());
    std::vector<std::string> activation;
    for (const std::string& line : after)
        if (line.find(" move") == std::string::npos)
            activation.push_back(line);
    EXPECT_EQ(activation, (std::vector<std::string>{"popup nc 0", "popup activate 0", "main app 0", "popup app 0",
                                                    "main app 1", "popup app 1", "popup nc 1", "popup activate 1"}));

    CloseChild();
}

// Ctrl pressed in the program (as for Ctrl+S) and let go while another
// client has the keyboard (the Save dialog) is up when the keyboard comes
// back: the next letter is a letter, not a Ctrl chord.
TEST_F(ActivationOnTheDisplay, AKeyLetGoWhileAnotherClientHasTheKeyboardIsUpWhenItComesBack) {
    std::string why;
    if (!StartChild(why))
        GTEST_SKIP() << why;
    ASSERT_FALSE(HasFailure());
    WaitFor("popup activate 1");
    MoveTo(1000, 750);  // the pointer in none of the windows

    const KeyCode control = XKeysymToKeycode(d, XK_Control_L), letter = XKeysymToKeycode(d, XK_a);
    XTestFakeKeyEvent(d, control, True, CurrentTime);
    XSync(d, False);
    WaitFor("popup key 17 ctrl 1");

    FocusAnotherClientsWindow();
    WaitFor("popup app 0");
    XTestFakeKeyEvent(d, control, False, CurrentTime);
    XSync(d, False);
    XSetInputFocus(d, mainX, RevertToParent, CurrentTime);
    XSync(d, False);
    WaitFor("popup activate 1", 2);
    XTestFakeKeyEvent(d, letter, True, CurrentTime);
    XTestFakeKeyEvent(d, letter, False, CurrentTime);
    XSync(d, False);
    std::string typed;
    while (MsUntil(end) > 0 && typed.empty()) {
        for (const std::string& line : Lines(path))
            if (line.rfind("popup key 65 ", 0) == 0)
                typed = line;
        usleep(10000);
    }
    EXPECT_EQ(typed, "popup key 65 ctrl 0");
    CloseChild();
}

// Ctrl+A pressed in the program, and Ctrl let go while another client has
// the keyboard, all of it sent while the program is busy: the A, read
// together with the keyboard's return, still has Ctrl held as of its
// message, and Ctrl's release comes after it as a key of its own.
TEST_F(ActivationOnTheDisplay, AKeyPressedBeforeCtrlWasLetGoElsewhereHasCtrlHeld) {
    const std::string go = dir.File("go");
    // The program goes on (also when the test stops early).
    struct Release {
        std::string path;
        ~Release() { std::ofstream(path) << "go"; }
    } release{go};
    std::string why;
    if (!StartChild(why, {"PELMARET_HOLD=" + go}))
        GTEST_SKIP() << why;
    ASSERT_FALSE(HasFailure());
    WaitFor("popup activate 1");
    MoveTo(1000, 750);  // the pointer in none of the windows
    ASSERT_TRUE(AwaitFocus(popupX));

    const KeyCode control = XKeysymToKeycode(d, XK_Control_L), letter = XKeysymToKeycode(d, XK_a);
    XTestFakeKeyEvent(d, control, True, CurrentTime);
    XSync(d, False);
    ASSERT_TRUE(WaitFor("popup key 17 ctrl 1"));  // and busy with it
    XTestFakeKeyEvent(d, letter, True, CurrentTime);
    XTestFakeKeyEvent(d, letter, False, CurrentTime);
    const Window other = FocusAnotherClientsWindow();
    ASSERT_TRUE(AwaitFocus(other));
    XTestFakeKeyEvent(d, control, False, CurrentTime);
    XSetInputFocus(d, popupX, RevertToParent, CurrentTime);
    XSync(d, False);
    std::ofstream(go) << "go";
    // All of it is handled before the answer to an idle probe sent now.
    XSelectInput(d, popupX, PropertyChangeMask);
    ASSERT_TRUE(AwaitIdleAnswer(d, popupX, 1, Deadline())) << "the child never went idle";

    const std::vector<std::string> lines = Lines(path);
    const auto letterAt = std::find_if(lines.begin(), lines.end(),
                                       [](const std::string& l) { return l.rfind("popup down 65 ", 0) == 0; });
    const auto releaseAt = std::find_if(lines.begin(), lines.end(),
                                        [](const std::string& l) { return l.find(" up 17") != std::string::npos; });
    ASSERT_NE(letterAt, lines.end()) << "the A never came";
    EXPECT_EQ(*letterAt, "popup down 65 with ctrl 1");
    EXPECT_NE(releaseAt, lines.end()) << "Ctrl's release never came";
    EXPECT_GT(releaseAt, letterAt) << "Ctrl was let go before the A";
    CloseChild();
}

}  // namespace
