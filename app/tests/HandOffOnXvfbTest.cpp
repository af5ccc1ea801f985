// The mail program and the web browser as a person meets them in the
// program's window, on an X server of the test's own: Ctrl+E and Ctrl+P
// hand the document to stand-ins for xdg-email and xdg-open (alone on
// PATH) that try for the first seconds and then fail. The window answers
// meanwhile, each failure is told in a message when it comes, and neither
// program is left behind as a zombie. Set PELMARET_APP_PNG to a folder to
// get the messages.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "ShellTestSupport.h"
#include "TestDocumentFile.h"
#include "foundation/testsupport/StandInPrograms.h"
#include "foundation/testsupport/TempDir.h"
#include "platform/headless/Headless.h"

// Xlib last: its macros would clash with the names above.
#include "foundation/testsupport/XvfbClient.h"
#include "ProgramOnXvfb.h"
#include <X11/keysym.h>

namespace {

using namespace xvfbprogram;

constexpr int kDeadlineMs = 30000;
// How long the stand-ins try before they fail: the first seconds of a
// hand-off, past a quick answer.
constexpr auto kLate = std::chrono::seconds(4);

TEST(HandOffOnXvfb, AMailOrAPageThatFailsLateIsToldWhenItFails) {
    OwnScreen xvfb;
    std::string why;
    if (!xvfb.Start(1024, 768, kDeadlineMs, SubstructureNotifyMask, why))
        GTEST_SKIP() << why;
    Display* d = xvfb.display.get();
    ASSERT_NE(d, nullptr);
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(3 * kDeadlineMs);

    TempDir dir;
    TestDocumentContent content;
    content.paragraphs = 2;
    content.soundAfter = -1;
    const std::string path = dir.File("letter.pmt");
    ASSERT_TRUE(WriteTestDocument(path, content));
    std::vector<std::string> env = EditorEnvironment(xvfb.server.Display(), dir.Path());
    env.push_back("TMPDIR=" + dir.Path());
    // Made before the start: the program finds them on its PATH.
    StandInPrograms programs({"xdg-email", "xdg-open"}, StandInPrograms::Path::Only);
    programs.Hold("xdg-email");
    programs.Hold("xdg-open");
    ProgramRun run(d, {path}, env, dir.File("errors.txt"));
    ASSERT_TRUE(run.Started());
    const Window main = AwaitProgramWindow(d, end);
    ASSERT_NE(main, Window(0)) << "no main window";
    Program program(d, main, false);
    ASSERT_TRUE(program.WaitIdle(end));
    program.Click(300, 120);
    ASSERT_TRUE(program.WaitIdle(end));

    // Both handed over; the window answers while the programs still try.
    ASSERT_TRUE(program.Chord(XK_e, end));
    ASSERT_TRUE(programs.AwaitCalls(1));
    ASSERT_TRUE(program.Chord(XK_p, end));
    ASSERT_TRUE(programs.AwaitCalls(2));
    ASSERT_TRUE(program.WaitIdle(end));
    EXPECT_EQ(programs.Calls()[0][0], "xdg-email");
    EXPECT_EQ(programs.Calls()[0].back(), path);
    EXPECT_EQ(programs.Calls()[1][0], "xdg-open");
    // Nothing is said while they try.
    EXPECT_EQ(AwaitMessageBox(d, Clock::now() + kLate), Window(0)) << MessageText(d, FindMessageBox(d));
    ASSERT_TRUE(program.WaitIdle(end));

    // Then each fails, and is told when it does. xdg-utils' statuses: 3 no
    // program for it, 4 the program failed.
    struct Failure {
        const char* program;
        int status;
        const char* said;
    } failures[] = {
        {"xdg-email", 3,
         "The document was not sent: no mail program could be started.\n"
         "Sending needs xdg-email (xdg-utils) and a mail program set up on this desktop."},
        {"xdg-open", 4, "The page to print cannot be shown: the web browser (xdg-open) failed."},
    };
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.program);
        ASSERT_TRUE(programs.Release(f.program, f.status));
        const Window box = AwaitMessageBox(d, end);
        ASSERT_NE(box, Window(0)) << "no message";
        EXPECT_EQ(MessageText(d, box), f.said);
        if (const char* folder = std::getenv("PELMARET_APP_PNG"))
            pel::headless::WritePng(WindowImage(d, box),
                                    (std::string(folder) + "/handoff_" + f.program + ".png").c_str());
        EXPECT_TRUE(programs.AwaitHeldRunGone(f.program)) << "left as " << programs.HeldRunState(f.program);
        PressKey(d, XK_Return);
        ASSERT_TRUE(AwaitMessageBoxGone(d, box, end)) << "the message stayed";
        ASSERT_TRUE(program.WaitIdle(end));
    }
    EXPECT_EQ(FindMessageBox(d), Window(0)) << MessageText(d, FindMessageBox(d));
    EXPECT_EQ(run.CloseAndWait(main, end), 0);
    EXPECT_EQ(programs.Calls().size(), 2u);
}

}  // namespace
