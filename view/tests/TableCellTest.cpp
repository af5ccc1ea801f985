// Cell content and cell changes: width changes, partial relayout and its
// painting, the content iterator's clamps, rows following a cell whose
// content changed height, and the drag of a vertical border.
#include "TableFixture.h"
#include "document/BlQKSpace.h"
#include "document/BlQKTagParagr.h"
#include "document/BlQK_WordW.h"
#include "foundation/CursorSet.h"
#include "foundation/testsupport/RequirementRecorder.h"
#include "view/CellContentIter.h"
#include "view/MouseCaptForVertTBord.h"
#include "view/ScrollS.h"
#include "view/Scroll_Iter.h"
#include "graphics/ColourWithInverse.h"
#include "view/Table_Iter.h"
#include "widgets/IMouse.h"
#include "win/user.h"

namespace {

constexpr i32 kLine = 16;
constexpr i32 kPadH = 8;
constexpr i32 kFarBelow = 1 << 30;

class TableCellTest : public TableTest {
public:
    // 2 x 2: (0,0) "a", (1,0) two lines, (0,1) "d", (1,1) "e"; row 0 is 40
    // high, row 1 24.
    ScrTable* Lay(TableLook look = TableLook()) {
        AddTableBetweenParagraphs(look, {60, 60}, {{{"a"}, {"b|c"}}, {{"d"}, {"e"}}});
        return ShowTable();
    }
    // Appends n one-word paragraphs to a cell; returns the first added.
    BlQK* AddParagraphs(BlQKTagTableCell* cell, int n) {
        BlQK* first = nullptr;
        for (int i = 0; i < n; ++i) {
            StyleParagr ps;
            auto* tag = new BlQKTagParagr(face, ps);
            doc->InsertBefore(tag, cell->end);
            doc->InsertBefore(new BlQK_WordW("zz"), cell->end);
            doc->InsertBefore(new BlQKTagParagrEnd, cell->end);
            if (!first)
                first = tag;
        }
        doc->first->UpdatePositionsFrom();
        return first;
    }
    void RemoveFrom(BlQK* first, BlQKTagTableCell* cell) {
        doc->DeleteRange(first, cell->end);
        doc->first->UpdatePositionsFrom();
    }
    // The cell's content laid out again from its first line and painted, as
    // an edit does, then the rows brought in step; returns the old height.
    i32 Edited(i16 c, i16 r) {
        ScrTable* t = TableLine();
        ScrollS* s = t->At(c, r)->content;
        const i32 old = s->height;
        ScrLine* first = s->FirstLine();
        ElemPos pos(first->startElement, first->startOffset);
        POINT at = TableOrigin();
        t->ContentOrigin(&at, c, r);
        s->RelayoutRangeAndPaint(&pos, first, &at, nullptr, at);
        Table_Iter it(model.get());
        it.Init(t, TableOrigin());
        it.MoveToOrdinal(t->At(c, r)->cell->position + 1);
        EXPECT_TRUE(it.InCell());
        it.CellHeightChanged(old);
        return old;
    }
    bool RepaintedBelow(i32 y) const {
        for (const Rectl& r : view->repaints)
            if (r.left == 0 && r.top == y && r.bottom == y + kFarBelow)
                return true;
        return false;
    }
};

TEST_F(TableCellTest, WidthChangesRelayOutOnlyWhenTheWidthDiffers) {
    ScrTable* t = Lay();
    ScrollS* s = t->At(1, 0)->content;
    // A mark no layout makes shows whether the lines were made again (a new
    // line may well get the old one's address).
    ScrLine* first = s->FirstLine();
    const u32 startOffset = first->startOffset;
    first->startOffset = 0xDEAD;
    CharStyle style = face;
    s->SetWidthAndRelayout(s->width, &style);
    EXPECT_EQ(s->FirstLine(), first);
    EXPECT_EQ(s->FirstLine()->startOffset, 0xDEADu);
    s->SetWidthAndRelayoutDefault(s->width);
    EXPECT_EQ(s->FirstLine()->startOffset, startOffset);
    EXPECT_EQ(s->LineCount(), 2);
    EXPECT_EQ(s->height, 2 * kLine);
    // One empty paragraph is one line.
    ScrollS* d = t->At(0, 1)->content;
    EXPECT_EQ(d->LineCount(), 1);
    ScrollS empty(doc.get(), t->At(0, 0)->cell, BlQKType::kCellEnd, gc.get(), list.get());
    EXPECT_EQ(empty.Signature(), 0u);
    EXPECT_NE(s->Signature(), 0u);
}

TEST_F(TableCellTest, PartialRelayoutKeepsAndRepaintsOnlyWhatItMust) {
    ScrTable* t = Lay();
    ScrollS* s = t->At(1, 0)->content;
    ScrLine* first = s->FirstLine();
    ScrLine* kept = s->LastLine();
    // The kept line as the first line: nothing deleted, nothing made.
    ElemPos pos(kept->startElement, kept->startOffset);
    POINT at{0, 0};
    s->RelayoutRange(&pos, kept, &at, kept);
    EXPECT_EQ(s->FirstLine(), first);
    EXPECT_EQ(s->LastLine(), kept);
    EXPECT_EQ(s->LineCount(), 2);
    EXPECT_EQ(at.y, 0);
    // Replacing the first line with one as high leaves the kept line's
    // pixels alone; when the kept line moved they are painted again.
    POINT origin = TableOrigin();
    t->ContentOrigin(&origin, 1, 0);
    const Rectl keptBand(origin.x + 20, origin.y + kLine + 10, origin.x + 20 + s->width, origin.y + 2 * kLine + 10);
    Fill(keptBand, kMagenta);
    ElemPos p1(first->startElement, 0);
    POINT run = origin;
    s->RelayoutRangeAndPaint(&p1, first, &run, kept, POINT{origin.x, origin.y + kLine});
    EXPECT_EQ(Count(keptBand, kMagenta), keptBand.Width() * keptBand.Height());
    EXPECT_EQ(s->LineCount(), 2);
    ScrLine* again = s->FirstLine();
    ElemPos p2(again->startElement, 0);
    run = origin;
    s->RelayoutRangeAndPaint(&p2, again, &run, kept, POINT{origin.x, origin.y + 3});
    EXPECT_EQ(Count(keptBand, kMagenta), 0);
    s->CheckLineChain();
}

TEST_F(TableCellTest, TheContentIteratorStopsAtTheContentsEnds) {
    ScrTable* t = Lay();
    ScrollS* s = t->At(1, 0)->content;
    CellContentIter it(gc.get());
    it.Init(s, POINT{100, 50});
    it.MoveToY(50 + 1000);
    EXPECT_EQ(it.CurrentLine(), s->LastLine());
    it.MoveToY(-1000);
    EXPECT_EQ(it.CurrentLine(), s->FirstLine());
    it.MoveToOrdinal(100000);
    EXPECT_EQ(it.CurrentLine(), s->LastLine());
    EXPECT_TRUE(it.LineIter().AtLineEnd());
    EXPECT_EQ(it.LineIter().Point().y, 50 + kLine);
    it.MoveToOrdinal(0);
    EXPECT_TRUE(it.LineIter().AtLineStart());
    EXPECT_EQ(it.CurrentLine(), s->FirstLine());
}

class GrowingCellTest : public TableCellTest, public ::testing::WithParamInterface<u8> {};

TEST_P(GrowingCellTest, AGrowingCellGrowsItsRowAndMovesWhatIsBelow) {
    TableLook look;
    look.flags = u8(kTableBorders | (GetParam() << kTableVAlignShift));
    ScrTable* t = Lay(look);
    const i32 height = model->height;
    const i32 y1 = t->YAt(1);
    BlQK* added = AddParagraphs(cells[0], 2);
    view->repaints.clear();
    Edited(0, 0);
    // Three lines in (0,0): 48 + 8; row 1 keeps its height and moves down.
    EXPECT_EQ(table->heights[0], 3 * kLine + kPadH);
    EXPECT_EQ(table->heights[1], kLine + kPadH);
    EXPECT_EQ(t->YAt(1), y1 + kLine);
    EXPECT_EQ(model->height, height + kLine);
    EXPECT_TRUE(RepaintedBelow(TableOrigin().y + t->Height()));
    const std::vector<COLORREF> incremental = Pixels(view->pane);
    view->RepaintAll();
    EXPECT_EQ(Pixels(view->pane), incremental);
    if (GetParam() == 1)
        Dump("table_grown_middle");

    // Back to one line: the row shrinks only to the other cell's two lines.
    RemoveFrom(added, cells[0]);
    Edited(0, 0);
    EXPECT_EQ(table->heights[0], 2 * kLine + kPadH);
    EXPECT_EQ(model->height, height);
    const std::vector<COLORREF> shrunk = Pixels(view->pane);
    view->RepaintAll();
    EXPECT_EQ(Pixels(view->pane), shrunk);
}

// Content placed at the top, in the middle and at the bottom of its cell.
INSTANTIATE_TEST_SUITE_P(Placements, GrowingCellTest, ::testing::Values(u8(0), u8(1), u8(2)));

TEST_F(TableCellTest, ATopAlignedCellShrinkingInsideItsRowClearsBelowItsContent) {
    ScrTable* t = Lay();
    BlQK* added = AddParagraphs(cells[0], 1);
    Edited(0, 0);
    EXPECT_EQ(table->heights[0], 2 * kLine + kPadH);
    Rectl C;
    t->ContentRect(&C, TableOrigin(), 0, 0);
    const Rectl secondLine(C.left + 20, C.top + kLine + 10, C.right + 20, C.top + 2 * kLine + 10);
    RemoveFrom(added, cells[0]);
    Fill(secondLine, kMagenta);
    view->repaints.clear();
    Edited(0, 0);
    EXPECT_EQ(table->heights[0], 2 * kLine + kPadH);
    EXPECT_EQ(Count(secondLine, kWhite), secondLine.Width() * secondLine.Height());
    EXPECT_TRUE(view->repaints.empty());
}

TEST_F(TableCellTest, FillsAtAPositionInACellStayInsideTheCell) {
    ScrTable* t = Lay();
    Scroll_Iter at(model.get());
    at.SetToDocumentStart(model.get());
    at.SetToOrdinal(cells[1]->position + 2);
    ASSERT_TRUE(at.InCell());
    Rectl R;
    t->CellRect(&R, TableOrigin(), 1, 0);
    const std::vector<COLORREF> before = Pixels(view->pane);
    ColourWithInverse green(kGreen);
    list->FillRectInCell(at, Rectl(0, R.top - 5, 360, R.top + 4), green);
    const Rectl inside(R.left + 20, R.top + 10, R.right + 20, R.top + 4 + 10);
    EXPECT_EQ(Count(inside, kGreen), inside.Width() * inside.Height());
    EXPECT_EQ(Count(view->pane, kGreen), inside.Width() * inside.Height());
    // The caret there is drawn and taken away within the cell as well.
    view->RepaintAll();
    model->caret.position = at;
    model->ShowCaret();
    EXPECT_GT(Count(view->pane, kGreen), 0);
    model->HideCaret();
    EXPECT_EQ(Count(view->pane, kGreen), 0);
    EXPECT_EQ(Pixels(view->pane), before);
}

TEST_F(TableCellTest, SoundBlocksOfACellAreFoundAndHighlightedWhole) {
    AddTableBetweenParagraphs(TableLook(), {200, 200}, {{{"a b", 0, 0, 2}, {"c"}}});
    LayOut(360);
    ScrTable* t = TableLine();
    CellContentIter it(gc.get());
    it.Init(t->At(0, 0)->content, POINT{0, 0});
    std::vector<BlQK*> found;
    while (it.ToNextSoundBlock())
        found.push_back(it.LineIter().Element());
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->next, found[1]);
    EXPECT_EQ(it.LineIter().Element(), cells[0]->end->prev);
    EXPECT_EQ(it.LineIter().Offset(), 0u);
    // Highlighting a block of cells marks every block whole, and clears it.
    t->HighlightCellBlock(0, 0, 1, 0);
    for (BlQK* b : found) {
        ASSERT_TRUE(b->TakesMarks());
        EXPECT_EQ(b->GetMarks().start, 0u);
        EXPECT_EQ(b->GetMarks().end, b->GetLength());
    }
    t->ClearCellBlockHighlight(0, 0, 1, 0);
    for (BlQK* b : found)
        EXPECT_FALSE(b->IsMarked());
    CellContentIter none(gc.get());
    none.Init(t->At(1, 0)->content, POINT{0, 0});
    RequirementRecorder rec;
    EXPECT_FALSE(none.ToNextSoundBlock());
    EXPECT_TRUE(rec.None());
}

