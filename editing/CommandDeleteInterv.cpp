#include "editing/CommandDeleteInterv.h"

#include "document/CharStyle.h"
#include "editing/CommandFrame.h"
#include "editing/DeletionHelpers.h"
#include "editing/RelayoutWindow.h"
#include "view/Scroll.h"
#include "view/SelectionTracker.h"

using namespace DeletionHelpers;

CommandDeleteInterv::CommandDeleteInterv(const SelectionTracker& tracker) : begin_(0), end_(0) {
    tracker.selection.RangeOrdinals(begin_, end_);
}

bool CommandDeleteInterv::Do(ICommandContext* context) {
    stamp_ = CommandFrame::Stamp(context);
    CommandFrame f(context);
    if (begin_ >= end_)
        return f.Refuse();
    const Scroll_Iter b = f.At(begin_);
    const Scroll_Iter e = f.At(end_);
    const bool flowOk = InCell() ? b.InCell() && e.InCell() && b.CellContent() == e.CellContent()
                                 : b.IsSeated() && e.IsSeated() && !b.InTable() && !e.InTable();
    if (!CommandFrame::Require(flowOk, "CMCITTr10") || !CommandFrame::RequireInsideParagraph(b, "CMCITTr11") ||
        !CommandFrame::RequireInsideParagraph(e, "CMCITTr12"))
        return f.Refuse();
    u32 bk = 0, ek = 0;
    BlQK* bElement = CommandFrame::ElementAt(b, &bk);
    BlQK* eElement = CommandFrame::ElementAt(e, &ek);
    const CharStyle styleBegin = *b.CurrentStyle();
    const CharStyle styleEnd = *e.CurrentStyle();

    // From the line holding the element before the gap (it may be joined
    // with the element after it) and the line before (what follows the gap
    // may flow back onto it), to the first line after the end's paragraph.
    RelayoutWindow w;
    const BlQK* joinable = bk > 0 ? bElement : bElement->prev;
    w.Note(b, joinable ? joinable->position : begin_, 1, ParagraphStartsBetween(LineOf(b), LineOf(e)));

    // The end first: the begin's element stays the head of a word cut twice.
    BlQK* endElement = SplitAt(*f.document, eElement, ek);
    BlQK* firstElement = SplitAt(*f.document, bElement, bk);
    BlQK* before = firstElement->prev;
    f.document->MoveRangeKeepingStyle(fragment_, firstElement, styleBegin, endElement, styleEnd);
    const bool addedPost = endElement->prev != before;
    start_ = CloseGap(f, w, before);
    // After the style post put before the end element, when there is one.
    afterGap_ = addedPost ? start_ + 1 : start_;
    f.PlaceCaret(CaretAfterDo());
    return true;
}

void CommandDeleteInterv::Undo(ICommandContext* context) {
    CommandFrame f(context);
    RelayoutWindow w;
    const bool addedPost = afterGap_ != start_;
    const bool ready = !fragment_.IsEmpty() && (!addedPost || afterGap_ == start_ + 1);
    BlQK* endElement = ReopenGap(f, w, start_, addedPost, ready, "CMCITTu0");
    if (!endElement) {
        f.Refuse();
        return;
    }
    BlQK* before = endElement->prev;
    BlQK* lastRestored = fragment_.last;
    f.document->TakeOver(fragment_, endElement);
    f.document->JoinWithNext(lastRestored);
    f.document->JoinWithNext(before);
    f.Renumber();
    w.Relayout(f.model, start_);
    f.PlaceCaret(end_);
    f.CheckStamp(stamp_, StampCode());
}
