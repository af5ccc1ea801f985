// A person moving a word by dragging it, in the real program on an Xvfb
// display of the test's own: text typed at the start of a document, a word
// selected with the mouse, pressed again and dragged behind the next word,
// the document saved with Ctrl+S and read back; Ctrl+Z puts the word back.
// Set PELMARET_APP_PNG to a folder to get the screen after each step there.
// Skips only when Xvfb cannot start.
#include <gtest/gtest.h>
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

}  // namespace
