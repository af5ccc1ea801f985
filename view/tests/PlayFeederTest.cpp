// The playback feeder: fills in one wave format at a time, block limits,
// the document's end, and the start and stop of a feed.
#include <string>
#include <vector>

#include "LevelLog.h"
#include "ViewFixture.h"
#include "audio/WaveFormatRecord.h"
#include "document/BlQK_LP48.h"
#include "foundation/ProcessObjects.h"
#include "view/PlayFeeder.h"
#include "widgets/IActivated.h"

namespace {

// A sound block that decodes like an MP3 block: n values of its own format
// (value = base + index), at most 2000 per fill as for 22 050 Hz.
class FakeMp3Block : public BlQK_LP48 {
public:
    FakeMp3Block(DataQK* owner, const WaveFormatRecord* format, u16 n, i16 base)
        : BlQK_LP48(std::vector<i16>(240, 0).data(), 240, owner), format_(format), n_(n), base_(base) {}
    i32 GetSampleCount() override { return n_; }
    bool Decode(const WaveFormatRecord** format, i16* buffer, u16* count) override {
        *format = format_;
        for (u16 i = 0; i < n_; ++i)
            buffer[i] = i16(base_ + i);
        *count = n_;
        return true;
    }
    bool DecodeWithEnvelope(const WaveFormatRecord** format, i16* buffer, u16* count) override {
        return Decode(format, buffer, count);
    }
    i32 GetMaxSamples() override { return 2000; }

private:
    const WaveFormatRecord* format_;
    u16 n_;
    i16 base_;
};

class PlayFeederTest : public ViewTest {
public:
    WaveFormatRecord mp3Format{0x55, 2, 22050, 16000, 1, 0, 0};
};

TEST_F(PlayFeederTest, FillsHandOutOneFormatAtATimeWithinTheBlocksLimits) {
    // Text, two CELP blocks, two MP3 blocks of 1500 values of one format.
    Paragraph();
    Text("hi");
    Sound(2);
    Append(new FakeMp3Block(doc.get(), &mp3Format, 1500, 1000));
    Append(new FakeMp3Block(doc.get(), &mp3Format, 1500, 5000));
    ParagraphEnd();
    Show();
    model->caret.PlaceAtOrdinal(2);  // before "hi"
    ASSERT_TRUE(model->StartPlayFeed());
    const WaveFormatRecord* celp = EnsureDefaultWaveFormat();
    struct Fill {
        const char* name;
        bool result;
        u32 count;
        const WaveFormatRecord* format;
        i16 first, last;  // the first and the last value handed out
    } fills[] = {
        {"the first CELP block", true, 240, celp, 0, 0},
        {"the second CELP block", true, 240, celp, 0, 0},
        {"a change of format: nothing yet", true, 0, nullptr, 0, 0},
        {"MP3 across a block boundary", true, 2000, &mp3Format, 1000, 5000 + 499},
        {"the document's end: the rest", false, 1000, &mp3Format, 5500, 5000 + 1499},
        {"after the end", false, 0, nullptr, 0, 0},
    };
    std::vector<i16> out(4000, -1);
    for (const Fill& f : fills) {
        SCOPED_TRACE(f.name);
        const WaveFormatRecord* format = celp;
        u32 count = 99;
        EXPECT_EQ(model->FillPlayBuffer(&format, &count, out.data(), 4000), f.result);
        EXPECT_EQ(count, f.count);
        EXPECT_EQ(format, f.format);
        if (f.count && f.format == &mp3Format) {
            EXPECT_EQ(out[0], f.first);
            EXPECT_EQ(out[f.count - 1], f.last);
            if (f.count == 2000) {
                EXPECT_EQ(out[1499], 1000 + 1499);
                EXPECT_EQ(out[1500], 5000);
            }
        }
    }
    model->StopPlayFeed();
}

TEST_F(PlayFeederTest, TheStartFindsTheFirstBlockAtOrAfterTheCaret) {
    Paragraph();
    Text("one");
    Sound(1);
    ParagraphEnd();
    Paragraph();
    Text("two");
    ParagraphEnd();
    Show();
    struct Case {
        const char* name;
        u32 caret;
        bool starts;
    } cases[] = {
        {"in text before the block", 2, true},
        {"on the block", 5, true},
        {"after the last block", 8, false},
        {"in the last word", 9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model->caret.PlaceAtOrdinal(c.caret);
        EXPECT_EQ(model->StartPlayFeed(), c.starts);
        if (c.starts) {
            EXPECT_EQ(model->feeder->position.Element(), At(3));
            const WaveFormatRecord* format = nullptr;
            u32 count = 0;
            i16 out[4000];
            EXPECT_TRUE(model->FillPlayBuffer(&format, &count, out, 4000));
            EXPECT_EQ(count, 240u);
            EXPECT_EQ(format, EnsureDefaultWaveFormat());
            model->StopPlayFeed();
        }
    }
    // A fill limit below the block's is kept.
    model->caret.PlaceAtOrdinal(2);
    ASSERT_TRUE(model->StartPlayFeed());
    const WaveFormatRecord* format = nullptr;
    u32 count = 0;
    i16 out[4000];
    EXPECT_TRUE(model->FillPlayBuffer(&format, &count, out, 100));
    EXPECT_EQ(count, 100u);
    // The rest of the only block is the document's end as well.
    EXPECT_FALSE(model->FillPlayBuffer(&format, &count, out, 4000));
    EXPECT_EQ(count, 140u);
    model->StopPlayFeed();
}

TEST_F(PlayFeederTest, AStopSetsThePlayLevelTo0AndResetsTheSelectionAtTheCaret) {
    Paragraph();
    Sound(3);
    ParagraphEnd();
    Show();
    LevelLog level;
    ISignalIndicator* was = playLevelIndicator;
    playLevelIndicator = &level;
    // Frame 0, paragraph 1, blocks 2, 3, 4: the first two selected.
    model->SelectOrdinalRange(2, 4);
    ASSERT_TRUE(model->SelectionExists());
    model->caret.PlaceAtOrdinal(2);
    const u32 caretBefore = model->caret.Ordinal();
    ASSERT_TRUE(model->StartPlayFeed());
    // The start cancels the selection and does not move the caret.
    EXPECT_FALSE(model->SelectionExists());
    EXPECT_EQ(model->caret.Ordinal(), caretBefore);
    model->pendingStyle = 1;
    ASSERT_TRUE(model->StartPlayFeed());
    EXPECT_EQ(model->pendingStyle, 0);
    // The mover carried the caret on; the stop starts the selection there.
    model->caret.PlaceAtOrdinal(4);
    model->StopPlayFeed();
    EXPECT_EQ(level.set, std::vector<int>{0});
    EXPECT_FALSE(model->SelectionExists());
    EXPECT_EQ(model->selection.selection.origin.Ordinal(), 4u);
    EXPECT_EQ(model->selection.selection.caret.Ordinal(), 4u);
    playLevelIndicator = was;
    // Without a layout nothing plays.
    NewDocument();
    EXPECT_FALSE(model->StartPlayFeed());
}

// The caret mover moves the caret while the sound plays and the tool bar
// does not follow it then; once the playing stops, the tool bar shows the
// style where the caret stands (a text of another size, sound of another
// wave zoom), not the one where the playing began.
TEST_F(PlayFeederTest, AStopShowsTheStyleWhereTheCaretStands) {
    Paragraph();
    Text("one");
    const CharStyle zoomed = WaveStyle(2);
    StylePost(zoomed);
    Sound(3);
    ParagraphEnd();
    Show();
    // Frame 0, paragraph 1, "one" 2-4, style post 5, blocks 6, 7, 8: the
    // playing starts in the word and the mover carries the caret onto the
    // second block.
    model->caret.PlaceAtOrdinal(3);
    ASSERT_TRUE(model->StartPlayFeed());
    model->caret.PlaceAtOrdinal(7);
    BlQK* const at = model->caret.Element();
    ASSERT_NE(at, nullptr);
    host.styleShows = 0;
    host.shownElement = nullptr;
    host.shownStyle = nullptr;
    model->StopPlayFeed();
    EXPECT_EQ(host.styleShows, 1);
    EXPECT_EQ(host.shownElement, at);
    ASSERT_NE(host.shownStyle, nullptr);
    EXPECT_EQ(host.shownStyle->waveHoriz.Level(), 2);
}

// A stop takes every report of a played buffer before it goes on: the
// caret stands where the sound stopped, and the meter's 0, the selection
// and the tool bar's style follow it; nothing is left for the mover's
// thread to do after the stop. The test holds documentLock from the report
// to the end of the stop, so that the mover's thread, woken by the report,
// cannot pass meanwhile.
TEST_F(PlayFeederTest, AStopTakesEveryReportBeforeItShowsWhereTheCaretStands) {
    Paragraph();
    Sound(3);
    ParagraphEnd();
    Show();
    LevelLog level;
    ISignalIndicator* was = playLevelIndicator;
    playLevelIndicator = &level;
    // Frame 0, paragraph 1, blocks 2, 3, 4: two blocks are heard.
    model->caret.PlaceAtOrdinal(2);
    ASSERT_TRUE(model->StartPlayFeed());
    {
        CriticalSectionGuard held(*documentLock);
        model->AdvanceShownPosition(2 * 240);
        model->StopPlayFeed();
        EXPECT_EQ(model->caret.Ordinal(), 4u) << "the stop went on before the caret took the last report";
        EXPECT_EQ(level.shown.size(), 2u);
        EXPECT_EQ(level.set, std::vector<int>{0});
        EXPECT_EQ(model->selection.selection.origin.Ordinal(), 4u);
        EXPECT_LE(model->Feeder()->mover.PlayedSamples(), 0) << "reports left for after the stop";
    }
    playLevelIndicator = was;
}

}  // namespace
