// The table commands on a paragraph, a small table and a paragraph in the
// test face: what each change leaves (cells, spans, widths, rows), that
// the lines equal a fresh layout, that Undo gives the records back byte for
// byte and Redo the same change again, and the refusals.
#include <functional>

#include "EditFixture.h"
#include "InsertTestSupport.h"
#include "document/BlQKTagParagr.h"
#include "document/BlQKTagTable.h"
#include "document/BlQKTagTableCell.h"
#include "document/BlQKTagTableRow.h"
#include "document/StyleParagr.h"
#include "editing/CommandChangeTable.h"
#include "editing/CommandCombineSubtable.h"
#include "editing/CommandDeleteTableColumns.h"
#include "editing/CommandDeleteTableRows.h"
#include "editing/CommandMoveTableVertBorder.h"
#include "editing/CommandSplitCell.h"
#include "editing/CommandTableInsertColRow.h"
#include "editing/UndoStack.h"
#include "view/ScrTable.h"
#include "view/ScreenCell.h"
#include "view/Scroll.h"

namespace {

using InsertTestSupport::CellText;

// Each entry sets a span on one built cell after the table is built. In the combining case {6, 1,
// 0}, cell 6 is "g", the first cell of row 2, and it is widened to cover columns 0 and 1.
struct Span {
    int cell;  // in build.cells, in chain order
    i16 extraColumns;
    i16 extraRows;
};

// Every test builds "top", one table and "end" with Lay. It then runs one command through the
// context and checks the result against the records saved in `before`, against a fresh layout, and
// through Undo and Redo.
class TableCommandsTest : public EditFixture {
public:
    // "top", the table (cells given row by row, spans set after), "end".
    void Lay(const std::vector<i32>& widths, const std::vector<std::vector<std::string>>& rows,
             const std::vector<Span>& spans = {}) {
        Renew();
        requirements.Clear();
        // Cleared before building, so a Span's index counts from this table's first cell and not
        // from cells an earlier Lay left in the list.
        build.cells.clear();
        build.Frame();
        build.Paragraph();
        build.Text("top");
        build.ParagraphEnd();
        // Kept so that Line, the width and row checks and the commands that take table->position
        // can reach this table after every later change.
        table = build.Table(widths, rows);
        // Spans go onto the tags before Show, so the first layout, and the records saved below,
        // already include them.
        for (const Span& s : spans) {
            build.cells[size_t(s.cell)]->extraColumns = s.extraColumns;
            build.cells[size_t(s.cell)]->extraRows = s.extraRows;
        }
        build.Paragraph();
        build.Text("end");
        build.ParagraphEnd();
        Show();
        // Building and laying out must report nothing, so that a later None() or Fired() check
        // sees only what the command reported.
        EXPECT_TRUE(requirements.None()) << ::testing::PrintToString(requirements.Codes());
        // Every Undo and every refusal is compared against these records, so a test that changes
        // the document outside a command must refresh them, as the split test does.
        before = Records();
    }
    ScrTable& Line() const { return *InsertTestSupport::LineOf(context->model, table); }
    // A place inside the cell standing at (c, r): after its paragraph tag.
    u32 In(i16 c, i16 r) const { return Line().At(c, r)->Master()->cell->position + 2; }
    // Null both where no screen cell stands and where the place is a placeholder covered by a
    // spanning cell. So only the grid place where a cell starts gives that cell.
    BlQKTagTableCell* CellAt(i16 c, i16 r) const {
        const ScreenCell* e = Line().At(c, r);
        return e && !e->IsPlaceholder() ? e->cell : nullptr;
    }
    // Column, row and spans of the cell standing at (c, r) as "c,r+x,y".
    std::string Place(i16 c, i16 r) const {
        // For example, "0,0+2,0" is a cell at column 0, row 0 that covers two more columns. "none"
        // means the place is covered or empty.
        const BlQKTagTableCell* cell = CellAt(c, r);
        return cell ? std::to_string(cell->column) + "," + std::to_string(cell->row) + "+" +
                          std::to_string(cell->extraColumns) + "," + std::to_string(cell->extraRows)
                    : "none";
    }
    u32 Done() const { return context->stack.DoneCount(); }
    bool Run(ICommand* command) { return context->ExecuteCommand(command); }
    // After a change: the lines of a fresh layout, nothing reported.
    void ExpectSound() {
        // The lines kept after the change must equal what a layout from scratch would give.
        EXPECT_EQ(Lines(), FreshLines());
        EXPECT_TRUE(requirements.None()) << ::testing::PrintToString(requirements.Codes());
    }
    // Undo gives the records back; Redo the records of the change.
    void ExpectUndoAndRedo() {
        // Saved before Undo, so Redo can be checked against the changed records and not against
        // `before`.
        const std::string changed = Records();
        context->Undo();
        EXPECT_EQ(Records(), before);
        ExpectSound();
        context->Redo();
        EXPECT_EQ(Records(), changed);
        ExpectSound();
    }
    void ExpectRefused(ICommand* command) {
        // A refused command must leave the records as Lay left them and push no done step. The
        // count is taken first because earlier cases in a test may have left steps.
        const u32 done = Done();
        EXPECT_FALSE(Run(command));
        EXPECT_EQ(Records(), before);
        EXPECT_EQ(Done(), done);
    }

