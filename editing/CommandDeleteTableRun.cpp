/*
 * Writes the Do and Undo for deleting a run of grid columns or rows once, as a template over the
 * Save type. kAxis gives each Save type the ScrTable member that counts the grid along the run,
 * plus its requirement and stamp codes. The two instantiations differ only in that table.
 */
#include "editing/CommandDeleteTableRun.h"

#include "document/BlQKTagTable.h"
#include "document/DataQK.h"
#include "editing/CommandFrame.h"
#include "editing/ICommandContext.h"
#include "editing/TableAxisSave.h"
#include "editing/TablePlace.h"
#include "view/ScrTable.h"

namespace {

// How many grid places the table has across the run's direction, and the
// requirement codes of each kind of run.
struct RunAxis {
    // A member-function pointer, called on the table line as ((*line).*count)().
    i16 (ScrTable::*count)() const;
    const char* noTableOnDo;
    const char* noTableOnUndo;
    const char* gridChanged;
    const char* stamp;
};

template <class Save>
constexpr RunAxis kAxis{};
template <>
constexpr RunAxis kAxis<TableColumnsSave> = {&ScrTable::Columns, "CDTCRr0", "CDTCRu0", "TCSrC0", "gSCI_23"};
template <>
constexpr RunAxis kAxis<TableRowsSave> = {&ScrTable::Rows, "CDTRr0", "CDTRu0", "TRSrR0", "gSCI_24"};

}  // namespace

template <class Save>
bool CommandDeleteTableRun<Save>::Do(ICommandContext* context) {
    const RunAxis& axis = kAxis<Save>;
    stamp_ = CommandFrame::Stamp(context);
    CommandFrame f(context);
    TablePlace place = FindTableAfterTag(f, table_, axis.noTableOnDo);
    if (!place.line)
        return f.Refuse();
    const i16 count = ((*place.line).*axis.count)();
    // Example: with 3 rows, rows 0 to 1 cut 2 and leave 1, while 0 to 2 cut 3 and are refused.
    if (first_ < 0 || first_ > last_ || last_ >= count || last_ - first_ + 1 >= count)
        return f.Refuse();
    save_.Cut(*f.document, *place.line, first_, last_);
    place.RenewAndPlaceCaret(f, table_ + 3);
    return true;
}

template <class Save>
void CommandDeleteTableRun<Save>::Undo(ICommandContext* context) {
    const RunAxis& axis = kAxis<Save>;
    CommandFrame f(context);
    TablePlace place = FindTableAfterTag(f, table_, axis.noTableOnUndo);
    // A missing table or a grid save_ cannot restore into means a refusal before anything changes.
    if (!place.line || !f.Require(save_.CanRestore(*place.line), axis.gridChanged)) {
        f.Refuse();
        return;
    }
    save_.Restore(*f.document, *place.line);
    place.RenewAndPlaceCaret(f, table_ + 3);
    f.CheckStamp(stamp_, axis.stamp);
}

// These explicit instantiations match the extern template declarations in the header, so other
// units use these and build none of their own.
template class CommandDeleteTableRun<TableColumnsSave>;
template class CommandDeleteTableRun<TableRowsSave>;
