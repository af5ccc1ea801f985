// Deleting a selection whose ends lie in different flows: from a table
// into the body text after it, from body text into a table after it, and
// from one table into a later one. Tables are only ever cut between rows:
// an end in a table stands on a row tag that follows a row end (a selection
// taking a table's first row ends or begins before the table instead), so
// a cut-off run of rows travels as a table of its own and no table is left
// without rows.
//
// Each command keeps what it removed in fragments and puts it back on
// Undo, merging the cut-off rows into their tables again.
#pragma once

#include "document/DataQK.h"
#include "editing/ICommand.h"
#include "win/types.h"

class SelectionTracker;

// From row r of a table to a place in the body text after it: rows r to
// the last and the text up to the end go. The rest of the end's paragraph
// becomes a paragraph of its own with that paragraph's style reference
// (and, unless it sets its own, a style post keeping its character style).
class CommandDeleteCompoundTableTopInterv : public ICommand {
public:
    explicit CommandDeleteCompoundTableTopInterv(const SelectionTracker& tracker);
    CommandDeleteCompoundTableTopInterv(u32 begin, u32 end) : begin_(begin), end_(end) {}

    bool Do(ICommandContext* context) override;
    void Undo(ICommandContext* context) override;

private:
    u32 stamp_ = 0;
    DataQK fragment_;
    u32 begin_;
    u32 end_;
    // A style post, a paragraph tag was put after the gap.
    u8 addedPost_ = 0;
    u8 addedParagraph_ = 0;
};

// From a place in body text to row r of a table after it: the text up to
// the paragraph end before the table (which now closes the begin's
// paragraph) and the rows above r go.
class CommandDeleteCompoundTopTableInterv : public ICommand {
public:
    explicit CommandDeleteCompoundTopTableInterv(const SelectionTracker& tracker);
    CommandDeleteCompoundTopTableInterv(u32 begin, u32 end) : begin_(begin), end_(end) {}

    bool Do(ICommandContext* context) override;
    void Undo(ICommandContext* context) override;

private:
    u32 stamp_ = 0;
    DataQK text_;
    DataQK headRows_;
    u32 begin_;
    u32 end_;
};

// From row rA of one table to row rB of a later table: the rows of the
// first from rA on, everything between, and the rows of the second above
// rB go; one empty paragraph (the tag after the first table and the end
// before the second) stays between the two, with the caret in it.
class CommandDeleteCompoundTableOtherTableInterv : public ICommand {
public:
    explicit CommandDeleteCompoundTableOtherTableInterv(const SelectionTracker& tracker);
    CommandDeleteCompoundTableOtherTableInterv(u32 begin, u32 end) : begin_(begin), end_(end) {}

    bool Do(ICommandContext* context) override;
    void Undo(ICommandContext* context) override;

private:
    u32 stamp_ = 0;
    u32 begin_;
    u32 end_;
    DataQK tailRows_;
    DataQK between_;
    DataQK headRows_;
};
