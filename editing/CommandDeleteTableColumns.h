// A run of grid columns deleted from a table and given back on Undo
// (TableColumnsSave). The table is named by the ordinal just after its
// table tag. A table keeps at least one column: a run covering all of them
// is refused (its builder deletes the whole table instead), and so is a
// run outside the table.
#pragma once

#include "editing/CommandDeleteTableRun.h"
#include "editing/TableAxisSave.h"
#include "win/types.h"

class CommandDeleteTableColumns : public CommandDeleteTableRun<TableColumnsSave> {
public:
    CommandDeleteTableColumns(u32 tableOrdinal, i16 first, i16 last) : CommandDeleteTableRun(tableOrdinal, first, last) {}
};
