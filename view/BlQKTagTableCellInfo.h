// What combining cells records of each cell it takes into the combined cell,
// so that the combination can be undone exactly: how many positions of the
// combined content came from the cell, and where the cell stood with its
// spans. The combining command keeps them, the master cell's own first, in
// the order the cells were absorbed.
#pragma once

#include "win/types.h"

struct BlQKTagTableCellInfo {
    // Positions of the cell's content, from after its cell tag up to its
    // cell end.
    u32 length = 0;
    i16 column = 0;
    i16 row = 0;
    i16 extraColumns = 0;
    i16 extraRows = 0;
};
