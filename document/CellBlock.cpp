/*
 * Moves, copies, clears, restores and swaps the contents of a rectangular block of table cells,
 * each driven by a CellBlockWalk that visits the block's cells in document order. A cell's
 * contents are the run from the element after its cell tag up to, but not including, the end tag
 * it points to. Operations that fill a ListATOwn append one DataQK per visited cell in walk order,
 * and RestoreCellContentsFromList consumes such a list front to back over a walk of the same
 * block. ClearCellBlockToList and the source side of MoveCellBlockContents refill each emptied
 * cell with one empty default-style paragraph, whereas MoveCellContentsToList leaves cells with no
 * contents.
 */
#include "document/CellBlock.h"

#include "document/BlQKTagParagr.h"
#include "document/BlQKTagTable.h"
#include "document/BlQKTagTableCell.h"
#include "document/BlQKTagTableRow.h"
#include "document/DataQK.h"
#include "document/DefaultStyles.h"
#include "foundation/Requirement.h"

// The block's origin is the start cell's column and row; a null start gives a walk that has
// already ended, with origin 0,0.
CellBlockWalk::CellBlockWalk(BlQKTagTableCell* start, i16 columns, i16 rows, bool paired)
    : cell_(start), column_(start ? start->column : i16(0)), row_(start ? start->row : i16(0)), columns_(columns),
      rows_(rows), paired_(paired) {
    // A cell without its end tag has no content run to work on.
    if (cell_ && !cell_->end)
        cell_ = nullptr;
}

void CellBlockWalk::Next() {
    if (!cell_)
        return;
    // Scans forward from the current cell, skipping cells outside the block's columns, until a
    // cell of the block or a stop condition is met.
    for (BlQKTagTableCell* c = cell_->NextCell(); c; c = c->NextCell()) {
        // For a block at column 2, row 1, two columns by two rows, a cell at column 4 row 1 is
        // skipped, column 2 row 2 is taken, and any cell in row 3 ends the walk; when paired, the
        // cell at column 4 row 2 already ends it.
        if (c->row >= row_ + rows_ || (paired_ && c->row == row_ + rows_ - 1 && c->column >= column_ + columns_))
            break;
        if (c->column >= column_ && c->column < column_ + columns_) {
            // A cell of the block without its end tag ends the walk rather than being skipped.
            cell_ = c->end ? c : nullptr;
            return;
        }
    }
    cell_ = nullptr;
}

namespace {

// Style index for new paragraphs; 0 when defaultStyles is null.
u16 DefaultStyleRef() { return defaultStyles ? defaultStyles->styleRef.index : u16(0); }
BlQK* ContentEnd(BlQKTagTableCell* c) { return c->end; }

}  // namespace

// Each visited cell is left with nothing between its cell tag and its end tag.
void DataQK::MoveCellContentsToList(ListATOwn<DataQK>& list, BlQKTagTableCell* start, i16 columns, i16 rows) {
    for (CellBlockWalk w(start, columns, rows); w.Cell(); w.Next()) {
        auto* d = new DataQK;
        MoveRunTo(*d, w.Cell()->next, ContentEnd(w.Cell()));
        list.AppendItem(d);
    }
}

void DataQK::CopyCellContentsToList(ListATOwn<DataQK>& list, BlQKTagTableCell* start, i16 columns, i16 rows) {
    for (CellBlockWalk w(start, columns, rows); w.Cell(); w.Next()) {
        auto* d = new DataQK;
        // An empty cell still gets an empty DataQK, so list positions keep matching walk
        // positions.
        if (w.Cell()->next != ContentEnd(w.Cell()))
            d->AppendCopyOfRun(w.Cell()->next, ContentEnd(w.Cell()));
        list.AppendItem(d);
    }
}

void DataQK::ClearCellBlockToList(ListATOwn<DataQK>& list, BlQKTagTableCell* start, i16 columns, i16 rows) {
    for (CellBlockWalk w(start, columns, rows); w.Cell(); w.Next()) {
        BlQKTagTableCell* c = w.Cell();
        // Contents must open with a paragraph tag; a failure is reported and the cell is still
        // cleared and refilled.
        Requirement(c->next && c->next->GetTypeCode() == BlQKType::kParagr, "DQKmSDT");
        auto* d = new DataQK;
        MoveRunTo(*d, c->next, ContentEnd(c));
        list.AppendItem(d);
        InsertBefore(new BlQKTagParagr(DefaultStyleRef()), ContentEnd(c));
        InsertBefore(new BlQKTagParagrEnd, ContentEnd(c));
    }
}

void DataQK::MoveCellBlockContents(BlQKTagTableCell* target, BlQKTagTableCell* source, i16 columns, i16 rows) {
    // Cells are matched by their order in the two walks, not by column and row, and the loop stops
    // when either walk ends.
    CellBlockWalk t(target, columns, rows, true);
    CellBlockWalk s(source, columns, rows, true);
    for (; t.Cell() && s.Cell(); t.Next(), s.Next()) {
        BlQKTagTableCell* tc = t.Cell();
        BlQKTagTableCell* sc = s.Cell();
        // Target contents are deleted outright, the source run is spliced in before the target's
        // end tag, and the source cell then gets an empty default paragraph.
        DeleteRange(tc->next, ContentEnd(tc));
        ContentEnd(tc)->SpliceBefore(sc->next, ContentEnd(sc));
        InsertBefore(new BlQKTagParagr(DefaultStyleRef()), ContentEnd(sc));
        InsertBefore(new BlQKTagParagrEnd, ContentEnd(sc));
    }
}

