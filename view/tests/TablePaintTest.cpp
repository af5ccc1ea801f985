// Table painting in pixels: borders in the gaps, invisible and absent
// borders, centred tables and their margins, clips in the margins, cells
// reaching into a clip from above, and partial repaints against full ones.
#include "TableFixture.h"
#include "view/Scroll_Iter.h"
#include "view/Table_Iter.h"

namespace {

constexpr COLORREF kRed = 0x0000FF;

class TablePaintTest : public TableTest {
public:
    // A paragraph, the table, a paragraph; shown in the 360 x 280 pane at
    // window (20, 10).
    ScrTable* Lay(const std::vector<i32>& widths, const std::vector<std::vector<CellSpec>>& rows,
                  TableLook look = TableLook()) {
        AddTableBetweenParagraphs(look, widths, rows);
        return ShowTable();
    }
    // A document rectangle to window coordinates (the view is not scrolled).
    Rectl Win(const Rectl& r) const { return Rectl(r.left + 20, r.top + 10, r.right + 20, r.bottom + 10); }
    Rectl CellRect(i16 c, i16 r) const {
        Rectl R;
        TableLine()->CellRect(&R, TableOrigin(), c, r);
        return Win(R);
    }
};

TEST_F(TablePaintTest, ABorderOfWidthThreeFillsTheGapBetweenTwoCells) {
    TableLook look;
    look.gap = 3;
    Lay({50, 50}, {{{"a"}, {"b"}}}, look);
    Dump("table_borders");
    const Rectl R = CellRect(0, 0);
    const Rectl S = CellRect(1, 0);
    ASSERT_EQ(S.left, R.right + 3);
    for (i32 y = R.top; y < R.bottom; ++y) {
        EXPECT_EQ(Pixel(R.right - 1, y), kWhite) << y;
        for (i32 x = R.right; x <= R.right + 2; ++x)
            EXPECT_EQ(Pixel(x, y), kRed) << x << "," << y;
        EXPECT_EQ(Pixel(R.right + 3, y), kWhite) << y;
    }
    // The frame around the pair: left, top and bottom borders, corners too.
    for (i32 i = 1; i <= 3; ++i) {
        EXPECT_EQ(Pixel(R.left - i, R.top + 5), kRed);
        EXPECT_EQ(Pixel(R.left + 5, R.top - i), kRed);
        EXPECT_EQ(Pixel(S.right - 5, S.bottom + i - 1), kRed);
        EXPECT_EQ(Pixel(R.left - i, R.top - i), kRed);
    }
    // Text of the cells is drawn inside their content.
    EXPECT_GT(Count(R, kWhite), 0);
    EXPECT_LT(Count(R, kWhite), R.Width() * R.Height());
}

TEST_F(TablePaintTest, BordersOffOrOfWidthZeroLeaveNoLine) {
    struct Case {
        const char* name;
        u8 flags;
        u16 gap;
    } cases[] = {{"flag clear", 0, 2}, {"width 0", kTableBorders, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TearDown();
        SetUp();
        cells.clear();
        rowTags.clear();
        TableLook look;
        look.flags = k.flags;
        look.gap = k.gap;
        Lay({50, 50}, {{{"a"}, {"b"}}, {{"c"}, {"d"}}}, look);
        ScrTable* t = TableLine();
        const POINT o = TableOrigin();
        const Rectl grid = Win(Rectl(o.x, o.y, o.x + t->Width(), o.y + t->Height()));
        EXPECT_EQ(Count(grid, kRed), 0);
        EXPECT_EQ(Count(grid, kBlue), 0);
        if (k.gap == 0) {
            EXPECT_EQ(CellRect(1, 0).left, CellRect(0, 0).right);
        }
    }
}

TEST_F(TablePaintTest, TopAndBottomBordersUseTheBorderColourEvenWhenBordersAreOff) {
    TableLook look;
    look.flags = 0;
    look.margins = {4, 3, 4, 3};
    ScrTable* t = Lay({50, 50}, {{{"a"}, {"b"}}, {{"c"}, {"d"}}}, look);
    const POINT o = TableOrigin();
    const Rectl grid = Win(Rectl(o.x + 4, o.y + 3, o.x + 4 + t->GridWidth(), o.y + 3 + t->GridHeight()));
    EXPECT_EQ(Count(grid, kRed), 0);
    t->PaintTopBorder(o);
    t->PaintBottomBorder(o);
    // Two lines each (the gap), across the cell area.
    EXPECT_EQ(Count(grid, kRed), 4 * grid.Width());
    EXPECT_EQ(Count(Rectl(grid.left, grid.top, grid.right, grid.top + 2), kRed), 2 * grid.Width());
    EXPECT_EQ(Count(Rectl(grid.left, grid.bottom - 2, grid.right, grid.bottom), kRed), 2 * grid.Width());
}

TEST_F(TablePaintTest, ACentredTableFillsItsMarginStrips) {
    TableLook look;
    look.flags = kTableBorders | (1 << kTableAlignShift);
    look.margins = {6, 4, 6, 4};
    ScrTable* t = Lay({60, 80}, {{{"a"}, {"b c"}}, {{"d", 1, 0}}}, look);
    Dump("table_centred");
    // Grid width 2 + 60 + 2 + 80 + 2 = 146 in a 360 px wrap: 107 px each side.
    EXPECT_EQ(t->LeftOffset(), (360 - 146) / 2);
    const POINT o = TableOrigin();
    const i32 top = o.y + 10;
    const i32 bottom = top + t->Height();
    EXPECT_EQ(Count(Rectl(20, top, 20 + 107, bottom), kWhite), 107 * t->Height());
    EXPECT_EQ(Count(Rectl(20 + 107 + 146, top, 380, bottom), kWhite), (360 - 107 - 146) * t->Height());
    // The first border line stands right left of the first cell.
    EXPECT_EQ(Pixel(20 + 107 + 1, top + 4 + 10), kRed);
    EXPECT_EQ(Pixel(20 + 107 - 1, top + 4 + 10), kWhite);
    // The combined cell's frame spans both columns without a border inside.
    const Rectl D = CellRect(0, 1);
    EXPECT_EQ(D.Width(), 60 + 2 + 80);
    EXPECT_EQ(Count(Rectl(D.left + 61, D.top, D.left + 63, D.bottom), kRed), 0);
}

TEST_F(TablePaintTest, AClipInTheMarginsFillsWhiteAndPaintsNoCell) {
    TableLook look;
    look.margins = {30, 10, 30, 10};
    ScrTable* t = Lay({50}, {{{"a"}}}, look);
    Fill(Rectl(0, 0, canvasW, canvasH), kMagenta);
    const POINT o = TableOrigin();
    Table_Iter it(model.get());
    it.Init(t, POINT{o.x + 20, o.y + 10});
    const Rectl clip(20, o.y + 10 + 2, 20 + 25, o.y + 10 + 30);
    {
        GrContClipGuard guard(*gc, clip);
        it.PaintPart(clip);
    }
    EXPECT_EQ(Count(clip, kWhite), clip.Width() * clip.Height());
    // Nothing outside the clip, so no cell either.
    EXPECT_EQ(Count(Rectl(0, 0, canvasW, canvasH), kMagenta), canvasW * canvasH - clip.Width() * clip.Height());
}

TEST_F(TablePaintTest, ACellSpanningTwoRowsIsPaintedWhenTheClipStartsInItsSecondRow) {
    ScrTable* t = Lay({50, 50}, {{{"tall", 0, 1}, {"b"}}, {{"c"}}});
    const Rectl A = CellRect(0, 0);
    const Rectl C = CellRect(1, 1);
    Fill(Rectl(0, 0, canvasW, canvasH), kMagenta);
    const Rectl band(20, C.top, 380, C.bottom);
    view->RepaintDocumentRect(Rectl(0, band.top - 10, 360, band.bottom - 10));
    EXPECT_EQ(Count(band, kMagenta), 0);
    EXPECT_EQ(Pixel(A.left + 1, C.top + 1), kWhite);
    EXPECT_EQ(Pixel(A.right, C.top + 1), kRed);
    EXPECT_EQ(Pixel(A.right + 1, C.top + 1), kRed);
    EXPECT_EQ(t->At(0, 1)->master, t->At(0, 0));
}

TEST_F(TablePaintTest, EveryPartialRepaintEqualsAFullOne) {
    TableLook look;
    look.margins = {8, 5, 8, 5};
    look.gap = 3;
    look.flags = kTableBorders | (1 << kTableAlignShift) | (1 << kTableVAlignShift);
    Lay({70, 40, 60}, {{{"ab cd ef gh", 0, 1}, {"x|y"}, {"z"}}, {{"m n", 1, 0}}, {{"p"}, {"q"}, {"r|s|t"}}},
        look);
    view->RepaintAll();
    Dump("table_full");
    const std::vector<COLORREF> full = Pixels(view->pane);
    const Rectl clips[] = {{0, 0, 360, 280},  {100, 20, 180, 60}, {0, 30, 360, 31}, {150, 0, 151, 200},
                           {107, 16, 260, 90}, {0, 60, 120, 75},  {200, 40, 360, 130}};
    for (const Rectl& c : clips) {
        Fill(Win(c), kMagenta);
        view->RepaintDocumentRect(c);
        EXPECT_EQ(Pixels(view->pane), full) << c.left << "," << c.top << "," << c.right << "," << c.bottom;
    }
}

TEST_F(TablePaintTest, ARangeRepaintRedrawsTheCellsUpToItsEnd) {
    ScrTable* t = Lay({50, 50}, {{{"ab"}, {"cd|ef"}}, {{"g"}, {"h"}}});
    view->RepaintAll();
    const std::vector<COLORREF> full = Pixels(view->pane);
    auto content = [&](i16 c, i16 r) {
        Rectl C;
        t->ContentRect(&C, TableOrigin(), c, r);
        return Win(C);
    };
    Fill(content(0, 0), kMagenta);
    Fill(content(1, 0), kMagenta);
    Fill(content(0, 1), kMagenta);
    Scroll_Iter from(model.get());
    from.SetToDocumentStart(model.get());
    from.SetToOrdinal(cells[0]->position + 2);
    ASSERT_TRUE(from.InCell());
    // Up to the second line of (1,0): both cells of row 0 are drawn, the
    // row below is left alone.
    BlQK* upTo = cells[1]->end->prev;
    model->RepaintElements(from, upTo, 1);
    EXPECT_EQ(Count(content(0, 0), kMagenta), 0);
    EXPECT_EQ(Count(content(1, 0), kMagenta), 0);
    EXPECT_EQ(Count(content(0, 1), kMagenta), content(0, 1).Width() * content(0, 1).Height());
    view->RepaintAll();
    EXPECT_EQ(Pixels(view->pane), full);
}

}  // namespace
