/*
 * Deletes a selection that runs from a row of one table to a row of a later table, and puts it
 * back on Undo. Do checks the shape around the two tables, notes a relayout window that starts at
 * the paragraph end before the first table, and splits both tables at the cut rows. It then moves
 * three runs into tailRows_, headRows_ and between_. Only the paragraph tag after the first table
 * and the paragraph end before the second remain between the tables. Undo finds that cut through
 * the element before begin_, checks that the shape is still the one Do left, reinserts the three
 * fragments in place and merges each split table back into its neighbour.
 */
#include "document/BlQKTagTable.h"
#include "document/BlQKTagTableRow.h"
#include "document/CharStyleIndex.h"
#include "editing/CommandDeleteAcrossTables.h"
#include "editing/CommandFrame.h"
#include "editing/DeletionHelpers.h"
#include "editing/RelayoutWindow.h"
#include "editing/TableCutHelpers.h"
#include "foundation/Requirement.h"
#include "view/Scroll.h"

using namespace DeletionHelpers;
using namespace TableCutHelpers;

bool CommandDeleteCompoundTableOtherTableInterv::Do(ICommandContext* context) {
    stamp_ = CommandFrame::Stamp(context);
    CommandFrame f(context);
    const Scroll_Iter b = f.At(begin_);
    const Scroll_Iter e = f.At(end_);
    // TwoTablesAt gives the tables holding b and e and their row tags; a null row tag means that
    // end is not a valid cut between rows.
    const auto [first, second, firstRow, secondRow] = TwoTablesAt(b, e);
    // Besides both ends standing on row tags, the first table must be followed by a paragraph tag
    // and preceded by a paragraph end, and the second table must be preceded by a paragraph end.
    const bool ok =
        CommandFrame::Require(
            begin_ < end_ && first && first->end && TypeOf(CommandFrame::ElementAt(b, nullptr)) == BlQKType::kRow,
            "CMCITTr0") &&
        CommandFrame::Require(firstRow != nullptr, "CMCITTr01") &&
        CommandFrame::Require(
            second && second != first && TypeOf(CommandFrame::ElementAt(e, nullptr)) == BlQKType::kRow, "CMCITTr02") &&
        CommandFrame::Require(secondRow != nullptr, "CMCITTr1") &&
        CommandFrame::Require(TypeOf(first->end->next) == BlQKType::kParagr && first->end->position < second->position,
                              "CMCITTr40") &&
        CommandFrame::Require(TypeOf(second->prev) == BlQKType::kParagrEnd, "CMCITTr41") &&
        CommandFrame::Require(TypeOf(first->prev) == BlQKType::kParagrEnd, "CMCITTr42");
    if (!ok)
        return f.Refuse();
    // These two elements survive the deletion and become the empty paragraph.
    BlQK* paragraph = first->end->next;
    BlQK* paragraphEnd = second->prev;
    // From the line ending with the paragraph end before the first table
    // through the second table's line: both tables are laid out again.
    const Scroll_Iter beforeFirst = f.At(first->prev->position);
    RelayoutWindow w;
    w.Note(beforeFirst, first->prev->position, 0, ParagraphStartsBetween(LineOf(beforeFirst), e.Line()));

    // SplitOffFrom returns a new table tag that heads the first table's rows from firstRow on;
    // SplitOffAbove returns a table holding the second table's rows above secondRow, which leaves
    // second starting at secondRow.
    BlQKTagTable* tail = SplitOffFrom(*f.document, first, firstRow);
    BlQKTagTable* head = SplitOffAbove(*f.document, second, secondRow);
    // Each run is moved up to, but not including, its last argument, so the paragraph tag and the
    // second table tag stay in the document.
    f.document->MoveRunTo(tailRows_, tail, paragraph);
    f.document->MoveRunTo(headRows_, head, second);
    // One empty paragraph stays between the tables: the tag after the
    // first and the end before the second.
    f.document->MoveRunTo(between_, paragraph->next, paragraphEnd);
    f.Renumber();
    w.Relayout(f.model, first->position);
    f.model->CheckLineList();
    // Two ordinals past the first table's end, the caret sits inside the remaining empty
    // paragraph.
    f.PlaceCaret(first->end->position + 2);
    return true;
}

