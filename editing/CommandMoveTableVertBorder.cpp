/*
 * Changes a table column's width for a dragged vertical border. Do and Undo both go through Apply,
 * which finds the cell from cell_, adds or subtracts change_ on its last column and relays out the
 * table.
 */
#include "editing/CommandMoveTableVertBorder.h"

#include <algorithm>

#include "document/BlQKTagTable.h"
#include "document/BlQKTagTableCell.h"
#include "editing/CommandFrame.h"
#include "editing/ICommandContext.h"
#include "editing/TablePlace.h"

bool CommandMoveTableVertBorder::Do(ICommandContext* context) {
    stamp_ = CommandFrame::Stamp(context);
    return Apply(context, false);
}

void CommandMoveTableVertBorder::Undo(ICommandContext* context) { Apply(context, true); }

bool CommandMoveTableVertBorder::Apply(ICommandContext* context, bool undo) {
    CommandFrame f(context);
    TablePlace place = FindTable(f, cell_);
    const BlQKTagTableCell* cell = place.Found() ? place.CellTag() : nullptr;
    // The border is the cell's right edge, so its last spanned column changes: a cell at column 2
    // with 1 extra column changes column 3.
    const i16 column = cell ? i16(cell->column + cell->extraColumns) : i16(-1);
    if (!f.Require(cell != nullptr && column >= 0 && column < place.table->Columns(), "SMTVBr0"))
        return f.Refuse();
    const i32 old = place.table->widths[size_t(column)];
    // Runs on the first Do only; bounded_ keeps the bounded change_ for later Dos. Example: old 50
    // and change -45 want 5 but stop at 10, so change_ becomes -40.
    if (!undo && !bounded_) {
        // Narrower stops at the least width, wider at the widest stored;
        // a column already beyond a limit stays where it is.
        const i64 wanted = i64(old) + change_;
        i64 width = wanted;
        if (change_ < 0)
            width = std::max<i64>(wanted, std::min<i64>(old, kMinWidth));
        else
            width = std::min<i64>(wanted, std::max<i64>(old, BlQKTagTable::kMaxStoredWidth));
        if (width == old)
            return f.Refuse();
        change_ = i32(width - old);
        bounded_ = true;
    }
    place.table->SetColumnWidth(column, undo ? old - change_ : old + change_);
    place.Relayout(f.model);
    f.PlaceCaret(caret_);
    if (undo)
        f.CheckStamp(stamp_, "gSCI_38");
    return true;
}
