// The live display of a recording: blocks collected apart from the
// document, drawn one after the other from the caret and wrapped at the
// right limit, and handed to the host once at the end.
#include <cmath>
#include <vector>

#include "LevelLog.h"
#include "TableFixture.h"
#include "document/BlQK_LP48.h"
#include "view/RecordingInsertState.h"
#include "widgets/IActivated.h"

namespace {

// Takes the fragment into the document before the element at the ordinal
// and lays everything out again, as the insert command does.
class RecordingHost : public FakeHost {
public:
    bool InsertRecording(DataQK* fragment, u32 ordinal) override {
        calls.push_back(ordinal);
        Scroll_Iter at(model);
        at.SetToDocumentStart(model);
        at.SetToOrdinal(ordinal);
        BlQK* before = at.Element();
        int n = 0;
        while (BlQK* e = fragment->first) {
            fragment->Unlink(e);
            e->next = e->prev = nullptr;
            doc->InsertBefore(e, before);
            ++n;
        }
        inserted.push_back(n);
        delete fragment;
        doc->first->UpdateChainPositions();
        model->RelayoutAll();
        return true;
    }
    Scroll* model = nullptr;
    DataQK* doc = nullptr;
    std::vector<u32> calls;
    std::vector<int> inserted;
};

class RecordingDisplayTest : public ViewTest {
public:
    void SetUp() override {
        ViewTest::SetUp();
        was = recordLevelIndicator;
        recordLevelIndicator = &level;
    }
    void TearDown() override {
        recordLevelIndicator = was;
        ViewTest::TearDown();
    }
    // "one two three" in a paragraph of the given face; recording at "two".
    void Lay(const CharStyle* f = nullptr, i32 lineMargin = 4) {
        Paragraph({.lineMargin = lineMargin}, f);
        Text("one two three");
        ParagraphEnd();
        Show();
        recorder.model = model.get();
        recorder.doc = doc.get();
        model->SetHost(&recorder);
        model->caret.PlaceAtOrdinal(6);
    }
    void Chunks(int n) {
        for (int k = 0; k < n; ++k) {
            i16 s[240];
            for (int i = 0; i < 240; ++i)
                s[i] = i16(6000 * std::sin(0.1 * i + k));
            model->AppendRecordedBlock(s, 240);
        }
    }
    int Elements() const {
        int n = 0;
        for (BlQK* e = doc->first; e; e = e->next)
            ++n;
        return n;
    }
    RecordingHost recorder;
    LevelLog level;
    ISignalIndicator* was = nullptr;
};

TEST_F(RecordingDisplayTest, ChunksBecomeBlocksOfTheFragmentDrawnOneAfterTheOther) {
    Lay();
    const int elements = Elements();
    const i32 h0 = model->height;
    const POINT caretPoint = model->caret.Point();
    model->BeginRecordingInsert();
    RecordingInsertState* r = model->recording;
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->x, caretPoint.x);
    EXPECT_EQ(r->left, 0);
    EXPECT_EQ(r->right, model->WrapWidth());
    EXPECT_EQ(r->soundHeight, 17);
    for (int k = 1; k <= 5; ++k) {
        Chunks(1);
        EXPECT_EQ(r->x, caretPoint.x + k) << k;
    }
    EXPECT_EQ(Elements(), elements);
    int k = 0;
    for (BlQK* e = r->fragment->first; e; e = e->next, ++k) {
        // One 18-byte speech frame each.
        ASSERT_EQ(e->GetTypeCode(), BlQKType::kLp48) << k;
        EXPECT_EQ(sizeof static_cast<BlQK_LP48*>(e)->frame, 18u);
        EXPECT_EQ(e->position, 6u + u32(k)) << k;
    }
    EXPECT_EQ(k, 5);
    EXPECT_EQ(level.shown.size(), 5u);

    // At the right limit the next block starts a new line.
    const i32 y0 = r->y, line0 = r->lineHeight;
    r->x = r->right;
    Chunks(1);
    EXPECT_EQ(r->x, r->left + 1);
    EXPECT_EQ(r->y, y0 + 4 + line0);
    EXPECT_EQ(r->lineHeight, 17);
    EXPECT_EQ(model->height, h0 + 17 + 4);

    // The end restores the height and hands the fragment over once.
    model->EndRecordingInsert();
    EXPECT_EQ(recorder.calls, std::vector<u32>{6});
    EXPECT_EQ(recorder.inserted, std::vector<int>{6});
    EXPECT_EQ(Elements(), elements + 6);
    EXPECT_EQ(r->fragment, nullptr);
    EXPECT_EQ(level.set, std::vector<int>{0});
    // Inserted before "two": "one", space, six blocks, "two".
    BlQK* e = At(3)->next;
    for (int i = 0; i < 6; ++i, e = e->next)
        EXPECT_EQ(e->GetTypeCode(), BlQKType::kLp48) << i;
    EXPECT_EQ(e, At(4));
}

