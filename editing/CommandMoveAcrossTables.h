// Moving a selection that carries table rows to a place in body text: from
// row r of a table into the body text after it, from body text into row s
// of the table that follows, and from row r of one table into row s of a
// later one. The rows that travel are first split off into a table of
// their own, so that the run is made of whole elements; paragraph tags are
// added at the seams so that every paragraph stays closed and every table
// stands between paragraphs. Undo takes the added tags out, moves the run
// back and merges the split tables again.
#pragma once

#include "editing/ICommand.h"
#include "win/types.h"

class SelectionTracker;

class CommandMoveCompoundTableTopInterv : public ICommand {
public:
    explicit CommandMoveCompoundTableTopInterv(const SelectionTracker& tracker);
    CommandMoveCompoundTableTopInterv(u32 drop, u32 begin, u32 end) : drop_(drop), begin_(begin), end_(end) {}

    bool Do(ICommandContext* context) override;
    void Undo(ICommandContext* context) override;

private:
    u32 stamp_ = 0;
    u32 drop_;
    u32 begin_;
    u32 end_;
    u32 dropStart_ = 0;
    u32 dropEnd_ = 0;
    u32 runEnd_ = 0;
    u32 cutEnd_ = 0;
};

class CommandMoveCompoundTopTableInterv : public ICommand {
public:
    explicit CommandMoveCompoundTopTableInterv(const SelectionTracker& tracker);
    CommandMoveCompoundTopTableInterv(u32 drop, u32 begin, u32 end) : drop_(drop), begin_(begin), end_(end) {}

    bool Do(ICommandContext* context) override;
    void Undo(ICommandContext* context) override;

private:
    u32 stamp_ = 0;
    u32 drop_;
    u32 begin_;
    u32 end_;
    u32 dropStart_ = 0;
    u32 dropEnd_ = 0;
    u32 cutStart_ = 0;
    u32 runStart_ = 0;
};

class CommandMoveCompoundTableOtherTableInterv : public ICommand {
public:
    explicit CommandMoveCompoundTableOtherTableInterv(const SelectionTracker& tracker);
    CommandMoveCompoundTableOtherTableInterv(u32 drop, u32 begin, u32 end) : drop_(drop), begin_(begin), end_(end) {}

    bool Do(ICommandContext* context) override;
    void Undo(ICommandContext* context) override;

private:
    u32 stamp_ = 0;
    u32 drop_;
    u32 begin_;
    u32 end_;
    u32 dropStart_ = 0;
    u32 dropEnd_ = 0;
    u32 tableEnd_ = 0;
};
