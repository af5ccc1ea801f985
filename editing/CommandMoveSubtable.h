// Moving and copying a selected block of whole cells by dragging it.
//
// Onto a cell (CommandMoveSubtableToTable, CommandCopySubtableToTable): the
// block's cell contents go into the equally shaped block whose top-left
// cell is the drop cell, cut to the columns and rows the drop table has
// from there; the table structure does not change, and blocks of a
// different cell structure are refused. What the destination cells held
// is kept for Undo. A move leaves one empty paragraph in each source cell
// that is not also a destination.
//
// Into body text (CommandMoveSubtableToTopLevel): the contents become a new
// table at the drop point, between a paragraph end and a new paragraph of
// the default style; each source cell keeps its first paragraph tag and its
// last paragraph end, which Undo fills again.
#pragma once

#include "document/DataQK.h"
#include "editing/DragDropCommand.h"
#include "foundation/ListAT.h"
#include "win/types.h"

class BlQKTagTableCell;
class CommandFrame;
class SelectionTracker;

// The two blocks of a cell-to-cell move or copy, found from ordinals.
struct CellBlockPair {
    BlQKTagTableCell* source = nullptr;
    BlQKTagTableCell* target = nullptr;
    i16 columns = 0;
    i16 rows = 0;
    bool sameTable = false;
    bool overlap = false;
};
// From the drop ordinal (inside a cell), the begin (on the block's top-left
// cell tag) and the end (in its bottom-right cell); false when they do not
// stand so.
bool FindCellBlockPair(const CommandFrame& f, u32 drop, u32 begin, u32 end, CellBlockPair* out);

// What a move and a copy onto cells share: built from a drag of a block
// of cells onto a cell ("CCSTT" otherwise), they find the two blocks and
// keep what the destination cells held for Undo.
class CommandCellBlockDrop : public DragDropCommand {
public:
    using DragDropCommand::DragDropCommand;
    explicit CommandCellBlockDrop(const SelectionTracker& tracker);

protected:
    // Do's first step: the two blocks found (reported as code when they are
    // not) and of the same cell structure (refused without a report), their
    // size noted.
    bool FindBlocks(const CommandFrame& f, const char* code, CellBlockPair* p);

    i16 columns_ = 0;
    i16 rows_ = 0;
    ListATOwn<DataQK> targets_;
};

class CommandMoveSubtableToTable : public CommandCellBlockDrop {
public:
    using CommandCellBlockDrop::CommandCellBlockDrop;

    bool Do(ICommandContext* context) override;
    void Undo(ICommandContext* context) override;

private:
    // The drop and begin ordinals are rewritten by every Do and Undo: the
    // drop cell's first content position, the source cell's position.
    u8 overlap_ = 0;
};

// The drop, begin and end ordinals are where the drag started and ended:
// the document holds them again after each Undo, so Redo finds the blocks
// by them.
class CommandCopySubtableToTable : public CommandCellBlockDrop {
public:
    using CommandCellBlockDrop::CommandCellBlockDrop;

    bool Do(ICommandContext* context) override;
    void Undo(ICommandContext* context) override;

private:
    // The first target cell's content, where Undo finds the copy.
    u32 copyAt_ = 0;
};

class CommandMoveSubtableToTopLevel : public DragDropCommand {
public:
    using DragDropCommand::DragDropCommand;
    explicit CommandMoveSubtableToTopLevel(const SelectionTracker& tracker);

    bool Do(ICommandContext* context) override;
    void Undo(ICommandContext* context) override;

private:
    // Written by Do: the inserted paragraph end, the drop element after the
    // new table, the source block's top-left cell tag.
    u32 start_ = 0;
    u32 dropEnd_ = 0;
    u32 cell_ = 0;
    i16 columns_ = 0;
    i16 rows_ = 0;
};
