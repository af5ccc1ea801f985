// Enter at the caret: the paragraph is broken there (a word split when the
// caret stands inside it). The new paragraph takes the character style at
// the caret and the paragraph style of the paragraph broken, so it keeps
// its alignment, margins and spacing.
#pragma once

#include "editing/ICommand.h"
#include "win/types.h"

class CommandPutaParagr : public ICommand {
public:
    explicit CommandPutaParagr(u32 caretOrdinal) : ordinal(caretOrdinal) {}

    bool Do(ICommandContext* context) override;
    void Undo(ICommandContext* context) override;

    u32 stamp = 0;
    u32 ordinal;
};
