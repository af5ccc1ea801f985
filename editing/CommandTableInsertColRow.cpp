/*
 * Do and Undo both go through Change, which finds the caret's cell and either inserts the
 * requested columns and rows around that cell's span or removes the same ones. The caret follows
 * the element and offset it stood at, and caret_ is rewritten, so Undo looks the cell up where Do
 * left the caret.
 */
#include "editing/CommandTableInsertColRow.h"

#include "document/BlQKTagTable.h"
#include "document/BlQKTagTableCell.h"
#include "editing/CommandFrame.h"
#include "editing/ICommandContext.h"
#include "editing/TablePlace.h"
#include "view/ScrTable.h"
#include "view/Table_Iter.h"

namespace {

// The largest value an i16 holds; column and row counts are passed as i16.
constexpr i32 kMostLines = 32767;

}  // namespace

bool CommandTableInsertColRow::Do(ICommandContext* context) {
    stamp_ = CommandFrame::Stamp(context);
    return Change(context, true);
}

void CommandTableInsertColRow::Undo(ICommandContext* context) { Change(context, false); }

bool CommandTableInsertColRow::Change(ICommandContext* context, bool insert) {
    CommandFrame f(context);
    TablePlace place = FindTable(f, caret_);
    BlQKTagTableCell* cell = place.RequireCell(insert ? "CTICRr0" : "CTICRu1");
    if (!cell)
        return f.Refuse();
    // Refused when nothing is asked or the table would grow too large: 32 760 columns with left 5
    // and right 3 make 32 768.
    if (insert && (left_ + right_ + above_ + below_ == 0 || place.table->Columns() + left_ + right_ > kMostLines ||
                   place.table->Rows() + above_ + below_ > kMostLines))
        return f.Refuse();
    const Table_Iter* t = place.at.TableIter();
    // The cell's span is read before the change shifts it.
    const i16 firstColumn = cell->column, lastColumn = t->CellLastColumn();
    const i16 firstRow = cell->row, lastRow = t->CellLastRow();
    u32 offset = 0;
    // Found before the change so the caret can be placed again after positions are renewed.
    BlQK* element = CommandFrame::ElementAt(place.at, &offset);
    if (insert)
        place.line->InsertColumnsAndRows(f.document, i16(left_), firstColumn, lastColumn, i16(right_), i16(above_),
                                         firstRow, lastRow, i16(below_));
    else
        place.line->RemoveInsertedColumnsAndRows(f.document, i16(left_), firstColumn, lastColumn, i16(right_),
                                                 i16(above_), firstRow, lastRow, i16(below_));
    place.table->UpdatePositionsFrom();
    // The element's new position plus the same offset keeps the caret on the same character.
    caret_ = element->position + offset;
    place.Relayout(f.model);
    f.PlaceCaret(caret_);
    if (!insert)
        f.CheckStamp(stamp_, "gSCI_45");
    return true;
}
