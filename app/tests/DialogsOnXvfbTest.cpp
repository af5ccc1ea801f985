// The table dialog in the real program on a real X server, as a person uses
// it: Ctrl+T in the document opens "Insert Table", a digit replaces the
// selected Columns, a click raises them, Tab selects Rows for a digit, Rows
// is typed into its field after a click, OK inserts the table, Ctrl+S
// saves; Ctrl+Z takes the table out again and Ctrl+S saves that. The saved
// files are read back in this process. Set PELMARET_APP_PNG to a folder to
// get the dialog's picture there. Skips only when Xvfb cannot start.
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ShellTestSupport.h"
#include "TestDocumentFile.h"
#include "foundation/testsupport/TempDir.h"
#include "foundation/testsupport/XvfbServer.h"
#include "platform/headless/Headless.h"

// Xlib last: its macros would clash with the names above.
#include "foundation/testsupport/XvfbClient.h"
#include "ProgramOnXvfb.h"

namespace {

using namespace xvfbprogram;

constexpr int kDeadlineMs = 30000;

void SavePicture(Display* d, Window w, const char* name) {
    const char* dir = std::getenv("PELMARET_APP_PNG");
    XWindowAttributes a;
    if (!dir || !XGetWindowAttributes(d, w, &a))
        return;
    pel::headless::WritePng(WindowImage(d, w), (std::string(dir) + "/" + name + ".png").c_str());
}

TEST(DialogsOnXvfb, CtrlTInsertsATableThroughItsDialogAndCtrlZTakesItOut) {
    OwnScreen xvfb;
    std::string why;
    if (!xvfb.Start(1024, 768, kDeadlineMs, SubstructureNotifyMask, why))
        GTEST_SKIP() << why;
    XvfbServer& server = xvfb.server;
    Display* d = xvfb.display.get();
    ASSERT_NE(d, nullptr);
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(3 * kDeadlineMs);

    TempDir dir;
    TestDocumentContent content;
    content.soundAfter = -1;
    const std::string path = dir.File("tables.pmt");
    ASSERT_TRUE(WriteTestDocument(path, content));
    const StoredDocumentContent before = ReadStoredDocument(path);
    ASSERT_TRUE(before.read);
    ASSERT_TRUE(before.tables.empty());
    const pid_t pid = Spawn(ProgramPath(), {path}, EditorEnvironment(server.Display(), dir.Path()));
    ASSERT_GT(pid, 0);
    const int pidfd = int(syscall(SYS_pidfd_open, pid, 0));
    const Window main = AwaitProgramWindow(d, end);
    ASSERT_NE(main, Window(0)) << "no main window";
    Program program(d, main, false);
    ASSERT_TRUE(program.WaitIdle(end));

    // The caret into the third paragraph's text, then Ctrl+T.
    program.Click(300, 120);
    ASSERT_TRUE(program.WaitIdle(end));
    ASSERT_TRUE(program.Chord(XK_t, end));
    const Window dialogWindow = AwaitNamedWindow(d, "Insert Table", end);
    ASSERT_NE(dialogWindow, Window(0)) << "no Insert Table dialog";
    Program dialog(d, dialogWindow, false);
    ASSERT_TRUE(dialog.WaitIdle(end));
    // Columns have the keys, their 2 selected: 5 typed replaces it. Then
    // Columns' up button (the spin at 89, 37; its buttons right of the
    // 40-pixel field).
    dialog.Key(XK_5);
    ASSERT_TRUE(dialog.WaitIdle(end));
    dialog.Click(89 + 48, 37 + 8);
    ASSERT_TRUE(dialog.WaitIdle(end));
    // Tab to Rows, their value selected and replaced by 7.
    dialog.Key(XK_Tab);
    dialog.Key(XK_7);
    ASSERT_TRUE(dialog.WaitIdle(end));
    // Rows typed: a click in its field (the spin at 21, 70), Backspace and
    // a digit.
    dialog.Click(21 + 20, 70 + 8);
    dialog.Key(XK_BackSpace);
    dialog.Key(XK_4);
    ASSERT_TRUE(dialog.WaitIdle(end));
    SavePicture(d, dialogWindow, "insert_table_on_x");
    dialog.Click(324, 349);
    ASSERT_TRUE(program.WaitIdle(end));
    EXPECT_EQ(FindNamedWindow(d, DefaultRootWindow(d), "Insert Table", 3), Window(0)) << "the dialog is still there";

    ASSERT_TRUE(program.Chord(XK_s, end));
    ASSERT_TRUE(program.WaitIdle(end));
    const StoredDocumentContent inserted = ReadStoredDocument(path);
    ASSERT_TRUE(inserted.read);
    EXPECT_EQ(inserted.tables, (std::vector<std::pair<int, int>>{{6, 4}}));

    ASSERT_TRUE(program.Chord(XK_z, end));
    ASSERT_TRUE(program.WaitIdle(end));
    ASSERT_TRUE(program.Chord(XK_s, end));
    ASSERT_TRUE(program.WaitIdle(end));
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
