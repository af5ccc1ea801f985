// The table dialog in the real program on a real X server, as a person uses
// it: Ctrl+T in the document opens "Insert Table", a click raises Columns,
// OK inserts the table, Ctrl+S saves; Ctrl+Z takes the table out again and
// Ctrl+S saves that. The saved files are read back in this process. Set
// PELMARET_APP_PNG to a folder to get the dialog's picture there. Skips
// only when Xvfb cannot start.
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "ShellTestSupport.h"
#include "TestDocumentFile.h"
#include "foundation/testsupport/TempDir.h"
#include "foundation/testsupport/XvfbServer.h"
#include "platform/headless/Headless.h"

// Xlib last: its macros would clash with the names above.
#include "foundation/testsupport/XvfbClient.h"
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kDeadlineMs = 30000;

int MsLeft(Clock::time_point end) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

void AwaitEvent(Display* d, Clock::time_point end) {
    if (XPending(d))
        return;
    pollfd p{ConnectionNumber(d), POLLIN, 0};
    poll(&p, 1, std::min(MsLeft(end), 100));
}

void Drain(Display* d) {
    while (XPending(d)) {
        XEvent e;
        XNextEvent(d, &e);
    }
}

std::string ProgramPath() {
    char self[4096];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return "";
    std::string path(self, static_cast<size_t>(n));
    return path.substr(0, path.rfind('/')) + "/pelmaret";
}

pid_t Spawn(const std::string& program, const std::vector<std::string>& args, const std::vector<std::string>& env) {
    std::vector<std::string> argStore = args;
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (std::string& a : argStore)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStore = env;
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        for (const char* keep : {"PATH=", "ASAN_OPTIONS=", "UBSAN_OPTIONS=", "LSAN_OPTIONS="})
            if (v.rfind(keep, 0) == 0)
                envStore.push_back(v);
    }
    std::vector<char*> envp;
    for (std::string& s : envStore)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    return posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) ? -1 : pid;
}

// The viewable window of that WM_NAME below w, or 0.
Window FindNamed(Display* d, Window w, const std::string& name, int depth) {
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
            found = FindNamed(d, children[i], name, depth - 1);
    }
    if (children)
        XFree(children);
    return found;
}

Window AwaitNamed(Display* d, const std::string& name, Clock::time_point end) {
    Window w = 0;
    while (!(w = FindNamed(d, DefaultRootWindow(d), name, 3)) && MsLeft(end) > 0) {
        Drain(d);
        AwaitEvent(d, end);
    }
    return w;
}

// Input to the program as a person makes it, and its idle probe: the answer
// comes once the program has handled everything sent before and shown it.
class Person {
public:
    explicit Person(Display* d) : d_(d) {
        probe_ = XInternAtom(d, "_PELMARET_IDLE_PROBE", False);
        answer_ = XInternAtom(d, "_PELMARET_IDLE", False);
    }
    void Click(Window w, int x, int y) {
        int rx = 0, ry = 0;
        Window child;
        XTranslateCoordinates(d_, w, DefaultRootWindow(d_), x, y, &rx, &ry, &child);
        XTestFakeMotionEvent(d_, -1, rx, ry, CurrentTime);
        XTestFakeButtonEvent(d_, 1, True, CurrentTime);
        XTestFakeButtonEvent(d_, 1, False, CurrentTime);
        XFlush(d_);
    }
    // Ctrl held while the key goes down and up, and until the program has
    // taken the key, as a person holds it.
    void CtrlKey(Window w, KeySym sym, Clock::time_point end) {
        const KeyCode ctrl = XKeysymToKeycode(d_, XK_Control_L), key = XKeysymToKeycode(d_, sym);
        XTestFakeKeyEvent(d_, ctrl, True, CurrentTime);
        XTestFakeKeyEvent(d_, key, True, CurrentTime);
        XTestFakeKeyEvent(d_, key, False, CurrentTime);
        XFlush(d_);
        WaitIdle(w, end);
        XTestFakeKeyEvent(d_, ctrl, False, CurrentTime);
        XFlush(d_);
    }
    bool WaitIdle(Window w, Clock::time_point end) {
        XSelectInput(d_, w, PropertyChangeMask | StructureNotifyMask);
        XSync(d_, False);
        const long number = ++serial_;
        XEvent probe{};
        probe.xclient.type = ClientMessage;
        probe.xclient.window = w;
        probe.xclient.message_type = probe_;
        probe.xclient.format = 32;
        probe.xclient.data.l[0] = number;
        XSendEvent(d_, w, False, NoEventMask, &probe);
        XFlush(d_);
        while (MsLeft(end) > 0) {
            while (XPending(d_)) {
                XEvent e;
                XNextEvent(d_, &e);
                if (e.type == PropertyNotify && e.xproperty.window == w && e.xproperty.atom == answer_ &&
                    e.xproperty.state == PropertyNewValue && Answer(w) == number)
                    return true;
            }
            AwaitEvent(d_, end);
        }
        return false;
    }

private:
    long Answer(Window w) {
        Atom type;
        int format;
        unsigned long n = 0, after;
        unsigned char* data = nullptr;
        long value = -1;
        if (XGetWindowProperty(d_, w, answer_, 0, 1, False, XA_CARDINAL, &type, &format, &n, &after, &data) ==
                Success &&
            data) {
            if (n == 1)
                value = *reinterpret_cast<long*>(data);
            XFree(data);
        }
        return value;
    }

