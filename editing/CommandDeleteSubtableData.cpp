/*
 * Empties a rectangular block of table cells and keeps what each held, then puts it back on Undo.
 * The constructor measures the block from the selection's begin cell through the end cell's span.
 * Do and Undo both find the block's first cell at begin_ with StartCell, and run their document
 * change inside Relayout, which notes the lines around the table before the change and lays them
 * out again after it. Both place the caret at begin_ + 2, and Undo last checks the size stamp Do
 * took.
 */
#include "editing/CommandDeleteSubtableData.h"

#include "document/BlQKTagTable.h"
#include "document/BlQKTagTableCell.h"
#include "editing/CommandFrame.h"
#include "editing/DeletionHelpers.h"
#include "editing/RelayoutWindow.h"
#include "foundation/Requirement.h"
#include "view/IScrSel.h"
#include "view/ScrTable.h"
#include "view/Scroll.h"
#include "view/SelectionTracker.h"

using namespace DeletionHelpers;

CommandDeleteSubtableData::CommandDeleteSubtableData(const SelectionTracker& tracker) {
    const IScrSel* current = tracker.selection.Current();
    const bool block = current && current->Kind() == IScrSel::kCellBlock;
    // Requirement only reports, so the range is still read; for a non-block selection columns_ and
    // rows_ stay 0, which Do refuses.
    Requirement(block, "CDSD0");
    tracker.selection.RangeOrdinals(begin_, end_);
    if (!block)
        return;
    const Table_Iter* b = current->Begin().TableIter();
    const Table_Iter* e = current->End().TableIter();
    if (!b || !e)
        return;
    i16 lastColumn = 0, lastRow = 0;
    e->CellSpanEnd(&lastColumn, &lastRow);
    // Example: begin cell in column 2, end cell spanning through column 4, gives 4 + 1 - 2 = 3
    // columns.
    columns_ = i16(lastColumn + 1 - b->Column());
    rows_ = i16(lastRow + 1 - b->Row());
}

BlQKTagTableCell* CommandDeleteSubtableData::StartCell(const Scroll_Iter& at) {
    const Table_Iter* t = at.TableIter();
    BlQK* cell = CommandFrame::ElementAt(at, nullptr);
    // Null when the position is off a table line or the element there is not a cell tag.
    if (!t || !t->TableLine() || TypeOf(cell) != BlQKType::kCell)
        return nullptr;
    const BlQKTagTable* table = t->TableLine()->Table();
    // Relayout starts its window at the element before the table, so that element must be a
    // paragraph end.
    if (!table || TypeOf(table->prev) != BlQKType::kParagrEnd)
        return nullptr;
    return static_cast<BlQKTagTableCell*>(cell);
}

template <class Change>
bool CommandDeleteSubtableData::Relayout(CommandFrame& f, const Scroll_Iter& at, Change change) {
    // The table's line, from the line ending with the paragraph end before
    // it, through the paragraph after it, whose lines start in the style the
    // last cell leaves running: the cells are laid out as a fresh layout
    // lays them out.
    const BlQKTagTable* table = at.TableIter()->TableLine()->Table();
    const Scroll_Iter before = f.At(table->prev->position);
    RelayoutWindow w;
    // Noted before the change runs, while the lines still show the old layout.
    w.Note(before, table->prev->position, 0, 2);
    change();
    w.Relayout(f.model, table->position);
    return true;
}

bool CommandDeleteSubtableData::Do(ICommandContext* context) {
    stamp_ = CommandFrame::Stamp(context);
    CommandFrame f(context);
    const Scroll_Iter b = f.At(begin_);
    BlQKTagTableCell* start = StartCell(b);
    // Begin_ must sit on the cell tag itself, and a zero size means the constructor found no cell
    // block.
    if (!CommandFrame::Require(start && b.TableIter()->State() == Table_Iter::kCellTag && columns_ > 0 && rows_ > 0,
                               "CDSDrr0"))
        return f.Refuse();
    Relayout(f, b, [&] {
        f.document->ClearCellBlockToList(contents_, start, columns_, rows_);
        f.Renumber();
    });
    f.PlaceCaret(begin_ + 2);
    return true;
}

void CommandDeleteSubtableData::Undo(ICommandContext* context) {
    CommandFrame f(context);
    const Scroll_Iter b = f.At(begin_);
    BlQKTagTableCell* start = StartCell(b);
    // An empty list means there is nothing to put back, so Undo refuses before changing anything.
    if (!CommandFrame::Require(start && !contents_.IsEmpty(), "CDSDu0")) {
        f.Refuse();
        return;
    }
    Relayout(f, b, [&] {
        f.document->RestoreCellContentsFromList(contents_, start, columns_, rows_);
        f.Renumber();
    });
    f.PlaceCaret(begin_ + 2);
    // The stamp check comes last and only reports.
    f.CheckStamp(stamp_, "gSCI_22");
}
