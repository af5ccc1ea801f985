// Rows taken out of a table line's grid: their screen cells (with the laid
// out contents of the real ones) and their row tags. Whoever holds the
// object owns the cells; they are freed with it.
#pragma once

#include <vector>

#include "win/types.h"

class BlQKTagTableRow;
class BlQKTagTableRowEnd;
class ScreenCell;

class ScrTableRows {
public:
    explicit ScrTableRows(i16 columns) : columns(columns) {}
    ~ScrTableRows();
    ScrTableRows(const ScrTableRows&) = delete;
    ScrTableRows& operator=(const ScrTableRows&) = delete;

    i16 Count() const { return i16(cells.size()); }

    i16 columns;
    // One array of `columns` entries per row, allocated with new[].
    std::vector<ScreenCell**> cells;
    std::vector<BlQKTagTableRow*> rowTags;
    std::vector<BlQKTagTableRowEnd*> rowEndTags;
};
