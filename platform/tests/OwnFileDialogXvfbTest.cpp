// The own file dialog on a real X server: a child process with a PATH that
// holds neither chooser program asks for a name to save under; this test
// finds the dialog's window and types into it as a user would.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "foundation/testsupport/SelfSpawn.h"
#include "foundation/testsupport/TempDir.h"
#include "foundation/testsupport/XvfbServer.h"
#include "platform/core/DisplayBackend.h"
#include "platform/core/FileDialogBackend.h"
#include "win/commdlg.h"
#include "win/user.h"

// Xlib last: its macros would clash with the names above.
#include "foundation/testsupport/XvfbClient.h"
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace {

constexpr int kDeadlineMs = 20000;

TEST(XvfbChild, DISABLED_OwnSaveDialogOnTheDisplay) {
    ASSERT_FALSE(pel::BackendIsHeadless()) << "the child needs the X display";
    ASSERT_EQ(pel::DesktopChooser(std::getenv("PATH")), pel::ChooserProgram::Own);
    const char* folder = std::getenv("PELMARET_DIALOG_FOLDER");
    ASSERT_NE(folder, nullptr);
    char buffer[261] = "draft";
    OPENFILENAMEA r{};
    r.lStructSize = 76;
    r.lpstrFile = buffer;
    r.nMaxFile = sizeof buffer;
    r.lpstrFilter = "Sound\0*.pmt\0All\0*.*\0";
    r.nFilterIndex = 1;
    r.lpstrDefExt = "pmt";
    r.lpstrInitialDir = folder;
    r.Flags = OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT;
    ASSERT_TRUE(GetSaveFileNameA(&r));
    EXPECT_EQ(std::string(buffer), std::string(folder) + "/sub/letter.pmt");
}

// Key presses sent to the window, one after another in time.
void Type(Display* d, Window w, const std::vector<KeySym>& keys) {
    static Time time = 1000;
    for (KeySym k : keys)
        for (int type : {KeyPress, KeyRelease}) {
            XEvent e{};
            e.xkey.type = type;
            e.xkey.display = d;
            e.xkey.window = w;
            e.xkey.root = DefaultRootWindow(d);
            e.xkey.time = time++;
            e.xkey.x = e.xkey.y = 1;
            e.xkey.same_screen = True;
            e.xkey.keycode = XKeysymToKeycode(d, k);
            XSendEvent(d, w, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &e);
        }
    XSync(d, False);
}

// An Xvfb server of the test's own and the test's connection to it, which
// hears the root window's map events.
struct TestScreen {
    XvfbServer server;
    std::unique_ptr<Display, int (*)(Display*)> display{nullptr, XCloseDisplay};
    // False, saying why, when the server did not start.
    bool Start(std::string& why) {
        if (!server.Start(1024, 768, kDeadlineMs, why))
            return false;
        display.reset(XOpenDisplay(server.Display().c_str()));
        if (Display* d = display.get()) {
            XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
            XSync(d, False);
        }
        return true;
    }
};

// The child ended by the deadline, by itself and with success.
void ExpectChildEnded(pid_t pid, int pidfd, long long end, const char* notEnded) {
    int status = -1;
    if (!ChildEndedWithin(pid, pidfd, MsUntil(end), &status))
        ADD_FAILURE() << notEnded;
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the child's failures are printed above";
}

// A screen of the test's own and a folder whose bin/ the test puts on the
// child's PATH, to hold the chooser programs the test wants found there.
class ChooserScreen : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        if (!screen.Start(why))
            GTEST_SKIP() << why;
        d = screen.display.get();
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(mkdir(dir.File("bin").c_str(), 0700), 0);
    }

    TestScreen screen;
    XvfbServer& server = screen.server;
    Display* d = nullptr;
    TempDir dir;
};

TEST_F(ChooserScreen, OwnFileDialogWhereNoChooserIsInstalled) {
    ASSERT_EQ(mkdir(dir.File("sub").c_str(), 0700), 0);
    // bin/ holds neither zenity nor kdialog.
    pid_t pid = SpawnOneTest("XvfbChild.DISABLED_OwnSaveDialogOnTheDisplay",
                             {"DISPLAY=" + server.Display(), "PELMARET_DISPLAY=x11", "PATH=" + dir.File("bin"),
                              "PELMARET_DIALOG_FOLDER=" + dir.Path()});
    ASSERT_GT(pid, 0);
    int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));

    // The dialog appears under its caption.
    long long end = SteadyNowMs() + kDeadlineMs;
    Window dialog = 0;
    while (!dialog && MsUntil(end) > 0) {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == MapNotify && WmName(d, e.xmap.window) == "Save As")
                dialog = e.xmap.window;
        }
        pollfd p{ConnectionNumber(d), POLLIN, 0};
        if (!dialog)
            poll(&p, 1, MsUntil(end));
    }
    EXPECT_NE(dialog, 0u) << "no window named \"Save As\"";
    if (dialog) {
        XWindowAttributes a;
        XGetWindowAttributes(d, dialog, &a);
        EXPECT_GT(a.width, 300);
        // The name field has the keyboard with "draft" selected: a folder's
        // name opens it, then the document's name is taken there.
        Type(d, dialog, {XK_s, XK_u, XK_b, XK_Return, XK_l, XK_e, XK_t, XK_t, XK_e, XK_r, XK_Return});
    }

    ExpectChildEnded(pid, pidfd, end, "the dialog did not end");
}

