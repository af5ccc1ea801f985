/*
 * Carries out the drag of a block of whole cells, either onto cells of a table or into body text,
 * and undoes it. For drops onto cells, FindCellBlockPair turns the drag's three ordinals into the
 * two blocks, FindBlocks checks that they share a cell layout, and Do moves or copies the
 * contents, keeping the destination's old contents in targets_ for Undo. Each Do and Undo notes a
 * SpanWindow before it edits, renumbers positions afterwards, then relays out and places the
 * caret. The ordinals saved after Renumber are how a later Undo or Do finds its cells again.
 */
#include "editing/CommandMoveSubtable.h"

#include <algorithm>
#include <vector>

#include "document/BlQKTagParagr.h"
#include "document/BlQKTagTable.h"
#include "document/BlQKTagTableCell.h"
#include "document/BlQKTagTableRow.h"
#include "document/DefaultStyles.h"
#include "editing/CommandFrame.h"
#include "editing/DeletionHelpers.h"
#include "editing/PlaceSplits.h"
#include "editing/SpanWindow.h"
#include "editing/TableCutHelpers.h"
#include "foundation/Requirement.h"
#include "view/IScrSel.h"
#include "view/ScrTable.h"
#include "view/ScreenCell.h"
#include "view/Scroll.h"
#include "view/SelectionTracker.h"

using namespace DeletionHelpers;

namespace {

// A null current selection counts as no block.
bool IsBlockSelection(const SelectionTracker& t) {
    const IScrSel* current = t.selection.Current();
    return current && current->Kind() == IScrSel::kCellBlock;
}

// The cell tags of a block in chain order: after the top-left tag up to the
// table's end, those whose column and row lie inside the block.
std::vector<BlQKTagTableCell*> BlockCells(BlQKTagTableCell* start, i16 columns, i16 rows) {
    std::vector<BlQKTagTableCell*> out;
    for (BlQK* e = start; e && TypeOf(e) != BlQKType::kTableEnd; e = e->next) {
        if (TypeOf(e) != BlQKType::kCell)
            continue;
        auto* c = static_cast<BlQKTagTableCell*>(e);
        if (c->column >= start->column && c->column < start->column + columns && c->row >= start->row &&
            c->row < start->row + rows)
            out.push_back(c);
    }
    return out;
}

// The end tag of a cell's content.
BlQK* ContentEnd(BlQKTagTableCell* c) {
    BlQK* e = c->next;
    while (e && TypeOf(e) != BlQKType::kCellEnd)
        e = e->next;
    return e;
}

BlQKTagTableCell* CellTagAt(const Scroll_Iter& at) {
    BlQK* e = CommandFrame::ElementAt(at, nullptr);
    return TypeOf(e) == BlQKType::kCell ? static_cast<BlQKTagTableCell*>(e) : nullptr;
}

// The nearest cell tag at or before a position: the cell a position in a
// cell's content lies in. Undo finds the destination block by it.
BlQKTagTableCell* CellTagBefore(const Scroll_Iter& at) {
    BlQK* e = CommandFrame::ElementAt(at, nullptr);
    // Gives null when no cell tag lies before the position.
    while (e && TypeOf(e) != BlQKType::kCell)
        e = e->prev;
    return static_cast<BlQKTagTableCell*>(e);
}

}  // namespace

bool FindCellBlockPair(const CommandFrame& f, u32 drop, u32 begin, u32 end, CellBlockPair* out) {
    const Scroll_Iter d = f.At(drop);
    const Scroll_Iter b = f.At(begin);
    const Scroll_Iter e = f.At(end);
    const Table_Iter* td = d.TableIter();
    const Table_Iter* tb = b.TableIter();
    const Table_Iter* te = e.TableIter();
    // The drop must be in a cell and all three places in tables, with begin and end in the same
    // table line. The drop may lie in another table, which sameTable records.
    if (!d.InCell() || !td || !tb || !te || !td->TableLine() || tb->TableLine() != te->TableLine())
        return false;
    ScrTable* dropLine = td->TableLine();
    i16 c = td->Column(), r = td->Row();
    // c and r are passed by address, so the origin used below is whatever MasterCellAt leaves in
    // them, not necessarily the drop's own column and row.
    ScreenCell* target = dropLine->MasterCellAt(&c, &r, td->Column(), td->Row());
    BlQKTagTableCell* source = CellTagAt(b);
    if (!target || !target->cell || !source)
        return false;
    i16 lastColumn = 0, lastRow = 0;
    te->CellSpanEnd(&lastColumn, &lastRow);
    out->source = source;
    out->target = target->cell;
    // The block is cut to what fits right of and below the drop origin. Example: source column 1
    // and last column 3 give 3 columns; a 5-column drop table with c = 3 leaves 2, so columns is
    // 2.
    out->columns = std::min<i16>(i16(lastColumn + 1 - source->column), i16(dropLine->Columns() - c));
    out->rows = std::min<i16>(i16(lastRow + 1 - source->row), i16(dropLine->Rows() - r));
    out->sameTable = dropLine == tb->TableLine();
    // Overlap is possible only within one table; it tells Do that some cells belong to both
    // blocks.
    out->overlap = out->sameTable &&
                   CellRectsOverlap(source->column, source->row, i16(source->column + out->columns),
                                    i16(source->row + out->rows), c, r, i16(c + out->columns), i16(r + out->rows));
    // out is filled even when this returns false, with columns or rows zero or negative when end
    // lies left of or above begin.
    return out->columns > 0 && out->rows > 0;
}

