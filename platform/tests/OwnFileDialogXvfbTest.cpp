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

// Xlib last: its macros would clash with the names above.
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

std::string WindowName(Display* d, Window w) {
    char* name = nullptr;
    std::string s;
    if (XFetchName(d, w, &name) && name) {
        s = name;
        XFree(name);
    }
    return s;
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

TEST(Xvfb, OwnFileDialogWhereNoChooserIsInstalled) {
    XvfbServer server;
    std::string why;
    if (!server.Start(1024, 768, kDeadlineMs, why))
        GTEST_SKIP() << why;
    std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(server.Display().c_str()), XCloseDisplay);
    Display* d = display.get();
    ASSERT_NE(d, nullptr);
    XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
    XSync(d, False);

    TempDir dir;
    ASSERT_EQ(mkdir(dir.File("sub").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(dir.File("bin").c_str(), 0700), 0);  // holds neither zenity nor kdialog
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
            if (e.type == MapNotify && WindowName(d, e.xmap.window) == "Save As")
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

    int status = -1;
    if (pidfd >= 0) {
        pollfd p{pidfd, POLLIN, 0};
        poll(&p, 1, MsUntil(end));
        close(pidfd);
    }
    if (waitpid(pid, &status, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        ADD_FAILURE() << "the dialog did not end";
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the child's failures are printed above";
}

}  // namespace
