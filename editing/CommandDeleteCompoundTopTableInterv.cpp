/*
 * Deletes a selection that runs from a place in body text to a row of the table after it, and puts
 * it back on Undo. Do splits at the begin and moves the text from there up to the paragraph end
 * before the table into text_. It also splits off the rows above the end row and moves them into
 * headRows_, so that paragraph end now closes the begin's paragraph. Undo finds that paragraph end
 * at begin_, reinserts text_ before it and headRows_ before the table, merges the table, and joins
 * the seam at the begin.
 */
#include "document/BlQKTagTable.h"
#include "document/BlQKTagTableRow.h"
#include "editing/CommandDeleteAcrossTables.h"
#include "editing/CommandFrame.h"
#include "editing/DeletionHelpers.h"
#include "editing/RelayoutWindow.h"
#include "editing/TableCutHelpers.h"
#include "view/Scroll.h"

using namespace DeletionHelpers;
using namespace TableCutHelpers;

bool CommandDeleteCompoundTopTableInterv::Do(ICommandContext* context) {
    stamp_ = CommandFrame::Stamp(context);
    CommandFrame f(context);
    const Scroll_Iter b = f.At(begin_);
    const Scroll_Iter e = f.At(end_);
    BlQKTagTable* table = TableAt(e);
    // This is null unless the end's row tag follows a row end, so a cut at the table's first row
    // is refused.
    BlQKTagTableRow* row = RowTagAfterRowEnd(e);
    const bool ok =
        CommandFrame::Require(begin_ < end_ && b.IsSeated() && !b.InTable(), "CMCITTor05") &&
        CommandFrame::RequireInsideParagraph(b, "CMCITTor07") &&
        CommandFrame::Require(table && TypeOf(CommandFrame::ElementAt(e, nullptr)) == BlQKType::kRow, "CMCITTor01") &&
        CommandFrame::Require(row != nullptr, "CMCITTor02") &&
        CommandFrame::Require(TypeOf(table->prev) == BlQKType::kParagrEnd && begin_ <= table->prev->position,
                              "CMCITTor06");
    if (!ok)
        return f.Refuse();
    u32 bk = 0;
    BlQK* bElement = CommandFrame::ElementAt(b, &bk);
    // From the line before the one holding the begin's element (the
    // paragraph end that now closes the begin's paragraph may fit there)
    // to the first line after the table.
    const BlQK* joinable = bk > 0 ? bElement : bElement->prev;
    RelayoutWindow w;
    w.Note(b, joinable ? joinable->position : begin_, 1, ParagraphStartsBetween(LineOf(b), e.Line()));

    BlQK* first = SplitAt(*f.document, bElement, bk);
    // text_ takes the elements from the begin up to, but not including, the paragraph end.
    f.document->MoveRunTo(text_, first, table->prev);
    // The rows above the end row become a table of their own, which is moved into headRows_ up to
    // the remaining table tag.
    f.document->MoveRunTo(headRows_, SplitOffAbove(*f.document, table, row), table);
    f.Renumber();
    w.Relayout(f.model, begin_);
    // After Renumber, begin_ is the position of the paragraph end that closes the begin's
    // paragraph.
    f.PlaceCaret(begin_);
    return true;
}

void CommandDeleteCompoundTopTableInterv::Undo(ICommandContext* context) {
    CommandFrame f(context);
    const Scroll_Iter at = f.At(begin_);
    u32 k = 0;
    // k must be 0, so that the paragraph end stands exactly at begin_, with the table tag right
    // after it.
    BlQK* paragraphEnd = CommandFrame::ElementAt(at, &k);
    BlQK* tableTag = paragraphEnd ? paragraphEnd->next : nullptr;
    // The line after the begin's line must be the table's line, which the relayout window ends on.
    IScrLine* tableLine = at.IsSeated() && !at.InTable() && at.Line() ? at.Line()->next : nullptr;
    const bool ok = CommandFrame::Require(k == 0 && TypeOf(paragraphEnd) == BlQKType::kParagrEnd &&
                                              TypeOf(tableTag) == BlQKType::kTable && tableLine && tableLine->IsTable(),
                                          "CMCTTI0") &&
                    CommandFrame::Require(TypeOf(headRows_.first) == BlQKType::kTable, "CMCTTI1");
    if (!ok) {
        f.Refuse();
        return;
    }
    auto* table = static_cast<BlQKTagTable*>(tableTag);
    BlQK* before = paragraphEnd->prev;
    RelayoutWindow w;
    w.Note(at, before ? before->position : begin_, 1, ParagraphStartsBetween(LineOf(at), tableLine));

    f.document->TakeOver(text_, paragraphEnd);
    f.document->TakeOver(headRows_, table);
    table->MergeWithPrevious(*f.document);
    // The element before the gap is joined with the first restored element.
    f.document->JoinWithNext(before);
    f.Renumber();
    w.Relayout(f.model, begin_);
    f.PlaceCaret(begin_);
    f.CheckStamp(stamp_, "gSCI_20");
}
