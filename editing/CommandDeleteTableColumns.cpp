/*
 * Deletes the grid columns first_ through last_ of the table named by table_, cutting them into
 * save_ and laying the table out again. Undo restores them only when save_ accepts the table's
 * current grid.
 */
#include "editing/CommandDeleteTableColumns.h"

#include "document/BlQKTagTable.h"
#include "document/DataQK.h"
#include "editing/CommandFrame.h"
#include "editing/ICommandContext.h"
#include "editing/TablePlace.h"
#include "view/ScrTable.h"

bool CommandDeleteTableColumns::Do(ICommandContext* context) {
    stamp_ = CommandFrame::Stamp(context);
    CommandFrame f(context);
    TablePlace place = FindTableAfterTag(f, table_, "CDTCRr0");
    if (!place.line)
        return f.Refuse();
    // Example: in a 4-column table, columns 1 to 2 may go, leaving 2, but 0 to 3 covers all 4 and
    // is refused.
    if (first_ < 0 || first_ > last_ || last_ >= place.line->Columns() ||
        last_ - first_ + 1 >= place.line->Columns())
        return f.Refuse();
    save_.Cut(*f.document, *place.line, first_, last_);
    place.table->UpdatePositionsFrom();
    RelayoutTable(f.model, place.line, place.origin);
    // Do and Undo place the caret on the same ordinal after the table tag.
    f.PlaceCaret(table_ + 3);
    return true;
}

void CommandDeleteTableColumns::Undo(ICommandContext* context) {
    CommandFrame f(context);
    TablePlace place = FindTableAfterTag(f, table_, "CDTCRu0");
    if (!place.line || !f.Require(save_.CanRestore(*place.line), "TCSrC0")) {
        f.Refuse();
        return;
    }
    save_.Restore(*f.document, *place.line);
    place.table->UpdatePositionsFrom();
    RelayoutTable(f.model, place.line, place.origin);
    f.PlaceCaret(table_ + 3);
    // Reports only, after the restore is done.
    f.CheckStamp(stamp_, "gSCI_23");
}
