// What deleting a run of grid columns and deleting a run of grid rows share:
// the table is named by the ordinal just after its table tag; Do refuses a
// run outside the table or covering every column (row) of it, cuts the run
// with the Save (TableColumnsSave or TableRowsSave), and lays the table out
// again with the caret at the table's first place; Undo puts the run back
// when the table still has the grid the cut left.
#pragma once

#include "editing/ICommand.h"
#include "editing/TableAxisSave.h"
#include "win/types.h"

template <class Save>
class CommandDeleteTableRun : public ICommand {
public:
    bool Do(ICommandContext* context) override;
    void Undo(ICommandContext* context) override;

protected:
    CommandDeleteTableRun(u32 tableOrdinal, i16 first, i16 last) : table_(tableOrdinal), first_(first), last_(last) {}

private:
    u32 stamp_ = 0;
    u32 table_;
    i16 first_;
    i16 last_;
    Save save_;
};

extern template class CommandDeleteTableRun<TableColumnsSave>;
extern template class CommandDeleteTableRun<TableRowsSave>;
