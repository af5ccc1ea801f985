// Content built outside the document inserted at an ordinal as one step:
// a paste, a drop, a new table, a finished recording. The fragment's first
// style post is dropped when it repeats the style at the insertion point,
// and a post restoring that style follows the fragment when it ends in
// another one; a fragment without any style of its own (a recording, plain
// text) takes the style at the insertion point and needs no such post. In body text a fragment that begins with a table closes the
// paragraph before it, and one that ends with a table opens a paragraph of
// the same paragraph style after it. Undo takes every inserted element back
// into the fragment, so that a redo inserts exactly the same.
//
// Ownership: the command takes the fragment only once its first Do has run.
// A Do refused before any change (an empty fragment, a place where nothing
// may be inserted: on a table tag, outside a cell, between paragraphs, or a
// table into a cell) leaves the fragment to whoever built it, who frees it
// when ExecuteCommand answers false. A kept command deletes it with itself.
#pragma once

#include "editing/ICommand.h"
#include "win/types.h"

class CharStyle;
class DataQK;

class CommandInsertExtern : public ICommand {
public:
    // A fragment of whole paragraphs, tables and content that may begin and
    // end inside a paragraph (an empty one is reported, "CIEC").
    CommandInsertExtern(DataQK* fragment, u32 ordinal);
    ~CommandInsertExtern() override;
    CommandInsertExtern(const CommandInsertExtern&) = delete;
    CommandInsertExtern& operator=(const CommandInsertExtern&) = delete;

    bool Do(ICommandContext* context) override;
    void Undo(ICommandContext* context) override;

    // Whether the command owns the fragment (its Do has run).
    bool OwnsFragment() const { return owned_; }
    u32 Ordinal() const { return ordinal_; }
    u32 EndOrdinal() const { return end_; }

private:
    // The fragment's first style post repeats the style where it goes in,
    // so the insertion drops it: where it stood is noted, and Undo puts it
    // back there, so that a redo meets the fragment the first Do met and
    // makes the same choices.
    void NoteDroppedPost(const CharStyle& style);
    void RestoreDroppedPost();

    u32 stamp_ = 0;
    u32 ordinal_;
    // Just after the inserted content, set by Do.
    u32 end_;
    // Its elements belong to the document while the command is done.
    DataQK* fragment_;
    bool owned_ = false;
    // Elements before the dropped post, or -1; its style index.
    i32 dropped_ = -1;
    u16 droppedStyle_ = 0;
};
