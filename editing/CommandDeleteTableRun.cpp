#include "editing/CommandDeleteTableRun.h"

#include "document/BlQKTagTable.h"
#include "document/DataQK.h"
#include "editing/CommandFrame.h"
#include "editing/ICommandContext.h"
#include "editing/TableColumnsSave.h"
#include "editing/TablePlace.h"
#include "editing/TableRowsSave.h"
#include "view/ScrTable.h"

namespace {

// How many grid places the table has across the run's direction, and the
// requirement codes of each kind of run.
template <class Save>
struct RunAxis;

template <>
struct RunAxis<TableColumnsSave> {
    static i16 Count(const ScrTable& line) { return line.Columns(); }
    static constexpr const char* kNoTableOnDo = "CDTCRr0";
    static constexpr const char* kNoTableOnUndo = "CDTCRu0";
    static constexpr const char* kGridChanged = "TCSrC0";
    static constexpr const char* kStamp = "gSCI_23";
};

template <>
struct RunAxis<TableRowsSave> {
    static i16 Count(const ScrTable& line) { return line.Rows(); }
    static constexpr const char* kNoTableOnDo = "CDTRr0";
    static constexpr const char* kNoTableOnUndo = "CDTRu0";
    static constexpr const char* kGridChanged = "TRSrR0";
    static constexpr const char* kStamp = "gSCI_24";
};

}  // namespace

template <class Save>
bool CommandDeleteTableRun<Save>::Do(ICommandContext* context) {
    using Axis = RunAxis<Save>;
    stamp_ = CommandFrame::Stamp(context);
    CommandFrame f(context);
    TablePlace place = FindTableAfterTag(f, table_, Axis::kNoTableOnDo);
    if (!place.line)
        return f.Refuse();
    const i16 count = Axis::Count(*place.line);
    if (first_ < 0 || first_ > last_ || last_ >= count || last_ - first_ + 1 >= count)
        return f.Refuse();
    save_.Cut(*f.document, *place.line, first_, last_);
    place.table->UpdatePositionsFrom();
    RelayoutTable(f.model, place.line, place.origin);
    f.PlaceCaret(table_ + 3);
    return true;
}

template <class Save>
void CommandDeleteTableRun<Save>::Undo(ICommandContext* context) {
    using Axis = RunAxis<Save>;
    CommandFrame f(context);
    TablePlace place = FindTableAfterTag(f, table_, Axis::kNoTableOnUndo);
    if (!place.line || !f.Require(save_.CanRestore(*place.line), Axis::kGridChanged)) {
        f.Refuse();
        return;
    }
    save_.Restore(*f.document, *place.line);
    place.table->UpdatePositionsFrom();
    RelayoutTable(f.model, place.line, place.origin);
    f.PlaceCaret(table_ + 3);
    f.CheckStamp(stamp_, Axis::kStamp);
}

template class CommandDeleteTableRun<TableColumnsSave>;
template class CommandDeleteTableRun<TableRowsSave>;
