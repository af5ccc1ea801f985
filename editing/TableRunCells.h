// What cutting a run of grid columns and cutting a run of grid rows do alike
// with the cells they meet (TableColumnsSave, TableRowsSave).
#pragma once

#include "editing/SubtableSaveEl.h"
#include "foundation/ListAT.h"
#include "win/types.h"

class BlQKTagTableCell;
class BlQKTagTableRow;
class DataQK;
class ScrTable;
class TableOccupancy;

namespace TableRunCells {

// The cell tag of the real cell standing at or covering (c, r), or null.
BlQKTagTableCell* MasterAt(const ScrTable& line, i16 c, i16 r);
// A cell wholly inside the cut leaves the chain (its tag through its end)
// and is kept whole as the list's next entry.
void CutWhole(DataQK& document, BlQKTagTableCell* cell, ListATOwn<SubtableSaveEl>& cells);
// Puts a cell kept whole back at grid place (c, r) in the row whose tag is
// `row`, and marks the places it covers as taken. `code` names the
// requirement that the fragment begins with a cell tag.
void PutWholeBack(DataQK& document, DataQK& whole, BlQKTagTableRow* row, i16 c, i16 r, TableOccupancy& taken,
                  const char* code);

}  // namespace TableRunCells

// What a cut of grid columns and a cut of grid rows keep alike: the first
// and last index of the run, and one SubtableSaveEl per cell met, in the
// order of the cut.
struct TableRunSave {
    u16 first = 0;
    u16 last = 0;
    ListATOwn<SubtableSaveEl> cells;
};
