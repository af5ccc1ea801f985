/*
 * Pastes a fragment holding one table into an existing table as a block of cell contents, starting
 * at the cell at ordinal_. Do clips the pasted block to what fits right of and below the target
 * cell, saves the target cells' contents into saved_, then moves each fragment cell's content into
 * the matching document cell, leaving an empty paragraph in the fragment cell. Undo runs the same
 * move the other way and refills the document cells from saved_. The fragment becomes the
 * command's, to delete, only after its Do has changed the document.
 */
#include "editing/CommandInsertExternTAsSubTable.h"

#include <algorithm>

#include "document/BlQKTagParagr.h"
#include "document/BlQKTagTable.h"
#include "document/BlQKTagTableCell.h"
#include "document/CellBlock.h"
#include "document/DataQK.h"
#include "document/DefaultStyles.h"
#include "editing/CommandFrame.h"
#include "editing/FragmentShape.h"
#include "editing/ICommandContext.h"
#include "editing/TablePlace.h"
#include "foundation/Requirement.h"

namespace {

// Index 0 is used when no default styles are loaded.
u16 DefaultStyleRef() { return defaultStyles ? defaultStyles->styleRef.index : u16(0); }

// The first cell of the fragment's table (table, row, cell), or null.
BlQKTagTableCell* FirstCellOf(const DataQK& fragment) {
    // The fragment must begin with the table tag, then its row, then this cell.
    BlQK* e = fragment.first && fragment.first->next ? fragment.first->next->next : nullptr;
    return e && e->GetTypeCode() == BlQKType::kCell ? static_cast<BlQKTagTableCell*>(e) : nullptr;
}

// For each pair of matching cells of two blocks of the same layout, one in
// `to` and one in `from`: the `to` cell's content is deleted, the `from`
// cell's content moves into it, and the `from` cell is left one empty
// paragraph of the default style. The size accounts follow the elements.
void MoveCellContentsAcross(DataQK& to, BlQKTagTableCell* target, DataQK& from, BlQKTagTableCell* source,
                            i16 columns, i16 rows) {
    CellBlockWalk t(target, columns, rows, true);
    CellBlockWalk s(source, columns, rows, true);
    // The two walks move in step and stop as soon as either block runs out of cells.
    for (; t.Cell() && s.Cell(); t.Next(), s.Next()) {
        BlQKTagTableCell* tc = t.Cell();
        BlQKTagTableCell* sc = s.Cell();
        to.DeleteRange(tc->next, tc->end);
        DataQK moving;
        from.MoveRunTo(moving, sc->next, sc->end);
        to.TakeOver(moving, tc->end);
        // The emptied source cell gets a paragraph and its end, so it never holds nothing.
        from.InsertBefore(new BlQKTagParagr(DefaultStyleRef()), sc->end);
        from.InsertBefore(new BlQKTagParagrEnd, sc->end);
    }
}

}  // namespace

CommandInsertExternTAsSubTable::CommandInsertExternTAsSubTable(DataQK* fragment, u32 ordinal)
    : ordinal_(ordinal), fragment_(fragment) {
    Requirement(fragment != nullptr && FragmentShape::IsOneTable(*fragment), "CIEC");
}

CommandInsertExternTAsSubTable::~CommandInsertExternTAsSubTable() {
    if (owned_)
        delete fragment_;
}

bool CommandInsertExternTAsSubTable::Do(ICommandContext* context) {
    stamp_ = CommandFrame::Stamp(context);
    CommandFrame f(context);
    TablePlace place = FindTable(f, ordinal_);
    BlQKTagTableCell* target = place.RequireCell("CIETAST1");
    if (!target)
        return f.Refuse();
    if (!f.Require(fragment_ && FragmentShape::IsOneTable(*fragment_), "CIETAST2"))
        return f.Refuse();
    BlQKTagTableCell* source = FirstCellOf(*fragment_);
    if (!f.Require(source != nullptr, "CIETAST3"))
        return f.Refuse();
    const auto* pasted = static_cast<const BlQKTagTable*>(fragment_->first);
    // Example: a 4-column paste at column 3 of a 5-column table is clipped to min(4, 5 - 3) = 2
    // columns.
    const i16 columns = std::min<i16>(pasted->Columns(), i16(place.table->Columns() - target->column));
    const i16 rows = std::min<i16>(pasted->Rows(), i16(place.table->Rows() - target->row));
    // The block layouts must match so the two walks pair the same cells.
    if (columns < 1 || rows < 1 || !BlQKTagTableCell::BlockLayoutsMatch(target, source, columns, rows))
        return f.Refuse();
    columns_ = columns;
    rows_ = rows;
    // Rewritten to the target cell's place, which the caret uses now and Undo searches from later.
    ordinal_ = target->position + 2;

    f.document->MoveCellContentsToList(saved_, target, columns, rows);
    MoveCellContentsAcross(*f.document, target, *fragment_, source, columns, rows);
    // The fragment's elements changed, so their positions are counted again from its start.
    fragment_->first->UpdatePositionsFrom();
    // Ownership is taken only now, once nothing can refuse any more.
    owned_ = true;
    place.RenewAndPlaceCaret(f, ordinal_);
    return true;
}

void CommandInsertExternTAsSubTable::Undo(ICommandContext* context) {
    CommandFrame f(context);
    TablePlace place = FindTable(f, ordinal_);
    BlQKTagTableCell* target = place.RequireCell("CIETASTu1");
    // The source cell is looked up under the same guard the requirement below reports on.
    BlQKTagTableCell* source = fragment_ && FragmentShape::IsOneTable(*fragment_) ? FirstCellOf(*fragment_) : nullptr;
    if (!target ||
        !f.Require(fragment_ && FragmentShape::IsOneTable(*fragment_), "CIETASTu2") ||
        !f.Require(source != nullptr, "CIETAST3")) {
        f.Refuse();
        return;
    }
    // The document cells go back into the fragment cells, and the document cells are left as
    // single empty paragraphs for the restore.
    MoveCellContentsAcross(*fragment_, source, *f.document, target, columns_, rows_);
    f.document->RestoreCellContentsFromList(saved_, target, columns_, rows_);
    // Every saved content must have gone back into its cell.
    Requirement(saved_.IsEmpty(), "CIETASTu3");
    fragment_->first->UpdatePositionsFrom();
    place.RenewAndPlaceCaret(f, ordinal_);
    // Reports only, as the last step.
    f.CheckStamp(stamp_, "gSCI_26");
}
