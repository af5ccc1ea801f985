// New properties for the table holding an ordinal (the table properties
// dialog): margins, cell padding, border colour and width, alignment. Do
// and Undo run the same steps and swap the command's record with the
// table's. When padding, gap, columns and rows stay, the grid stays and
// only the look changes; otherwise the table is laid out again. The column
// and row counts are never changed this way: a record with other counts is
// refused.
#pragma once

#include "document/TableProps.h"
#include "editing/ICommand.h"
#include "win/types.h"

class CommandChangeTable : public ICommand {
public:
    CommandChangeTable(const TableProps& props, u32 ordinal) : ordinal_(ordinal), props_(props) {}

    bool Do(ICommandContext* context) override;
    void Undo(ICommandContext* context) override;

    // The new record before Do, the old one after it.
    const TableProps& Props() const { return props_; }

private:
    bool Swap(ICommandContext* context, bool undo);

    u32 stamp_ = 0;
    u32 ordinal_;
    TableProps props_;
};
