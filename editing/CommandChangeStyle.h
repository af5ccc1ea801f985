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

#include "editing/CommandWithAgent.h"

class CommandChangeStyleBase : public CommandWithAgent<StyleChangeAgent> {
public:
    using CommandWithAgent::CommandWithAgent;

    // Set by Do: it split a word at the begin or at the end. Only there are
    // two words joined again after Do and after Undo; words that met
    // without a post before the command stay apart.
    u8 splitBegin = 0;
    u8 splitEnd = 0;
};

// Body text, also enclosing whole tables.
class CommandChangeStyleCompoundTopTopOrSimpleInterv : public CommandChangeStyleBase {
    using CommandChangeStyleBase::CommandChangeStyleBase;
    bool Run(ICommandContext* context, bool undo) override;
};

// Both ends in one cell.
class CommandChangeStyleSimpleIntervInACell : public CommandChangeStyleBase {
    using CommandChangeStyleBase::CommandChangeStyleBase;
    bool Run(ICommandContext* context, bool undo) override;
};

// From body text to the tag of a row: the rows before it change.
class CommandChangeStyleCompoundTopTableInterv : public CommandChangeStyleBase {
    using CommandChangeStyleBase::CommandChangeStyleBase;
    bool Run(ICommandContext* context, bool undo) override;
};

// From the tag of a row into body text: that row and the rows after it
// change.
class CommandChangeStyleCompoundTableTopInterv : public CommandChangeStyleBase {
    using CommandChangeStyleBase::CommandChangeStyleBase;
    bool Run(ICommandContext* context, bool undo) override;
};

// From the tag of a row of one table to the tag of a row of another.
class CommandChangeStyleCompoundTableOtherTableInterv : public CommandChangeStyleBase {
    using CommandChangeStyleBase::CommandChangeStyleBase;
    bool Run(ICommandContext* context, bool undo) override;
};

// A block of cells: every real cell in it once.
class CommandChangeStyleSubtableData : public CommandChangeStyleBase {
public:
    // The selection must be a block of cells ("CCSSD0").
    CommandChangeStyleSubtableData(const SelectionTracker& s, StyleChangeAgent* a);
    CommandChangeStyleSubtableData(u32 b, u32 e, StyleChangeAgent* a) : CommandChangeStyleBase(b, e, a) {}

    // The block's size in grid positions, set by Do.
    i16 columns = 0;
    i16 rows = 0;

protected:
    bool Run(ICommandContext* context, bool undo) override;
};
