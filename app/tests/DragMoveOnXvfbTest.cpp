// A person moving a word by dragging it, in the real program on an Xvfb
// display of the test's own: text typed at the start of a document, a word
// selected with the mouse, pressed again and dragged behind the next word,
// the document saved with Ctrl+S and read back; Ctrl+Z puts the word back.
// Set PELMARET_APP_PNG to a folder to get the screen after each step there.
// Skips only when Xvfb cannot start.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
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
#include "foundation/testsupport/XdndFileSource.h"
#include "ProgramOnXvfb.h"

namespace {

using namespace xvfbprogram;

constexpr int kScreenW = 1024;
constexpr int kScreenH = 768;
constexpr int kDeadlineMs = 30000;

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
    OwnScreen xvfb;
    std::string why;
    if (!xvfb.Start(kScreenW, kScreenH, kDeadlineMs, SubstructureNotifyMask | PropertyChangeMask, why))
        GTEST_SKIP() << why;
    XvfbServer& server = xvfb.server;
    Display* d = xvfb.display.get();
    ASSERT_NE(d, nullptr);
    Clock::time_point end = Clock::now() + std::chrono::milliseconds(kDeadlineMs);

    TempDir dir;
    TestDocumentContent content;
    content.paragraphs = 2;
    content.soundAfter = -1;
    const std::string path = dir.File("words.pmt");
    ASSERT_TRUE(WriteTestDocument(path, content));
    const char* keep = std::getenv("PELMARET_APP_PNG");
    const std::string errorFile = keep ? std::string(keep) + "/dragmove_stderr.txt" : dir.File("stderr.txt");
    const pid_t pid = Spawn(ProgramPath(), {path}, EditorEnvironment(server.Display(), dir.Path()), errorFile);
    ASSERT_GT(pid, 0);
    const int pidfd = int(syscall(SYS_pidfd_open, pid, 0));
    const Window win = AwaitProgramWindow(d, end);
    int status = -1;
    if (!win) {
        ChildEndedWithin(pid, pidfd, 0, &status);
        FAIL() << "no window named with the program title";
    }
    // The probe goes at once, also while the drag holds the button down.
    Program x(d, win, false);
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
    x.Click(int(pane.left) + 1, y);
    x.Type("one two ");
    ASSERT_TRUE(x.WaitIdle(end));
    pel::Surface typed = WindowImage(d, win);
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
    SaveShot(WindowImage(d, win), "selected");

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
    SaveShot(WindowImage(d, win), "dragging");
    x.Button(false);
    ASSERT_TRUE(x.WaitIdle(end));
    const pel::Surface moved = WindowImage(d, win);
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
    const pel::Surface undone = WindowImage(d, win);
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

// Files dragged from a file manager onto the window: the other program
// owns the drag's selection and serves it as text/uri-list, the path
// percent-encoded as file managers write it (space, '%', '#' and every byte
// of a UTF-8 letter as %XX). Dropped on the status bar the file opens as the
// document: a digit typed and saved lands in that file.
TEST(DragMoveOnXvfb, AFileDroppedFromAFileManagerOpensWhateverItsNameHolds) {
    OwnScreen xvfb;
    std::string why;
    if (!xvfb.Start(kScreenW, kScreenH, kDeadlineMs, SubstructureNotifyMask | PropertyChangeMask, why))
        GTEST_SKIP() << why;
    Display* d = xvfb.display.get();
    ASSERT_NE(d, nullptr);
    Clock::time_point end = Clock::now() + std::chrono::milliseconds(2 * kDeadlineMs);

    TempDir dir;
    TestDocumentContent host, dropped;
    host.paragraphs = 1;
    host.soundAfter = -1;
    dropped.paragraphs = 2;
    dropped.soundAfter = -1;
    const std::string hostPath = dir.File("host.pmt");
    ASSERT_TRUE(WriteTestDocument(hostPath, host));
    // "Отчёт 2026/my 100% #1 файл.pmt", and the same as a file manager
    // writes it into a URI.
    const std::string folder = dir.File("\xD0\x9E\xD1\x82\xD1\x87\xD1\x91\xD1\x82 2026");
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    const std::string name = "my 100% #1 \xD1\x84\xD0\xB0\xD0\xB9\xD0\xBB.pmt";
    const std::string droppedPath = folder + "/" + name;
    ASSERT_TRUE(WriteTestDocument(droppedPath, dropped));
    std::string uri = "file://";
    for (unsigned char c : droppedPath) {
        char hex[4];
        if (std::isalnum(c) || std::strchr("/-._~", c)) {
            uri += char(c);
        } else {
            std::snprintf(hex, sizeof hex, "%%%02X", unsigned(c));
            uri += hex;
        }
    }
    const std::string uris = uri + "\r\n";

    ProgramRun run(d, {hostPath}, EditorEnvironment(xvfb.server.Display(), dir.Path()), dir.File("stderr.txt"));
    ASSERT_TRUE(run.Started());
    const Window win = AwaitProgramWindow(d, end);
    ASSERT_NE(win, 0u) << "no main window";
    Program x(d, win);
    ASSERT_TRUE(x.WaitIdle(end));

    XdndFileSource files(d, win, uris);
    XWindowAttributes a;
    XGetWindowAttributes(d, win, &a);
    const POINT origin = x.Origin();
    files.EnterAt(origin.x + 40, origin.y + a.height - 4);  // the status bar
    bool answered = false;
    const XClientMessageEvent status = files.Answer("XdndStatus", end, &answered);
    ASSERT_TRUE(answered) << "no XdndStatus";
    EXPECT_EQ(status.data.l[1] & 1, 1) << "the window does not take the file";
    files.Drop();
    const XClientMessageEvent finished = files.Answer("XdndFinished", end, &answered);
    ASSERT_TRUE(answered) << "no XdndFinished";
    EXPECT_EQ(finished.data.l[1] & 1, 1);
    ASSERT_TRUE(x.WaitIdle(end));
    SaveShot(WindowImage(d, win), "file_dropped");
    EXPECT_EQ(FindMessageBox(d), 0u) << MessageText(d, FindMessageBox(d));

    // Ctrl+Home, a digit, Ctrl+S: the dropped file gets it, the host not.
    ASSERT_TRUE(x.Chord(XK_Home, end));
    x.Type("7");
    ASSERT_TRUE(x.Chord(XK_s, end));
    EXPECT_EQ(FirstWords(droppedPath, 1), std::vector<std::string>{"7word0x0"});
    EXPECT_EQ(FirstWords(hostPath, 1), std::vector<std::string>{"word0x0"});
    EXPECT_EQ(run.CloseAndWait(win, end), 0);
}

}  // namespace
