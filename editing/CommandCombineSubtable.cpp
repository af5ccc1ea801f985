/*
 * Combines a rectangular block of cells in one table into its top-left cell, and splits it back on
 * Undo. Do resolves both ordinals to table places and takes the block's top-left corner from the
 * first cell tag and its bottom-right from the end cell's span. It checks the block before
 * changing anything, then has the screen table merge the cells into cells_ and has collapsed_
 * remove the grid lines the merged cell covers. Undo reads the corner again from the cell tag at
 * begin_, restores the collapsed lines, rebuilds the grid and unmerges the cells using the stored
 * columns_ and rows_. Do saves a stamp that Undo checks at its end.
 */
#include "editing/CommandCombineSubtable.h"

#include <algorithm>

#include "document/BlQKTagTable.h"
#include "document/BlQKTagTableCell.h"
#include "document/BlQKTagTableRow.h"
#include "document/CharStyle.h"
#include "document/DataQK.h"
#include "document/DefaultStyles.h"
#include "editing/CommandFrame.h"
#include "editing/ICommandContext.h"
#include "editing/TablePlace.h"
#include "foundation/Requirement.h"
#include "view/IScrSel.h"
#include "view/ScrTable.h"
#include "view/ScreenCell.h"
#include "view/SelectionTracker.h"

namespace {

// A null element never matches, so callers can pass an ElementAt result without testing it first.
bool IsType(const BlQK* e, u32 type) { return e && e->GetTypeCode() == type; }

// The cell of a place in a table: the cell tag or cell end there, or the
// cell holding the place.
BlQKTagTableCell* CellOf(const TablePlace& p) {
    // If none of the three cases applies, the result is null, and Do refuses with "CCSrr1".
    BlQK* e = CommandFrame::ElementAt(p.at, nullptr);
    if (IsType(e, BlQKType::kCell))
        return static_cast<BlQKTagTableCell*>(e);
    if (IsType(e, BlQKType::kCellEnd))
        return static_cast<BlQKTagTableCellEnd*>(e)->cell;
    return p.at.InCell() ? p.CellTag() : nullptr;
}

// Whether every cell standing in the block [c1, c2) x [r1, r2) lies wholly
// inside it.
bool HoldsWholeCells(const ScrTable& t, i16 c1, i16 r1, i16 c2, i16 r2) {
    // Master() is the cell covering a grid place; its far edge is column + ExtraColumns(). For
    // example, with c1 = 1 and c2 = 3, a master at column 2 with one extra column reaches column
    // 3, and 3 >= 3 means the block cuts through it.
    for (i16 r = r1; r < r2; ++r)
        for (i16 c = c1; c < c2; ++c) {
            const ScreenCell* e = t.At(c, r);
            if (!e)
                return false;
            const ScreenCell* m = e->Master();
            if (m->column < c1 || m->row < r1 || m->column + m->ExtraColumns() >= c2 ||
                m->row + m->ExtraRows() >= r2)
                return false;
        }
    return true;
}

}  // namespace

// Requirement enforces the block-of-cells kind, and RangeOrdinals then fills begin_ and end_ from
// the selection.
CommandCombineSubtable::CommandCombineSubtable(const SelectionTracker& selection) {
    const IScrSel* current = selection.selection.Current();
    Requirement(selection.IsActive() && current && current->Kind() == IScrSel::kCellBlock, "CDSD0");
    selection.selection.RangeOrdinals(begin_, end_);
}

bool CommandCombineSubtable::Do(ICommandContext* context) {
    stamp_ = CommandFrame::Stamp(context);
    CommandFrame f(context);
    TablePlace place = FindTable(f, begin_);
    TablePlace endPlace = FindTable(f, end_);
    BlQK* e = CommandFrame::ElementAt(place.at, nullptr);
    BlQKTagTableCell* endCell = CellOf(endPlace);
    // Both ends must resolve to the same table line.
    if (!f.Require(place.Found() && IsType(e, BlQKType::kCell), "CCSrr0") ||
        !f.Require(endPlace.line == place.line && endCell != nullptr, "CCSrr1"))
        return f.Refuse();
    ScrTable& line = *place.line;
    auto* cell = static_cast<BlQKTagTableCell*>(e);
    // For example, a first cell at column 1, row 0 and an end cell at column 2, row 1 spanning one
    // extra column give c2 = 4 and r2 = 2: a block of 3 by 2 grid places.
    const i16 c1 = cell->column, r1 = cell->row;
    const i16 c2 = i16(endCell->column + endCell->extraColumns + 1);
    const i16 r2 = i16(endCell->row + endCell->extraRows + 1);
    // A product of at least 2 refuses a block of a single grid place, and both far edges must stay
    // within the line's column and row counts.
    const bool block = c1 < c2 && r1 < r2 && (c2 - c1) * (r2 - r1) >= 2 && c2 <= line.Columns() &&
                       r2 <= line.Rows() && HoldsWholeCells(line, c1, r1, c2, r2);
    if (!f.Require(block, "CCSrr2"))
        return f.Refuse();
    // Columns merged past the widths a table stores would come back wrong.
    if (!CollapsedLinesSave::MergedWidthsFit(*place.table, CollapsedLinesSave::CoveredColumns(line, c1, r1, c2, r2)))
        return f.Refuse();
    // These are set only after every check has passed, so Undo always rebuilds exactly the block
    // that was merged.
    columns_ = i16(c2 - c1);
    rows_ = i16(r2 - r1);
    line.CombineCells(&cells_, c1, r1, c2, r2, f.document);
    collapsed_.CollapseCovered(*f.document, line, c1, r1, c2, r2);
    place.RenewAndPlaceCaret(f, begin_ + 2);
    return true;
}

void CommandCombineSubtable::Undo(ICommandContext* context) {
    CommandFrame f(context);
    TablePlace place = FindTable(f, begin_);
    BlQK* e = CommandFrame::ElementAt(place.at, nullptr);
    // An empty cells_ means there is nothing to split back.
    if (!f.Require(place.Found() && IsType(e, BlQKType::kCell), "CCSru0") || !f.Require(!cells_.IsEmpty(), "CCSru1")) {
        f.Refuse();
        return;
    }
    auto* master = static_cast<BlQKTagTableCell*>(e);
    const i16 c1 = master->column, r1 = master->row;
    // The columns and rows come back first, then the grid is built on them
    // (the combined cell covering them), then the cells.
    collapsed_.RestoreAll(*f.document, *place.table);
    // The running character style starts from the default styles when they are present, and from a
    // default-constructed CharStyle otherwise.
    CharStyle running = defaultStyles ? CharStyle(defaultStyles->styleRef.GetCharStyle()) : CharStyle();
    place.line->BuildTableGrid(f.document, &running);
    // The block's far edges are derived from the master's position plus the stored extents.
    place.line->UncombineCells(&cells_, c1, r1, i16(c1 + columns_), i16(r1 + rows_), f.document);
    // Every saved cell must have been put back.
    Requirement(cells_.IsEmpty(), "CCSru2");
    place.RenewAndPlaceCaret(f, begin_ + 2);
    f.CheckStamp(stamp_, "gSCI_14");
}