// ---- onto cells

CommandCellBlockDrop::CommandCellBlockDrop(const SelectionTracker& tracker) : DragDropCommand(tracker) {
    Requirement(IsBlockSelection(tracker) && tracker.dropPoint.InCell(), "CCSTT");
}

bool CommandCellBlockDrop::FindBlocks(const CommandFrame& f, const char* code, CellBlockPair* p) {
    if (!CommandFrame::Require(FindCellBlockPair(f, drop_, begin_, end_, p), code))
        return false;
    // Blocks of another cell structure are refused, without a report.
    if (!BlQKTagTableCell::BlockLayoutsMatch(p->source, p->target, p->columns, p->rows))
        return false;
    // Undo rebuilds the blocks from these sizes, not from the drag.
    columns_ = p->columns, rows_ = p->rows;
    return true;
}

bool CommandMoveSubtableToTable::Do(ICommandContext* context) {
    stamp_ = CommandFrame::Stamp(context);
    CommandFrame f(context);
    CellBlockPair p;
    if (!FindBlocks(f, "CMSTTr0", &p))
        return f.Refuse();
    overlap_ = p.overlap ? 1 : 0;
    SpanWindow w;
    w.Note(f, {begin_, drop_}, false);
    // With overlap, the target contents are copied rather than moved, since some target cells are
    // still source cells. The source block is then cleared into moving and put into the target.
    if (p.overlap) {
        f.document->CopyCellContentsToList(targets_, p.target, columns_, rows_);
        ListATOwn<DataQK> moving;
        f.document->ClearCellBlockToList(moving, p.source, columns_, rows_);
        f.document->RestoreCellContentsFromList(moving, p.target, columns_, rows_);
    } else {
        // Without overlap, the destination's contents go into targets_ first, leaving the target
        // cells free for the source block.
        f.document->MoveCellContentsToList(targets_, p.target, columns_, rows_);
        f.document->MoveCellBlockContents(p.target, p.source, columns_, rows_);
    }
    // Positions are renumbered before begin_ and drop_ are read from the tags, so they hold the
    // ordinals of the document as it now stands.
    f.Renumber();
    begin_ = p.source->position;
    // Two past the target tag, a place inside its content, which Undo turns back into the cell
    // with CellTagBefore.
    drop_ = p.target->position + 2;
    w.Relayout(f);
    f.PlaceCaret(begin_ + 2, CommandFrame::Caret::kShowStyle);
    return true;
}

void CommandMoveSubtableToTable::Undo(ICommandContext* context) {
    CommandFrame f(context);
    BlQKTagTableCell* source = CellTagAt(f.At(begin_));
    // drop_ points into content, so its tag is looked up backwards; begin_ stands on the tag
    // itself.
    BlQKTagTableCell* dst = CellTagBefore(f.At(drop_));
    if (!CommandFrame::Require(source && dst && !targets_.IsEmpty(), "CMSTTu0")) {
        f.Refuse();
        return;
    }
    SpanWindow w;
    w.Note(f, {begin_, drop_}, false);
    // The moved contents leave dst before targets_ goes back, and they are restored into source
    // last, so a cell in both blocks ends with its source content.
    if (overlap_) {
        ListATOwn<DataQK> moved;
        f.document->MoveCellContentsToList(moved, dst, columns_, rows_);
        f.document->RestoreCellContentsFromList(targets_, dst, columns_, rows_);
        f.document->RestoreCellContentsFromList(moved, source, columns_, rows_);
    } else {
        // The arguments are in the opposite order to Do's call: the destination block's contents
        // go back into the source block.
        f.document->MoveCellBlockContents(source, dst, columns_, rows_);
        f.document->RestoreCellContentsFromList(targets_, dst, columns_, rows_);
    }
    f.Renumber();
    // Saved again after Renumber, for the next Do.
    begin_ = source->position;
    drop_ = dst->position + 2;
    w.Relayout(f);
    f.PlaceCaret(begin_ + 2, CommandFrame::Caret::kShowStyle);
    f.CheckStamp(stamp_, "gSCI_36");
}

