/*
 * Deletes the grid rows first_ through last_ of the table named by table_, cutting them into save_
 * and laying the table out again. Undo restores them only when save_ accepts the table's current
 * grid.
 */
#include "editing/CommandDeleteTableRows.h"

#include "document/BlQKTagTable.h"
#include "document/DataQK.h"
#include "editing/CommandFrame.h"
#include "editing/ICommandContext.h"
#include "editing/TablePlace.h"
#include "view/ScrTable.h"

bool CommandDeleteTableRows::Do(ICommandContext* context) {
    stamp_ = CommandFrame::Stamp(context);
    CommandFrame f(context);
    TablePlace place = FindTableAfterTag(f, table_, "CDTRr0");
    if (!place.line)
        return f.Refuse();
    // Example: in a 3-row table, rows 0 to 1 may go, leaving 1, but 0 to 2 covers all 3 and is
    // refused.
    if (first_ < 0 || first_ > last_ || last_ >= place.line->Rows() || last_ - first_ + 1 >= place.line->Rows())
        return f.Refuse();
    save_.Cut(*f.document, *place.line, first_, last_);
    place.table->UpdatePositionsFrom();
    RelayoutTable(f.model, place.line, place.origin);
    // Do and Undo place the caret on the same ordinal after the table tag.
    f.PlaceCaret(table_ + 3);
    return true;
}

void CommandDeleteTableRows::Undo(ICommandContext* context) {
    CommandFrame f(context);
    TablePlace place = FindTableAfterTag(f, table_, "CDTRu0");
    if (!place.line || !f.Require(save_.CanRestore(*place.line), "TRSrR0")) {
        f.Refuse();
        return;
    }
    save_.Restore(*f.document, *place.line);
    place.table->UpdatePositionsFrom();
    RelayoutTable(f.model, place.line, place.origin);
    f.PlaceCaret(table_ + 3);
    // Reports only, after the restore is done.
    f.CheckStamp(stamp_, "gSCI_24");
}