    BlQKTagTable* table = nullptr;
    std::string before;
};

// The combined text lists the cells row by row. A column or row that the block or other cells
// cover in every row goes. Merging two columns gives one width, for example 40 + 2 + 30 = 72.
TEST_F(TableCommandsTest, CombiningTakesTheContentsInRowOrderAndDropsWhatIsCoveredEverywhere) {
    struct Case {
        const char* what;
        std::vector<i32> widths;
        std::vector<std::vector<std::string>> rows;
        // Grid places, not cell indices. The command gets the tag position of the cell at (c1, r1)
        // and the end position of the cell at (c2, r2).
        i16 c1, r1, c2, r2;  // the block's first and last grid place
        std::vector<i32> widthsAfter;
        i16 rowsAfter;
        std::string text, place;  // of the combined cell
        std::vector<Span> spans = {};
    };
    const std::vector<Case> cases = {
        {"a 2 x 2 block: the whole table", {40, 30}, {{"a", "b"}, {"c", "d"}}, 0, 0, 1, 1, {40 + 2 + 30}, 1,
         "a|b|c|d", "0,0+0,0"},
        {"two whole columns: the second goes into the first", {40, 30, 20}, {{"a", "b", "c"}, {"d", "e", "f"}}, 0,
         0, 1, 1, {72, 20}, 2, "a|b|d|e", "0,0+0,1"},
        {"a column covered below the block as well: the cell covering it narrows", {40, 30, 20},
         {{"a", "b", "c"}, {"d", "e", "f"}, {"g", "h"}}, 0, 0, 1, 1, {72, 20}, 3, "a|b|d|e", "0,0+0,1", {{6, 1, 0}}},
        {"a block holding a spanning cell: the covered row goes, the span comes back on Undo", {40, 30, 20},
         {{"a", "b"}, {"d", "e", "f"}, {"g", "h", "i"}}, 0, 0, 2, 1, {40, 30, 20}, 2, "a|b|d|e|f", "0,0+2,0",
         {{1, 1, 0}}},
        {"a block in the middle of a row keeps every column", {40, 30, 20}, {{"a", "b", "c"}, {"d", "e", "f"}}, 1,
         1, 2, 1, {40, 30, 20}, 2, "e|f", "1,1+1,0"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Lay(k.widths, k.rows, k.spans);
        // The block's bounds are the first cell's tag and the last cell's end tag, both taken from
        // the layout before the change.
        auto* command = new CommandCombineSubtable(CellAt(k.c1, k.r1)->position, CellAt(k.c2, k.r2)->end->position);
        ASSERT_TRUE(Run(command));
        EXPECT_EQ(table->widths, k.widthsAfter);
        EXPECT_EQ(table->Rows(), k.rowsAfter);
        EXPECT_EQ(CellText(Line(), k.c1, k.r1), k.text);
        EXPECT_EQ(Place(k.c1, k.r1), k.place);
        // The caret goes after the combined cell's tag and its paragraph tag, that is, to the
        // start of its text.
        EXPECT_EQ(CaretOrdinal(), CellAt(k.c1, k.r1)->position + 2);
        ExpectSound();
        // Only the first 12 characters of the name go into the dump's label.
        Dump(("combined " + std::string(k.what).substr(0, 12)).c_str());
        ExpectUndoAndRedo();
    }
    // Two columns of 20 000 pixels would make one wider than a table stores.
    Lay({20000, 20000}, {{"a", "b"}});
    // The combined width would be 20000 + 2 + 20000 = 40002, past the 32767 that the border test
    // shows as the widest column.
    ExpectRefused(new CommandCombineSubtable(CellAt(0, 0)->position, CellAt(1, 0)->end->position));
}

TEST_F(TableCommandsTest, SplittingACombinedCellMakesEmptyCellsInTheStyleOfItsFirstParagraph) {
    // One cell spanning 3 columns and 2 rows, its paragraph indented.
    Lay({30, 30, 30}, {{"abc"}, {}}, {{0, 2, 1}});
    // The paragraph is indented after Lay. Show runs again and `before` is taken again, so Undo
    // has to bring back the indented record.
    StyleParagr indented;
    indented.StyleParagrMarginLeftI::Set(12);
    static_cast<BlQKTagParagr*>(build.cells[0]->next)->SetParagrStyle(indented);
    Show();
    before = Records();
    // The style reference that every new empty cell must copy.
    const u16 style = static_cast<BlQKTagParagr*>(build.cells[0]->next)->style;
    // The caret goes after "a", inside the spanning cell. The check after the split expects it in
    // the same place.
    PlaceCaret(In(0, 0) + 1);
    auto* command = new CommandSplitCell();
    ASSERT_TRUE(Run(command));
    // From the span {0, 2, 1}: 1 + 2 columns and 1 + 1 rows.
    EXPECT_EQ(command->Columns(), 3);
    EXPECT_EQ(command->Rows(), 2);
    EXPECT_EQ(Place(0, 0), "0,0+0,0");
    EXPECT_EQ(CellText(Line(), 0, 0), "abc");
    int made = 0;
    // The loop walks every place of the 3 x 2 block except the master at (0, 0), so it expects 3 *
    // 2 - 1 = 5 new cells.
    for (i16 r = 0; r < 2; ++r)
        for (i16 c = 0; c < 3; ++c) {
            if (c == 0 && r == 0)
                continue;
            BlQKTagTableCell* cell = CellAt(c, r);
            ASSERT_NE(cell, nullptr) << c << "," << r;
            ++made;
            EXPECT_EQ(cell->extraColumns + cell->extraRows, 0);
            // One empty paragraph in the first paragraph's style.
            ASSERT_EQ(cell->next->GetTypeCode(), BlQKType::kParagr);
            EXPECT_EQ(static_cast<BlQKTagParagr*>(cell->next)->style, style);
            EXPECT_EQ(cell->next->next->GetTypeCode(), BlQKType::kParagrEnd);
            // The cell holds nothing but that one empty paragraph: its end tag comes right after
            // the paragraph end.
            EXPECT_EQ(cell->next->next->next, cell->end);
        }
    EXPECT_EQ(made, 5);
    Dump("split");
    EXPECT_EQ(CaretOrdinal(), In(0, 0) + 1);
    ExpectSound();
    ExpectUndoAndRedo();
    // A cell without span.
    Lay({30, 30}, {{"a", "b"}});
    // Cell "b" has no span, so there is nothing to split and the command is refused.
    PlaceCaret(In(1, 0));
    ExpectRefused(new CommandSplitCell());
}

TEST_F(TableCommandsTest, ColumnsAndRowsGoInBesideTheWholeCellAndTheCaretStaysInIt) {
    struct Case {
        const char* what;
        // How many columns go in to the left and right of the caret's whole cell, and how many
        // rows go above and below it.
        u16 left, right, above, below;
        std::vector<i32> widthsAfter;
        i16 rowsAfter;
        std::string place;  // of the caret's cell afterwards
        i16 emptyColumn, emptyRow;  // a new cell
    };
    // Four columns, three rows; the cell at column 2 of row 0 spans
    // columns 2-3 and rows 0-1. New columns are 20 wide.
    const std::vector<Case> cases = {
        {"a column left: before column 2", 1, 0, 0, 0, {30, 31, 20, 32, 33}, 3, "3,0+1,1", 2, 2},
        {"a column right: after column 3", 0, 1, 0, 0, {30, 31, 32, 33, 20}, 3, "2,0+1,1", 4, 0},
        {"a row below: after row 1", 0, 0, 0, 1, {30, 31, 32, 33}, 4, "2,0+1,1", 0, 2},
        {"two rows above: before row 0", 0, 0, 2, 0, {30, 31, 32, 33}, 5, "2,2+1,1", 3, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Cell 2, "x", starts at column 2 of row 0 and covers columns 2 to 3 and rows 0 to 1. Row
        // 1 therefore holds only "d" and "e".
        Lay({30, 31, 32, 33}, {{"a", "b", "x"}, {"d", "e"}, {"g", "h", "i", "j"}}, {{2, 1, 1}});
        const u32 caret = In(2, 0);
        // The element at the caret, checked afterwards: inserting must leave the caret on that
        // same element.
        BlQK* x = doc.Locate(caret).element;
        auto* command = new CommandTableInsertColRow(caret, k.left, k.right, k.above, k.below);
        ASSERT_TRUE(Run(command));
        EXPECT_EQ(table->widths, k.widthsAfter);
        EXPECT_EQ(table->Rows(), k.rowsAfter);
        EXPECT_EQ(Model().caret.Element(), x);
        EXPECT_EQ(command->CaretOrdinal(), x->position);
        // The screen cell at the caret's grid place. Its column and row name the cell the caret
        // stands in after the insertion.
        const ScreenCell* m = Model().caret.TableIter()->TableLine()->At(Model().caret.TableIter()->Column(),
                                                                          Model().caret.TableIter()->Row());
        EXPECT_EQ(Place(m->column, m->row), k.place);
        EXPECT_EQ(CellText(Line(), k.emptyColumn, k.emptyRow), "");
        ExpectSound();
        Dump(("inserted " + std::string(k.what).substr(0, 12)).c_str());
        ExpectUndoAndRedo();
    }
}

TEST_F(TableCommandsTest, ABorderDragStopsAtTheLimitsAndADragThatChangesNothingIsRefused) {
    struct Case {
        const char* what;
        i32 width, change;
        i32 widthAfter;  // 0: refused
    };
    // 50 - 47 = 3 gives 10. A column already at 10 cannot narrow, and the widest cannot widen, so
    // nothing changes and the drag is refused. 32000 + 5000 gives 32767.
    const Case cases[] = {
        {"wider", 50, 30, 80},
        {"to 3 wide: 10", 50, -47, 10},
        {"a 10-wide column narrower", 10, -5, 0},
        {"a press and release on the border", 50, 0, 0},
        {"past the widest stored width", 32000, 5000, 32767},
        {"the widest wider", 32767, 1, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Lay({k.width, 40}, {{"a", "b"}});
        const u32 inA = In(0, 0);
        auto* command = new CommandMoveTableVertBorder(k.change, inA, inA);
        if (k.widthAfter == 0) {
            ExpectRefused(command);
            continue;
        }
        ASSERT_TRUE(Run(command));
        EXPECT_EQ(table->widths[0], k.widthAfter);
        // Change reports the change actually made, for example 10 - 50 = -40, not the -47 that was
        // asked for.
        EXPECT_EQ(command->Change(), k.widthAfter - k.width);
        ExpectSound();
        ExpectUndoAndRedo();
    }
}

// A cell that reaches into the deleted columns loses those columns from its span. If it started in
// them, it moves to the first column kept.
TEST_F(TableCommandsTest, DeletingColumnsShortensOrMovesCellsThatReachOutAndUndoPutsThemBack) {
    struct Case {
        const char* what;
        std::vector<i32> widths;
        std::vector<std::vector<std::string>> rows;
        std::vector<Span> spans;
        i16 first, last;
        std::vector<i32> widthsAfter;
        // The cells standing in row 0 and row 1 afterwards: "text@place".
        std::vector<std::string> row0, row1;
    };
    const std::vector<Case> cases = {
        {"the middle column under a 3-wide cell", {30, 31, 32}, {{"w"}, {"a", "b", "c"}}, {{0, 2, 0}}, 1, 1,
         {30, 32}, {"w@0,0+1,0"}, {"a@0,1+0,0", "c@1,1+0,0"}},
        {"the first two columns: a cell spanning into the third moves", {30, 31, 32}, {{"w"}, {"a", "b", "c"}},
         {{0, 2, 0}}, 0, 1, {32}, {"w@0,0+0,0"}, {"c@0,1+0,0"}},
        {"a column a cell reaches into from the left and from above", {30, 31, 32}, {{"w", "x"}, {"c"}},
         {{0, 1, 1}}, 1, 1, {30, 32}, {"w@0,0+0,1", "x@1,0+0,0"}, {"c@1,1+0,0"}},
        {"a column of 32 767 pixels", {30, 32767}, {{"a", "b"}, {"c", "d"}}, {}, 1, 1, {30}, {"a@0,0+0,0"},
         {"c@0,1+0,0"}},
    };
    // The cells that start in row r, left to right, as "text@place". Covered places are skipped.
    auto describe = [this](i16 r) {
        std::vector<std::string> cells;
        for (i16 c = 0; c < Line().Columns(); ++c)
            if (CellAt(c, r))
                cells.push_back(CellText(Line(), c, r) + "@" + Place(c, r));
        return cells;
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Lay(k.widths, k.rows, k.spans);
        // table->position + 1 is a place just inside the table tag, which tells the command which
        // table to change.
        ASSERT_TRUE(Run(new CommandDeleteTableColumns(table->position + 1, k.first, k.last)));
        EXPECT_EQ(table->widths, k.widthsAfter);
        EXPECT_EQ(describe(0), k.row0);
        EXPECT_EQ(describe(1), k.row1);
        // With the table, row, cell and paragraph tags counted, this is the start of the first
        // remaining cell's text.
        EXPECT_EQ(CaretOrdinal(), table->position + 4);
        ExpectSound();
        ExpectUndoAndRedo();
    }
    Lay({30, 31}, {{"a", "b"}});
    // Deleting both columns would leave a table with no column, so the command is refused.
    ExpectRefused(new CommandDeleteTableColumns(table->position + 1, 0, 1));
}

TEST_F(TableCommandsTest, DeletingRowsKeepsAtLeastOneRow) {
    struct Case {
        const char* what;
        std::vector<std::vector<std::string>> rows;
        std::vector<Span> spans;
        i16 first, last;
        bool kept;
        std::vector<std::string> column0;  // texts down column 0 afterwards
    };
    const std::vector<Case> cases = {
        {"all rows but one", {{"a"}, {"b"}, {"c"}}, {}, 0, 1, true, {"c"}},
        {"a cell spanning below the cut moves down", {{"a", "b"}, {"c"}, {"d"}}, {{0, 0, 2}}, 0, 0, true, {"a"}},
        {"a row under a cell reaching down into it", {{"a", "b"}, {"c"}, {"d", "e"}}, {{0, 0, 1}}, 1, 1, true,
         {"a", "d"}},
        {"every row", {{"a"}, {"b"}, {"c"}}, {}, 0, 2, false, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Every column is 30 wide. The column count comes from row 0, so row 0 must give a cell
        // for each column.
        Lay(std::vector<i32>(k.rows[0].size(), 30), k.rows, k.spans);
        auto* command = new CommandDeleteTableRows(table->position + 1, k.first, k.last);
        if (!k.kept) {
            ExpectRefused(command);
            continue;
        }
        ASSERT_TRUE(Run(command));
        std::vector<std::string> column0;
        // Only cells that start at column 0 are listed. A row whose column 0 is covered by a cell
        // from above adds nothing.
        for (i16 r = 0; r < Line().Rows(); ++r)
            if (CellAt(0, r))
                column0.push_back(CellText(Line(), 0, r));
        EXPECT_EQ(column0, k.column0);
        ExpectSound();
        ExpectUndoAndRedo();
    }
}

TEST_F(TableCommandsTest, NewPropertiesKeepTheGridUnlessItsMeasuresChangeAndUndoSwapsTheRecords) {
    struct Case {
        const char* what;
        std::function<void(TableProps&)> change;
        // Whether the first screen cell keeps its serial number, that is, whether the grid was
        // kept rather than built again.
        bool gridKept;
    };
    const std::vector<Case> cases = {
        {"the border colour", [](TableProps& p) { p.SetBorderColor(RGB(200, 0, 0)); }, true},
        {"the outer margins", [](TableProps& p) { p.SetOuterMargins(RectMargins{9, 9, 9, 9}); }, true},
        {"the cell gap", [](TableProps& p) { p.cellGap = 5; }, false},
        {"the cell padding", [](TableProps& p) { p.SetCellPadding(RectMargins{12, 2, 12, 2}); }, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Lay({40, 40}, {{"ab cd ef", "g"}});
        const TableProps old = table->props;
        TableProps wanted = old;
        k.change(wanted);
        // The serial is taken before the change, so it can be compared with the serial of whatever
        // cell stands at (0, 0) afterwards.
        const u32 cell = Line().At(0, 0)->serial;
        auto* command = new CommandChangeTable(wanted, In(1, 0));
        ASSERT_TRUE(Run(command));
        EXPECT_TRUE(table->props.Equals(wanted));
        // The command holds the other set of properties: the old ones after Do and the wanted ones
        // after Undo. Each step swaps them with the table's.
        EXPECT_TRUE(command->Props().Equals(old));
        EXPECT_EQ(Line().At(0, 0)->serial == cell, k.gridKept);
        ExpectSound();
        context->Undo();
        EXPECT_TRUE(table->props.Equals(old));
        EXPECT_TRUE(command->Props().Equals(wanted));
        EXPECT_EQ(Records(), before);
        ExpectSound();
        context->Redo();
        EXPECT_TRUE(table->props.Equals(wanted));
        ExpectSound();
    }
    // The same record again, and one with other counts, change nothing.
    Lay({40, 40}, {{"a", "b"}});
    // The table's own properties, unchanged, are refused.
    ExpectRefused(new CommandChangeTable(table->props, In(0, 0)));
    TableProps wider = table->props;
    // Only the column count differs from the table's own properties, and that is refused too.
    wider.columns = 3;
    ExpectRefused(new CommandChangeTable(wider, In(0, 0)));
    // At least one of the two refusals reports this code.
    EXPECT_TRUE(requirements.Fired("CCT1"));
}

}  // namespace