void DataQK::RestoreCellContentsFromList(ListATOwn<DataQK>& list, BlQKTagTableCell* start, i16 columns, i16 rows) {
    // Stops when the cells or the list run out; each cell's old contents are deleted and the first
    // list item's chain is linked before the cell's end tag, then that item is removed.
    for (CellBlockWalk w(start, columns, rows); w.Cell() && !list.IsEmpty(); w.Next()) {
        BlQKTagTableCell* c = w.Cell();
        DeleteRange(c->next, ContentEnd(c));
        TakeOver(*list.first->item, ContentEnd(c));
        list.RemoveFirst();
    }
}

void DataQK::CopyCellBlockContents(BlQKTagTableCell* target, BlQKTagTableCell* source, i16 columns, i16 rows) {
    CellBlockWalk t(target, columns, rows, true);
    CellBlockWalk s(source, columns, rows, true);
    for (bool first = true; t.Cell() && s.Cell(); t.Next(), s.Next(), first = false) {
        DataQK clones;
        // Source cells keep their contents; the copies are gathered in a temporary DataQK and
        // handed over in one link.
        if (s.Cell()->next != ContentEnd(s.Cell()))
            clones.AppendCopyOfRun(s.Cell()->next, ContentEnd(s.Cell()));
        BlQKTagTableCell* tc = t.Cell();
        // Each target cell must be empty, its cell tag followed straight by its end tag; the first
        // cell reports under a tag of its own.
        Requirement(tc->next && tc->next->GetTypeCode() == BlQKType::kCellEnd, first ? "DQKcSD" : "DQKcSD0");
        TakeOver(clones, tc->next);
    }
}

// Builds in dest a table of its own for the block, with rows numbered from 0 and cell copies whose
// columns and rows are relative to the start cell.
void DataQK::MoveCellBlockToNewTable(DataQK& dest, BlQKTagTable* table, BlQKTagTableCell* start, i16 columns,
                                     i16 rows) {
    auto* t = new BlQKTagTable(*table, start, columns, rows);
    dest.Append(t);
    dest.Append(new BlQKTagTableRow(0));
    i16 relative = 0;
    bool first = true;
    for (CellBlockWalk w(start, columns, rows); w.Cell(); w.Next(), first = false) {
        BlQKTagTableCell* c = w.Cell();
        // For a block starting at row 3, a cell at row 5 emits two row-end and row pairs, reaching
        // relative row 2; rows in which the walk finds no cell are kept empty.
        while (relative < c->row - start->row) {
            ++relative;
            dest.Append(new BlQKTagTableRowEnd);
            dest.Append(new BlQKTagTableRow(relative));
        }
        auto* copy = new BlQKTagTableCell(*c);
        copy->column = i16(c->column - start->column);
        copy->row = relative;
        dest.Append(copy);
        BlQK* head = c->next;
        // The last element of the cell's contents, just before its end tag.
        BlQK* tail = ContentEnd(c)->prev;
        bool opens = head && head->GetTypeCode() == BlQKType::kParagr;
        bool closes = tail && tail->GetTypeCode() == BlQKType::kParagrEnd;
        Requirement(opens, first ? "DQKmSDTNT0" : "DQKmSDTNT2");
        Requirement(closes, first ? "DQKmSDTNT1" : "DQKmSDTNT3");
        // The moved text gets a fresh default-style paragraph tag in place of the cell's first
        // one; when the cell held only one empty paragraph, nothing moves and the new cell holds
        // an empty paragraph.
        dest.Append(new BlQKTagParagr(DefaultStyleRef()));
        // The cell keeps its first paragraph tag and last paragraph end.
        if (opens && closes && head != tail && head->next != tail)
            MoveRunTo(dest, head->next, tail);
        dest.Append(new BlQKTagParagrEnd);
        // The end tags point at the tags they close: this cell copy here, the table tag at the
        // end.
        dest.Append(new BlQKTagTableCellEnd(copy));
    }
    // Rows at the block's end in which no cell starts (a cell combined over
    // rows covers them) are kept, empty: the table has every row the block
    // has, so that the cell reaching into them keeps its span.
    while (relative < rows - 1) {
        ++relative;
        dest.Append(new BlQKTagTableRowEnd);
        dest.Append(new BlQKTagTableRow(relative));
    }
    dest.Append(new BlQKTagTableRowEnd);
    dest.Append(new BlQKTagTableEnd(t));
}

// The target's old contents go to the list in walk order, then the source's contents move into the
// target, leaving each source cell with one empty default paragraph.
void DataQK::SwapCellBlockContents(ListATOwn<DataQK>& list, BlQKTagTableCell* target, BlQKTagTableCell* source,
                                   i16 columns, i16 rows) {
    MoveCellContentsToList(list, target, columns, rows);
    MoveCellBlockContents(target, source, columns, rows);
}
