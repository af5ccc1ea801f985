// A person moving a word by dragging it, in the real program on an Xvfb
// display of the test's own: text typed at the start of a document, a word
// selected with the mouse, pressed again and dragged behind the next word,
// the document saved with Ctrl+S and read back; Ctrl+Z puts the word back.
// Set PELMARET_APP_PNG to a folder to get the screen after each step there.
// Skips only when Xvfb cannot start.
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
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "HeadlessProgram.h"
#include "ShellTestSupport.h"
#include "TestDocumentFile.h"
#include "TestDocumentWords.h"
#include "foundation/testsupport/TempDir.h"
#include "foundation/testsupport/XvfbServer.h"
#include "platform/headless/Headless.h"

// Xlib last: its macros would clash with the names above.
#include "foundation/testsupport/XvfbClient.h"
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kScreenW = 1024;
constexpr int kScreenH = 768;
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

std::string ProgramPath() {
    char self[4096];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return "";
    std::string path(self, static_cast<size_t>(n));
    return path.substr(0, path.rfind('/')) + "/pelmaret";
}

pid_t Spawn(const std::string& program, const std::vector<std::string>& args, std::vector<std::string> env,
            const std::string& errorFile) {
    std::vector<std::string> argStore = args;
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (std::string& a : argStore)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        for (const char* keep : {"PATH=", "ASAN_OPTIONS=", "UBSAN_OPTIONS=", "LSAN_OPTIONS="})
            if (v.rfind(keep, 0) == 0)
                env.push_back(v);
    }
    std::vector<char*> envp;
    for (std::string& s : env)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : pid;
}

Window FindNamedWindow(Display* d, Window w, const std::string& name, int depth) {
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
            found = FindNamedWindow(d, children[i], name, depth - 1);
    }
    if (children)
        XFree(children);
    return found;
}

pel::Surface ScreenImage(Display* d, Window w) {
    pel::Surface s;
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a))
        return s;
    XImage* img = XGetImage(d, w, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap);
    if (!img)
        return s;
    s.Resize(a.width, a.height);
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            s.Row(y)[x] = u32(XGetPixel(img, x, y) & 0xFFFFFF);
    XDestroyImage(img);
    return s;
}

// The program on the display: input as a person makes it, and its idle
// probe (answered once everything sent before it is handled and shown).
class Program {
public:
    Program(Display* d, Window w) : d_(d), w_(w) {
        probe_ = XInternAtom(d, "_PELMARET_IDLE_PROBE", False);
        answer_ = XInternAtom(d, "_PELMARET_IDLE", False);
        XSelectInput(d, w, PropertyChangeMask | StructureNotifyMask);
        XSync(d, False);
    }
    void Move(int x, int y) {
        int ox = 0, oy = 0;
        Window child;
        XTranslateCoordinates(d_, w_, DefaultRootWindow(d_), 0, 0, &ox, &oy, &child);
        XTestFakeMotionEvent(d_, -1, ox + x, oy + y, CurrentTime);
    }
    void Button(bool down) { XTestFakeButtonEvent(d_, 1, down ? True : False, CurrentTime); }
    void Key(KeySym sym, bool ctrl = false) {
        const KeyCode control = XKeysymToKeycode(d_, XK_Control_L);
        if (ctrl)
            XTestFakeKeyEvent(d_, control, True, CurrentTime);
        const KeyCode k = XKeysymToKeycode(d_, sym);
        XTestFakeKeyEvent(d_, k, True, CurrentTime);
        XTestFakeKeyEvent(d_, k, False, CurrentTime);
        if (ctrl)
            XTestFakeKeyEvent(d_, control, False, CurrentTime);
    }
    // A Ctrl chord: the Ctrl key released only once the letter was
    // handled.
    bool Chord(KeySym sym, Clock::time_point end) {
        const KeyCode control = XKeysymToKeycode(d_, XK_Control_L);
        XTestFakeKeyEvent(d_, control, True, CurrentTime);
        Key(sym);
        if (!WaitIdle(end))
            return false;
        XTestFakeKeyEvent(d_, control, False, CurrentTime);
        return WaitIdle(end);
    }
    void Type(const std::string& text) {
        for (char c : text)
            Key(c == ' ' ? XK_space : KeySym(c));
    }
    bool WaitIdle(Clock::time_point end) {
        XSync(d_, False);
        const long number = ++serial_;
        XEvent probe{};
        probe.xclient.type = ClientMessage;
        probe.xclient.window = w_;
        probe.xclient.message_type = probe_;
        probe.xclient.format = 32;
        probe.xclient.data.l[0] = number;
        XSendEvent(d_, w_, False, NoEventMask, &probe);
        XFlush(d_);
        while (MsLeft(end) > 0) {
            while (XPending(d_)) {
                XEvent e;
                XNextEvent(d_, &e);
                if (e.type == PropertyNotify && e.xproperty.window == w_ && e.xproperty.atom == answer_ &&
                    e.xproperty.state == PropertyNewValue && Answer() == number)
                    return true;
            }
            AwaitEvent(d_, end);
        }
        return false;
    }

private:
    long Answer() {
        Atom type;
        int format;
        unsigned long n = 0, after;
        unsigned char* data = nullptr;
        long value = -1;
        if (XGetWindowProperty(d_, w_, answer_, 0, 1, False, XA_CARDINAL, &type, &format, &n, &after, &data) ==
                Success &&
            data) {
            if (n == 1)
                value = *reinterpret_cast<long*>(data);
            XFree(data);
        }
        return value;
    }

