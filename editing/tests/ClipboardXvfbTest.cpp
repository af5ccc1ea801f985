// Copy, paste and drag between two processes on a real X server: the
// programs of ClipboardXvfbPrograms.cpp, xclip standing for any other
// program, the pointer and keys driven through XTest.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ClipboardXvfbLayout.h"
#include "foundation/testsupport/ChildChannel.h"
#include "foundation/testsupport/SelfSpawn.h"
#include "foundation/testsupport/TempDir.h"
#include "foundation/testsupport/XvfbServer.h"
#include "win/ole.h"

// Xlib last: its macros would clash with the names above.
#include "foundation/testsupport/XvfbClient.h"
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

constexpr int kDeadlineMs = 60000;

std::string HexBytes(const std::string& b) {
    std::string s;
    char buf[4];
    for (unsigned char c : b) {
        std::snprintf(buf, sizeof buf, "%02x", c);
        s += buf;
    }
    return s;
}

// ---- the test's side

class TwoProgramsOnTheDisplay : public ::testing::Test {
protected:
    std::string Ask(ChildChannel& ch, size_t& asked, const std::string& cmd) {
        ch.Send(cmd);
        return ch.Answer(++asked, SteadyNowMs, end);
    }
    void MoveTo(int x, int y) {
        XTestFakeMotionEvent(d, -1, x, y, CurrentTime);
        XSync(d, False);
        usleep(30000);
    }
    // Presses in the source window, moves into the target window step by
    // step and lets go (with Ctrl held, or Esc pressed over the target).
    void Drag(bool ctrl, bool escape) {
        KeyCode control = XKeysymToKeycode(d, XK_Control_L);
        KeyCode esc = XKeysymToKeycode(d, XK_Escape);
        const int x0 = kSourceWindow.left + 80, y0 = kSourceWindow.top + 80;
        const int x1 = kTargetWindow.left + 140, y1 = kTargetWindow.top + 120;
        MoveTo(x0, y0);
        if (ctrl)
            XTestFakeKeyEvent(d, control, True, CurrentTime);
        XTestFakeButtonEvent(d, 1, True, CurrentTime);
        XSync(d, False);
        usleep(30000);
        for (int step = 1; step <= 10; ++step)
            MoveTo(x0 + (x1 - x0) * step / 10, y0 + (y1 - y0) * step / 10);
        usleep(200000);  // the target's answers come back
        if (escape) {
            XTestFakeKeyEvent(d, esc, True, CurrentTime);
            XTestFakeKeyEvent(d, esc, False, CurrentTime);
            XSync(d, False);
            usleep(50000);
        }
        XTestFakeButtonEvent(d, 1, False, CurrentTime);
        if (ctrl)
            XTestFakeKeyEvent(d, control, False, CurrentTime);
        XSync(d, False);
    }

    long long end = SteadyNowMs() + kDeadlineMs;
    Display* d = nullptr;
};

std::string XclipOut(const std::string& display) {
    std::string cmd = "DISPLAY=" + display + " timeout 20 xclip -selection clipboard -o -t UTF8_STRING";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    char buf[4096];
    for (size_t n; p && (n = std::fread(buf, 1, sizeof buf, p)) > 0;)
        out.append(buf, n);
    if (p)
        pclose(p);
    return out;
}

