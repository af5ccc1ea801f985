// A run of grid rows deleted from a table and given back on Undo
// (TableRowsSave). The table is named by the ordinal just after its table
// tag. A table keeps at least one row: a run covering all of them is
// refused (its builder deletes the whole table instead), and so is a run
// outside the table.
#pragma once

#include "editing/ICommand.h"
#include "editing/TableRowsSave.h"
#include "win/types.h"

class CommandDeleteTableRows : public ICommand {
public:
    CommandDeleteTableRows(u32 tableOrdinal, i16 first, i16 last) : table_(tableOrdinal), first_(first), last_(last) {}

    bool Do(ICommandContext* context) override;
    void Undo(ICommandContext* context) override;

private:
    u32 stamp_ = 0;
    u32 table_;
    i16 first_;
    i16 last_;
    TableRowsSave save_;
};