    Display* d_;
    Atom probe_, answer_;
    long serial_ = 0;
};

void SavePicture(Display* d, Window w, const char* name) {
    const char* dir = std::getenv("PELMARET_APP_PNG");
    XWindowAttributes a;
    if (!dir || !XGetWindowAttributes(d, w, &a))
        return;
    XImage* img = XGetImage(d, w, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap);
    if (!img)
        return;
    pel::Surface s;
    s.Resize(a.width, a.height, 0);
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            s.Row(y)[x] = u32(XGetPixel(img, x, y) & 0xFFFFFF);
    XDestroyImage(img);
    pel::headless::WritePng(s, (std::string(dir) + "/" + name + ".png").c_str());
}

TEST(DialogsOnXvfb, CtrlTInsertsATableThroughItsDialogAndCtrlZTakesItOut) {
    XvfbServer server;
    std::string why;
    if (!server.Start(1024, 768, kDeadlineMs, why))
        GTEST_SKIP() << why;
    std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(server.Display().c_str()), XCloseDisplay);
    Display* d = display.get();
    ASSERT_NE(d, nullptr);
    XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(3 * kDeadlineMs);

    TempDir dir;
    TestDocumentContent content;
    content.soundAfter = -1;
    const std::string path = dir.File("tables.pmt");
    ASSERT_TRUE(WriteTestDocument(path, content));
    const StoredDocumentContent before = ReadStoredDocument(path);
    ASSERT_TRUE(before.read);
    ASSERT_TRUE(before.tables.empty());
    const std::string state = dir.File("state");
    mkdir(state.c_str(), 0700);
    StoreHomeFolderFor(dir.File("config"));
    const pid_t pid = Spawn(ProgramPath(), {path},
                            {"DISPLAY=" + server.Display(), "PELMARET_DISPLAY=x11", "HOME=" + dir.Path(),
                             "XDG_STATE_HOME=" + state, "XDG_CONFIG_HOME=" + dir.File("config"),
                             "PELMARET_AUDIO=file", "PELMARET_AUDIO_OUT=" + dir.File("out.wav")});
    ASSERT_GT(pid, 0);
    const int pidfd = int(syscall(SYS_pidfd_open, pid, 0));
    const Window main = AwaitNamed(d, kEditorTitle, end);
    ASSERT_NE(main, Window(0)) << "no main window";
    Person person(d);
    ASSERT_TRUE(person.WaitIdle(main, end));

    // The caret into the third paragraph's text, then Ctrl+T.
    person.Click(main, 300, 120);
    ASSERT_TRUE(person.WaitIdle(main, end));
    person.CtrlKey(main, XK_t, end);
    const Window dialog = AwaitNamed(d, "Insert Table", end);
    ASSERT_NE(dialog, Window(0)) << "no Insert Table dialog";
    ASSERT_TRUE(person.WaitIdle(dialog, end));
    // Columns' up button (the spin at 89, 37; its buttons right of the
    // 40-pixel field), then OK.
    person.Click(dialog, 89 + 48, 37 + 8);
    ASSERT_TRUE(person.WaitIdle(dialog, end));
    SavePicture(d, dialog, "insert_table_on_x");
    person.Click(dialog, 324, 349);
    ASSERT_TRUE(person.WaitIdle(main, end));
    EXPECT_EQ(FindNamed(d, DefaultRootWindow(d), "Insert Table", 3), Window(0)) << "the dialog is still there";

    person.CtrlKey(main, XK_s, end);
    ASSERT_TRUE(person.WaitIdle(main, end));
    const StoredDocumentContent inserted = ReadStoredDocument(path);
    ASSERT_TRUE(inserted.read);
    EXPECT_EQ(inserted.tables, (std::vector<std::pair<int, int>>{{3, 2}}));

    person.CtrlKey(main, XK_z, end);
    ASSERT_TRUE(person.WaitIdle(main, end));
    person.CtrlKey(main, XK_s, end);
    ASSERT_TRUE(person.WaitIdle(main, end));
    const StoredDocumentContent undone = ReadStoredDocument(path);
    ASSERT_TRUE(undone.read);
    EXPECT_TRUE(undone.tables.empty());
    EXPECT_EQ(undone.paragraphs, before.paragraphs);

    SendCloseRequest(d, main);
    int status = -1;
    EXPECT_TRUE(ChildEndedWithin(pid, pidfd, MsLeft(end), &status)) << "the program did not end";
    if (pidfd >= 0)
        close(pidfd);
}

}  // namespace
