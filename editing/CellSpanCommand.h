// What the commands that combine cells into one and split one into single
// cells share: the span (in grid places) of the combined cell, set by Do.
#pragma once

#include "editing/ICommand.h"
#include "win/types.h"

class CellSpanCommand : public ICommand {
public:
    i16 Columns() const { return columns_; }
    i16 Rows() const { return rows_; }

protected:
    u32 stamp_ = 0;
    i16 columns_ = 0;
    i16 rows_ = 0;
};