// A window painted red, then a Save As question that a desktop chooser
// answers: the stand-in zenity on PATH says it is asking and answers once
// the test lets it.
LRESULT RedWindowProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        RECT r;
        GetClientRect(h, &r);
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        FillRect(dc, &r, red);
        DeleteObject(red);
        EndPaint(h, &ps);
        return 0;
    }
    return DefWindowProcA(h, m, w, l);
}

TEST(XvfbChild, DISABLED_ChooserOverAPaintedWindow) {
    ASSERT_FALSE(pel::BackendIsHeadless()) << "the child needs the X display";
    ASSERT_EQ(pel::DesktopChooser(std::getenv("PATH")), pel::ChooserProgram::Zenity);
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = RedWindowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "ChooserOwner";
    ASSERT_NE(RegisterClassExA(&wc), 0);
    HWND owner = CreateWindowExA(0, wc.lpszClassName, "Chooser owner", WS_OVERLAPPEDWINDOW, 100, 100, 300, 200,
                                 nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(owner, nullptr);
    ShowWindow(owner, SW_SHOW);
    UpdateWindow(owner);
    MSG msg;
    for (int i = 0; i < 50; ++i) {
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        usleep(10000);
    }
    char buffer[261] = "draft";
    OPENFILENAMEA r{};
    r.lStructSize = 76;
    r.hwndOwner = owner;
    r.lpstrFile = buffer;
    r.nMaxFile = sizeof buffer;
    ASSERT_TRUE(GetSaveFileNameA(&r));
    EXPECT_EQ(std::string(buffer), "/tmp/chosen.pmt");
    DestroyWindow(owner);
}

// While a desktop chooser is open the program waits for its answer; a part
// of its window that another window uncovers meanwhile shows the window's
// own picture again, not what lay over it.
TEST_F(ChooserScreen, WhatAChooserUncoversOfTheWindowBelowIsShownAgain) {
    {
        const std::string zenity = dir.File("bin/zenity");
        FILE* f = std::fopen(zenity.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fprintf(f, "#!/bin/sh\n: > '%s'\nwhile [ ! -e '%s' ]; do sleep 0.05; done\necho /tmp/chosen.pmt\n",
                     dir.File("asking").c_str(), dir.File("answer").c_str());
        std::fclose(f);
        chmod(zenity.c_str(), 0755);
    }
    pid_t pid = SpawnOneTest("XvfbChild.DISABLED_ChooserOverAPaintedWindow",
                             {"DISPLAY=" + server.Display(), "PELMARET_DISPLAY=x11",
                              "PATH=" + dir.File("bin") + ":/usr/bin:/bin"});
    ASSERT_GT(pid, 0);
    int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));

    long long end = SteadyNowMs() + kDeadlineMs;
    const std::vector<Window> found =
        WaitForNamedWindows(d, std::chrono::steady_clock::now() + std::chrono::milliseconds(MsUntil(end)),
                            {"Chooser owner"});
    const Window owner = found[0];
    while (access(dir.File("asking").c_str(), F_OK) != 0 && MsUntil(end) > 0)
        usleep(10000);
    ASSERT_EQ(access(dir.File("asking").c_str(), F_OK), 0) << "the chooser was never asked";
    ASSERT_NE(owner, 0u);

    // A green window over the red one, then away again.
    int ox = 0, oy = 0;
    Window child;
    XTranslateCoordinates(d, owner, DefaultRootWindow(d), 0, 0, &ox, &oy, &child);
    XSetWindowAttributes a{};
    a.override_redirect = True;
    a.background_pixel = 0x00FF00;
    Window cover = XCreateWindow(d, DefaultRootWindow(d), ox + 20, oy + 20, 100, 80, 0, CopyFromParent, InputOutput,
                                 CopyFromParent, CWOverrideRedirect | CWBackPixel, &a);
    XMapWindow(d, cover);
    XSync(d, False);  // mapped and drawn over the owner
    XUnmapWindow(d, cover);
    XSync(d, False);
    // The red comes back while the chooser is still open.
    auto pixelAt = [&](int x, int y) {
        XImage* img = XGetImage(d, owner, x, y, 1, 1, AllPlanes, ZPixmap);
        unsigned long p = img ? XGetPixel(img, 0, 0) & 0xFFFFFF : 0;
        if (img)
            XDestroyImage(img);
        return p;
    };
    unsigned long shown = pixelAt(60, 60);
    while (shown != 0xFF0000 && MsUntil(end) > 0) {
        usleep(20000);
        shown = pixelAt(60, 60);
    }
    EXPECT_EQ(shown, 0xFF0000ul) << "the uncovered part does not show the window's picture";
    EXPECT_EQ(pixelAt(5, 5), 0xFF0000ul);
    XDestroyWindow(d, cover);

    FILE* answer = std::fopen(dir.File("answer").c_str(), "w");
    ASSERT_NE(answer, nullptr);
    std::fclose(answer);
    ExpectChildEnded(pid, pidfd, end, "the question did not end");
}

}  // namespace
