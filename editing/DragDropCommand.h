// What every command built from a drag and drop holds: the ordinal of the
// drop point and the begin and end of the dragged selection, read from the
// selection tracker when the drop happens or given as they are, and the
// document stamp its Do took.
#pragma once

#include "editing/ICommand.h"
#include "win/types.h"

class SelectionTracker;

class DragDropCommand : public ICommand {
public:
    // The drop point's ordinal (0 when it is not seated) and the selection's
    // range.
    explicit DragDropCommand(const SelectionTracker& tracker);
    DragDropCommand(u32 drop, u32 begin, u32 end) : drop_(drop), begin_(begin), end_(end) {}

protected:
    u32 stamp_ = 0;
    u32 drop_;
    u32 begin_;
    u32 end_;
};
