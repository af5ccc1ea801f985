// Tables for the tests: built from a grid of cell spans, each cell holding one
// paragraph with a word naming it ("r<row>c<column>"), and described back in
// a short notation.
#pragma once

#include <string>
#include <vector>

#include "ChainTestSupport.h"
#include "document/BlQKTagTable.h"
#include "document/BlQKTagTableCell.h"
#include "document/BlQKTagTableRow.h"

struct CellSpan {
    i16 extraColumns = 0;
    i16 extraRows = 0;
};

class TableTest : public ChainTest {
public:
    TableProps Props(i16 columns, i16 rows, u16 gap = 2) const;
    // Appends a table whose rows hold the given cells (columns numbered as
    // the reader numbers them); widths 10, 20, 30 ... and heights 5, 6, 7 ...
    BlQKTagTable* AppendTable(DataQK& d, i16 columns, const std::vector<std::vector<CellSpan>>& rows) const;
    // A plain grid.
    BlQKTagTable* AppendGrid(DataQK& d, i16 columns, i16 rows) const;
    static BlQKTagTableRow* Row(const BlQKTagTable* t, i16 index);
    static BlQKTagTableCell* Cell(const BlQKTagTable* t, i16 column, i16 row);
};
