// The grid columns and rows a table command works on: those of a selected
// block of cells, or of the cell holding the caret.
#pragma once

#include "win/types.h"

class Scroll;
class Scroll_Iter;
class ScrTable;

struct CellBlockRange {
    ScrTable* line = nullptr;
    i16 firstColumn = 0;
    i16 firstRow = 0;
    i16 lastColumn = 0;
    i16 lastRow = 0;

    i16 Columns() const { return i16(lastColumn - firstColumn + 1); }
    i16 Rows() const { return i16(lastRow - firstRow + 1); }
};

// From the begin cell of a block-of-cells selection (its top-left cell) to
// the last column and row its end cell spans; false without an active
// block selection or when its ends are not in one table.
bool SelectedCellBlock(const Scroll& model, CellBlockRange* out);
// The columns and rows the cell holding the position spans; false outside
// a cell.
bool CellRangeAt(const Scroll_Iter& at, CellBlockRange* out);
