// Grid places taken while the cells of cut columns or rows are put back,
// in the numbering with the columns or rows back.
#pragma once

#include <vector>

#include "win/types.h"

class TableOccupancy {
public:
    TableOccupancy(i16 columns, i16 rows) : columns_(columns), rows_(rows), taken_(size_t(columns) * size_t(rows)) {}
    void Take(i16 c, i16 r) {
        if (c >= 0 && r >= 0 && c < columns_ && r < rows_)
            taken_[size_t(r) * size_t(columns_) + size_t(c)] = true;
    }
    // Columns [c1, c2] of rows [r1, r2].
    void TakeBlock(i16 c1, i16 r1, i16 c2, i16 r2) {
        for (i16 r = r1; r <= r2; ++r)
            for (i16 c = c1; c <= c2; ++c)
                Take(c, r);
    }
    bool Taken(i16 c, i16 r) const { return taken_[size_t(r) * size_t(columns_) + size_t(c)]; }

private:
    i16 columns_;
    i16 rows_;
    std::vector<bool> taken_;
};
