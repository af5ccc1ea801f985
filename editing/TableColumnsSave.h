// Grid columns cut out of a table and put back. Cutting never deletes a
// cell that reaches outside the cut columns: a cell reaching past them on
// the right moves right (to just after them) and loses the columns it had
// among them; a cell reaching into them from the left loses the columns it
// had among them; only cells wholly inside them go, each kept whole (tag,
// content, end) as a fragment. One SubtableSaveEl per cell met, in the
// order of the cut (row by row, left to right), says how to undo it; the
// columns' widths are kept as well.
//
// Both work on the chain and the table tag, reading the grid of the table
// line as it stands when they start; the caller lays the table out again.
#pragma once

#include <vector>

#include "editing/TableRunCells.h"
#include "win/types.h"

class DataQK;
class ScrTable;

class TableColumnsSave : public TableRunSave {
public:
    // Cuts columns [first, last] (nothing when first > last).
    void Cut(DataQK& document, ScrTable& line, i16 first, i16 last);
    // Whether the table has the grid rows it had when it was cut ("TCSrC0").
    bool CanRestore(const ScrTable& line) const;
    // Puts every cut cell back as it was; the list ends empty ("TCSrC9").
    void Restore(DataQK& document, ScrTable& line);

    u16 gridRows = 0;
    // The cut columns' widths, at most BlQKTagTable::kMaxStoredWidth each.
    std::vector<i16> widths;
};
