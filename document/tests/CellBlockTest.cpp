// The contents of a block of cells: kept, cleared, restored, moved and
// copied, with the size account exact throughout.
#include <gtest/gtest.h>

#include "TableTestSupport.h"
#include "document/BlQKTagParagr.h"
#include "foundation/testsupport/RequirementRecorder.h"

namespace {

// Fixture: a 3x3 grid sits between the paragraphs "x" and "y". From the expected chains, each cell
// holds one paragraph naming its row and column, such as "P r1c2 |".
class CellBlockTest : public TableTest {
protected:
    DataQK d;
    BlQKTagTable* table = nullptr;
    void SetUp() override {
        TableTest::SetUp();
        Fill(d, "P x |");
        table = AppendGrid(d, 3, 3);
        Fill(d, "P y |");
    }
    // Describes each fragment in the list as its chain tokens, in list order. The list is walked
    // through its next links.
    static std::vector<std::string> Fragments(const ListATOwn<DataQK>& list) {
        std::vector<std::string> out;
        for (auto* n = list.first; n; n = n->next)
            out.push_back(DescribeChain(*n->item));
        return out;
    }
};

TEST_F(CellBlockTest, ClearAndRestoreBlocks) {
    // Each case is the top-left cell of a 2x2 block and the fragments expected from it. Fragments
    // come row by row, and left to right within a row.
    struct Case {
        i16 column, row;
        std::vector<std::string> fragments;
    } cases[] = {
        {0, 0, {"P r0c0 |", "P r0c1 |", "P r1c0 |", "P r1c1 |"}},
        {1, 1, {"P r1c1 |", "P r1c2 |", "P r2c1 |", "P r2c2 |"}},
    };
    for (const Case& c : cases) {
        const std::string before = DescribeChain(d);
        const i32 size = d.Size();
        ListATOwn<DataQK> list;
        RequirementRecorder rec;
        // The last two arguments are the block's columns and then its rows. The move test below
        // shows this: 1 and 2 take one column over two rows.
        d.ClearCellBlockToList(list, Cell(table, c.column, c.row), 2, 2);
        EXPECT_TRUE(rec.None());
        EXPECT_EQ(Fragments(list), c.fragments);
        // Every cleared cell is left with just an empty paragraph in the default style, followed
        // directly by the cell end.
        for (i16 r = c.row; r < c.row + 2; ++r)
            for (i16 col = c.column; col < c.column + 2; ++col) {
                BlQKTagTableCell* cell = Cell(table, col, r);
                EXPECT_EQ(cell->next->GetTypeCode(), BlQKType::kParagr);
                EXPECT_EQ(static_cast<BlQKTagParagr*>(cell->next)->style, defaultStyles->styleRef.index);
                EXPECT_EQ(cell->next->next->GetTypeCode(), BlQKType::kParagrEnd);
                EXPECT_EQ(cell->next->next->next, cell->end);
            }
        i32 moved = 0;
        for (auto* n = list.first; n; n = n->next)
            moved += n->item->Size();
        // The moved contents leave the account. Each of the four cleared cells then adds 4 for its
        // new empty paragraph: 4 * 4 = 16.
        EXPECT_EQ(d.Size(), size - moved + 4 * 4);
        ExpectSound(d);

        // Restoring uses up the whole list. It gives back the exact chain and size held before the
        // clear.
        d.RestoreCellContentsFromList(list, Cell(table, c.column, c.row), 2, 2);
        EXPECT_TRUE(list.IsEmpty());
        EXPECT_EQ(DescribeChain(d), before);
        EXPECT_EQ(d.Size(), size);
        ExpectSound(d);
    }
}

TEST_F(CellBlockTest, KeepingAndCopyingContents) {
    ListATOwn<DataQK> kept;
    // The copy leaves the cells untouched. It takes columns 1-2 of rows 0-1.
    d.CopyCellContentsToList(kept, Cell(table, 1, 0), 2, 2);
    EXPECT_EQ(Fragments(kept), (std::vector<std::string>{"P r0c1 |", "P r0c2 |", "P r1c1 |", "P r1c2 |"}));

    // Emptied cells take a copy of another block; the copy reports a target
    // that still holds something and puts the copy in front.
    ListATOwn<DataQK> moved;
    d.MoveCellContentsToList(moved, Cell(table, 0, 1), 1, 2);
    EXPECT_EQ(Fragments(moved), (std::vector<std::string>{"P r1c0 |", "P r2c0 |"}));
    RequirementRecorder rec;
    // The first cell is the target and the second the source. The expected chain shows cells 0.1
    // and 0.2 receiving the paragraphs of 2.0 and 2.1.
    d.CopyCellBlockContents(Cell(table, 0, 1), Cell(table, 2, 0), 1, 2);
    EXPECT_TRUE(rec.None());
    // Target 1.2 still holds "r2c1". So "DQKcSD" is reported, and the copied paragraph lands in
    // front of the one already there.
    d.CopyCellBlockContents(Cell(table, 1, 2), Cell(table, 2, 2), 1, 1);
    EXPECT_TRUE(rec.Fired("DQKcSD"));
    ExpectSound(d);
    EXPECT_EQ(DescribeChain(d),
              "P x | T3x3 R0 C0.0 P r0c0 | /c C1.0 P r0c1 | /c C2.0 P r0c2 | /c /r "
              "R1 C0.1 P r0c2 | /c C1.1 P r1c1 | /c C2.1 P r1c2 | /c /r "
              "R2 C0.2 P r1c2 | /c C1.2 P r2c2 | P r2c1 | /c C2.2 P r2c2 | /c /r /T P y |");

    // An empty cell gives an empty fragment.
    ListATOwn<DataQK> empty;
    d.MoveCellContentsToList(empty, Cell(table, 0, 0), 1, 1);
    // The first move has already emptied cell 0.0. This second move therefore appends an empty
    // fragment as the last list item.
    d.MoveCellContentsToList(empty, Cell(table, 0, 0), 1, 1);
    ASSERT_NE(empty.last, nullptr);
    EXPECT_TRUE(empty.last->item->IsEmpty());
}

TEST_F(CellBlockTest, MovingBlocksInsideAndOut) {
    const i32 size = d.Size();
    // Sums the stored sizes of the contents of cells 0.0 and 1.0, which the move overwrites.
    i32 deleted = 0;
    for (i16 col : {0, 1})
        for (BlQK* e = Cell(table, col, 0)->next; e != Cell(table, col, 0)->end; e = e->next)
            deleted += i32(e->GetStoredSize());
    d.MoveCellBlockContents(Cell(table, 0, 0), Cell(table, 1, 1), 2, 1);
    EXPECT_EQ(DescribeChain(d),
              "P x | T3x3 R0 C0.0 P r1c1 | /c C1.0 P r1c2 | /c C2.0 P r0c2 | /c /r "
              "R1 C0.1 P r1c0 | /c C1.1 P | /c C2.1 P | /c /r "
              "R2 C0.2 P r2c0 | /c C1.2 P r2c1 | /c C2.2 P r2c2 | /c /r /T P y |");
    // The target contents are deleted and the moved paragraphs keep their sizes. Each of the two
    // emptied source cells gains an empty paragraph worth 4.
    EXPECT_EQ(d.Size(), size - deleted + 2 * 4);
    ExpectSound(d);

    DataQK dest;
    // Columns 1-2 of all three rows go to a new 2x3 table. The source cells keep empty paragraphs.
    d.MoveCellBlockToNewTable(dest, table, Cell(table, 1, 0), 2, 3);
    EXPECT_EQ(DescribeChain(dest),
              "T2x3 R0 C0.0 P r1c2 | /c C1.0 P r0c2 | /c /r R1 C0.1 P | /c C1.1 P | /c /r "
              "R2 C0.2 P r2c1 | /c C1.2 P r2c2 | /c /r /T");
    EXPECT_EQ(static_cast<BlQKTagTable*>(dest.first)->widths, (std::vector<i32>{20, 30}));
    ExpectSound(dest);
    ExpectSound(d);
    EXPECT_EQ(DescribeChain(d),
              "P x | T3x3 R0 C0.0 P r1c1 | /c C1.0 P | /c C2.0 P | /c /r "
              "R1 C0.1 P r1c0 | /c C1.1 P | /c C2.1 P | /c /r "
              "R2 C0.2 P r2c0 | /c C1.2 P | /c C2.2 P | /c /r /T P y |");
}

// A block whose last rows hold no cell of their own, a cell combined over
// rows reaching into them, moves into a table with those rows, empty: the
// combined cell keeps its span, and the table its shape.
TEST_F(CellBlockTest, ABlockEndingInRowsACombinedCellCoversKeepsThoseRows) {
    DataQK e;
    // Two columns; the second column's cell of row 1 covers row 2.
    BlQKTagTable* t = AppendTable(e, 2, {{{}, {}}, {{}, {0, 1}}, {{}}});
    DataQK dest;
    RequirementRecorder rec;
    // Only column 1 is moved. Its row-1 cell spans one extra row, so row 2 of the block holds no
    // cell of its own.
    e.MoveCellBlockToNewTable(dest, t, Cell(t, 1, 0), 1, 3);
    EXPECT_TRUE(rec.None());
    // Row 2 survives as an empty row. The cell keeps its "+0.1" span.
    EXPECT_EQ(DescribeChain(dest), "T1x3 R0 C0.0 P r0c1 | /c /r R1 C0.1+0.1 P r1c1 | /c /r R2 /r /T");
    ExpectSound(dest);
    ExpectSound(e);
}

}  // namespace
