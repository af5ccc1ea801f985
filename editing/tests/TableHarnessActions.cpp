// The undo harness's random table commands, each on a random table of the
// document: new properties, combining a block of whole cells, splitting a
// cell, inserting columns and rows, dragging a border, deleting columns
// and rows.
#include "InsertTestSupport.h"
#include "UndoHarness.h"
#include "document/BlQKTagTable.h"
#include "document/BlQKTagTableCell.h"
#include "document/StyleTables.h"
#include "editing/CommandChangeTable.h"
#include "editing/CommandCombineSubtable.h"
#include "editing/CommandDeleteTableColumns.h"
#include "editing/CommandDeleteTableRows.h"
#include "editing/CommandMoveTableVertBorder.h"
#include "editing/CommandSplitCell.h"
#include "editing/CommandTableInsertColRow.h"
#include "view/ScrTable.h"
#include "view/ScreenCell.h"
#include "view/Scroll.h"

namespace {

// A random table of the document and its line; false when there is none.
bool PickTable(UndoHarness& h, BlQKTagTable** table, ScrTable** line) {
    // An empty list means there is no table to act on, so the action reports that it did nothing.
    const std::vector<BlQKTagTable*> tables = InsertTestSupport::Tables(h.Document());
    if (tables.empty())
        return false;
    *table = tables[h.Uniform(u32(tables.size()))];
    *line = InsertTestSupport::LineOf(h.Model(), *table);
    // The pick also fails when the table has no screen line or an empty grid, because callers draw
    // column and row indices from these counts.
    return *line != nullptr && (*line)->Columns() > 0 && (*line)->Rows() > 0;
}

// A random real cell of the line.
BlQKTagTableCell* PickCell(UndoHarness& h, ScrTable& line) {
    // The column and row are drawn below the grid's counts. A slot covered by a combined cell
    // resolves through Master() to the cell that owns it, and a null slot gives null.
    const ScreenCell* e = line.At(i16(h.Uniform(u32(line.Columns()))), i16(h.Uniform(u32(line.Rows()))));
    return e ? e->Master()->cell : nullptr;
}

// The caret put inside a random cell; its ordinal.
u32 CaretInCell(UndoHarness& h, ScrTable& line) {
    BlQKTagTableCell* cell = PickCell(h, line);
    Scroll& m = h.Model();
    m.HideCaret();
    // Normalized placement moves the ordinal to a valid caret spot, so callers use the returned
    // ordinal rather than the one asked for. The caret is hidden while it moves and shown again
    // afterwards.
    m.SetCaretToOrdinalNormalized(cell->position + 2);
    m.ShowCaret();
    return m.caret.Ordinal();
}

bool ChangeTable(UndoHarness& h) {
    BlQKTagTable* table = nullptr;
    ScrTable* line = nullptr;
    if (!PickTable(h, &table, &line))
        return false;
    // A copy of the current properties, so each case changes one aspect and the command carries
    // the rest unchanged.
    TableProps p = table->props;
    // Uniform(5) gives 0 to 4, so the default branch takes the value 4, one draw in five.
    switch (h.Uniform(5)) {
    case 0:
        // Only the red component varies, from 0 to 255. Green stays 0 and blue stays 40.
        p.SetBorderColor(RGB(h.Uniform(256), 0, 40));
        break;
    case 1:
        // The gap between cells is 0 to 4.
        p.cellGap = u16(h.Uniform(5));
        break;
    case 2:
        // Each of the four outer margins is drawn on its own, from 0 to 8.
        p.SetOuterMargins(RectMargins{u16(h.Uniform(9)), u16(h.Uniform(9)), u16(h.Uniform(9)), u16(h.Uniform(9))});
        break;
    case 3:
        // Each of the four paddings is drawn on its own, from 0 to 5.
        p.SetCellPadding(RectMargins{u16(h.Uniform(6)), u16(h.Uniform(6)), u16(h.Uniform(6)), u16(h.Uniform(6))});
        break;
    default:
        // Any combination of the five low flag bits, 0 to 31.
        p.flags = u8(h.Uniform(32));
        break;
    }
    // The caret is put into a random cell first, and its ordinal tells the command which table to
    // change.
    h.Execute(new CommandChangeTable(p, CaretInCell(h, *line)));
    return true;
}

bool CombineCells(UndoHarness& h) {
    BlQKTagTable* table = nullptr;
    ScrTable* line = nullptr;
    if (!PickTable(h, &table, &line))
        return false;
    // The top-left slot of the block. The second corner lies at or beyond it inside the grid. For
    // example, with 3 columns and c1 = 1, c2 is 1 or 2.
    i16 c1 = i16(h.Uniform(u32(line->Columns()))), r1 = i16(h.Uniform(u32(line->Rows())));
    i16 c2 = i16(c1 + h.Uniform(u32(line->Columns() - c1))), r2 = i16(r1 + h.Uniform(u32(line->Rows() - r1)));
    // The rectangle is widened until no combined cell straddles its edge, so any of the four
    // corners may move.
    line->GrowCellRectOverCombinedCells(&c1, &r1, &c2, &r2);
    const ScreenCell* first = line->At(c1, r1);
    const ScreenCell* last = line->At(c2, r2)->Master();
    // There is nothing to combine when the top-left slot is covered by another cell or when the
    // block is a single cell. The action then reports that it did nothing.
    if (first->IsPlaceholder() || first == last)
        return false;
    // The range runs from the first cell's tag to the end tag of the last cell's master.
    h.Execute(new CommandCombineSubtable(first->cell->position, last->cell->end->position));
    return true;
}

bool SplitCell(UndoHarness& h) {
    BlQKTagTable* table = nullptr;
    ScrTable* line = nullptr;
    if (!PickTable(h, &table, &line))
        return false;
    // The split applies to the cell holding the caret.
    CaretInCell(h, *line);
    h.Execute(new CommandSplitCell());
    return true;
}

bool InsertColumnsAndRows(UndoHarness& h) {
    BlQKTagTable* table = nullptr;
    ScrTable* line = nullptr;
    // Tables stay small: every check lays the whole document out afresh.
    if (!PickTable(h, &table, &line) || line->Columns() * line->Rows() > 16)
        return false;
    // Four counts passed to the command in this order. One of them gets 1 or 2.
    u16 counts[4] = {0, 0, 0, 0};
    counts[h.Uniform(4)] = u16(1 + h.Uniform(2));
    // Sometimes a second slot gets 1. It may be the same slot, which then drops to 1.
    if (h.Chance(20))
        counts[h.Uniform(4)] = 1;
    // Only small tables get here, because of the size check above.
    h.Execute(new CommandTableInsertColRow(CaretInCell(h, *line), counts[0], counts[1], counts[2], counts[3]));
    return true;
}

bool DragBorder(UndoHarness& h) {
    BlQKTagTable* table = nullptr;
    ScrTable* line = nullptr;
    if (!PickTable(h, &table, &line))
        return false;
    const u32 caret = CaretInCell(h, *line);
    // The border moves by -40 to 40.
    const i32 change = i32(h.Uniform(81)) - 40;
    // The same ordinal is passed as both ends of the range.
    h.Execute(new CommandMoveTableVertBorder(change, caret, caret));
    return true;
}

bool DeleteColumns(UndoHarness& h) {
    BlQKTagTable* table = nullptr;
    ScrTable* line = nullptr;
    // Deleting needs at least two columns.
    if (!PickTable(h, &table, &line) || line->Columns() < 2)
        return false;
    // The caret is moved into a cell of this table before the deletion.
    CaretInCell(h, *line);
    // An inclusive range inside the grid that may cover every column. For example, with 3 columns,
    // first = 0 gives a last of 0, 1 or 2.
    const i16 first = i16(h.Uniform(u32(line->Columns())));
    const i16 last = i16(first + h.Uniform(u32(line->Columns() - first)));
    // The table is located by the ordinal just after its tag.
    h.Execute(new CommandDeleteTableColumns(table->position + 1, first, last));
    return true;
}

bool DeleteRows(UndoHarness& h) {
    BlQKTagTable* table = nullptr;
    ScrTable* line = nullptr;
    // Deleting needs at least two rows.
    if (!PickTable(h, &table, &line) || line->Rows() < 2)
        return false;
    CaretInCell(h, *line);
    // An inclusive row range drawn the same way as the column range.
    const i16 first = i16(h.Uniform(u32(line->Rows())));
    const i16 last = i16(first + h.Uniform(u32(line->Rows() - first)));
    h.Execute(new CommandDeleteTableRows(table->position + 1, first, last));
    return true;
}

// Weights sum to 18, and Run picks an action in proportion to its weight. "combine cells", for
// example, gets 3 of every 18 action draws.
const HarnessActionRegistrar tableCommands{{"change a table", 2, ChangeTable},
                                           {"combine cells", 3, CombineCells},
                                           {"split a cell", 3, SplitCell},
                                           {"insert columns and rows", 3, InsertColumnsAndRows},
                                           {"drag a border", 3, DragBorder},
                                           {"delete columns", 2, DeleteColumns},
                                           {"delete rows", 2, DeleteRows}};

}  // namespace
