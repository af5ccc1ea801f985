// The caret mover's pass, called synchronously: reported samples move the
// caret over CELP blocks (240 samples each), each passed block's peak goes
// to the play level meter, and a placement on the GUI thread drops what was
// reported before it.
#include "CaretFixture.h"
#include "document/BlQK_LP48.h"
#include "view/ThreadCaretMover.h"
#include "document/ElementPainting.h"

namespace {

// Records every level shown.
class RecordingMeter : public ISignalIndicator {
public:
    void Deactivate() override {}
    void Activate() override {}
    void ShowLevel(i8 level) override { shown.push_back(level); }
    void SetLevel(i8) override {}
    std::vector<i8> shown;
};

// A block that decodes to more samples than a CELP block, as an MP3 frame.
class LongBlock : public BlQK_LP48 {
public:
    using BlQK_LP48::BlQK_LP48;
    i32 GetSampleCount() override { return 1152; }
};

class CaretMoverTest : public CaretFixture {
public:
    void SetUp() override {
        CaretFixture::SetUp();
        playLevelIndicator = &meter;
    }
    void TearDown() override {
        playLevelIndicator = nullptr;
        mover.reset();
        CaretFixture::TearDown();
    }
    // P "ab" four blocks PE: 1 2 3..6 7.
    void Blocks() {
        Paragraph();
        Text("ab");
        Sound(4);
        ParagraphEnd();
        Show();
        mover = std::make_unique<ThreadCaretMover>(&model->caret);
    }
    void PlaceCaret(int element, u32 offset) {
        model->caret.Hide();
        ASSERT_TRUE(Seat(model->caret, At(element), offset));
        model->caret.Show();
    }
    i8 Peak(int element) { return dynamic_cast<ISndBlock*>(At(element))->GetExtrema().max; }

    RecordingMeter meter;
    std::unique_ptr<ThreadCaretMover> mover;
};

TEST_F(CaretMoverTest, ReportedSamplesMoveTheCaretOverBlocks) {
    struct Case {
        const char* name;
        int from;
        u32 fromOffset;
        int reports;  // of 240 samples each, before one pass
        int expected;
        std::vector<int> shownBlocks;
    };
    const std::vector<Case> cases = {
        {"one report moves one block", 3, 0, 1, 4, {3}},
        {"two reports before a pass move two", 3, 0, 2, 5, {3, 4}},
        {"from text the first report lands on the first block and one further", 2, 1, 1, 4, {3}},
        {"the last block played leaves the caret before the final paragraph end", 5, 0, 3, 7, {5, 6}},
        {"after the last block later reports leave it there", 7, 0, 2, 7, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        Blocks();
        PlaceCaret(c.from, c.fromOffset);
        meter.shown.clear();
        mover->Start();
        for (int k = 0; k < c.reports; ++k)
            mover->AddPlayedSamples(240);
        mover->Pass();
        // The mover's own thread, woken by the reports, may pass as well
        // (it finds nothing left, or hides and shows the bar at its place
        // after the last block): it does so under the document lock, so the
        // checks hold it too.
        {
            DocumentLockScope lock;
            EXPECT_EQ(model->caret.Element(), At(c.expected));
            EXPECT_EQ(model->caret.Offset(), 0u);
            std::vector<i8> peaks;
            for (int b : c.shownBlocks)
                peaks.push_back(Peak(b));
            EXPECT_EQ(meter.shown, peaks);
            // The bar is drawn once, at the new place.
            EXPECT_EQ(model->caret.hidden, 0);
            const Rectl bar = model->CaretRect();
            EXPECT_EQ(Count(view->pane, kGreen), bar.Width() * bar.Height());
            EXPECT_EQ(Pixel(view->pane.left + bar.left, view->pane.top + bar.top), kGreen);
        }
        mover.reset();
    }
}

TEST_F(CaretMoverTest, TheBlocksShowDifferentPeaks) {
    Blocks();
    EXPECT_NE(Peak(3), Peak(4));
    EXPECT_NE(Peak(4), Peak(5));
}

TEST_F(CaretMoverTest, ALongerBlockCarriesANegativeCountIntoTheNextReport) {
    Paragraph();
    i16 samples[240] = {};
    Append(new LongBlock(samples, 240, doc.get()));
    Sound(2);
    ParagraphEnd();
    Show();
    mover = std::make_unique<ThreadCaretMover>(&model->caret);
    PlaceCaret(2, 0);
    mover->Start();
    mover->AddPlayedSamples(240);
    mover->Pass();
    EXPECT_EQ(model->caret.Element(), At(3));
    EXPECT_EQ(mover->PlayedSamples(), 240 - 1152);
    for (int k = 0; k < 3; ++k) {
        mover->AddPlayedSamples(240);
        mover->Pass();
    }
    EXPECT_EQ(model->caret.Element(), At(3));
    EXPECT_EQ(mover->PlayedSamples(), 4 * 240 - 1152);
    // The fifth report covers the deficit and one block more.
    mover->AddPlayedSamples(240);
    mover->Pass();
    EXPECT_EQ(model->caret.Element(), At(4));
    EXPECT_EQ(mover->PlayedSamples(), 5 * 240 - 1152 - 240);
}

TEST_F(CaretMoverTest, WithoutAPlayLevelMeterTheCaretStillMoves) {
    Blocks();
    playLevelIndicator = nullptr;
    PlaceCaret(3, 0);
    mover->AddPlayedSamples(480);
    mover->Pass();
    EXPECT_EQ(model->caret.Element(), At(5));
    EXPECT_TRUE(meter.shown.empty());
}

TEST_F(CaretMoverTest, StartResetsTheCountAndAPassWithoutSamplesDoesNothing) {
    Blocks();
    PlaceCaret(3, 0);
    mover->AddPlayedSamples(480);
    mover->Start();
    EXPECT_EQ(mover->PlayedSamples(), 0);
    const std::vector<COLORREF> before = Pixels(view->pane);
    mover->Pass();
    EXPECT_EQ(model->caret.Element(), At(3));
    EXPECT_EQ(Pixels(view->pane), before);
}

// The mover's thread is not started here: every pass is the test's own, so
// that none runs between a report and the placement that is to drop it (the
// thread may pass at any time, and a pass before the placement is right).
TEST_F(CaretMoverTest, APlacementAfterAStopDropsWhatWasReportedBefore) {
    Blocks();
    PlaceCaret(3, 0);
    for (int k = 0; k < 3; ++k)
        mover->AddPlayedSamples(240);
    mover->Signal();  // playback stopped; the pass has not run yet
    const u32 placed = At(2)->position + 1;
    model->caret.PlaceAtOrdinal(placed);
    mover->Pass();
    EXPECT_EQ(model->caret.Ordinal(), placed);
    EXPECT_EQ(model->caret.Element(), At(2));
    EXPECT_EQ(mover->PlayedSamples(), 0);
    EXPECT_TRUE(meter.shown.empty());
    // A click placing the caret by its point drops the count as well, and
    // so do the view model's own placements after a relayout.
    mover->AddPlayedSamples(240);
    model->caret.PlaceAtPoint(0, 2);
    EXPECT_EQ(mover->PlayedSamples(), 0);
    mover->AddPlayedSamples(240);
    model->SetWrapWidth(model->WrapWidth() - 20);
    EXPECT_EQ(mover->PlayedSamples(), 0);
    EXPECT_EQ(model->caret.Ordinal(), At(2)->position);
    mover->Pass();
    EXPECT_EQ(model->caret.Ordinal(), At(2)->position);
}

}  // namespace
