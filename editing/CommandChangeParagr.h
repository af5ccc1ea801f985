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

#include "editing/CommandWithAgent.h"

using CommandChangeParagrBase = CommandWithAgent<ChangeParagrAgent>;

// Body text, one cell, or the caret alone (begin = end): from the
// paragraph holding the begin to the last paragraph starting before the
// end.
class CommandChangeParagrMult : public CommandChangeParagrBase {
public:
    CommandChangeParagrMult(ChangeParagrAgent* agent, u32 begin, u32 end) : CommandChangeParagrBase(begin, end, agent) {}

protected:
    bool Run(ICommandContext* context, bool undo) override;
};

// From body text to the tag of a row: the rows before it.
class CommandChangeParagrCompoundTopTableInterv : public CommandChangeParagrBase {
    using CommandChangeParagrBase::CommandChangeParagrBase;
    bool Run(ICommandContext* context, bool undo) override;
};

// From the tag of a row into body text.
class CommandChangeParagrCompoundTableTopInterv : public CommandChangeParagrBase {
    using CommandChangeParagrBase::CommandChangeParagrBase;
    bool Run(ICommandContext* context, bool undo) override;
};

// From the tag of a row of one table to the tag of a row of another.
class CommandChangeParagrCompoundTableOtherTableInterv : public CommandChangeParagrBase {
    using CommandChangeParagrBase::CommandChangeParagrBase;
    bool Run(ICommandContext* context, bool undo) override;
};

// A block of cells: every paragraph of every real cell in it once.
class CommandChangeParagrSubtableData : public CommandChangeParagrBase {
public:
    // The selection must be a block of cells ("CCSSD0").
    CommandChangeParagrSubtableData(const SelectionTracker& s, ChangeParagrAgent* a);
    CommandChangeParagrSubtableData(u32 b, u32 e, ChangeParagrAgent* a) : CommandChangeParagrBase(b, e, a) {}

    // The block's size in grid positions, set by Do.
    i16 columns = 0;
    i16 rows = 0;

protected:
    bool Run(ICommandContext* context, bool undo) override;
};
