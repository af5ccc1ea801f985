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
#include "editing/RangeCommand.h"

// From row r of a table to a place in the body text after it: rows r to
// the last and the text up to the end go. The rest of the end's paragraph
// becomes a paragraph of its own with that paragraph's style reference
// (and, unless it sets its own, a style post keeping its character style).
class CommandDeleteCompoundTableTopInterv : public RangeCommand {
public:
    using RangeCommand::RangeCommand;

    bool Do(ICommandContext* context) override;
    void Undo(ICommandContext* context) override;

private:
    DataQK fragment_;
    // A style post, a paragraph tag was put after the gap.
    u8 addedPost_ = 0;
    u8 addedParagraph_ = 0;
};

// From a place in body text to row r of a table after it: the text up to
// the paragraph end before the table (which now closes the begin's
// paragraph) and the rows above r go.
class CommandDeleteCompoundTopTableInterv : public RangeCommand {
public:
    using RangeCommand::RangeCommand;

    bool Do(ICommandContext* context) override;
    void Undo(ICommandContext* context) override;

private:
    DataQK text_;
    DataQK headRows_;
};

// From row rA of one table to row rB of a later table: the rows of the
// first from rA on, everything between, and the rows of the second above
// rB go; one empty paragraph (the tag after the first table and the end
// before the second) stays between the two, with the caret in it.
class CommandDeleteCompoundTableOtherTableInterv : public RangeCommand {
public:
    using RangeCommand::RangeCommand;

    bool Do(ICommandContext* context) override;
    void Undo(ICommandContext* context) override;

private:
    DataQK tailRows_;
    DataQK between_;
    DataQK headRows_;
};
