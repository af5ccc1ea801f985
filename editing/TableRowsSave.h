// Grid rows cut out of a table and put back: TableColumnsSave with columns
// and rows exchanged. A cell reaching below the cut rows moves down to the
// row just after them; a cell reaching into them from above loses the rows
// it had among them; cells wholly inside them go whole. The emptied rows'
// tags leave the chain and their heights are kept.
#pragma once

#include <vector>

#include "editing/TableRunCells.h"
#include "win/types.h"

class DataQK;
class ScrTable;

class TableRowsSave : public TableRunSave {
public:
    // Cuts rows [first, last] (nothing when first > last).
    void Cut(DataQK& document, ScrTable& line, i16 first, i16 last);
    // Whether the table has the grid columns it had when it was cut ("TRSrR0").
    bool CanRestore(const ScrTable& line) const;
    // Puts the rows and every cut cell back; the list ends empty ("TRSrC9").
    void Restore(DataQK& document, ScrTable& line);

    u16 gridColumns = 0;
    std::vector<i32> heights;
};
