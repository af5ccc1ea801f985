// A character style change over the selection, one class per shape of
// selection: body text (also enclosing whole tables) or one cell, body text
// into a table's first rows, a table's last rows into body text, the last
// rows of one table to the first rows of another, and a block of cells.
// Each finds the run between the selection's ends, hands it to its agent,
// renumbers, lays out again and selects the changed text, so that a second
// formatting action applies to the same text; Undo hands the same run to
// the agent's revert.
//
// A class whose ends do not lie where it expects them (body text, a row
// tag after a row end, a cell) refuses before any change.
#pragma once

#include "editing/ICommand.h"
#include "win/types.h"

class SelectionTracker;
class StyleChangeAgent;

class CommandChangeStyleBase : public ICommand {
public:
    ~CommandChangeStyleBase() override;
    CommandChangeStyleBase(const CommandChangeStyleBase&) = delete;
    CommandChangeStyleBase& operator=(const CommandChangeStyleBase&) = delete;

    StyleChangeAgent* Agent() const { return agent; }

    u32 stamp = 0;
    u32 begin = 0;
    // Rewritten by Do and by Undo: inserted and removed posts move it.
    u32 end = 0;
    // Set by Do: it split a word at the begin or at the end. Only there are
    // two words joined again after Do and after Undo; words that met
    // without a post before the command stay apart.
    u8 splitBegin = 0;
    u8 splitEnd = 0;

protected:
    // Reads the selection's ordinals; takes the agent.
    CommandChangeStyleBase(const SelectionTracker& selection, StyleChangeAgent* agent);
    CommandChangeStyleBase(u32 begin, u32 end, StyleChangeAgent* agent) : begin(begin), end(end), agent(agent) {}

    StyleChangeAgent* agent;
};

// Body text, also enclosing whole tables.
class CommandChangeStyleCompoundTopTopOrSimpleInterv : public CommandChangeStyleBase {
public:
    CommandChangeStyleCompoundTopTopOrSimpleInterv(const SelectionTracker& s, StyleChangeAgent* a)
        : CommandChangeStyleBase(s, a) {}
    CommandChangeStyleCompoundTopTopOrSimpleInterv(u32 b, u32 e, StyleChangeAgent* a)
        : CommandChangeStyleBase(b, e, a) {}
    bool Do(ICommandContext* context) override;
    void Undo(ICommandContext* context) override;
};

// Both ends in one cell.
class CommandChangeStyleSimpleIntervInACell : public CommandChangeStyleBase {
public:
    CommandChangeStyleSimpleIntervInACell(const SelectionTracker& s, StyleChangeAgent* a)
        : CommandChangeStyleBase(s, a) {}
    CommandChangeStyleSimpleIntervInACell(u32 b, u32 e, StyleChangeAgent* a) : CommandChangeStyleBase(b, e, a) {}
    bool Do(ICommandContext* context) override;
    void Undo(ICommandContext* context) override;
};

// From body text to the tag of a row: the rows before it change.
class CommandChangeStyleCompoundTopTableInterv : public CommandChangeStyleBase {
public:
    CommandChangeStyleCompoundTopTableInterv(const SelectionTracker& s, StyleChangeAgent* a)
        : CommandChangeStyleBase(s, a) {}
    CommandChangeStyleCompoundTopTableInterv(u32 b, u32 e, StyleChangeAgent* a) : CommandChangeStyleBase(b, e, a) {}
    bool Do(ICommandContext* context) override;
    void Undo(ICommandContext* context) override;
};

// From the tag of a row into body text: that row and the rows after it
// change.
class CommandChangeStyleCompoundTableTopInterv : public CommandChangeStyleBase {
public:
    CommandChangeStyleCompoundTableTopInterv(const SelectionTracker& s, StyleChangeAgent* a)
        : CommandChangeStyleBase(s, a) {}
    CommandChangeStyleCompoundTableTopInterv(u32 b, u32 e, StyleChangeAgent* a) : CommandChangeStyleBase(b, e, a) {}
    bool Do(ICommandContext* context) override;
    void Undo(ICommandContext* context) override;
};

// From the tag of a row of one table to the tag of a row of another.
class CommandChangeStyleCompoundTableOtherTableInterv : public CommandChangeStyleBase {
public:
    CommandChangeStyleCompoundTableOtherTableInterv(const SelectionTracker& s, StyleChangeAgent* a)
        : CommandChangeStyleBase(s, a) {}
    CommandChangeStyleCompoundTableOtherTableInterv(u32 b, u32 e, StyleChangeAgent* a)
        : CommandChangeStyleBase(b, e, a) {}
    bool Do(ICommandContext* context) override;
    void Undo(ICommandContext* context) override;
};

// A block of cells: every real cell in it once.
class CommandChangeStyleSubtableData : public CommandChangeStyleBase {
public:
    // The selection must be a block of cells ("CCSSD0").
    CommandChangeStyleSubtableData(const SelectionTracker& s, StyleChangeAgent* a);
    CommandChangeStyleSubtableData(u32 b, u32 e, StyleChangeAgent* a) : CommandChangeStyleBase(b, e, a) {}
    bool Do(ICommandContext* context) override;
    void Undo(ICommandContext* context) override;

    // The block's size in grid positions, set by Do.
    i16 columns = 0;
    i16 rows = 0;
};
