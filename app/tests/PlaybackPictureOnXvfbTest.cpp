// The real program on an X server of the test's own plays the paragraph of
// speech of the document it starts with, on the file sound device: at once
// (unpaced) or at a card's pace, to its end or stopped by a key. Once the
// playback is over, what the window shows is what a repaint of the whole
// window draws: the wave left by the drawing during and after the playback
// is the whole wave, and the play level meter shows no level.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "RecordedSpeech.h"
#include "ShellTestSupport.h"
#include "TestDocumentFile.h"
#include "foundation/testsupport/TempDir.h"
#include "foundation/testsupport/XvfbServer.h"
#include "platform/headless/Headless.h"

// Xlib last: its macros would clash with the names above.
#include "foundation/testsupport/XvfbClient.h"
#include "ProgramOnXvfb.h"
#include <X11/keysym.h>

namespace {

using namespace xvfbprogram;
namespace hl = pel::headless;

constexpr int kDeadlineMs = 60000;
constexpr int kBlockSamples = 240;

struct PlaybackCase {
    const char* name;
    bool windowManager;
    // At a card's pace; else the sound is written at once.
    bool paced;
    // Sound blocks of the paragraph (240 samples, 30 ms each).
    int blocks;
    // F10 once this many samples have been heard; 0: played to the end.
    size_t stopAfter;
};

// Waits until the program has played at least that many samples into the
// file and let the file go (the player is gone); false when that did not
// happen in time.
bool AwaitPlayedAndLetGo(pid_t pid, const std::string& out, size_t samples, Clock::time_point end) {
    while (MsLeft(end) > 0) {
        struct stat st;
        if (stat(out.c_str(), &st) == 0 && WaveSamples(out).size() >= samples && !Holds(pid, out))
            return true;
        usleep(10 * 1000);
    }
    return false;
}

void SavePicture(const pel::Surface& s, const std::string& name) {
    if (const char* folder = std::getenv("PELMARET_APP_PNG"))
        hl::WritePng(s, (std::string(folder) + "/playback_" + name + ".png").c_str());
}

class PlaybackPictureOnXvfb : public ::testing::TestWithParam<PlaybackCase> {};

TEST_P(PlaybackPictureOnXvfb, TheWaveAfterThePlaybackIsWhatAWholeRepaintDraws) {
    const PlaybackCase& c = GetParam();
    OwnScreen xvfb;
    std::string why;
    if (!xvfb.Start(1024, 768, kDeadlineMs, SubstructureNotifyMask, why))
        GTEST_SKIP() << why;
    Display* d = xvfb.display.get();
    ASSERT_NE(d, nullptr);
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(kDeadlineMs);
    TempDir dir;
    WindowManager wm;
    if (c.windowManager && OnPath("openbox").empty())
        GTEST_SKIP() << "no openbox";
    if (c.windowManager) {
        ASSERT_TRUE(wm.Start(d, xvfb.server.Display(), dir.Path(), end)) << "openbox did not start";
    }

    TestDocumentContent content;
    content.paragraphs = 2;
    content.soundAfter = 0;
    content.soundBlocks = c.blocks;
    content.sound = Speech();
    ASSERT_FALSE(content.sound.empty()) << "the speech fixture is missing";
    const std::string path = dir.File("speech.pmt"), out = dir.File("out.wav");
    ASSERT_TRUE(WriteTestDocument(path, content));
    std::vector<std::string> env = EditorEnvironment(xvfb.server.Display(), dir.Path());
    env.push_back(c.paced ? "PELMARET_AUDIO_PACE=1" : "PELMARET_AUDIO_PACE=0");
    ProgramRun run(d, {path}, env, dir.File("stderr.txt"));
    ASSERT_TRUE(run.Started());
    const Window win = AwaitProgramWindow(d, end);
    ASSERT_NE(win, 0u) << "no window named with the program title";
    Program x(d, win);

    const size_t all = size_t(c.blocks) * kBlockSamples;
    if (c.stopAfter == 0) {
        ASSERT_TRUE(AwaitPlayedAndLetGo(run.Pid(), out, all, end)) << "the speech was not played to its end";
    } else {
        // Heard in part, then stopped: the player lets the file go.
        while (MsLeft(end) > 0 && (access(out.c_str(), F_OK) != 0 || WaveSamples(out).size() < c.stopAfter))
            usleep(10 * 1000);
        ASSERT_GE(WaveSamples(out).size(), c.stopAfter) << "the playback did not begin";
        PressKey(d, XK_F10);
        ASSERT_TRUE(AwaitPlayedAndLetGo(run.Pid(), out, c.stopAfter, end)) << "the playback did not stop";
        EXPECT_LT(WaveSamples(out).size(), all) << "the playback was not stopped by the key";
    }
    ASSERT_TRUE(x.WaitIdle(end)) << "the program never became idle";
    const pel::Surface drawn = WindowImage(d, win);
    ASSERT_TRUE(x.RepaintWhole(end));
    const pel::Surface repainted = WindowImage(d, win);
    SavePicture(drawn, std::string(c.name) + "_drawn");
    SavePicture(repainted, std::string(c.name) + "_repainted");
    EXPECT_EQ(Differing(drawn, repainted), 0) << "what the window shows after the playback is not what a repaint "
                                                 "of the whole window draws";
    // Nothing plays: the play level meter, left in the tool bar, shows no
    // level (its lit green is the caret's, which never stands there).
    int lit = 0;
    for (int y = 0; y < 93 && y < drawn.height; ++y)
        for (int x = 0; x < 60 && x < drawn.width; ++x)
            lit += drawn.Row(y)[x] == 0x00FF00u;
    EXPECT_EQ(lit, 0) << "the play level meter still shows a level after the playback";
    SendCloseRequest(d, win);
    EXPECT_EQ(run.ExitCode(Clock::now() + std::chrono::milliseconds(kDeadlineMs)), 0) << run.Said();
}

// 667 blocks: 20 s of speech; 60 blocks: 1.8 s.
const PlaybackCase kCases[] = {
    {"at_once", false, false, 667, 0},
    {"at_once_openbox", true, false, 667, 0},
    {"paced", false, true, 60, 0},
    {"paced_openbox", true, true, 60, 0},
    {"stopped_by_key", false, true, 667, 8000},
    {"stopped_by_key_openbox", true, true, 667, 8000},
};

INSTANTIATE_TEST_SUITE_P(Starts, PlaybackPictureOnXvfb, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PlaybackCase>& i) { return std::string(i.param.name); });

}  // namespace
