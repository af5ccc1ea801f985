// Small walks over one table's run in the chain, for the table commands:
// its cell tags, and the place a cell takes in its row.
#pragma once

#include "win/types.h"

class BlQK;
class BlQKTagTable;
class BlQKTagTableCell;
class BlQKTagTableRow;

namespace TableChain {

// Calls f(cell tag) for every cell of the table, in chain order.
template <class F>
void ForEachCell(BlQKTagTable& table, F f);

// The row tag of row r (by its index), or null.
BlQKTagTableRow* RowWithIndex(BlQKTagTable& table, i16 r);
// Where a cell at column c goes in the row whose tag is `row`: before the
// first cell tag of the row whose column is greater than c, else before
// the row's end. Null when the row has no end.
BlQK* PlaceInRow(BlQKTagTableRow* row, i16 c);
// Moves the cell (its tag through its end) to the place, unless it
// stands there already.
void MoveCellTo(BlQKTagTableCell* cell, BlQK* place);

}  // namespace TableChain

#include "document/BlQKTagTable.h"
#include "document/BlQKTagTableCell.h"
#include "document/BlQKTagTableRow.h"

template <class F>
void TableChain::ForEachCell(BlQKTagTable& table, F f) {
    for (BlQK* e = table.next; e && e != table.end; e = e->next)
        if (e->GetTypeCode() == BlQKType::kCell)
            f(static_cast<BlQKTagTableCell*>(e));
}
