// A run of grid rows deleted from a table and given back on Undo
// (TableRowsSave). The table is named by the ordinal just after its table
// tag. A table keeps at least one row: a run covering all of them is
// refused (its builder deletes the whole table instead), and so is a run
// outside the table.
#pragma once

#include "editing/CommandDeleteTableRun.h"
#include "editing/TableAxisSave.h"
#include "win/types.h"

class CommandDeleteTableRows : public CommandDeleteTableRun<TableRowsSave> {
public:
    CommandDeleteTableRows(u32 tableOrdinal, i16 first, i16 last) : CommandDeleteTableRun(tableOrdinal, first, last) {}
};
