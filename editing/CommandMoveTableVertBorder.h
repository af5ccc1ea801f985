// The right border of a cell dragged sideways: the width of the cell's
// last column changes by the drag's distance, never below 10 pixels (a
// column already that narrow is not narrowed further) and never past the
// widest column a table stores (BlQKTagTable::kMaxStoredWidth). A drag that
// changes nothing (a press and release on the border, or against a limit
// already reached) is refused.
#pragma once

#include "editing/ICommand.h"
#include "win/types.h"

class CommandMoveTableVertBorder : public ICommand {
public:
    // change: the drag's horizontal distance in pixels; cellOrdinal: a place
    // in the cell left of the border; caretOrdinal: where the caret goes.
    CommandMoveTableVertBorder(i32 change, u32 cellOrdinal, u32 caretOrdinal)
        : change_(change), cell_(cellOrdinal), caret_(caretOrdinal) {}

    bool Do(ICommandContext* context) override;
    void Undo(ICommandContext* context) override;

    // The change applied: the drag's, bounded by the limits once Do has run.
    i32 Change() const { return change_; }

    static constexpr i32 kMinWidth = 10;

private:
    bool Apply(ICommandContext* context, bool undo);

    u32 stamp_ = 0;
    i32 change_;
    u32 cell_;
    u32 caret_;
    bool bounded_ = false;
};
