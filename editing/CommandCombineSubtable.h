// A block of cells combined into one cell: the contents of every cell of
// the block follow each other in the first cell in row-major order, the
// other cells leave the chain, and the grid columns and rows the combined
// cell now covers in every row or column leave the table. Undo puts back
// the columns and rows, then every cell with its own content and span.
//
// Refused before any change: a block that is one grid place, a block that
// cuts through a combined cell, and a combination that would make a column
// wider than the widths a table stores (BlQKTagTable::kMaxStoredWidth).
#pragma once

#include "editing/CollapsedLinesSave.h"
#include "editing/CellSpanCommand.h"
#include "foundation/ListAT.h"
#include "view/BlQKTagTableCellInfo.h"
#include "win/types.h"

class SelectionTracker;

class CommandCombineSubtable : public CellSpanCommand {
public:
    // From a block-of-cells selection ("CDSD0" when it is another kind).
    explicit CommandCombineSubtable(const SelectionTracker& selection);
    // begin: the block's first cell tag; end: a place in (or the cell end
    // of) its bottom-right cell.
    CommandCombineSubtable(u32 begin, u32 end) : begin_(begin), end_(end) {}

    bool Do(ICommandContext* context) override;
    void Undo(ICommandContext* context) override;

private:
    u32 begin_ = 0;
    u32 end_ = 0;
    // The cells taken in, the first cell's own first.
    ListATOwn<BlQKTagTableCellInfo> cells_;
    CollapsedLinesSave collapsed_;
};
