// What typing a character at the caret shares, in the style in force or in
// one chosen beforehand: the character, the caret's ordinal, where what Do
// put ends, and the steps around the change.
#pragma once

#include "editing/ICommand.h"
#include "win/types.h"

class BlQK;
class CommandFrame;
class RelayoutWindow;
class Scroll_Iter;

class TypedCharCommand : public ICommand {
public:
    TypedCharCommand(u32 character, u32 caretOrdinal) : character(character), begin(caretOrdinal), end(caretOrdinal) {}

    u32 stamp = 0;
    u32 character;
    // The caret's ordinal when the command was built.
    u32 begin;
    // Just after what Do inserted; the begin again after Undo.
    u32 end;

protected:
    // Do's first check: the caret stands inside a paragraph, and inside a
    // cell when in a table.
    static bool CanTypeAt(const CommandFrame& f, const Scroll_Iter& at);
    // Do's last steps, with end set: the lines laid out again, the caret
    // placed.
    bool Typed(CommandFrame& f, RelayoutWindow& w, u32 caret) const;
    // Undo's first reading, at begin: the element there and the offset into
    // it, and the first element from there on at or after end.
    struct Found {
        BlQK* element;
        u32 offset;
        BlQK* after;
    };
    Found FindTyped(const Scroll_Iter& at) const;
    // Undo's last steps, with what Do put taken out: renumbered, the lines
    // laid out again, the caret back at begin, the stamp checked.
    void TakenBack(CommandFrame& f, RelayoutWindow& w, const char* stampCode);
};
