// The grid columns and rows that combining a block of cells leaves covered
// in every row (every column), taken out of the table and kept so that
// Undo can put them back exactly. A column goes into the column on its
// left (its width plus the cell gap is added there), a row into the row
// above it; every cell that spanned it spans one column (row) less. The
// block's first column and first row hold the combined cell and never go.
#pragma once

#include <vector>

#include "foundation/ListAT.h"
#include "win/types.h"

class BlQKTagTable;
class DataQK;
class ScrTable;

struct ColOrRowInfo {
    // The grid column or row as it was numbered when it went.
    u16 index = 0;
    // Its width or height.
    u32 size = 0;
};

class CollapsedLinesSave {
public:
    // The columns (rows) in (c1, c2) ((r1, r2)), from the last down to the
    // first, that would be covered in every row (column) of the table once
    // the block [c1, c2) x [r1, r2) is one cell. The grid may show the block
    // combined already or not yet.
    static std::vector<i16> CoveredColumns(const ScrTable& line, i16 c1, i16 r1, i16 c2, i16 r2);
    static std::vector<i16> CoveredRows(const ScrTable& line, i16 c1, i16 r1, i16 c2, i16 r2);
    // Whether every column width stays within the stored limit once these
    // columns (from the last down) are merged into their left neighbours.
    static bool MergedWidthsFit(const BlQKTagTable& table, const std::vector<i16>& columns);

    // Takes the covered columns, then the covered rows, out of the table's
    // chain and geometry (the grid is left for the caller to build again).
    void CollapseCovered(DataQK& document, const ScrTable& line, i16 c1, i16 r1, i16 c2, i16 r2);
    // Puts back the rows, then the columns, the last taken first, with their
    // sizes and the spans over them; the lists end empty ("TRCRuR0").
    void RestoreAll(DataQK& document, BlQKTagTable& table);

    bool IsEmpty() const { return columns.IsEmpty() && rows.IsEmpty(); }

    ListATOwn<ColOrRowInfo> columns;
    ListATOwn<ColOrRowInfo> rows;
};