bool CommandCopySubtableToTable::Do(ICommandContext* context) {
    stamp_ = CommandFrame::Stamp(context);
    CommandFrame f(context);
    CellBlockPair p;
    if (!FindBlocks(f, "CCSTTr0", &p))
        return f.Refuse();
    SpanWindow w;
    w.Note(f, {drop_}, false);
    // With overlap, the source is copied to a list first, because taking the destination contents
    // out would also empty source cells lying in the target block.
    if (p.overlap) {
        ListATOwn<DataQK> copies;
        f.document->CopyCellContentsToList(copies, p.source, columns_, rows_);
        f.document->MoveCellContentsToList(targets_, p.target, columns_, rows_);
        f.document->RestoreCellContentsFromList(copies, p.target, columns_, rows_);
    } else {
        f.document->MoveCellContentsToList(targets_, p.target, columns_, rows_);
        f.document->CopyCellBlockContents(p.target, p.source, columns_, rows_);
    }
    f.Renumber();
    // Only copyAt_ is written; begin_, drop_ and end_ stay as the drag left them for the next Do.
    copyAt_ = p.target->position + 2;
    w.Relayout(f);
    f.PlaceCaret(copyAt_, CommandFrame::Caret::kShowStyle);
    return true;
}

void CommandCopySubtableToTable::Undo(ICommandContext* context) {
    CommandFrame f(context);
    const Scroll_Iter d = f.At(copyAt_);
    BlQKTagTableCell* target = CellTagBefore(d);
    if (!CommandFrame::Require(d.InCell() && target && !targets_.IsEmpty(), "CCSTTu0")) {
        f.Refuse();
        return;
    }
    SpanWindow w;
    w.Note(f, {copyAt_}, false);
    // Do never changed the source block, so restoring targets_ into the destination is the whole
    // undo.
    f.document->RestoreCellContentsFromList(targets_, target, columns_, rows_);
    f.Renumber();
    w.Relayout(f);
    f.PlaceCaret(target->position + 2, CommandFrame::Caret::kShowStyle);
    f.CheckStamp(stamp_, "gSCI_16");
}

// ---- into body text

CommandMoveSubtableToTopLevel::CommandMoveSubtableToTopLevel(const SelectionTracker& tracker) : DragDropCommand(tracker) {
    Requirement(IsBlockSelection(tracker) && tracker.dropPoint.IsSeated() && !tracker.dropPoint.InTable(), "CCSTT");
}

bool CommandMoveSubtableToTopLevel::Do(ICommandContext* context) {
    stamp_ = CommandFrame::Stamp(context);
    CommandFrame f(context);
    const Scroll_Iter b = f.At(begin_);
    const Scroll_Iter e = f.At(end_);
    // drop_ is replaced by InsideParagraph's result before any check, and Undo places the caret
    // there.
    drop_ = InsideParagraph(f, drop_);
    Scroll_Iter d = f.At(drop_);
    BlQKTagTableCell* source = CellTagAt(b);
    BlQKTagTable* table = TableCutHelpers::TableAt(b);
    const Table_Iter* te = e.TableIter();
    if (!CommandFrame::Require(source && table && te && TableCutHelpers::TableAt(e) == table, "CMSTTLr0") ||
        !CommandFrame::Require(d.IsSeated() && !d.InTable(), "CMSTTLr1") ||
        !CommandFrame::RequireInsideParagraph(d, "CMSTTLr2"))
        return f.Refuse();
    i16 lastColumn = 0, lastRow = 0;
    te->CellSpanEnd(&lastColumn, &lastRow);
    // Unlike a drop onto cells, the block is not cut: it takes every column and row from the
    // top-left cell to end's span end. Example: source row 2 and last row 4 give 3 rows.
    columns_ = i16(lastColumn + 1 - source->column);
    rows_ = i16(lastRow + 1 - source->row);
    if (!CommandFrame::Require(columns_ > 0 && rows_ > 0, "CMSTTLr3"))
        return f.Refuse();
    SpanWindow w;
    w.Note(f, {begin_, drop_}, false);
    u32 k = 0;
    BlQK* dropElement = CommandFrame::ElementAt(d, &k);
    // Offset 0 on a paragraph tag is the paragraph's start; the element after the tag is used so
    // that the fragment goes inside the paragraph.
    if (k == 0 && TypeOf(dropElement) == BlQKType::kParagr)
        dropElement = dropElement->next;
    // With nothing more in its paragraph, the table goes after the
    // paragraph instead of splitting it.
    if (!(k > 0 && k < dropElement->GetLength()) && !DataQK::ParagraphHasContent(dropElement)) {
        while (dropElement && TypeOf(dropElement) != BlQKType::kParagrEnd)
            dropElement = dropElement->next;
        k = 0;
    }
    // The walk above ends at null when no paragraph end follows.
    if (!CommandFrame::Require(dropElement != nullptr, "CMSTTLr4"))
        return f.Refuse();
    // SplitAt returns the element the fragment goes before; Undo joins the two parts again with
    // JoinWithNext.
    dropElement = SplitAt(*f.document, dropElement, k);
    DataQK fragment;
    // In chain order: a paragraph end closing the text before the drop, the new table, then a
    // paragraph opening the text after it. Without defaultStyles, the new paragraph takes style
    // index 0.
    fragment.Append(new BlQKTagParagrEnd);
    f.document->MoveCellBlockToNewTable(fragment, table, source, columns_, rows_);
    fragment.Append(new BlQKTagParagr(defaultStyles ? defaultStyles->styleRef.index : u16(0)));
    // The fragment's first element is remembered before TakeOver, so that its position can be read
    // once it is in the document.
    BlQK* inserted = fragment.first;
    f.document->TakeOver(fragment, dropElement);
    f.Renumber();
    start_ = inserted->position;
    dropEnd_ = dropElement->position;
    cell_ = source->position;
    w.Relayout(f);
    f.PlaceCaret(dropEnd_);
    return true;
}

