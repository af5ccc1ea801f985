// A typed character at the caret (its one UTF-16 unit, or both units of a
// surrogate pair, as one step): into the word it is typed in or right
// after, else as a space (a blank, splitting a word it is typed into), four
// spaces (a tab) or a new word of one character. Never refuses a position
// inside a paragraph.
#pragma once

#include "editing/TypedCharCommand.h"

class CommandPutUChar : public TypedCharCommand {
public:
    using TypedCharCommand::TypedCharCommand;

    bool Do(ICommandContext* context) override;
    void Undo(ICommandContext* context) override;
};
