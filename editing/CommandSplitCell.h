// The combined cell at the caret split into single cells: it keeps its
// content in its first place, and every other place of its former span
// becomes a new cell holding one empty paragraph in the style of the
// cell's first paragraph. A cell without span is refused.
#pragma once

#include "editing/CellSpanCommand.h"
#include "win/types.h"

class CommandSplitCell : public CellSpanCommand {
public:
    // The first Do takes the caret's ordinal.
    CommandSplitCell() = default;
    // The cell holding the ordinal.
    explicit CommandSplitCell(u32 ordinal) : ordinal_(ordinal), placed_(true) {}

    bool Do(ICommandContext* context) override;
    void Undo(ICommandContext* context) override;

    // Columns(), Rows(): the former span, extra columns + 1, extra rows + 1.

private:
    u32 ordinal_ = 0;
    bool placed_ = false;
};