TEST_F(TwoProgramsOnTheDisplay, CopyPasteTextAndDragsBetweenThem) {
    if (std::system("command -v xclip >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xclip is not installed";
    XvfbServer server;
    std::string why;
    if (!server.Start(800, 600, kDeadlineMs, why))
        GTEST_SKIP() << why;
    std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(server.Display().c_str()), XCloseDisplay);
    d = display.get();
    ASSERT_NE(d, nullptr);
    int event, error, major, minor;
    ASSERT_TRUE(XTestQueryExtension(d, &event, &error, &major, &minor));
    XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
    XSync(d, False);

    TempDir dir;
    ChildChannel source(dir.Path(), "source"), target(dir.Path(), "target");
    size_t toSource = 0, toTarget = 0;
    std::vector<std::string> env{"DISPLAY=" + server.Display(), "PELMARET_DISPLAY=x11",
                                 "PELMARET_CHANNEL_DIR=" + dir.Path()};
    pid_t a = SpawnOneTest("ClipboardXvfbPrograms.DISABLED_Source", env);
    pid_t b = SpawnOneTest("ClipboardXvfbPrograms.DISABLED_Target", env);
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    int afd = static_cast<int>(syscall(SYS_pidfd_open, a, 0));
    int bfd = static_cast<int>(syscall(SYS_pidfd_open, b, 0));
    const std::vector<Window> windows =
        WaitForNamedWindows(d, std::chrono::steady_clock::now() + std::chrono::milliseconds(MsUntil(end)),
                            {"Clipboard source", "Clipboard target"});
    const Window sourceWin = windows[0], targetWin = windows[1];
    ASSERT_TRUE(sourceWin && targetWin) << "the programs' windows did not appear";

    // Copy in one, paste in the other: the same records.
    std::string copied = Ask(source, toSource, "copy");
    ASSERT_EQ(copied.rfind("copied ", 0), 0u) << copied;
    const std::string records = copied.substr(7, copied.find(' ', 7) - 7);
    const std::string textHex = copied.substr(copied.find(' ', 7) + 1);
    ASSERT_GT(records.size(), 100u);
    std::string pasted = Ask(target, toTarget, "paste");
    EXPECT_EQ(pasted.substr(0, 7 + records.size()), "pasted " + records);

    // Another program reads the text, with its line ends as LF; its text
    // pastes.
    std::string text = XclipOut(server.Display());
    std::string lfHex;
    for (size_t i = 0; i + 1 < textHex.size(); i += 2)
        if (!(textHex.compare(i, 4, "0d0a") == 0))
            lfHex += textHex.substr(i, 2);
    EXPECT_EQ(HexBytes(text), lfHex);
    EXPECT_EQ(text.find('\r'), std::string::npos);
    EXPECT_NE(text.find("one two"), std::string::npos);
    const Atom clipboard = XInternAtom(d, "CLIPBOARD", False);
    const Window ownerBefore = XGetSelectionOwner(d, clipboard);
    FILE* in = popen(("DISPLAY=" + server.Display() + " xclip -selection clipboard -i 2>/dev/null").c_str(), "w");
    ASSERT_NE(in, nullptr);
    std::fputs("x\r\ny\n\nz\tw", in);
    pclose(in);
    // xclip takes the clipboard in the background after it has returned.
    while (XGetSelectionOwner(d, clipboard) == ownerBefore && SteadyNowMs() < end)
        usleep(10000);
    ASSERT_NE(XGetSelectionOwner(d, clipboard), ownerBefore) << "xclip did not take the clipboard";
    pasted = Ask(target, toTarget, "paste");
    EXPECT_EQ(pasted.substr(pasted.find(' ', 7) + 1), "x | P y | P | P z _ _ _ _ w") << pasted;

    // A drag from the source's window into the target's moves, with Ctrl
    // copies; Esc on the way ends it with nothing dropped.
    struct Case {
        bool ctrl;
        bool escape;
        std::string dragged;
    } cases[] = {
        {false, false, "dragged " + std::to_string(DRAGDROP_S_DROP) + " 2"},
        {true, false, "dragged " + std::to_string(DRAGDROP_S_DROP) + " 1"},
        {false, true, "dragged " + std::to_string(DRAGDROP_S_CANCEL) + " 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dragged);
        // The keyboard is the source's, as when a user works in it.
        XSetInputFocus(d, sourceWin, RevertToParent, CurrentTime);
        XSync(d, False);
        usleep(50000);
        Drag(c.ctrl, c.escape);
        EXPECT_EQ(source.Answer(++toSource, SteadyNowMs, end), c.dragged);
        if (!c.escape) {
            EXPECT_EQ(target.Answer(++toTarget, SteadyNowMs, end), "dropped " + records);
        }
    }
    // Nothing more reached the target.
    EXPECT_EQ(Ask(target, toTarget, "quit"), "bye");
    EXPECT_EQ(Ask(source, toSource, "quit"), "bye");
    for (auto [pid, fd] : {std::pair{a, afd}, std::pair{b, bfd}}) {
        int status = -1;
        if (!ChildEndedWithin(pid, fd, MsUntil(end), &status))
            ADD_FAILURE() << "a program did not end";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "its failures are printed above";
    }
}

}  // namespace
