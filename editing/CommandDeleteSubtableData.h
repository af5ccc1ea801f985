// Deleting a block of cells: every cell of the block is emptied to one
// empty paragraph of the default style, its content kept in a fragment of
// its own (in document order); cells outside the block keep theirs. Undo
// puts each fragment back into its cell.
#pragma once

#include "document/DataQK.h"
#include "editing/ICommand.h"
#include "foundation/ListAT.h"
#include "win/types.h"

class SelectionTracker;

class CommandDeleteSubtableData : public ICommand {
public:
    // The block from the selection's begin cell through its end cell
    // (with the end cell's span); the selection must be a block of cells.
    explicit CommandDeleteSubtableData(const SelectionTracker& tracker);

    bool Do(ICommandContext* context) override;
    void Undo(ICommandContext* context) override;

    i16 Columns() const { return columns_; }
    i16 Rows() const { return rows_; }

private:
    // The block's first cell tag at the ordinal, in a table with a
    // paragraph end before it; null when it is not there.
    static class BlQKTagTableCell* StartCell(const class Scroll_Iter& at);
    // Runs the change with the table laid out again around it.
    template <class Change>
    bool Relayout(class CommandFrame& f, const class Scroll_Iter& at, Change change);

    u32 stamp_ = 0;
    u32 begin_ = 0;
    u32 end_ = 0;
    i16 columns_ = 0;
    i16 rows_ = 0;
    ListATOwn<DataQK> contents_;
};