// A distributor that records what the drag asks of it.
class RecordingMouse : public IMouse {
public:
    void SetReceptor(IMouseReceptor* r) override { receptor = r; }
    void Capture(IMouseReceptor* r) override { receptor = r; }
    void ClearReceptor() override {
        receptor = nullptr;
        ++clears;
    }
    void Release() override { receptor = nullptr; }
    void RestoreCursor() override {}
    IMouseReceptor* receptor = nullptr;
    int clears = 0;
};

class BorderHost : public FakeHost {
public:
    void MoveTableVertBorder(i32 dx) override { moves.push_back(dx); }
    std::vector<i32> moves;
};

WinMsg Mouse(UINT message, i16 x, i16 y) {
    WinMsg m;
    m.message = message;
    m.lParam = LPARAM(u16(x)) | (LPARAM(u16(y)) << 16);
    return m;
}

TEST_F(TableCellTest, TheRightBorderReachesTwoPixelsEitherSide) {
    TableLook look;
    look.gap = 4;
    look.margins = {5, 0, 0, 0};
    ScrTable* t = Lay(look);
    Table_Iter it(model.get());
    it.Init(t, TableOrigin());
    it.MoveToOrdinal(cells[0]->position + 1);
    // e = left margin 5 + x[0] 4 + width 60.
    const i32 e = 5 + 4 + 60;
    struct Case {
        i32 x;
        bool on;
    } cases[] = {{e - 3, false}, {e - 2, true}, {e, true}, {e + 4 + 2, true}, {e + 4 + 3, false}};
    for (const Case& k : cases)
        EXPECT_EQ(it.OnRightBorder(k.x), k.on) << k.x - e;
}

