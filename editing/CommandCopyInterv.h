// Copying the selection to a place of the same document by dragging it
// with Ctrl: a simple interval anywhere, an interval across tables only
// into body text (refused in a cell). The copy is made afresh by every Do
// and framed by style posts so that it and the text around it keep their
// looks; words meeting at its seams are joined. Undo deletes exactly the
// copy.
#pragma once

#include "editing/ICommand.h"
#include "win/types.h"

class SelectionTracker;

class CommandCopyInterv : public ICommand {
public:
    explicit CommandCopyInterv(const SelectionTracker& tracker);
    // kind: 0 a simple interval, 2 an interval across tables.
    CommandCopyInterv(i32 kind, u32 drop, u32 begin, u32 end) : kind_(kind), drop_(drop), begin_(begin), end_(end) {}

    bool Do(ICommandContext* context) override;
    void Undo(ICommandContext* context) override;

    u32 CopyEnd() const { return copyEnd_; }

private:
    u32 stamp_ = 0;
    i32 kind_;
    u32 drop_;
    u32 begin_;
    u32 end_;
    // The drop element's position after the copy.
    u32 copyEnd_ = 0;
};
