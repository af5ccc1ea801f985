// Structural operations of a table: splitting, merging, cell-block copies
// and their sizes, row tags, and the geometry edits with their accounting.
#include <gtest/gtest.h>

#include <functional>

#include "TableTestSupport.h"
#include "foundation/testsupport/RequirementRecorder.h"

namespace {

class TableStructureTest : public TableTest {
protected:
    // Lists the row count of each table, prefixed by T, and the index of each row tag in chain
    // order, skipping other elements. Two tables of 2 and 3 rows give "T2 0 1 T3 0 1 2 ".
    static std::string RowIndexes(const DataQK& d) {
        std::string out;
        for (BlQK* e = d.first; e; e = e->next)
            if (e->GetTypeCode() == BlQKType::kRow || e->GetTypeCode() == BlQKType::kTable)
                out += (e->GetTypeCode() == BlQKType::kTable ? "T" : "") +
                       (e->GetTypeCode() == BlQKType::kRow
                            ? std::to_string(static_cast<BlQKTagTableRow*>(e)->index)
                            : std::to_string(static_cast<BlQKTagTable*>(e)->Rows())) +
                       " ";
        return out;
    }
};

TEST_F(TableStructureTest, SplitAtRowTwoOfFive) {
    // Both directions must give the same chain: rows 0 and 1 in one table and rows 2 to 4,
    // renumbered 0 to 2, in the other. Only which table object is the new one differs.
    for (bool above : {true, false}) {
        DataQK d;
        BlQKTagTable* t = AppendGrid(d, 2, 5);
        RequirementRecorder rec;
        BlQKTagTable* made = nullptr;
        BlQKTagTableEnd* madeEnd = nullptr;
        if (above)
            t->SplitAbove(&made, &madeEnd, d, Row(t, 2));
        else
            t->SplitBelow(d, Row(t, 2), &made, &madeEnd);
        EXPECT_TRUE(rec.None());
        EXPECT_EQ(RowIndexes(d), "T2 0 1 T3 0 1 2 ") << above;
        BlQKTagTable* first = above ? made : t;
        BlQKTagTable* second = above ? t : made;
        // Heights travel with their rows: 5 and 6 stay with the first part, 7, 8 and 9 go with the
        // second.
        EXPECT_EQ(first->heights, (std::vector<i32>{5, 6}));
        EXPECT_EQ(second->heights, (std::vector<i32>{7, 8, 9}));
        // The end tag of each part must point back at its own table.
        EXPECT_EQ(first->end->table, first);
        EXPECT_EQ(second->end->table, second);
        // Cells in the second part carry the renumbered row indexes.
        EXPECT_EQ(Cell(second, 1, 0)->row, 0);
        EXPECT_EQ(Cell(second, 1, 2)->row, 2);
        ExpectSound(d);
    }
}

TEST_F(TableStructureTest, MergingNeighbouringTables) {
    // A 2-row table and a 3-row table become one table with rows 0 to 4. In either direction the
    // kept table starts the chain and its end tag ends it.
    for (bool withPrevious : {true, false}) {
        DataQK d;
        BlQKTagTable* a = AppendGrid(d, 2, 2);
        BlQKTagTable* b = AppendGrid(d, 2, 3);
        RequirementRecorder rec;
        if (withPrevious)
            b->MergeWithPrevious(d);
        else
            a->MergeWithNext(d);
        EXPECT_TRUE(rec.None());
        BlQKTagTable* kept = withPrevious ? b : a;
        EXPECT_EQ(d.first, kept);
        EXPECT_EQ(RowIndexes(d), "T5 0 1 2 3 4 ");
        EXPECT_EQ(kept->heights, withPrevious ? (std::vector<i32>{5, 6, 5, 6, 7}) : (std::vector<i32>{5, 6, 5, 6, 7}));
        EXPECT_EQ(d.last, kept->end);
        EXPECT_EQ(Cell(kept, 1, 4)->row, 4);
        ExpectSound(d);
    }
    // No table before: reported, nothing changes.
    DataQK d;
    // With only a paragraph before the table and nothing after it, both merges report and leave
    // the chain as it was.
    Fill(d, "P x |");
    BlQKTagTable* t = AppendGrid(d, 1, 1);
    RequirementRecorder rec;
    t->MergeWithPrevious(d);
    t->MergeWithNext(d);
    EXPECT_TRUE(rec.Fired("BTTmPT"));
    EXPECT_TRUE(rec.Fired("BTTmNT"));
    ExpectSound(d);
}

TEST_F(TableStructureTest, EmptyCellsAndRowTags) {
    DataQK d;
    auto* t = new BlQKTagTable(Props(2, 2), 0);
    d.Append(t);
    // The expected text fixes the row, cell and paragraph tags generated for an empty 2 by 2
    // table, ending with the table's end tag.
    ASSERT_TRUE(t->BuildEmptyCells(d));
    EXPECT_EQ(DescribeChain(d), "T2x2 R0 C0.0 P | /c C0.0 P | /c /r R1 C0.0 P | /c C0.0 P | /c /r /T");
    EXPECT_EQ(d.last, t->end);
    ExpectSound(d);

    // The new row tag appears in the chain while the table's row count stays 2. DeleteEmptyRow
    // then removes that row together with the row end tag placed after it.
    t->InsertRowTag(1, d);
    EXPECT_EQ(RowIndexes(d), "T2 0 1 2 ");
    d.InsertAfter(Row(t, 1), new BlQKTagTableRowEnd);
    t->DeleteEmptyRow(1, d);
    EXPECT_EQ(RowIndexes(d), "T2 0 1 ");
    ExpectSound(d);
    RequirementRecorder rec;
    // Row 0 holds cells, so deleting it reports "BTTdER0" and the chain is unchanged.
    t->DeleteEmptyRow(0, d);
    EXPECT_TRUE(rec.Fired("BTTdER0"));
    EXPECT_EQ(RowIndexes(d), "T2 0 1 ");
}

TEST_F(TableStructureTest, CellBlockCopyKeepsSpansAndSkipsOtherColumns) {
    struct Case {
        const char* what;
        std::vector<std::vector<CellSpan>> rows;
        i16 column, row, n, m;
        const char* expected;
    } cases[] = {
        {"spanning top-left", {{{1, 0}, {}}, {{}, {}, {}}, {{}, {}, {}}}, 0, 0, 2, 2,
         "T2x2 R0 C0.0+1.0 P r0c0 | /c /r R1 C0.1 P r1c0 | /c C1.1 P r1c1 | /c /r /T"},
        {"from column 1", {{{}, {}, {}}, {{}, {}, {}}}, 1, 0, 2, 2,
         "T2x2 R0 C0.0 P r0c1 | /c C1.0 P r0c2 | /c /r R1 C0.1 P r1c1 | /c C1.1 P r1c2 | /c /r /T"},
        {"single cell", {{{}, {}}, {{}, {}}}, 1, 1, 1, 1, "T1x1 R0 C0.0 P r1c1 | /c /r /T"},
        // The last column's cell of row 1 covers row 2: the copy keeps that
        // row, empty.
        {"ending in a row a combined cell covers", {{{}, {}, {}}, {{}, {}, {0, 1}}, {{}, {}}}, 2, 0, 1, 3,
         "T1x3 R0 C0.0 P r0c2 | /c /r R1 C0.1+0.1 P r1c2 | /c /r R2 /r /T"},
    };
    // Each case gives the spans of every row, the start column and row, and a block of n columns
    // by m rows to copy into a separate chain.
    for (const Case& c : cases) {
        DataQK d;
        BlQKTagTable* t = AppendTable(d, 3, c.rows);
        const BlQKTagTableCell* start = Cell(t, c.column, c.row);
        ASSERT_NE(start, nullptr) << c.what;
        DataQK block;
        t->CopyCellBlock(block, start, c.n, c.m);
        EXPECT_EQ(DescribeChain(block), c.expected) << c.what;
        auto* bt = static_cast<BlQKTagTable*>(block.first);
        EXPECT_EQ(bt->end, block.last) << c.what;
        EXPECT_EQ(bt->widths.size(), size_t(c.n));
        // The expected first width takes the source columns to be 10, 20 and 30 wide, so a start
        // at column 1 gives 20.
        EXPECT_EQ(bt->widths[0], 10 * (c.column + 1));

        // The size count equals what the block write produces.
        PayloadSizeCounters count;
        // Slot 1 starts at 77 and must stay there. Slot 0 must equal both the narrow bytes written
        // and the copied block's Size, and slot 2 counts two-byte units written to the wide
        // stream.
        count[1] = 77;
        t->AddCellBlockSize(count, start, c.n, c.m);
        AuxWriter w;
        ASSERT_TRUE(t->WriteCellBlock(w, start, c.n, c.m)) << c.what;
        EXPECT_EQ(count[0], w.bytes.size()) << c.what;
        EXPECT_EQ(count[0], u32(block.Size())) << c.what;
        EXPECT_EQ(count[2] * 2, w.wide.bytes.size()) << c.what;
        EXPECT_EQ(count[1], 77u);
        // A failing stream reports it.
        CollectingWriter failing;
        // Twenty bytes is too small for each block here, so the write must return false.
        failing.limit = 20;
        EXPECT_FALSE(t->WriteCellBlock(failing, start, c.n, c.m));
    }
}

TEST_F(TableStructureTest, BlockLayoutComparison) {
    DataQK d;
    // The four-column table has rows 0 and 2 starting with a spanning cell, while row 1 is plain.
    // Blocks are compared by their span layout at the two start cells.
    BlQKTagTable* t = AppendTable(d, 4, {{{1, 0}, {}, {}}, {{}, {}, {}, {}}, {{1, 0}, {}, {}}});
    struct Case {
        i16 ca, ra, cb, rb, n, m;
        bool match;
    } cases[] = {
        {0, 0, 0, 2, 2, 1, true},   // both blocks a spanning cell alone
        {2, 0, 2, 1, 2, 2, true},   // plain 2x2 blocks
        {0, 1, 0, 0, 2, 1, false},  // plain against spanning start
        {0, 0, 0, 1, 3, 2, false},  // spans differ inside the block
    };
    for (const Case& c : cases)
        EXPECT_EQ(BlQKTagTableCell::BlockLayoutsMatch(Cell(t, c.ca, c.ra), Cell(t, c.cb, c.rb), c.n, c.m), c.match)
            << c.ca << "," << c.ra << " / " << c.cb << "," << c.rb;
}

TEST_F(TableStructureTest, GeometryEditsKeepTheAccount) {
    DataQK d;
    BlQKTagTable* t = AppendGrid(d, 3, 3);  // widths 10 20 30, heights 5 6 7, gap 2
    // Merging adds the gap of 2 to the kept size: widths 30 and -4 become 28, heights 7 and 9
    // become 18. Splitting takes the gap away: 28 split at 8 gives 18 and 8, and 18 split at 4
    // gives 12 and 4.
    struct Step {
        const char* what;
        std::function<void()> edit;
        std::vector<i32> widths;
        std::vector<i32> heights;
    } steps[] = {
        {"insert columns", [&] { t->InsertColumns(1, 2, d); }, {10, 20, 20, 20, 30}, {5, 6, 7}},
        {"remove saving", [&] {
             i16 saved[2];
             t->RemoveColumnsSaving(saved, 1, 2, d);
             // The saved array receives the removed widths in order, and the first of them was 20.
             EXPECT_EQ(saved[0], 20);
         }, {10, 20, 30}, {5, 6, 7}},
        {"restore", [&] {
             i16 saved[1] = {-4};
             // The saved width -4 is inserted at column 3 exactly as given.
             t->InsertColumnsRestoring(3, saved, 1, d);
         }, {10, 20, 30, -4}, {5, 6, 7}},
        {"merge left", [&] { t->MergeColumnIntoLeft(3, d); }, {10, 20, 28}, {5, 6, 7}},
        {"split column", [&] { t->SplitColumn(3, 8, d); }, {10, 20, 18, 8}, {5, 6, 7}},
        {"remove column", [&] { t->RemoveColumns(3, 3, d); }, {10, 20, 18}, {5, 6, 7}},
        {"insert rows", [&] { t->InsertRows(0, 1, d); }, {10, 20, 18}, {0, 5, 6, 7}},
        {"remove rows saving", [&] {
             i32 saved[2];
             t->RemoveRowsSaving(saved, 0, 1, d);
             // The removed heights 0 and 5 are saved in order, so the second slot holds 5.
             EXPECT_EQ(saved[1], 5);
         }, {10, 20, 18}, {6, 7}},
        {"restore rows", [&] {
             i32 saved[1] = {9};
             t->InsertRowsRestoring(2, saved, 1, d);
         }, {10, 20, 18}, {6, 7, 9}},
        {"merge row", [&] { t->MergeRowIntoPrevious(2, d); }, {10, 20, 18}, {6, 18}},
        {"split row", [&] { t->SplitRow(2, 4, d); }, {10, 20, 18}, {6, 12, 4}},
        {"remove row", [&] { t->RemoveRows(1, 1, d); }, {10, 20, 18}, {6, 4}},
    };
    for (Step& s : steps) {
        s.edit();
        EXPECT_EQ(t->widths, s.widths) << s.what;
        EXPECT_EQ(t->heights, s.heights) << s.what;
        // x must hold one edge more than there are columns.
        ASSERT_EQ(t->x.size() >= t->widths.size() + 1, true);
        // The last x edge is 2 plus each width and its gap of 2. Widths 10, 20 and 30 give 2 + 12
        // + 22 + 32 = 68.
        EXPECT_EQ(t->x[t->widths.size()], [&] {
            i32 v = 2;
            for (i32 w : t->widths)
                v += w + 2;
            return v;
        }()) << s.what;
        // The vertical extent is measured from y[0] and adds a gap of 2 after each row, so heights
        // 6 and 4 give 14.
        EXPECT_EQ(t->y[t->heights.size()] - t->y[0], [&] {
            i32 v = 0;
            for (i32 h : t->heights)
                v += h + 2;
            return v;
        }()) << s.what;
        ExpectSound(d);
    }
}

}  // namespace
