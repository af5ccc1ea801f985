// A paragraph style change over the paragraphs a selection touches, one
// class per shape of selection: body text or one cell or the caret alone
// (Mult), body text into a table's first rows, a table's last rows into
// body text, from one table into another, a block of cells. Each visits the
// paragraphs in chain order, hands a copy of each paragraph's style to its
// agent and gives the paragraph the changed style; Undo visits the same
// paragraphs in the same order and reverts. No element is inserted or
// removed, so no position moves.
//
// A class whose ends do not lie where it expects them (body text, a row
// tag after a row end, a cell) refuses before any change.
#pragma once

#include "editing/ICommand.h"
#include "win/types.h"

class ChangeParagrAgent;
class SelectionTracker;

class CommandChangeParagrBase : public ICommand {
public:
    ~CommandChangeParagrBase() override;
    CommandChangeParagrBase(const CommandChangeParagrBase&) = delete;
    CommandChangeParagrBase& operator=(const CommandChangeParagrBase&) = delete;

    ChangeParagrAgent* Agent() const { return agent; }

    u32 stamp = 0;
    u32 begin = 0;
    u32 end = 0;

protected:
    // Reads the selection's ordinals; takes the agent.
    CommandChangeParagrBase(const SelectionTracker& selection, ChangeParagrAgent* agent);
    CommandChangeParagrBase(u32 begin, u32 end, ChangeParagrAgent* agent) : begin(begin), end(end), agent(agent) {}

    ChangeParagrAgent* agent;
};

// Body text, one cell, or the caret alone (begin = end): from the
// paragraph holding the begin to the last paragraph starting before the
// end.
class CommandChangeParagrMult : public CommandChangeParagrBase {
public:
    CommandChangeParagrMult(ChangeParagrAgent* agent, u32 begin, u32 end) : CommandChangeParagrBase(begin, end, agent) {}
    bool Do(ICommandContext* context) override;
    void Undo(ICommandContext* context) override;
};

// From body text to the tag of a row: the rows before it.
class CommandChangeParagrCompoundTopTableInterv : public CommandChangeParagrBase {
public:
    CommandChangeParagrCompoundTopTableInterv(const SelectionTracker& s, ChangeParagrAgent* a)
        : CommandChangeParagrBase(s, a) {}
    CommandChangeParagrCompoundTopTableInterv(u32 b, u32 e, ChangeParagrAgent* a) : CommandChangeParagrBase(b, e, a) {}
    bool Do(ICommandContext* context) override;
    void Undo(ICommandContext* context) override;
};

// From the tag of a row into body text.
class CommandChangeParagrCompoundTableTopInterv : public CommandChangeParagrBase {
public:
    CommandChangeParagrCompoundTableTopInterv(const SelectionTracker& s, ChangeParagrAgent* a)
        : CommandChangeParagrBase(s, a) {}
    CommandChangeParagrCompoundTableTopInterv(u32 b, u32 e, ChangeParagrAgent* a) : CommandChangeParagrBase(b, e, a) {}
    bool Do(ICommandContext* context) override;
    void Undo(ICommandContext* context) override;
};

// From the tag of a row of one table to the tag of a row of another.
class CommandChangeParagrCompoundTableOtherTableInterv : public CommandChangeParagrBase {
public:
    CommandChangeParagrCompoundTableOtherTableInterv(const SelectionTracker& s, ChangeParagrAgent* a)
        : CommandChangeParagrBase(s, a) {}
    CommandChangeParagrCompoundTableOtherTableInterv(u32 b, u32 e, ChangeParagrAgent* a)
        : CommandChangeParagrBase(b, e, a) {}
    bool Do(ICommandContext* context) override;
    void Undo(ICommandContext* context) override;
};

// A block of cells: every paragraph of every real cell in it once.
class CommandChangeParagrSubtableData : public CommandChangeParagrBase {
public:
    // The selection must be a block of cells ("CCSSD0").
    CommandChangeParagrSubtableData(const SelectionTracker& s, ChangeParagrAgent* a);
    CommandChangeParagrSubtableData(u32 b, u32 e, ChangeParagrAgent* a) : CommandChangeParagrBase(b, e, a) {}
    bool Do(ICommandContext* context) override;
    void Undo(ICommandContext* context) override;

    // The block's size in grid positions, set by Do.
    i16 columns = 0;
    i16 rows = 0;
};
