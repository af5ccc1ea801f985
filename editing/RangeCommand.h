// What a command over the selection's range holds: the begin and end
// ordinals, read from the selection tracker when it is built or given as
// they are, and the document stamp its Do took.
#pragma once

#include "editing/ICommand.h"
#include "win/types.h"

class SelectionTracker;

class RangeCommand : public ICommand {
public:
    explicit RangeCommand(const SelectionTracker& tracker);
    RangeCommand(u32 begin, u32 end) : begin_(begin), end_(end) {}

protected:
    u32 stamp_ = 0;
    u32 begin_;
    u32 end_;
};
