// The real caret mover thread fed from a player stand-in thread while the
// GUI thread paints the pane and places the caret; all under documentLock.
// Runs under ThreadSanitizer as well.
#include <atomic>
#include <chrono>
#include <thread>

#include "CaretFixture.h"
#include "foundation/ProcessObjects.h"
#include "view/ThreadCaretMover.h"

namespace {

class CountingMeter : public ISignalIndicator {
public:
    void Deactivate() override {}
    void Activate() override {}
    // Called under documentLock, like every drawing of the meter.
    void ShowLevel(i8) override { ++shown; }
    void SetLevel(i8) override {}
    int shown = 0;
};

class ThreadCaretMoverTest : public CaretFixture {};

TEST_F(ThreadCaretMoverTest, FedFromAnotherThreadWhileTheGuiPaintsAndPlaces) {
    Paragraph();
    Text("ab");
    Sound(120);
    ParagraphEnd();  // element 123
    Show();
    CountingMeter meter;
    playLevelIndicator = &meter;
    RequirementRecorder requirements;
    auto mover = std::make_unique<ThreadCaretMover>(&model->caret);
    const u32 start = At(2)->position;
    model->caret.PlaceAtOrdinal(start);
    mover->Start();

    // Feeds and placements are counted under documentLock, so that their
    // order is known: a placement drops what was fed before it.
    constexpr int kFeeds = 150;
    int fed = 0;
    int fedAtLastPlacement = 0;
    std::atomic<bool> feeding{true};
    std::thread player([&] {
        for (int k = 0; k < kFeeds; ++k) {
            {
                CriticalSectionGuard lock(*documentLock);
                mover->AddPlayedSamples(240);
                ++fed;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        feeding = false;
        mover->Signal();
    });
    int placements = 0;
    while (feeding) {
        model->PaintRect(view->pane.left, view->pane.top, view->pane);
        model->DrawCaret();
        if (++placements % 20 == 0) {
            CriticalSectionGuard lock(*documentLock);
            model->caret.PlaceAtOrdinal(start);
            fedAtLastPlacement = fed;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    player.join();
    // The last wake uses up what is left, unless the sound ran out first
    // (the caret then stands before the paragraph end); wait for either.
    BlQK* paragraphEnd = At(123);
    auto settled = [&] {
        CriticalSectionGuard lock(*documentLock);
        return mover->PlayedSamples() <= 0 || model->caret.Element() == paragraphEnd;
    };
    for (int k = 0; k < 5000 && !settled(); ++k)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));

    {
        CriticalSectionGuard lock(*documentLock);
        EXPECT_TRUE(mover->PlayedSamples() <= 0 || model->caret.Element() == paragraphEnd);
        EXPECT_GT(meter.shown, 0);
        EXPECT_TRUE(model->caret.IsSeated());
        EXPECT_EQ(model->caret.hidden, 0);
        if (fedAtLastPlacement == kFeeds) {
            // Placed after the last feed: nothing was left to move it on.
            EXPECT_EQ(model->caret.Element(), At(2));
        } else {
            // Fed after the last placement: the caret stands on a block or,
            // at the end of the sound, before the paragraph end.
            const u32 t = model->caret.Element()->GetTypeCode();
            EXPECT_TRUE(t == BlQKType::kLp48 || t == BlQKType::kParagrEnd) << t;
        }
    }
    // The thread ends before Stop's time-out, which would report "TRd".
    mover.reset();
    EXPECT_FALSE(requirements.Fired("TRd"));
    playLevelIndicator = nullptr;
}

}  // namespace