void CommandDeleteCompoundTableOtherTableInterv::Undo(ICommandContext* context) {
    CommandFrame f(context);
    // After Do, the element just before begin_ belongs to the first table's last row;
    // TableCutBefore yields that row end, its table, and the element after that table.
    const Scroll_Iter at = f.At(begin_ > 0 ? begin_ - 1 : 0);
    const auto [rowEnd, first, paragraph] = TableCutBefore(at);
    BlQK* paragraphEnd = paragraph ? paragraph->next : nullptr;
    BlQK* secondTag = paragraphEnd ? paragraphEnd->next : nullptr;
    // These checks confirm the exact shape Do left: the first table, paragraph tag, paragraph end,
    // and a second table starting with a row, plus the two saved row fragments, each headed by a
    // table tag.
    const bool ok =
        CommandFrame::Require(begin_ > 0 && at.InTable() && TypeOf(rowEnd) == BlQKType::kRowEnd, "CMCTOTI0") &&
        CommandFrame::Require(first != nullptr, "CMCTOTI1") &&
        CommandFrame::Require(TypeOf(paragraph) == BlQKType::kParagr, "CMCTOTI2") &&
        CommandFrame::Require(TypeOf(paragraphEnd) == BlQKType::kParagrEnd, "CMCTOTI3") &&
        CommandFrame::Require(TypeOf(secondTag) == BlQKType::kTable, "CMCTOTI4") &&
        CommandFrame::Require(TypeOf(secondTag->next) == BlQKType::kRow, "CMCTOTI5") &&
        CommandFrame::Require(TypeOf(tailRows_.first) == BlQKType::kTable, "CMCTOTI6") &&
        CommandFrame::Require(TypeOf(headRows_.first) == BlQKType::kTable, "CMCTOTI7") &&
        CommandFrame::Require(TypeOf(first->prev) == BlQKType::kParagrEnd &&
                                  TableLineFrom(at.Line(), static_cast<BlQKTagTable*>(secondTag)),
                              "CMCTOTI8");
    if (!ok) {
        f.Refuse();
        return;
    }
    auto* second = static_cast<BlQKTagTable*>(secondTag);
    const Scroll_Iter beforeFirst = f.At(first->prev->position);
    RelayoutWindow w;
    w.Note(beforeFirst, first->prev->position, 0,
           ParagraphStartsBetween(LineOf(beforeFirst), TableLineFrom(at.Line(), second)));

    // Each fragment is inserted before the element it was cut from, so the tail table lands after
    // the first table and the head table lands before the second.
    f.document->TakeOver(tailRows_, paragraph);
    f.document->TakeOver(between_, paragraphEnd);
    f.document->TakeOver(headRows_, second);
    // Merging turns the split-off tables back into parts of the original two tables.
    first->MergeWithNext(*f.document);
    second->MergeWithPrevious(*f.document);
    f.Renumber();
    w.Relayout(f.model, first->position);
    f.model->CheckLineList();
    // The caret goes back from the end to the nearest element shown, to its
    // start, and back over the style posts before it.
    BlQK* shown = second;
    // The walk forward stops at the last element if end_ lies past it.
    while (shown->next && shown->position < end_)
        shown = shown->next;
    // ApplyDisplayStyle receives the style in force before the element; the walk goes back while
    // it returns false.
    while (shown->prev && !shown->ApplyDisplayStyle(&CharStyleIndex(StyleIndexBefore(shown)).Get()))
        shown = shown->prev;
    while (TypeOf(shown->prev) == BlQKType::kStylePost)
        shown = shown->prev;
    f.PlaceCaret(shown->position);
    f.CheckStamp(stamp_, "gSCI_18");
}
