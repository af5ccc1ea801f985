/*
 * Deletes a selection that runs from a row of a table to a place in the body text after the table,
 * and puts it back on Undo. Do reads the paragraph style and the character style at the end,
 * splits the end element, and records whether a paragraph tag and a style post must be added
 * before it. It then splits the table's rows off from the begin row and moves everything from them
 * up to the end element into fragment_. Undo locates the cut through the element before begin_,
 * deletes what Do added, reinserts fragment_ before the end element, merges the table again and
 * joins the seam.
 */
#include "document/BlQKStylePost.h"
#include "document/BlQKTagParagr.h"
#include "document/BlQKTagTable.h"
#include "document/BlQKTagTableRow.h"
#include "document/CharStyle.h"
#include "editing/CommandDeleteAcrossTables.h"
#include "editing/CommandFrame.h"
#include "editing/DeletionHelpers.h"
#include "editing/RelayoutWindow.h"
#include "editing/TableCutHelpers.h"
#include "view/Scroll.h"

using namespace DeletionHelpers;
using namespace TableCutHelpers;

bool CommandDeleteCompoundTableTopInterv::Do(ICommandContext* context) {
    stamp_ = CommandFrame::Stamp(context);
    CommandFrame f(context);
    const Scroll_Iter b = f.At(begin_);
    const Scroll_Iter e = f.At(end_);
    BlQKTagTable* table = TableAt(b);
    BlQK* row = CommandFrame::ElementAt(b, nullptr);
    // The begin row must be preceded by a row end, so it is never the table's first row, and it
    // must open with a cell whose content starts with a paragraph tag; the end must lie outside
    // the table and after its end.
    const bool ok =
        CommandFrame::Require(begin_ < end_ && table && table->end, "CMCIToTr1") &&
        CommandFrame::Require(TypeOf(row) == BlQKType::kRow, "CMCITTor01") &&
        CommandFrame::Require(TypeOf(row->next) == BlQKType::kCell, "CMCITTr14") &&
        CommandFrame::Require(TypeOf(row->next->next) == BlQKType::kParagr, "CMCITTr24") &&
        CommandFrame::Require(TypeOf(row->prev) == BlQKType::kRowEnd, "CMCITTor02") &&
        CommandFrame::Require(e.IsSeated() && !e.InTable() && end_ > table->end->position, "CMCITTor00") &&
        CommandFrame::RequireInsideParagraph(e, "CMCITTor03") &&
        CommandFrame::Require(TypeOf(table->prev) == BlQKType::kParagrEnd && e.CurrentParagraph(), "CMCITTor04");
    if (!ok)
        return f.Refuse();
    u32 ek = 0;
    BlQK* eElement = CommandFrame::ElementAt(e, &ek);
    // Both styles are read before the split, for the paragraph tag and style post that may be
    // added.
    const u16 styleRef = e.CurrentParagraph()->style;
    const CharStyle styleEnd = *e.CurrentStyle();

    // From the line ending with the paragraph end before the table to the
    // first line after the end's paragraph: the table is laid out again
    // with the rows it keeps.
    const Scroll_Iter beforeTable = f.At(table->prev->position);
    RelayoutWindow w;
    w.Note(beforeTable, table->prev->position, 0, ParagraphStartsBetween(LineOf(beforeTable), LineOf(e)));

    BlQK* endElement = SplitAt(*f.document, eElement, ek);
    // When the split end already stands on a paragraph tag, no paragraph tag is added.
    addedParagraph_ = TypeOf(endElement) != BlQKType::kParagr;
    addedPost_ = !DataQK::StyleTagFollows(endElement);
    BlQKTagTable* tail = SplitOffFrom(*f.document, table, static_cast<BlQKTagTableRow*>(row));
    // The fragment runs from the split-off table up to, but not including, the end element.
    f.document->MoveRunTo(fragment_, tail, endElement);
    // The rest of the end's paragraph starts a paragraph again, and keeps
    // its character style.
    if (addedParagraph_)
        f.document->InsertBefore(new BlQKTagParagr(styleRef), endElement);
    if (addedPost_)
        f.document->InsertBefore(new BlQKTagStylePostA(styleEnd), endElement);
    f.Renumber();
    w.Relayout(f.model, table->end->position);
    // The caret goes to the element right after the table's end, which is the paragraph that now
    // holds the rest of the end's paragraph.
    f.PlaceCaret(table->end->next->position, CommandFrame::Caret::kNormalizedShowStyle);
    return true;
}

void CommandDeleteCompoundTableTopInterv::Undo(ICommandContext* context) {
    CommandFrame f(context);
    // The element before begin_ is the kept table's last row end, and after is the element that
    // follows that table.
    const Scroll_Iter at = f.At(begin_ > 0 ? begin_ - 1 : 0);
    const auto [rowEnd, table, after] = TableCutBefore(at);
    BlQK* endElement = after;
    // Skipping the paragraph tag and style post that Do added reaches the element the fragment was
    // cut before.
    if (addedParagraph_ && endElement)
        endElement = endElement->next;
    const bool postThere = !addedPost_ || TypeOf(endElement) == BlQKType::kStylePost;
    if (addedPost_ && postThere)
        endElement = endElement->next;
    const bool ok =
        CommandFrame::Require(begin_ > 0 && at.InTable() && TypeOf(rowEnd) == BlQKType::kRowEnd, "CMCTOTI3") &&
        CommandFrame::Require(table != nullptr, "CMCTOTI0") &&
        CommandFrame::Require(TypeOf(after) == BlQKType::kParagr && postThere && endElement, "CMCTOTI4") &&
        CommandFrame::Require(TypeOf(fragment_.first) == BlQKType::kTable &&
                                  TypeOf(table->prev) == BlQKType::kParagrEnd && at.Line()->next,
                              "CMCTOTI5");
    if (!ok) {
        f.Refuse();
        return;
    }
    // From the paragraph end before the table through the paragraph after
    // it.
    const Scroll_Iter beforeTable = f.At(table->prev->position);
    RelayoutWindow w;
    w.Note(beforeTable, table->prev->position, 0, ParagraphStartsBetween(LineOf(beforeTable), at.Line()->next));

    // This removes the added paragraph tag and style post, if there were any.
    if (after != endElement)
        f.document->DeleteRange(after, endElement);
    // The fragment's last element is recorded before TakeOver moves it, so it can be joined with
    // the end element.
    BlQK* lastRestored = fragment_.last;
    f.document->TakeOver(fragment_, endElement);
    table->MergeWithNext(*f.document);
    f.document->JoinWithNext(lastRestored);
    f.Renumber();
    w.Relayout(f.model, table->position);
    f.PlaceCaret(end_, CommandFrame::Caret::kNormalizedShowStyle);
    f.CheckStamp(stamp_, "gSCI_19");
}