void CommandMoveSubtableToTopLevel::Undo(ICommandContext* context) {
    CommandFrame f(context);
    u32 k = 0;
    // Undo checks that the chain is as Do left it: paragraph end, new table, its end tag, the
    // added paragraph, then the drop element. Any gap refuses.
    BlQK* paragraphEnd = CommandFrame::ElementAt(f.At(start_), &k);
    BlQK* tableTag = paragraphEnd ? paragraphEnd->next : nullptr;
    auto* newTable = TypeOf(tableTag) == BlQKType::kTable ? static_cast<BlQKTagTable*>(tableTag) : nullptr;
    BlQK* added = newTable && newTable->end ? newTable->end->next : nullptr;
    BlQK* dropElement = added ? added->next : nullptr;
    auto* source = CellTagAt(f.At(cell_));
    const bool ok = k == 0 && TypeOf(paragraphEnd) == BlQKType::kParagrEnd && newTable &&
                    TypeOf(added) == BlQKType::kParagr && dropElement && source;
    if (!CommandFrame::Require(ok, "CMSTTLu0")) {
        f.Refuse();
        return;
    }
    SpanWindow w;
    w.Note(f, {cell_, start_, dropEnd_}, false);
    // Each new cell's content between its own paragraph tag and end goes
    // back between the source cell's kept tags.
    std::vector<BlQKTagTableCell*> sources = BlockCells(source, columns_, rows_);
    // The new table's cells are collected in chain order like BlockCells, so the i-th moved cell
    // pairs with the i-th source cell.
    std::vector<BlQKTagTableCell*> moved;
    for (BlQK* e = newTable->next; e && e != static_cast<BlQK*>(newTable->end); e = e->next)
        if (TypeOf(e) == BlQKType::kCell)
            moved.push_back(static_cast<BlQKTagTableCell*>(e));
    // A count mismatch is reported, and the loop still pairs only as many cells as both lists
    // hold.
    Requirement(sources.size() == moved.size(), "CMSTTLu1");
    for (size_t i = 0; i < std::min(sources.size(), moved.size()); ++i) {
        BlQK* head = moved[i]->next;
        // Example: for Cell, Paragr, Word, ParagrEnd, CellEnd, head is Paragr and tail is
        // ParagrEnd, so the Word moves. Without the Word, head->next is tail and nothing moves.
        BlQK* tail = ContentEnd(moved[i])->prev;
        BlQK* keptEnd = ContentEnd(sources[i])->prev;
        if (head != tail && head->next != tail)
            keptEnd->SpliceBefore(head->next, tail);
    }
    // before is read first because the paragraph end itself goes in the DeleteRange that follows;
    // JoinWithNext then rejoins what SplitAt divided.
    BlQK* before = paragraphEnd->prev;
    f.document->DeleteRange(paragraphEnd, dropElement);
    f.Renumber();
    f.document->JoinWithNext(before);
    w.Relayout(f);
    // The caret goes to drop_ as Do adjusted it, the place where the table went in.
    f.PlaceCaret(drop_);
    f.CheckStamp(stamp_, "gSCI_37");
}
