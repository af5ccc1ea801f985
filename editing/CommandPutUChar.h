// A typed character at the caret (its one UTF-16 unit, or both units of a
// surrogate pair, as one step): into the word it is typed in or right
// after, else as a space (a blank, splitting a word it is typed into), four
// spaces (a tab) or a new word of one character. Never refuses a position
// inside a paragraph.
#pragma once

#include "editing/ICommand.h"
#include "win/types.h"

class CommandPutUChar : public ICommand {
public:
    CommandPutUChar(u32 character, u32 caretOrdinal)
        : character(character), begin(caretOrdinal), end(caretOrdinal) {}

    bool Do(ICommandContext* context) override;
    void Undo(ICommandContext* context) override;

    u32 stamp = 0;
    u32 character;
    // The caret's ordinal when the command was built.
    u32 begin;
    // Just after what Do inserted; the begin again after Undo.
    u32 end;
};