// The wave drawn while recording stands where the document draws the same
// blocks once they are inserted: the same columns on the same rows, the
// wave's middle in the middle of the line, not cut off at its foot.
TEST_F(RecordingDisplayTest, TheLiveWaveIsDrawnWhereTheInsertedBlocksAre) {
    Lay();
    const POINT at = model->caret.Point();
    model->BeginRecordingInsert();
    RecordingInsertState* r = model->recording;
    ASSERT_NE(r, nullptr);
    Chunks(24);
    const i32 lineHeight = r->lineHeight;
    // The blocks' columns, with the rows from well above to well below the
    // line, in the canvas.
    const Rectl area(view->pane.left + at.x, view->pane.top + at.y - 8, view->pane.left + at.x + 24,
                     view->pane.top + at.y + lineHeight + 8);
    const std::vector<COLORREF> live = Pixels(area);
    Dump("recording_live");
    model->EndRecordingInsert();
    ASSERT_EQ(recorder.inserted, std::vector<int>{24});
    view->RepaintAll();
    Dump("recording_inserted");
    const std::vector<COLORREF> inserted = Pixels(area);

    // Which rows of the area hold wave pixels (anything but the background
    // of the line), in each picture.
    auto waveRows = [&](const std::vector<COLORREF>& p) {
        const COLORREF background = p[size_t(8 * area.Width())];  // first column, the line's top row
        std::vector<int> rows;
        for (i32 row = 0; row < area.Height(); ++row)
            for (i32 col = 0; col < area.Width(); ++col)
                if (p[size_t(row * area.Width() + col)] != background && p[size_t(row * area.Width() + col)] != kBlue) {
                    rows.push_back(row);
                    break;
                }
        return rows;
    };
    const std::vector<int> liveRows = waveRows(live), insertedRows = waveRows(inserted);
    ASSERT_FALSE(insertedRows.empty());
    EXPECT_EQ(liveRows, insertedRows);
    // The inserted wave is symmetric about the line's middle.
    const int middle = 8 + lineHeight / 2;
    EXPECT_LT(insertedRows.front(), middle);
    EXPECT_GT(insertedRows.back(), middle);
    EXPECT_EQ(live, inserted);
}

TEST_F(RecordingDisplayTest, StoppingAtOnceHandsNothingOver) {
    Lay();
    // "one" 2-4 was selected and the selection cancelled there; the caret
    // then went back before "two" (6).
    model->SelectOrdinalRange(2, 5);
    model->ClearSelection();
    model->caret.PlaceAtOrdinal(6);
    ASSERT_EQ(model->selection.selection.origin.Ordinal(), 2u);
    const i32 h0 = model->height;
    model->BeginRecordingInsert();
    model->EndRecordingInsert();
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_EQ(model->height, h0);
    EXPECT_EQ(level.set, std::vector<int>{0});
    // The selection starts again at the caret.
    EXPECT_FALSE(model->SelectionExists());
    EXPECT_EQ(model->selection.selection.origin.Ordinal(), 6u);
    // A host that refuses the recording: the fragment is freed, the document
    // keeps what it had.
    const int elements = Elements();
    model->SetHost(nullptr);
    model->BeginRecordingInsert();
    Chunks(3);
    model->EndRecordingInsert();
    EXPECT_EQ(Elements(), elements);
}

TEST_F(RecordingDisplayTest, WaveZoomsSetTheLineHeightAndWhichBlocksAreDrawn) {
    struct Case {
        const char* name;
        i8 vertical;
        i8 horizontal;
        i32 soundHeight;
        bool everyBlock;  // every block advances x by at least a pixel
    } cases[] = {
        {"100 %", 0, 0, 17, true},
        {"vertical zoom 3", 3, 0, 129, true},
        {"horizontal below 100 %", 0, -2, 17, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model->RemoveView(view.get());
        NewDocument();
        CharStyle f = WaveStyle(c.horizontal);
        f.waveVert.SetStored(c.vertical);
        Lay(&f);
        model->BeginRecordingInsert();
        RecordingInsertState* r = model->recording;
        EXPECT_EQ(r->soundHeight, c.soundHeight);
        EXPECT_GE(r->lineHeight, c.soundHeight);
        const i32 x0 = r->x;
        Chunks(8);
        if (c.everyBlock) {
            EXPECT_GE(r->x - x0, 8);
        } else {
            EXPECT_LT(r->x - x0, 8);
            EXPECT_GT(r->x - x0, 0);
        }
        model->EndRecordingInsert();
    }
}

}  // namespace

namespace {

class RecordingInCellTest : public TableTest {};

TEST_F(RecordingInCellTest, BlocksWrapAtTheCellsContentWidth) {
    Paragraph();
    Text("x");
    ParagraphEnd();
    AddTable(TableLook(), {60, 60}, {{{"a"}, {"b"}}});
    After();
    Show();
    // The caret at the start of the second cell's text stands at the left
    // edge of its content.
    model->caret.PlaceAtOrdinal(cells[1]->position + 2);
    ASSERT_TRUE(model->caret.InTable());
    const i32 contentLeft = model->caret.Point().x;
    model->BeginRecordingInsert();
    RecordingInsertState* r = model->recording;
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->left, contentLeft);
    EXPECT_GT(r->left, 60);
    EXPECT_LT(r->right, 2 + 60 + 2 + 60 + 2);
    EXPECT_GT(r->right, r->left);
    std::vector<i16> s(240, 100);
    const i32 y0 = r->y, line0 = r->lineHeight;
    for (i32 n = r->right - r->x; n > 0; --n)
        model->AppendRecordedBlock(s.data(), 240);
    EXPECT_EQ(r->x, r->right);
    EXPECT_EQ(r->y, y0);
    model->AppendRecordedBlock(s.data(), 240);
    EXPECT_EQ(r->x, r->left + 1);
    EXPECT_EQ(r->y, y0 + r->lineGap + line0);
    model->SetHost(nullptr);
    model->EndRecordingInsert();
}

}  // namespace
