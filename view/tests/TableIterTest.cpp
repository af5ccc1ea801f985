// The table iterator: its walk through the eight states forward and back,
// rows covered from above, ordinals onto tags, points anywhere in a table,
// vertical moves between cells, and copies of positions in tables.
#include <algorithm>

#include "TableFixture.h"
#include "document/BlQKTagParagr.h"
#include "foundation/testsupport/RequirementRecorder.h"
#include "view/Scroll_Iter.h"
#include "view/Table_Iter.h"

namespace {

class TableIterTest : public TableTest {
public:
    ScrTable* Lay(const std::vector<i32>& widths, const std::vector<std::vector<CellSpec>>& rows,
                  TableLook look = TableLook()) {
        AddTableBetweenParagraphs(look, widths, rows);
        LayOut(360);
        return TableLine();
    }
    Table_Iter Start() {
        Table_Iter it(model.get());
        it.Init(TableLine(), TableOrigin());
        return it;
    }
};

struct Visit {
    i32 state;
    u32 ordinal;
    bool operator==(const Visit& o) const { return state == o.state && ordinal == o.ordinal; }
};

std::ostream& operator<<(std::ostream& os, const Visit& v) { return os << v.state << "@" << v.ordinal; }

TEST_F(TableIterTest, AOneCellTableIsWalkedThroughEveryStateForwardAndBack) {
    RequirementRecorder rec;
    Lay({60}, {{{"ab"}}});
    const u32 t = table->position;
    // Table, row, cell; the paragraph tag, a, b, the paragraph end and the
    // content's end; cell end, row end, table end, past the table.
    const std::vector<Visit> forward = {{1, t},     {2, t + 1}, {3, t + 2}, {4, t + 3},  {4, t + 4}, {4, t + 5},
                                        {4, t + 6}, {4, t + 7}, {5, t + 7}, {6, t + 8}, {7, t + 9}, {8, t + 10}};
    Table_Iter it = Start();
    std::vector<Visit> seen{{it.State(), it.Ordinal()}};
    while (it.StepForward())
        seen.push_back({it.State(), it.Ordinal()});
    EXPECT_EQ(seen, forward);
    std::vector<Visit> back{{it.State(), it.Ordinal()}};
    while (it.StepBack())
        back.push_back({it.State(), it.Ordinal()});
    EXPECT_EQ(back, std::vector<Visit>(forward.rbegin(), forward.rend()));
    EXPECT_TRUE(rec.None());
}

TEST_F(TableIterTest, ARowCoveredFromAboveIsVisitedForwardAndSkippedBackward) {
    RequirementRecorder rec;
    ScrTable* t = Lay({40, 40}, {{{"a", 0, 1}, {"b", 0, 1}}, {}, {{"c"}, {"d"}}});
    Table_Iter it = Start();
    std::vector<std::pair<i32, i16>> rowOne;
    while (it.NextBoundary())
        if (it.Row() == 1 && !it.InCell())
            rowOne.push_back({it.State(), it.Row()});
    EXPECT_EQ(rowOne, (std::vector<std::pair<i32, i16>>{{2, 1}, {6, 1}}));
    it.MoveToOrdinal(t->RowTag(2)->position);
    ASSERT_EQ(it.State(), Table_Iter::kRowTag);
    ASSERT_TRUE(it.StepBack());
    EXPECT_EQ(it.State(), Table_Iter::kRowEnd);
    EXPECT_EQ(it.Element(), t->RowEndTag(0));
    // Such a row is what deleting columns can leave: nothing to report.
    EXPECT_TRUE(rec.None());
}

TEST_F(TableIterTest, OrdinalsOfTagsLandOnTheirStates) {
    RequirementRecorder rec;
    ScrTable* t = Lay({40, 40}, {{{"a"}, {"bc"}}, {{"d"}, {"e"}}});
    struct Case {
        const char* name;
        u32 ordinal;
        i32 state;
        i16 column, row;
    } cases[] = {
        {"table", table->position, 1, 0, 0},
        {"row 1", t->RowTag(1)->position, 2, 0, 1},
        {"cell (1,0)", cells[1]->position, 3, 1, 0},
        {"cell end (0,1)", cells[2]->end->position, 5, 0, 1},
        {"inside (1,0)", cells[1]->position + 3, 4, 1, 0},
        {"row end 0", t->RowEndTag(0)->position, 6, 0, 0},
        {"table end", t->endElement->position, 7, 0, 1},
    };
    for (const Case& k : cases) {
        Table_Iter it = Start();
        it.MoveToOrdinal(k.ordinal);
        EXPECT_EQ(it.State(), k.state) << k.name;
        EXPECT_EQ(it.Ordinal(), k.ordinal) << k.name;
        if (k.state != 1 && k.state != 6 && k.state != 7) {
            EXPECT_EQ(it.Column(), k.column) << k.name;
        }
        EXPECT_EQ(it.Row(), k.row) << k.name;
    }
    // From a position inside another cell as well.
    Table_Iter it = Start();
    it.MoveToOrdinal(cells[3]->position + 2);
    it.MoveToOrdinal(cells[1]->end->position);
    EXPECT_EQ(it.State(), Table_Iter::kCellEnd);
    EXPECT_TRUE(rec.None());
}

TEST_F(TableIterTest, APointAnywhereInTheTableLandsInACell) {
    TableLook look;
    look.margins = {10, 6, 10, 6};
    look.gap = 3;
    ScrTable* t = Lay({40, 50}, {{{"a"}, {"b"}}, {{"c", 1, 0}}}, look);
    const POINT o = TableOrigin();
    // Grid x from the left margin 10: 3, 46, 99; grid y from the top margin
    // 6: 3, 30, 57. A column (row) reaches to its right (bottom) neighbour's
    // first pixel: relative x 0..46 is column 0, relative y 0..30 row 0.
    struct Case {
        i32 x, y;
        i16 column, row;
    } cases[] = {
        {0, 0, 0, 0},   {12, 9, 0, 0},   {54, 10, 0, 0},  {56, 20, 0, 0}, {57, 20, 1, 0},
        {200, 0, 1, 0}, {13, 37, 0, 1},  {100, 40, 0, 1}, {300, 69, 0, 1}, {5, 36, 0, 0},
        {57, 35, 1, 0},
    };
    for (const Case& k : cases) {
        Table_Iter it = Start();
        it.MoveToPoint(o.x + k.x, o.y + k.y);
        EXPECT_EQ(it.State(), Table_Iter::kInCell) << k.x << "," << k.y;
        i16 c = k.column, r = k.row;
        t->MasterCellAt(&c, &r, c, r);
        EXPECT_EQ(it.Column(), c) << k.x << "," << k.y;
        EXPECT_EQ(it.Row(), r) << k.x << "," << k.y;
    }
    // Through the document position as well.
    Scroll_Iter at(model.get());
    at.SetToDocumentStart(model.get());
    at.SetToPoint(2, o.y + 1);
    EXPECT_TRUE(at.InCell());
}

TEST_F(TableIterTest, MovingVerticallyGoesToTheNextCellInChainOrder) {
    Lay({40, 40}, {{{"a|b"}, {"c"}}, {{"d"}, {"e|f"}}});
    Table_Iter it = Start();
    it.MoveToOrdinal(cells[0]->position + 1);
    ASSERT_TRUE(it.InCell());
    struct Step {
        bool down;
        i16 column, row;
        int line;  // line of the cell's content
        bool atStart;
    } steps[] = {
        {true, 0, 0, 1, true},  {true, 1, 0, 0, true},
        {true, 0, 1, 0, true},  {false, 1, 0, 0, false}, {false, 0, 0, 1, false},
    };
    for (const Step& s : steps) {
        ASSERT_TRUE(it.MoveVertically(s.down));
        EXPECT_EQ(it.Column(), s.column);
        EXPECT_EQ(it.Row(), s.row);
        int line = 0;
        for (IScrLine* l = it.CurrentScrLine(); l && l->prev; l = l->prev)
            ++line;
        EXPECT_EQ(line, s.line);
        EXPECT_EQ(it.CellIter().LineIter().AtLineStart(), s.atStart);
    }
    // From the last cell's last line down there is no cell: the table end.
    it.MoveToOrdinal(cells[3]->end->position - 1);
    ASSERT_EQ(it.CurrentScrLine()->next, nullptr);
    EXPECT_FALSE(it.MoveVertically(true));
    EXPECT_EQ(it.State(), Table_Iter::kTableEnd);
}

TEST_F(TableIterTest, ADocumentPositionStepsOverATableTheSameWayBothWays) {
    Lay({40, 40}, {{{"ab"}, {"c"}}});
    Scroll_Iter it(model.get());
    it.SetToDocumentStart(model.get());
    std::vector<u32> forward{it.Ordinal()};
    while (it.StepForward())
        forward.push_back(it.Ordinal());
    // The last step stops on the last line's end.
    if (it.Ordinal() != forward.back())
        forward.push_back(it.Ordinal());
    std::vector<u32> back{it.Ordinal()};
    while (it.StepBack())
        back.push_back(it.Ordinal());
    EXPECT_EQ(back, std::vector<u32>(forward.rbegin(), forward.rend()));
    // Every tag of the table is one of the positions.
    for (BlQK* e = table; e != table->end->next; e = e->next) {
        if (e->GetTypeCode() >= BlQKType::kTable && e->GetTypeCode() <= BlQKType::kCellEnd) {
            EXPECT_NE(std::find(forward.begin(), forward.end(), e->position), forward.end()) << e->GetTypeCode();
        }
    }
}

TEST_F(TableIterTest, CellAndRowBlockMovesFindTheirTags) {
    // (0,0) spans rows 0 and 1; row 2 is plain.
    ScrTable* t = Lay({40, 40}, {{{"a", 0, 1}, {"b"}}, {{"c"}}, {{"d"}, {"e"}}});
    Table_Iter it = Start();
    it.ToCellTag(0, 1);  // a placeholder: its master's tag
    EXPECT_EQ(it.State(), Table_Iter::kCellTag);
    EXPECT_EQ(it.Element(), cells[0]);
    EXPECT_EQ(it.Row(), 0);
    EXPECT_EQ(it.CellLastRow(), 1);
    it.ToCellEnd(1, 1);
    EXPECT_EQ(it.State(), Table_Iter::kCellEnd);
    EXPECT_EQ(it.Element(), cells[2]->end);
    POINT corner{0, 0};
    it.CellBottomRight(&corner);
    EXPECT_EQ(it.Point().x, corner.x);
    EXPECT_EQ(it.Point().y, corner.y);
    // From row 1 the block starts at row 0 (row 1 continues from above),
    // and right after the table tag.
    it.ToRowBlockStart();
    EXPECT_EQ(it.State(), Table_Iter::kRowTag);
    EXPECT_EQ(it.Element(), t->RowTag(0));
    it.ToRowBlockStartOrTable();
    EXPECT_EQ(it.State(), Table_Iter::kTableTag);
    // From row 0 the block ends with row 1, then on to row 2's tag.
    it.ToCellTag(1, 0);
    it.ToRowBlockEndAndOn();
    EXPECT_EQ(it.State(), Table_Iter::kRowTag);
    EXPECT_EQ(it.Element(), t->RowTag(2));
    // From the last row on to the table end.
    it.ToCellTag(1, 2);
    it.ToRowBlockEndAndOn();
    EXPECT_EQ(it.State(), Table_Iter::kTableEnd);
    // Cell facts.
    EXPECT_TRUE(t->At(0, 0)->IsFirstCell());
    EXPECT_TRUE(t->At(1, 2)->ReachesLastCell());
    EXPECT_FALSE(t->At(0, 2)->ReachesLastCell());
    EXPECT_EQ(t->FirstParagraphOfCell(0, 1), cells[0]->next);
    // (0,0) holds one line in two rows of 24 with a gap: 50 - 8 - 16.
    EXPECT_EQ(t->CellExcessHeight(0, 0), 16 - (24 + 2 + 24 - 8));
    EXPECT_EQ(t->RowSlack(0), 0);
}

TEST_F(TableIterTest, ACopiedPositionWalksWithItsOwnTableIterator) {
    Lay({40}, {{{"ab"}}});
    Scroll_Iter a(model.get());
    a.SetToDocumentStart(model.get());
    a.SetToOrdinal(cells[0]->position + 2);
    ASSERT_TRUE(a.InCell());
    Scroll_Iter b(a);
    ASSERT_TRUE(b.InCell());
    EXPECT_NE(b.TableIter(), a.TableIter());
    b.StepForward();
    EXPECT_EQ(a.Ordinal(), cells[0]->position + 2);
    EXPECT_EQ(b.Ordinal(), cells[0]->position + 3);
    Scroll_Iter c(model.get());
    c = b;
    EXPECT_EQ(c.Ordinal(), b.Ordinal());
    EXPECT_NE(c.TableIter(), b.TableIter());
}

// An assigned iterator stands where its source stands, down to the line
// iterator inside the cell, and walks on from there the same way; one of
// another owner is reported.
TEST_F(TableIterTest, AnAssignedIteratorStandsAndWalksWhereItsSourceDoes) {
    RequirementRecorder rec;
    Lay({40, 60}, {{{"ab|c"}, {"de"}}, {{"f"}, {"gh"}}});
    struct Stand {
        i32 state;
        u32 ordinal;
        i16 column, row;
        POINT point;
        const CharStyle* style;
        bool operator==(const Stand& o) const {
            return state == o.state && ordinal == o.ordinal && column == o.column && row == o.row &&
                   point.x == o.point.x && point.y == o.point.y && style == o.style;
        }
    };
    auto stand = [](const Table_Iter& it) {
        return Stand{it.State(), it.Ordinal(), it.Column(), it.Row(), it.Point(), it.Style()};
    };
    auto walk = [&](Table_Iter it) {
        std::vector<Stand> seen{stand(it)};
        while (it.StepForward())
            seen.push_back(stand(it));
        return seen;
    };
    for (int steps : {0, 1, 3, 5, 9, 14}) {
        Table_Iter source = Start();
        for (int i = 0; i < steps; ++i)
            source.StepForward();
        Table_Iter assigned = Start();
        assigned.StepForward();
        assigned = source;
        const std::vector<Stand> expected = walk(source);
        EXPECT_EQ(walk(assigned), expected) << "after " << steps << " steps";
        ASSERT_GT(expected.size(), 1u);
    }
    EXPECT_TRUE(rec.None());
    Table_Iter painting(model->gc);
    Table_Iter it = Start();
    it = painting;
    EXPECT_TRUE(rec.Fired("TIo="));
}

}  // namespace