TEST_F(TableCellTest, ADragReportsItsDistanceOnceAtTheRelease) {
    Lay();
    BorderHost borderHost;
    model->SetHost(&borderHost);
    CursorSet cursors;
    CursorSet* was = cursorSet;
    cursorSet = &cursors;
    RecordingMouse mouse;
    MouseCaptForVertTBord& drag = model->borderDrag;

    // Pressed at 100; the first message of the drag already comes from 104.
    drag.Begin(&mouse, 100);
    EXPECT_EQ(mouse.receptor, &drag);
    const i16 moves[] = {104, 109, 115};
    for (i16 x : moves) {
        drag.HandleMouse(Mouse(WM_MOUSEMOVE, x, 30));
        EXPECT_EQ(GetCursor(), cursors[CursorSet::SizeWE]);
        EXPECT_TRUE(borderHost.moves.empty());
    }
    drag.HandleMouse(Mouse(WM_LBUTTONUP, 115, 31));
    EXPECT_EQ(borderHost.moves, std::vector<i32>{15});
    EXPECT_EQ(mouse.receptor, nullptr);
    EXPECT_EQ(mouse.clears, 1);
    EXPECT_EQ(drag.started, 0);

    // A release right after the press: distance 0, still reported.
    drag.Begin(&mouse, 80);
    drag.HandleMouse(Mouse(WM_LBUTTONUP, 80, 31));
    EXPECT_EQ(borderHost.moves, (std::vector<i32>{15, 0}));
    // Leftwards, with x left of the window's edge.
    drag.Begin(&mouse, 3);
    drag.HandleMouse(Mouse(WM_MOUSEMOVE, 1, 30));
    drag.HandleMouse(Mouse(WM_LBUTTONUP, -7, 30));
    EXPECT_EQ(borderHost.moves, (std::vector<i32>{15, 0, -10}));
    cursorSet = was;
    model->SetHost(&host);
}

}  // namespace
