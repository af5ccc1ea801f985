// The tool bar's Save button in the real program on a real X server, as a
// person sees it: on an empty start it is drawn greyed, exactly as after a
// change undone back to the empty start and as with a document just opened
// (the headless program's picture), and it is drawn enabled only while the
// document is changed. Set PELMARET_APP_PNG to a folder to get the window
// at each step there (save_button_*.png). Skips when Xvfb cannot start.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "HeadlessProgram.h"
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

constexpr int kScreenW = 1024;
constexpr int kScreenH = 768;
constexpr int kDeadlineMs = 30000;

void SaveButtonFollowsSave(bool withWindowManager) {
    OwnScreen xvfb;
    std::string why;
    if (!xvfb.Start(kScreenW, kScreenH, kDeadlineMs, SubstructureNotifyMask | PropertyChangeMask, why))
        GTEST_SKIP() << why;
    Display* d = xvfb.display.get();
    ASSERT_NE(d, nullptr);
    Clock::time_point end = Clock::now() + std::chrono::milliseconds(kDeadlineMs);
    TempDir dir;
    WindowManager wm;
    if (withWindowManager) {
        ASSERT_TRUE(wm.Start(d, xvfb.server.Display(), dir.Path(), end)) << "openbox did not start";
    }

    ProgramRun run(d, {}, EditorEnvironment(xvfb.server.Display(), dir.Path()));
    ASSERT_TRUE(run.Started());
    const Window win = AwaitProgramWindow(d, end);
    ASSERT_NE(win, 0u) << "no window named with the program title";
    Program x(d, win);
    ASSERT_TRUE(x.WaitIdle(end)) << "the program never became idle";
    if (withWindowManager) {
        ASSERT_TRUE(SettleWindowManager(d, end) && x.WaitIdle(end));
    }

    // Where the button stands, and how it looks greyed: the headless
    // program with a document just opened.
    XWindowAttributes a;
    XGetWindowAttributes(d, win, &a);
    const std::string opened = dir.File("opened.pmt");
    TestDocumentContent content;
    content.soundAfter = -1;
    ASSERT_TRUE(WriteTestDocument(opened, content));
    HeadlessProgram h(opened, kScreenW, kScreenH);
    h.SizeClient(a.width, a.height);
    const RECT save = h.SaveButton();
    ASSERT_GT(save.right - save.left, 8);
    ASSERT_GT(save.bottom - save.top, 8);
    pel::Surface headless = h.Shown();
    pel::Surface greyedAfterOpen;
    greyedAfterOpen.Resize(save.right - save.left, save.bottom - save.top);
    for (LONG y = save.top; y < save.bottom; ++y)
        for (LONG xx = save.left; xx < save.right; ++xx)
            greyedAfterOpen.Row(y - save.top)[xx - save.left] = headless.Row(y)[xx] & 0xFFFFFF;

    const char* folder = std::getenv("PELMARET_APP_PNG");
    auto shot = [&](const char* step) {
        if (folder)
            pel::headless::WritePng(WindowImage(d, win), (std::string(folder) + "/save_button_" + step + ".png").c_str());
        return AreaImage(d, win, save);
    };
    const pel::Surface atStart = shot("start");
    x.Type("x");
    ASSERT_TRUE(x.WaitIdle(end));
    const pel::Surface typed = shot("typed");
    ASSERT_TRUE(x.Chord(XK_z, end));
    ASSERT_TRUE(x.WaitIdle(end));
    const pel::Surface undone = shot("undone");

    EXPECT_GT(Differing(typed, undone), 0) << "Save looks the same enabled and greyed";
    EXPECT_EQ(Differing(atStart, undone), 0) << "on an empty start Save is not drawn greyed";
    EXPECT_EQ(Differing(atStart, greyedAfterOpen), 0) << "Save is not drawn as with a document just opened";

    // Back at the empty start nothing is asked: the window closes at once.
    EXPECT_EQ(run.CloseAndWait(win, Clock::now() + std::chrono::milliseconds(kDeadlineMs)), 0);
}

TEST(SaveButtonOnXvfb, DrawnAsFileSaveIsWithoutAWindowManager) { SaveButtonFollowsSave(false); }

TEST(SaveButtonOnXvfb, DrawnAsFileSaveIsUnderOpenbox) {
    if (OnPath("openbox").empty())
        GTEST_SKIP() << "openbox is not installed (tools/install-deps.sh installs it)";
    SaveButtonFollowsSave(true);
}

}  // namespace
