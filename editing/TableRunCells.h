// What cutting a run of grid columns and cutting a run of grid rows do alike
// with the cells they meet (TableColumnsSave, TableRowsSave).
#pragma once

#include <vector>

#include "editing/SubtableSaveEl.h"
#include "editing/TableOccupancy.h"
#include "foundation/ListAT.h"
#include "win/types.h"

class BlQKTagTable;
class BlQKTagTableCell;
class BlQKTagTableRow;
class DataQK;
class ScrTable;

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
// order of the cut (row by row, left to right). The cells are cut and put
// back by one routine for both directions; what only one direction does
// (the widths, the row tags and heights) is left to TableColumnsSave and
// TableRowsSave.
struct TableRunSave {
    u16 first = 0;
    u16 last = 0;
    ListATOwn<SubtableSaveEl> cells;

    // The direction the run's indices count in.
    enum class Axis : u8 { kColumns, kRows };
    // The requirement codes of one direction.
    struct Codes {
        const char* reachingIn;      // a placeholder met where no cell reaches in
        const char* reachingPast;    // a cell reaching past the run finds no place after it
        const char* wholeBack;       // a cell kept whole is no cell
        const char* movedBack;       // the moved cell is not where it went
        const char* reachingInBack;  // the cell reaching in is not where it stands
        const char* rowOpen;         // a row has no place for a cell at its end
        const char* tooFew;          // fewer cells kept than places to fill
        const char* leftOver;        // cells kept are left over
    };

protected:
    // Cuts the cells met in the run [lo, hi] (first and last are set): a
    // cell reaching in loses the places it had in the run, one reaching past
    // it moves to just after it, one wholly inside it leaves the chain.
    void CutCells(DataQK& document, ScrTable& line, Axis axis, i16 lo, i16 hi, const Codes& codes);
    // The table's cells after the run counted down over it (the run left
    // the grid); whether no cell stands in the run any more.
    bool CloseGap(BlQKTagTable& table, Axis axis) const;
    // The grid places of the cells standing now, in the numbering with the
    // run back, and those cells renumbered so.
    TableOccupancy TakeStanding(const ScrTable& line, Axis axis) const;
    // Puts every cut cell back into the run's free places; rowTags holds the
    // row tag of every grid row in the numbering with the run back.
    void RestoreCells(DataQK& document, const ScrTable& line, Axis axis, const std::vector<BlQKTagTableRow*>& rowTags,
                      TableOccupancy& taken, const Codes& codes);
};
