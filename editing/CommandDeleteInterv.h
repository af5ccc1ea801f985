// Deleting a range that lies in one text flow: in body text, where whole
// tables between the ends go with it (CommandDeleteCompoundTopTopOrSimpleInterv,
// also used to delete a table with the paragraph end before it and the
// paragraph tag after it), or inside one table cell
// (CommandDeleteSimpleIntervInACell).
//
// The range [begin, end) moves into the command's fragment; words cut by
// the ends are split there, and what is left on both sides is joined. When
// the character styles on the two sides of the gap differ and the text
// after it does not set its own before its first content, a style post
// with the style the text had is put after the gap, so that it keeps its
// look. Undo takes that post out again and puts the fragment back.
#pragma once

#include "document/DataQK.h"
#include "editing/ICommand.h"
#include "win/types.h"

class SelectionTracker;

class CommandDeleteInterv : public ICommand {
public:
    bool Do(ICommandContext* context) override;
    void Undo(ICommandContext* context) override;

    u32 Begin() const { return begin_; }
    u32 End() const { return end_; }
    // The removed run while done; empty while undone.
    const DataQK& Removed() const { return fragment_; }

protected:
    CommandDeleteInterv(u32 begin, u32 end) : begin_(begin), end_(end) {}
    explicit CommandDeleteInterv(const SelectionTracker& tracker);

    // In a cell (both ends in one cell), else in body text.
    virtual bool InCell() const = 0;
    virtual const char* StampCode() const = 0;
    // Where the caret goes after Do: the begin, or after the style post put
    // after the gap.
    virtual u32 CaretAfterDo() const = 0;

    u32 stamp_ = 0;
    DataQK fragment_;
    u32 begin_;
    u32 end_;
    // The end of the element before the gap, and the position of the first
    // element after it (after the added style post, when there is one).
    u32 start_ = 0;
    u32 afterGap_ = 0;
};

class CommandDeleteCompoundTopTopOrSimpleInterv : public CommandDeleteInterv {
public:
    CommandDeleteCompoundTopTopOrSimpleInterv(u32 begin, u32 end) : CommandDeleteInterv(begin, end) {}
    explicit CommandDeleteCompoundTopTopOrSimpleInterv(const SelectionTracker& tracker)
        : CommandDeleteInterv(tracker) {}

protected:
    bool InCell() const override { return false; }
    const char* StampCode() const override { return "gSCI_21"; }
    u32 CaretAfterDo() const override { return afterGap_; }
};

class CommandDeleteSimpleIntervInACell : public CommandDeleteInterv {
public:
    explicit CommandDeleteSimpleIntervInACell(const SelectionTracker& tracker) : CommandDeleteInterv(tracker) {}
    CommandDeleteSimpleIntervInACell(u32 begin, u32 end) : CommandDeleteInterv(begin, end) {}

protected:
    bool InCell() const override { return true; }
    const char* StampCode() const override { return "gSCI_22"; }
    u32 CaretAfterDo() const override { return begin_; }
};
