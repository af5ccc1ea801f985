// Replacing a range of the document by a plain text, as one undoable step:
// the range's elements are kept in the command, and the text put in their
// place, in the style in force where the range began. The text after the
// range keeps its look: when the range ended in another style, a style post
// brings that style back after the inserted text.
#pragma once

#include "document/DataQK.h"
#include "editing/ICommand.h"
#include "foundation/StringW.h"
#include "win/types.h"

class CommandReplaceStringTo : public ICommand {
public:
    // The range [begin, end) by ordinals and the text (blanks, line feeds
    // and carriage returns become a space each, a tab four).
    CommandReplaceStringTo(u32 begin, u32 end, const StringW& text);
    ~CommandReplaceStringTo() override = default;
    CommandReplaceStringTo(const CommandReplaceStringTo&) = delete;
    CommandReplaceStringTo& operator=(const CommandReplaceStringTo&) = delete;

    // Refuses an empty range, or one whose ends are not places in a
    // paragraph. The caret goes to the begin ordinal.
    bool Do(ICommandContext* context) override;
    // The caret goes to the end ordinal.
    void Undo(ICommandContext* context) override;

    // Just after the inserted text (and the style post put after it), once
    // Do has run.
    u32 AfterOrdinal() const { return after; }

    u32 stamp = 0;
    // What Do took out, owned while the command is done.
    DataQK removed;
    u32 begin;
    u32 end;
    u32 after;
    StringW text;
};
