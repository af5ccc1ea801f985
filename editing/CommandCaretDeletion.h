// Backspace and Delete without a selection: CommandBackspace removes what
// stands before the caret, CommandDelete what stands after it, and Undo
// puts it back.
//
// What goes, from the caret outwards, stepping over style posts first:
//   - one character of a word (a word of one character goes whole, and
//     the halves of a split word are joined again);
//   - a whole space or sound block;
//   - a paragraph end with the next paragraph's tag, joining the two
//     paragraphs under the first one's style reference.
// Nothing is removed (and no command kept) before a picture, at the
// start of the document or of a cell, after a table, at the end of a cell
// or of the document, or before a table.
//
// A removal never leaves two style posts side by side (a post before the
// removed element goes with it when another one follows), and never
// changes the look of the text after it: when a joined paragraph's text
// was shown in its tag's character style and nothing sets it again, a
// style post with that style is put before it, and Undo takes it out.
//
// The removed elements themselves are kept in the command's list, in
// document order, until Undo links them back or the command is deleted.
#pragma once

#include "document/BlQK.h"
#include "editing/ICommand.h"
#include "foundation/ListAT.h"
#include "win/types.h"

class CommandFrame;
class DataQK;
class Scroll_Iter;

class CommandCaretDeletion : public ICommand {
public:
    bool Do(ICommandContext* context) override;
    void Undo(ICommandContext* context) override;

    // The caret ordinal of the next Do or Undo; set by the first Do.
    u32 Ordinal() const { return ordinal_; }
    // Whether a style post was put after a paragraph join.
    bool AddedPost() const { return addedPost_ != 0; }

protected:
    // The run to remove, found from the caret. Either characters
    // [fromOffset, toOffset) of the word `first` (last null), or the whole
    // elements first through last. Null first: refused.
    struct Run {
        BlQK* first = nullptr;
        BlQK* last = nullptr;
        u32 fromOffset = 0;
        u32 toOffset = 0;
        // A paragraph end and the next paragraph's tag are in the run.
        bool joinsParagraphs = false;
        // The character style index to put in a style post after the run.
        u16 postStyle = 0;
        bool addPost = false;
    };
    // The run for the element at the caret (at offset inside it; past the
    // end of an element counts as the start of the next one).
    virtual Run FindRun(BlQK* atElement, u32 atOffset) = 0;
    // Whether the caret after Undo stands after the restored run
    // (Backspace) or before it (Delete).
    virtual bool CaretAfterRestoredRun() const = 0;
    // The code of a caret on a table line outside a cell, and of the
    // fingerprint check after Undo.
    virtual const char* InCellCode() const = 0;
    virtual const char* StampCode() const = 0;
    // The code of an Undo that does not find the gap its Do left.
    virtual const char* UndoCode() const = 0;

    // For a run that joins two paragraphs (the paragraph end pe and tag pt,
    // with the style post before pe when `withPostBefore`): extends it over
    // a dead style post before pe and decides the style post that keeps
    // the look of the second paragraph's text.
    static Run JoinRun(BlQK* pe, BlQK* pt, bool withPostBefore);
    static bool IsWholeElementKind(const BlQK* e);

    u32 stamp_ = 0;
    u32 ordinal_ = 0;
    u8 placed_ = 0;
    u8 addedPost_ = 0;
    ListATr<BlQK> removed_;
};

class CommandBackspace : public CommandCaretDeletion {
protected:
    Run FindRun(BlQK* atElement, u32 atOffset) override;
    bool CaretAfterRestoredRun() const override { return true; }
    const char* InCellCode() const override { return "CBr1"; }
    const char* StampCode() const override { return "gSCI_00"; }
    const char* UndoCode() const override { return "CBu0"; }
};

class CommandDelete : public CommandCaretDeletion {
protected:
    Run FindRun(BlQK* atElement, u32 atOffset) override;
    bool CaretAfterRestoredRun() const override { return false; }
    const char* InCellCode() const override { return "CPUCr1"; }
    const char* StampCode() const override { return "gSCI_17"; }
    const char* UndoCode() const override { return "CDu0"; }
};
