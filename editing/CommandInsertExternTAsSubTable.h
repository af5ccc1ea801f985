// A fragment that is exactly one table pasted into the cells of the table
// at an ordinal, cell by cell from the cell there, instead of nesting a
// table: as many columns and rows as both the fragment's table and the room
// to the target table's last column and row allow. Each target cell's
// content is kept for Undo and the fragment cell's content takes its place;
// fragment cells outside the filled block stay in the fragment. A target
// block whose combined cells do not line up with the fragment's refuses.
//
// Ownership as CommandInsertExtern: the fragment becomes the command's once
// its first Do has run; a refused Do leaves it to the caller.
#pragma once

#include "editing/ICommand.h"
#include "foundation/ListAT.h"
#include "win/types.h"

class DataQK;

class CommandInsertExternTAsSubTable : public ICommand {
public:
    // The ordinal must lie in a table cell; the fragment must be one table
    // ("CIEC" otherwise).
    CommandInsertExternTAsSubTable(DataQK* fragment, u32 ordinal);
    ~CommandInsertExternTAsSubTable() override;
    CommandInsertExternTAsSubTable(const CommandInsertExternTAsSubTable&) = delete;
    CommandInsertExternTAsSubTable& operator=(const CommandInsertExternTAsSubTable&) = delete;

    bool Do(ICommandContext* context) override;
    void Undo(ICommandContext* context) override;

    bool OwnsFragment() const { return owned_; }
    // The block filled by the last Do.
    i16 Columns() const { return columns_; }
    i16 Rows() const { return rows_; }

private:
    u32 stamp_ = 0;
    // Rewritten by Do to just after the target cell's first paragraph tag.
    u32 ordinal_;
    DataQK* fragment_;
    i16 columns_ = 0;
    i16 rows_ = 0;
    // The target cells' former contents, one fragment per cell in block order.
    ListATOwn<DataQK> saved_;
    bool owned_ = false;
};
