// Grid columns or grid rows cut out of a table and put back
// (TableColumnsSave, TableRowsSave). Cutting never deletes a cell that
// reaches outside the cut run: a cell reaching past it (to the right, or
// below) moves to just after it and loses the places it had in it; a cell
// reaching into it (from the left, or from above) loses the places it had
// in it; only cells wholly inside it go, each kept whole (tag, content,
// end) as a fragment. One SubtableSaveEl per cell met, in the order of the
// cut (row by row, left to right), says how to undo it; the cut columns'
// widths or the cut rows' heights are kept as well, and the emptied rows'
// tags leave the chain.
//
// Both work on the chain and the table tag, reading the grid of the table
// line as it stands when they start; the caller lays the table out again.
#pragma once

#include <optional>
#include <type_traits>
#include <vector>

#include "editing/TableRunCells.h"
#include "win/types.h"

class BlQKTagTable;
class BlQKTagTableRow;
class DataQK;
class ScrTable;

template <TableRunSave::Axis A>
class TableAxisSave : public TableRunSave {
public:
    // Cuts the run [first, last] (nothing when first > last).
    void Cut(DataQK& document, ScrTable& line, i16 first, i16 last);
    // Whether the table has the grid places across the run that it had when
    // it was cut ("TCSrC0", "TRSrR0").
    bool CanRestore(const ScrTable& line) const;
    // Puts the run and every cut cell back; the list ends empty ("TCSrC9",
    // "TRSrC9").
    void Restore(DataQK& document, ScrTable& line);

    // The grid places across the run when it was cut: rows for columns.
    u16 across = 0;
    // The cut columns' widths (at most BlQKTagTable::kMaxStoredWidth each)
    // or the cut rows' heights.
    std::vector<std::conditional_t<A == Axis::kColumns, i16, i32>> extents;

private:
    // What only one direction does. After the cells of [lo, hi] are cut:
    // the run's lines leave the table (and, for rows, the chain), their
    // extents kept. Before the cells go back: the lines are put back;
    // rowTags gets the row tag of every grid row with the run back. The
    // grid places the standing cells take, or nothing when the lines
    // found no place.
    void CutLines(DataQK& document, ScrTable& line, BlQKTagTable& table, i16 lo, i16 hi);
    std::optional<TableOccupancy> PutLinesBack(DataQK& document, ScrTable& line,
                                               std::vector<BlQKTagTableRow*>& rowTags);
};

// Both are instantiated with the definitions, in TableAxisSave.cpp.
using TableColumnsSave = TableAxisSave<TableRunSave::Axis::kColumns>;
using TableRowsSave = TableAxisSave<TableRunSave::Axis::kRows>;
