// The table grid: renumbering, row heights, combined cells and their
// placeholders, declared rows, placement of content, growing blocks over
// combined cells, and malformed chains laid out inside the grid.
#include "TableFixture.h"
#include "foundation/testsupport/RequirementRecorder.h"
#include "view/Scroll_Iter.h"

namespace {

// Test face lines are 16 px high; padding {2, 3, 4, 5} adds 6 across and 8
// down; the gap is 2.
constexpr i32 kLine = 16;
// Row heights in these tests are content lines times kLine plus kPadH, so a one-line row is 16 + 8
// = 24 px and a row whose cell holds "a|b" is 2 * 16 + 8 = 40 px.
constexpr i32 kPadH = 8;

class TableGridTest : public TableTest {
public:
    // Builds paragraph "x", the table (kept in `table`, its cell tags in `cells`) and a paragraph
    // after it, lays the document out at width 360 and returns the first table line.
    ScrTable* Lay(const std::vector<i32>& widths, const std::vector<std::vector<CellSpec>>& rows,
                  i16 declaredRows = 0, TableLook look = TableLook()) {
        AddTableBetweenParagraphs(look, widths, rows, declaredRows);
        LayOut(360);
        return TableLine();
    }
};

TEST_F(TableGridTest, TwoByTwoRenumbersItsCellsAndEachRowIsItsTallestContentPlusPadding) {
    RequirementRecorder rec;
    // Row 0's second cell holds two paragraphs, so row 0 gets two lines and row 1 gets one.
    ScrTable* t = Lay({60, 70}, {{{"a"}, {"a|b"}}, {{"a"}, {"a"}}});
    ASSERT_NE(t, nullptr);
    const std::pair<i16, i16> expected[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(cells[i]->column, expected[i].first) << i;
        EXPECT_EQ(cells[i]->row, expected[i].second) << i;
        EXPECT_EQ(t->At(expected[i].first, expected[i].second)->cell, cells[i]);
    }
    EXPECT_EQ(table->heights[0], 2 * kLine + kPadH);
    EXPECT_EQ(table->heights[1], kLine + kPadH);
    // y: 2, 2 + 40 + 2, 44 + 24 + 2; x: 2, 2 + 60 + 2, 64 + 70 + 2.
    EXPECT_EQ(t->YAt(1), 44);
    EXPECT_EQ(t->GridHeight(), 70);
    EXPECT_EQ(t->GridWidth(), 136);
    EXPECT_EQ(t->Height(), 70);
    EXPECT_EQ(t->At(1, 0)->ContentWidth(), 70 - 6);
    // CellOrigin adds the cell's grid position to the point passed in: 16 + 44 = 60.
    POINT o{0, 16};
    t->CellOrigin(&o, 1, 1);
    EXPECT_EQ(o.x, 64);
    EXPECT_EQ(o.y, 16 + 44);
    POINT c{0, 0};
    // ContentOrigin adds the left (2) and top (3) padding to the cell origin, starting here from
    // (0, 0).
    t->ContentOrigin(&c, 1, 1);
    EXPECT_EQ(c.x, 64 + 2);
    EXPECT_EQ(c.y, 44 + 3);
    // The total is paragraph "x" (16) plus the table's 70 plus the paragraph after it (16), which
    // is 102.
    EXPECT_EQ(model->height, 16 + 70 + 16);
    // Building again over the grid gives the same layout.
    const u32 signature = t->Signature();
    CharStyle running = face;
    t->BuildTableGrid(doc.get(), &running);
    EXPECT_EQ(t->Signature(), signature);
    EXPECT_EQ(t->At(1, 1)->cell, cells[3]);
    EXPECT_TRUE(rec.None());
}

TEST_F(TableGridTest, ACombinedCellPutsPlaceholdersAndTheNextCellTagsMoveRight) {
    RequirementRecorder rec;
    // Cell "a" spans columns 0..1 and rows 0..1. That pushes "b" to column 2 and leaves "c" as the
    // only real cell of row 1, also in column 2.
    ScrTable* t = Lay({40, 40, 40}, {{{"a", 1, 1}, {"b"}}, {{"c"}}, {{"d"}, {"e"}, {"f"}}});
    ScreenCell* master = t->At(0, 0);
    ASSERT_FALSE(master->IsPlaceholder());
    for (auto [c, r] : {std::pair<i16, i16>{1, 0}, {0, 1}, {1, 1}}) {
        EXPECT_TRUE(t->At(c, r)->IsPlaceholder()) << c << "," << r;
        EXPECT_EQ(t->At(c, r)->master, master);
    }
    EXPECT_EQ(cells[1]->column, 2);
    EXPECT_EQ(cells[1]->row, 0);
    EXPECT_EQ(cells[2]->column, 2);
    EXPECT_EQ(cells[2]->row, 1);
    // The combined cell spans two columns and two rows with the gaps.
    EXPECT_EQ(master->Width(), 40 + 2 + 40);
    // Each row is 24 px (one line plus padding), and the span adds the 2 px gap between them.
    EXPECT_EQ(master->Height(), 24 + 2 + 24);
    EXPECT_TRUE(t->At(1, 1)->IsRowContinuation());
    EXPECT_TRUE(t->At(1, 1)->IsColumnContinuation());
    EXPECT_TRUE(t->At(1, 1)->EndsRowSpan());
    EXPECT_FALSE(t->At(1, 0)->EndsRowSpan());
    // After the last real cell of a row comes its row end.
    EXPECT_EQ(t->NextCellElementAfter(2, 0), t->RowEndTag(0));
    EXPECT_EQ(t->NextCellElementAfter(0, 2), cells[4]);
    EXPECT_EQ(t->NextCellElementAfter(1, 1), cells[2]);
    EXPECT_EQ(t->NextCellElementAfter(2, 1), t->RowEndTag(1));
    EXPECT_TRUE(rec.None());
}

TEST_F(TableGridTest, DeclaredRowsBeyondTheChainShrinkToTheRowsPresent) {
    RequirementRecorder rec;
    // Four rows are declared but only three are present. The grid height is 2 + 3 * (24 + 2) = 80.
    ScrTable* t = Lay({50}, {{{"a"}}, {{"b"}}, {{"c"}}}, 4);
    EXPECT_EQ(t->Rows(), 3);
    EXPECT_EQ(table->props.rows, 3);
    EXPECT_EQ(t->GridHeight(), 2 + 3 * (kLine + kPadH + 2));
    EXPECT_TRUE(rec.None());
}

TEST_F(TableGridTest, ARowCoveredFromAboveGetsHeightZero) {
    RequirementRecorder rec;
    // Row 1 is empty because both cells of row 0 extend into it.
    ScrTable* t = Lay({50, 50}, {{{"a", 0, 1}, {"b", 0, 1}}, {}});
    // Both cells span row 1 and the gap above it, which row 0 need not give
    // them again.
    EXPECT_EQ(table->heights[0], kLine + kPadH - 2);
    // Each spanning cell needs 24 px across row 0, the 2 px gap and row 1. So row 1 stays 0 and
    // row 0 gets 24 - 2 = 22.
    EXPECT_EQ(table->heights[1], 0);
    EXPECT_EQ(t->At(0, 0)->Height(), kLine + kPadH);
    // Deleting columns leaves such rows: nothing to report.
    EXPECT_TRUE(rec.None());
    // The clean row break searches run from row 1 up to row 0 and from row 0 down to row 1.
    EXPECT_EQ(t->FindCleanRowBreakAbove(1), 0);
    EXPECT_EQ(t->FindCleanRowBreakBelow(0), 1);
}

TEST_F(TableGridTest, MiddlePlacementCentresContentRoundingUpwards) {
    TableLook look;
    // Vertical alignment 1 is middle placement.
    look.flags = kTableBorders | (1 << kTableVAlignShift);
    ScrTable* t = Lay({50, 50}, {{{"a"}, {"b"}}}, 0, look);
    struct Case {
        i32 slack;
        i32 shift;
    } cases[] = {{7, 3}, {-7, -4}, {0, 0}, {8, 4}};
    for (const Case& k : cases) {
        // The slack is added to the row's natural height. The shift is slack / 2 rounded toward
        // smaller y: 7 gives 3, -7 gives -4, and 8 gives 4.
        table->SetRowHeight(0, kLine + kPadH + k.slack);
        POINT p{0, 0};
        t->ContentOrigin(&p, 1, 0);
        // The expected y is the top gap 2, plus the top padding 3, plus the shift.
        EXPECT_EQ(p.y, 2 + 3 + k.shift) << k.slack;
    }
    // With vertical alignment 2, the whole slack of 7 goes above the content.
    table->props.flags = kTableBorders | (2 << kTableVAlignShift);
    table->SetRowHeight(0, kLine + kPadH + 7);
    POINT p{0, 0};
    t->ContentOrigin(&p, 0, 0);
    EXPECT_EQ(p.y, 2 + 3 + 7);
}

TEST_F(TableGridTest, GrowingABlockTakesCombinedCellsWhole) {
    // X covers (0..1, 0..1), Y covers (2, 1..2).
    ScrTable* t = Lay({30, 30, 30}, {{{"x", 1, 1}, {"c"}}, {{"y", 0, 1}}, {{"d"}, {"e"}}});
    // Y is the master of (2, 2) because it starts at (2, 1) and spans one extra row.
    ASSERT_EQ(t->At(2, 2)->master, t->At(2, 1));
    struct Case {
        i16 c1, r1, c2, r2;
        i16 e1, f1, e2, f2;
    } cases[] = {
        {2, 0, 0, 0, 0, 0, 2, 2},  // columns swapped; X reaches row 1, which cuts Y
        {1, 1, 1, 1, 0, 0, 1, 1},  // inside X: the whole of X
        {1, 1, 2, 1, 0, 0, 2, 2},  // X's corner and Y's top: both whole
        {0, 2, 1, 2, 0, 2, 1, 2},  // plain cells stay
    };
    for (const Case& k : cases) {
        i16 c1 = k.c1, r1 = k.r1, c2 = k.c2, r2 = k.r2;
        // The four values are updated in place and come back as an ordered rectangle that contains
        // every combined cell it touches.
        t->GrowCellRectOverCombinedCells(&c1, &r1, &c2, &r2);
        EXPECT_EQ((std::vector<i16>{c1, r1, c2, r2}), (std::vector<i16>{k.e1, k.f1, k.e2, k.f2}))
            << k.c1 << k.r1 << k.c2 << k.r2;
    }
    RequirementRecorder rec;
    // Here the first row (2) lies below the last row (1), and the recorder must see the given
    // code.
    i16 c1 = 0, r1 = 2, c2 = 0, r2 = 1;
    t->GrowCellRectOverCombinedCells(&c1, &r1, &c2, &r2);
    EXPECT_TRUE(rec.Fired("STrST"));
}

TEST_F(TableGridTest, GrowingInAPlainTableOnlyOrdersTheColumns) {
    ScrTable* t = Lay({30, 30, 30}, {{{"a"}, {"b"}, {"c"}}});
    // The columns are given right to left. In a table without combined cells, only their order
    // changes.
    i16 c1 = 2, r1 = 0, c2 = 0, r2 = 0;
    t->GrowCellRectOverCombinedCells(&c1, &r1, &c2, &r2);
    EXPECT_EQ(c1, 0);
    EXPECT_EQ(c2, 2);
    EXPECT_EQ(r2, 0);
}

TEST_F(TableGridTest, RowSlackWithoutColumnsIsHuge) {
    // This table is built directly on the stack with no columns and no layout, so RowSlack has no
    // cell to measure.
    BlQKTagTable bare;
    bare.props.columns = 0;
    bare.props.rows = 1;
    ScrTable t(model.get(), &bare);
    EXPECT_EQ(t.Columns(), 0);
    EXPECT_EQ(t.RowSlack(0), 0x40000000);
}

TEST_F(TableGridTest, CellRectanglesOverlapOnlyWhenBothRangesMeet) {
    struct Case {
        i16 a[4], b[4];
        bool overlap;
    } cases[] = {
        {{0, 0, 2, 2}, {1, 1, 3, 3}, true},  {{0, 0, 2, 2}, {2, 0, 3, 2}, false},
        {{2, 0, 3, 2}, {0, 0, 2, 2}, false}, {{0, 0, 2, 2}, {0, 2, 2, 3}, false},
        {{0, 2, 2, 3}, {0, 0, 2, 2}, false}, {{0, 0, 4, 4}, {1, 1, 2, 2}, true},
        {{1, 0, 2, 5}, {0, 2, 5, 3}, true},
    };
    // A rectangle is (c1, r1, c2, r2) with exclusive ends. So 0..2 and 2..3 share no column, and
    // only meeting in both the columns and the rows counts as overlap.
    for (const Case& k : cases)
        EXPECT_EQ(CellRectsOverlap(k.a[0], k.a[1], k.a[2], k.a[3], k.b[0], k.b[1], k.b[2], k.b[3]), k.overlap)
            << k.a[0] << k.a[1] << k.a[2] << k.a[3] << " " << k.b[0] << k.b[1] << k.b[2] << k.b[3];
}

// Malformed chains: whatever they hold, the grid is filled inside rows x
// columns, every placeholder points to a real cell, and each case reports.
TEST_F(TableGridTest, MalformedChainsLayOutInsideTheGrid) {
    struct Case {
        const char* name;
        std::vector<i32> widths;
        std::vector<std::vector<CellSpec>> rows;
        i16 declared;
        // This is the requirement code the case must fire; empty means that no report is checked.
        const char* code;
        // This is the row count the grid and props must hold after the chain is repaired.
        i16 rowsAfter;
    } cases[] = {
        {"short row", {30, 30, 30}, {{{"a"}, {"b"}, {"c"}}, {{"d"}}}, 0, "BTTsi8", 2},
        {"span past the grid", {30, 30}, {{{"a", 5, 7}}, {{"b"}, {"c"}}}, 0, "BTTsi17", 2},
        {"extra row tag", {30, 30}, {{{"a"}, {"b"}}, {{"c"}, {"d"}}, {{"e"}, {"f"}}}, 2, "BTTsi16", 2},
        {"surplus cell", {30}, {{{"a"}, {"b"}}}, 0, "BTTsi18", 1},
        {"span over a taken place", {30, 30}, {{{"a", 0, 1}, {"b"}}, {{"c", 1, 0}}}, 0, "BTTsi17", 2},
        {"empty first row", {30, 30}, {{}, {{"a"}, {"b"}}}, 0, "BTTsi8", 2},
        {"geometry arrays too short", {30, 30}, {{{"a"}, {"b"}}}, 0, "", 1},
        {"cell without its end", {30, 30}, {{{"a"}, {"b"}}, {{"c"}, {"d"}}}, 0, "BTTsi10", 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Each case starts from a fresh fixture. The fixture only appends to `cells` and
        // `rowTags`, so they are cleared here as well.
        TearDown();
        SetUp();
        cells.clear();
        rowTags.clear();
        RequirementRecorder rec;
        ScrTable* t = nullptr;
        if (std::string(k.name) == "cell without its end") {
            Paragraph();
            Text("x");
            ParagraphEnd();
            table = AddTable(TableLook(), k.widths, k.rows);
            // The end tag of the second cell is unlinked and freed, and positions are renumbered
            // from the start before the paragraph after the table is added.
            BlQK* end = cells[1]->end;
            doc->Unlink(end);
            delete end;
            cells[1]->end = nullptr;
            doc->first->UpdatePositionsFrom();
            After();
            LayOut(360);
            t = TableLine();
        } else if (*k.code) {
            t = Lay(k.widths, k.rows, k.declared);
        } else {
            Paragraph();
            Text("x");
            ParagraphEnd();
            table = AddTable(TableLook(), k.widths, k.rows);
            // The heights and y arrays are emptied and x is cut to one entry, so layout must
            // regrow them for two columns.
            table->heights.clear();
            table->heights.shrink_to_fit();
            table->y.clear();
            table->y.shrink_to_fit();
            table->x.resize(1);
            table->x.shrink_to_fit();
            After();
            LayOut(360);
            t = TableLine();
        }
        ASSERT_NE(t, nullptr);
        if (*k.code) {
            EXPECT_TRUE(rec.Fired(k.code));
        } else {
            // After regrowth, the one row is 24 px high and the grid is 66 px wide.
            EXPECT_EQ(table->heights.at(0), kLine + kPadH);
            EXPECT_EQ(t->GridWidth(), 2 + 30 + 2 + 30 + 2);
        }
        EXPECT_EQ(t->Rows(), k.rowsAfter);
        EXPECT_EQ(table->props.rows, k.rowsAfter);
        EXPECT_LE(t->Columns(), i16(k.widths.size()));
        for (i16 r = 0; r < t->Rows(); ++r) {
            for (i16 c = 0; c < t->Columns(); ++c) {
                ScreenCell* e = t->At(c, r);
                ASSERT_NE(e, nullptr) << c << "," << r;
                // Every grid place must exist, and its master must be a real cell and not a
                // placeholder.
                EXPECT_FALSE(e->Master()->IsPlaceholder());
            }
        }
        for (BlQKTagTableCell* cell : cells) {
            // Cells that were not entered into the grid have nothing to check. Entered cells must
            // have their spans clipped to the grid.
            if (!t->Contains(cell->column, cell->row) || t->At(cell->column, cell->row)->cell != cell)
                continue;  // not entered
            EXPECT_LT(cell->column + cell->extraColumns, i16(k.widths.size()));
            // The max keeps the bound at 1 for a grid with no rows.
            EXPECT_LT(cell->row + cell->extraRows, std::max<i16>(t->Rows(), 1));
        }
        // Walking, pointing and painting stay inside the grid.
        model->AddView(view.get());
        model->RelayoutAll();
        Scroll_Iter it(model.get());
        it.SetToDocumentStart(model.get());
        int steps = 0;
        // The walk is capped at 500 steps, so a walk that fails to advance shows up as a failed
        // check rather than a hang.
        while (it.StepForward() && steps < 500)
            ++steps;
        EXPECT_LT(steps, 500);
        // The walk reaches the paragraph after the table.
        EXPECT_EQ(it.Element(), elements[elements.size() - 2]);
        // The backward walk uses the same counter, so its cap of 1000 covers both directions
        // together.
        while (it.StepBack() && steps < 1000)
            ++steps;
        EXPECT_LT(steps, 1000);
        // Pointing into the table and painting the whole pane must complete with the repaired
        // grid.
        it.SetToPoint(20, 30);
        model->PaintRect(view->pane.left, view->pane.top, view->pane);
    }
}

}  // namespace
