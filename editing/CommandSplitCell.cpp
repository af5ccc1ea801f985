/*
 * Do splits the spanning cell at a given ordinal or at the caret and records its span; Undo finds
 * the now single first cell at the same ordinal and recombines the area the span covered. The
 * ordinal is fixed by the first successful Do, so later redos and undos act on the same cell
 * however the caret has moved.
 */
#include "editing/CommandSplitCell.h"

#include "document/BlQKTagTable.h"
#include "document/BlQKTagTableCell.h"
#include "editing/CommandFrame.h"
#include "editing/ICommandContext.h"
#include "editing/TablePlace.h"
#include "view/ScrTable.h"
#include "view/Scroll.h"

bool CommandSplitCell::Do(ICommandContext* context) {
    stamp_ = CommandFrame::Stamp(context);
    CommandFrame f(context);
    // placed_ is set only after the checks pass, so a refused first Do reads the caret again next
    // time.
    const u32 ordinal = placed_ ? ordinal_ : f.model->caret.Ordinal();
    TablePlace place = FindTable(f, ordinal);
    BlQKTagTableCell* cell = place.RequireCell("CSCrr0");
    if (!cell)
        return f.Refuse();
    if (cell->extraColumns <= 0 && cell->extraRows <= 0)
        return f.Refuse();
    ordinal_ = ordinal;
    placed_ = true;
    // A cell over columns 3 and 4 has one extra column, so columns_ is 2.
    columns_ = i16(cell->extraColumns + 1);
    rows_ = i16(cell->extraRows + 1);
    place.line->SplitCell(cell->column, cell->row, f.document);
    place.RenewAndPlaceCaret(f, ordinal_);
    return true;
}

void CommandSplitCell::Undo(ICommandContext* context) {
    CommandFrame f(context);
    TablePlace place = FindTable(f, ordinal_);
    BlQKTagTableCell* cell = place.RequireCell("CSCru0");
    if (!cell || !f.Require(cell->extraColumns == 0 && cell->extraRows == 0, "CSCru0")) {
        f.Refuse();
        return;
    }
    // The far ends are the first place plus the span: column 3, row 5 with a span of 2 by 1 give 5
    // and 6.
    place.line->RecombineSplitCell(cell->column, cell->row, i16(cell->column + columns_), i16(cell->row + rows_),
                                   f.document);
    place.RenewAndPlaceCaret(f, ordinal_);
    f.CheckStamp(stamp_, "gSCI_44");
}
