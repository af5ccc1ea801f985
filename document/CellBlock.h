// Walking the cells of a rectangular block of a table: the start cell, then
// every later cell whose column lies in the block's columns, up to the table
// end or a cell below the block's rows. A walk paired with another block
// also stops at a cell of the last row right of the block.
#pragma once

#include "win/types.h"

class BlQKTagTableCell;

class CellBlockWalk {
public:
    CellBlockWalk(BlQKTagTableCell* start, i16 columns, i16 rows, bool paired = false);
    // The current cell, null when the walk has ended.
    BlQKTagTableCell* Cell() const { return cell_; }
    void Next();

private:
    BlQKTagTableCell* cell_;
    i16 column_, row_, columns_, rows_;
    bool paired_;
};