    Display* d_;
    Window w_;
    Atom probe_, answer_;
    long serial_ = 0;
};

struct InkRun {
    int left, right;
};

// The runs of dark pixels across a band, split where at least `gap`
// columns stay light: the words of a line.
std::vector<InkRun> DarkRuns(const pel::Surface& s, int left, int right, int top, int bottom, int gap) {
    std::vector<InkRun> runs;
    int light = gap;
    for (int x = left; x < right; ++x) {
        bool dark = false;
        for (int y = top; y < bottom && !dark; ++y) {
            const u32 p = s.Row(y)[x];
            dark = ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 3 * 128 && p != 0x00FF00u;
        }
        if (dark) {
            if (light >= gap)
                runs.push_back({x, x + 1});
            runs.back().right = x + 1;
            light = 0;
        } else {
            ++light;
        }
    }
    return runs;
}

void SaveShot(const pel::Surface& s, const std::string& name) {
    if (const char* folder = std::getenv("PELMARET_APP_PNG"))
        pel::headless::WritePng(s, (std::string(folder) + "/dragmove_" + name + ".png").c_str());
}

// Runs once the program starts OLE and registers its window's drop target
// (without them DoDragDrop ends at once and nothing is dropped).
TEST(DragMoveOnXvfb, AWordDraggedBehindTheNextMovesThereAndCtrlZPutsItBack) {
    XvfbServer server;
    std::string why;
    if (!server.Start(kScreenW, kScreenH, kDeadlineMs, why))
        GTEST_SKIP() << why;
    std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(server.Display().c_str()), XCloseDisplay);
    Display* d = display.get();
    ASSERT_NE(d, nullptr);
    XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask | PropertyChangeMask);
    XSync(d, False);
    Clock::time_point end = Clock::now() + std::chrono::milliseconds(kDeadlineMs);

    TempDir dir;
    TestDocumentContent content;
    content.paragraphs = 2;
    content.soundAfter = -1;
    const std::string path = dir.File("words.pmt");
    ASSERT_TRUE(WriteTestDocument(path, content));
    const std::string state = dir.File("state");
    mkdir(state.c_str(), 0700);
    StoreHomeFolderFor(dir.File("config"));
    const char* keep = std::getenv("PELMARET_APP_PNG");
    const std::string errorFile = keep ? std::string(keep) + "/dragmove_stderr.txt" : dir.File("stderr.txt");
    const pid_t pid = Spawn(ProgramPath(), {path},
                            {"DISPLAY=" + server.Display(), "PELMARET_DISPLAY=x11", "HOME=" + dir.Path(),
                             "XDG_STATE_HOME=" + state, "XDG_CONFIG_HOME=" + dir.File("config"),
                             "PELMARET_AUDIO=file", "PELMARET_AUDIO_OUT=" + dir.File("out.wav")},
                            errorFile);
    ASSERT_GT(pid, 0);
    const int pidfd = int(syscall(SYS_pidfd_open, pid, 0));
    Window win = 0;
    while (!win && MsLeft(end) > 0) {
        win = FindNamedWindow(d, DefaultRootWindow(d), kEditorTitle, 3);
        if (!win) {
            while (XPending(d)) {
                XEvent e;
                XNextEvent(d, &e);
            }
            AwaitEvent(d, end);
        }
    }
    int status = -1;
    if (!win) {
        ChildEndedWithin(pid, pidfd, 0, &status);
        FAIL() << "no window named with the program title";
    }
    Program x(d, win);
    ASSERT_TRUE(x.WaitIdle(end));
    // Where the first line stands: the headless program of the same size.
    XWindowAttributes a;
    XGetWindowAttributes(d, win, &a);
    HeadlessProgram h(path, kScreenW, kScreenH);
    h.SizeClient(a.width, a.height);
    const RECT pane = h.Pane();
    const int top = h.LineTop(0), bottom = h.LineBottom(0);
    ASSERT_GT(bottom, top);
    const int y = (top + bottom) / 2;

    // A click before the first word, and text typed there.
    x.Move(int(pane.left) + 1, y);
    x.Button(true);
    x.Button(false);
    x.Type("one two ");
    ASSERT_TRUE(x.WaitIdle(end));
    pel::Surface typed = ScreenImage(d, win);
    SaveShot(typed, "typed");
    const std::vector<InkRun> words = DarkRuns(typed, int(pane.left), int(pane.right) - 20, top + 1, bottom - 1, 4);
    ASSERT_GE(words.size(), 3u);

    // "one" selected by a drag over it.
    x.Move(words[0].left - 1, y);
    x.Button(true);
    x.Move(words[1].left - 4, y);
    x.Move(words[1].left - 1, y);
    x.Button(false);
    ASSERT_TRUE(x.WaitIdle(end));
    SaveShot(ScreenImage(d, win), "selected");

    // Pressed inside the selection and dragged to before the third word.
    const int from = (words[0].left + words[0].right) / 2;
    const int to = words[2].left - 1;
    x.Move(from, y);
    x.Button(true);
    ASSERT_TRUE(x.WaitIdle(end));
    for (int step = 1; step <= 8; ++step) {
        x.Move(from + (to - from) * step / 8, y);
        ASSERT_TRUE(x.WaitIdle(end));
    }
    SaveShot(ScreenImage(d, win), "dragging");
    x.Button(false);
    ASSERT_TRUE(x.WaitIdle(end));
    const pel::Surface moved = ScreenImage(d, win);
    SaveShot(moved, "dropped");
    ASSERT_TRUE(x.Chord(XK_s, end));
    // "one" went behind "two" and, meeting "word0x0" without a style post
    // between, joined it.
    EXPECT_EQ(FirstWords(path, 3), (std::vector<std::string>{"two", "oneword0x0", "word0x1"}));
    // The first line shows "two" first now.
    const std::vector<InkRun> after = DarkRuns(moved, int(pane.left), int(pane.right) - 20, top + 1, bottom - 1, 4);
    ASSERT_GE(after.size(), 3u);
    EXPECT_EQ(after[0].right - after[0].left, words[1].right - words[1].left);

    ASSERT_TRUE(x.Chord(XK_z, end));
    ASSERT_TRUE(x.Chord(XK_s, end));
    const pel::Surface undone = ScreenImage(d, win);
    SaveShot(undone, "undone");
    EXPECT_EQ(FirstWords(path, 3), (std::vector<std::string>{"one", "two", "word0x0"}));
    // The line shows the typed words where they were.
    const std::vector<InkRun> back = DarkRuns(undone, int(pane.left), int(pane.right) - 20, top + 1, bottom - 1, 4);
    ASSERT_GE(back.size(), 3u);
    EXPECT_EQ(back[0].left, words[0].left);
    EXPECT_EQ(back[1].left, words[1].left);

    SendCloseRequest(d, win);
    end = Clock::now() + std::chrono::milliseconds(kDeadlineMs);
    if (!ChildEndedWithin(pid, pidfd, MsLeft(end), &status))
        ADD_FAILURE() << "the program did not end after the close request";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
