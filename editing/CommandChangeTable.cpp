#include "editing/CommandChangeTable.h"

#include "document/BlQKTagTable.h"
#include "editing/CommandFrame.h"
#include "editing/ICommandContext.h"
#include "editing/TablePlace.h"
#include "view/ScrTable.h"
#include "view/Scroll.h"

namespace {

constexpr i32 kFar = 0x40000000;

}  // namespace

bool CommandChangeTable::Do(ICommandContext* context) {
    stamp_ = CommandFrame::Stamp(context);
    return Swap(context, false);
}

void CommandChangeTable::Undo(ICommandContext* context) { Swap(context, true); }

bool CommandChangeTable::Swap(ICommandContext* context, bool undo) {
    CommandFrame f(context);
    TablePlace place = FindTable(f, ordinal_);
    if (!f.Require(place.Found(), "CCT0") ||
        !f.Require(props_.columns == place.table->Columns() && props_.rows == place.table->Rows(), "CCT1"))
        return f.Refuse();
    // A record equal to the table's changes nothing and is not kept.
    if (!undo && place.table->props.Equals(props_))
        return f.Refuse();
    const TableProps old = place.table->props;
    place.table->SetProps(props_);
    if (old.SameGrid(props_)) {
        // The cells keep their layout; the margins, alignment, colour and
        // borders only move and repaint the table and what follows it.
        f.model->RecomputeExtent();
        f.model->InvalidateInViews(Rectl(0, place.origin.y, kFar, place.origin.y + kFar));
    } else {
        place.Relayout(f.model);
    }
    props_ = old;
    f.PlaceCaret(ordinal_);
    if (undo)
        f.CheckStamp(stamp_, "gSCI_13");
    return true;
}
