// What the window shows after a playback on the fake sound device, whose
// buffers the test finishes: a document dropped on the Play button opens
// (its waves drawn blank until the envelope decoder's points come) and
// plays, and the caret follows the sound before the window's message loop
// runs again, as when the sound ends at once or the machine is busy. Then
// the loop runs: the window shows what a repaint of all of it draws.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "TestDocumentFile.h"
#include "TestShell.h"
#include "app/toolbar/ButtonsPanel.h"
#include "document/BlQK.h"
#include "foundation/ProcessObjects.h"
#include "foundation/testsupport/TempDir.h"
#include "platform/fileaudio/FakeAudio.h"
#include "platform/headless/Headless.h"
#include "view/IViewModelHost.h"
#include "view/PlayFeeder.h"

namespace {

namespace hl = pel::headless;

constexpr int kBlocks = 200;
// How long a wait for the program's threads may take before it counts as
// never ending.
constexpr std::chrono::seconds kGuard(20);

struct PlaybackEnd {
    const char* name;
    // Buffers finished before the end; 0: all of them, the sound played to
    // its end.
    size_t buffers;
    // F10 ends it (else it ends by itself).
    bool key;
};

class PlaybackPictureTest : public ::testing::TestWithParam<PlaybackEnd> {
protected:
    void SetUp() override {
        hl::SetDesktopSize(1000, 700);
        hl::ClearModal();
        pel::fake::Reset();
    }
    void TearDown() override { hl::ClearModal(); }

    // The caret's ordinal, read as the mover writes it: under documentLock.
    static u32 CaretOrdinal(WorkBench& b) {
        CriticalSectionGuard held(*documentLock);
        return b.model.caret.Ordinal();
    }

    TempDir dir;
};

TEST_P(PlaybackPictureTest, TheWindowShowsWhatARepaintOfAllOfItDraws) {
    const PlaybackEnd& c = GetParam();
    TestDocumentContent content;
    content.paragraphs = 1;
    content.soundAfter = 0;
    content.soundBlocks = kBlocks;
    const std::string path = dir.File("speech.pmt");
    ASSERT_TRUE(WriteTestDocument(path, content));
    TestShell shell;
    ASSERT_TRUE(shell.Started());
    WorkBench& b = shell.Bench();
    ASSERT_NE(b.toolBar, nullptr);
    const Frame& play = b.toolBar->play;
    b.OnDroppedFiles({path}, (play.left + play.right) / 2, (play.top + play.bottom) / 2);
    ASSERT_EQ(b.controller.TransportState(), IViewModelHost::kPlaying);
    BlQK* first = b.file.first;
    while (first && first->GetTypeCode() != BlQKType::kLp48)
        first = first->next;
    ASSERT_NE(first, nullptr);
    BlQK* last = first;
    while (last->next && last->next->GetTypeCode() == BlQKType::kLp48)
        last = last->next;

    // The device plays what it holds; the caret follows each buffer. The
    // loop waits for the player to queue more and for the caret to follow:
    // past the sound, or over every sample of the buffers finished.
    const auto until = std::chrono::steady_clock::now() + kGuard;
    size_t finished = 0;
    auto followed = [&] {
        CriticalSectionGuard held(*documentLock);
        if (c.buffers == 0)
            return b.model.caret.Ordinal() > u32(last->position);
        if (finished < c.buffers)
            return false;
        // The samples of the buffers finished, 240 a block.
        u32 bytes = 0;
        size_t written = 0;
        for (const pel::fake::Call& call : pel::fake::Calls())
            if (call.name == "waveOutWrite" && written++ < c.buffers)
                bytes += u32(std::stoul(call.detail));
        const u32 blocks = (bytes / 2 + 239) / 240;
        return b.model.caret.Ordinal() >= u32(first->position) + blocks &&
               b.model.Feeder()->mover.PlayedSamples() <= 0;
    };
    while (!followed() && std::chrono::steady_clock::now() < until) {
        if ((c.buffers == 0 || finished < c.buffers) && pel::fake::PlaybackQueued() > 0)
            finished += pel::fake::FinishPlayed(1);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(followed()) << "the caret did not follow the sound";
    if (c.buffers != 0) {
        EXPECT_GT(CaretOrdinal(b), u32(first->position));
        EXPECT_LT(CaretOrdinal(b), u32(last->position)) << "the sound was played out before the key";
    }
    if (c.key)
        hl::KeyPress(VK_F10);
    // The loop runs: the end of the playback, the points of the waves.
    while (b.controller.TransportState() != IViewModelHost::kIdle && std::chrono::steady_clock::now() < until) {
        if (!hl::Pump())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(b.controller.TransportState(), IViewModelHost::kIdle) << "the playback did not end";
    // The end shows the tool bar's style at the caret, which may ask for a
    // wave's points again: the loop runs until the view's waves have them.
    auto settled = [&] {
        CriticalSectionGuard held(*documentLock);
        return !b.model.SoundPointsPendingInView();
    };
    while (hl::Pump() > 0 || (!settled() && std::chrono::steady_clock::now() < until))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(settled()) << "the view's waves never got their points";
    pel::Surface drawn, repainted;
    ASSERT_TRUE(hl::PresentedImage(shell.Handle(), drawn));
    InvalidateRect(shell.Handle(), nullptr, FALSE);
    hl::Pump();
    ASSERT_TRUE(hl::PresentedImage(shell.Handle(), repainted));
    if (const char* folder = std::getenv("PELMARET_APP_PNG")) {
        hl::WritePng(drawn, (std::string(folder) + "/playback_" + c.name + "_drawn.png").c_str());
        hl::WritePng(repainted, (std::string(folder) + "/playback_" + c.name + "_repainted.png").c_str());
    }
    ASSERT_EQ(drawn.pixels.size(), repainted.pixels.size());
    size_t differing = 0;
    for (size_t i = 0; i < drawn.pixels.size(); ++i)
        differing += drawn.pixels[i] != repainted.pixels[i];
    EXPECT_EQ(differing, 0u) << "what the window shows after the playback is not what a repaint of all of it draws";
}

const PlaybackEnd kEnds[] = {
    {"played_out", 0, false},
    {"stopped_by_key", 5, true},
};

INSTANTIATE_TEST_SUITE_P(Ends, PlaybackPictureTest, ::testing::ValuesIn(kEnds),
                         [](const ::testing::TestParamInfo<PlaybackEnd>& i) { return std::string(i.param.name); });

}  // namespace
