/*
 * Copies the range from begin_ to end_ to the drop ordinal and deletes that copy on Undo. The
 * constructor takes the selection kind, the drop point (0 when none is seated) and the range. Do
 * moves the ordinals inside paragraphs and checks them. It then builds a DataQK fragment, either
 * by copying a simple range with its starting style or by walking across tables from a paragraph
 * tag. Next it splits the drop element, inserts the fragment, renumbers, records copyEnd_ and
 * joins both seams. Undo splits at copyEnd_ and drop_ and deletes what lies between them. Both
 * methods note a SpanWindow before editing and relayout it afterwards.
 */
#include "editing/CommandCopyInterv.h"

#include "document/CharStyle.h"
#include "document/DataQK.h"
#include "document/BlQKTagTable.h"
#include "editing/CommandFrame.h"
#include "editing/DeletionHelpers.h"
#include "editing/PlaceSplits.h"
#include "editing/SpanWindow.h"
#include "editing/TableCutHelpers.h"
#include "view/IScrSel.h"
#include "view/Scroll.h"
#include "view/SelectionTracker.h"

using namespace DeletionHelpers;

// When no drop point is seated, drop_ is 0.
CommandCopyInterv::CommandCopyInterv(const SelectionTracker& tracker)
    : kind_(tracker.selection.Current() ? tracker.selection.Current()->Kind() : IScrSel::kSimple),
      drop_(tracker.dropPoint.IsSeated() ? tracker.dropPoint.Ordinal() : 0),
      begin_(0),
      end_(0) {
    tracker.selection.RangeOrdinals(begin_, end_);
}

bool CommandCopyInterv::Do(ICommandContext* context) {
    stamp_ = CommandFrame::Stamp(context);
    CommandFrame f(context);
    // Only simple intervals and intervals across tables are accepted; any other kind is refused.
    if (!CommandFrame::Require(kind_ == IScrSel::kSimple || kind_ == IScrSel::kCompound, "CCIr2"))
        return f.Refuse();
    // Only a simple begin is moved inside its paragraph; the begin of an interval across tables is
    // kept as it was recorded.
    if (kind_ == IScrSel::kSimple)
        begin_ = InsideParagraph(f, begin_);
    drop_ = InsideParagraph(f, drop_);
    const Scroll_Iter b = f.At(begin_);
    const Scroll_Iter e = f.At(end_);
    const Scroll_Iter d = f.At(drop_);
    // An interval across tables is never copied into a cell.
    if (kind_ == IScrSel::kCompound && d.InTable())
        return f.Refuse();
    // The drop must lie strictly outside the range. For example, with begin 10 and end 20, drops
    // at 5 or 21 pass, while any drop from 10 to 20 is refused.
    if (!CommandFrame::Require(begin_ < end_ && (drop_ < begin_ || drop_ > end_), "CCIr3") ||
        !CommandFrame::RequireInCellIfInTable(d, "CCIr4") || !CommandFrame::RequireInsideParagraph(d, "CCIr5"))
        return f.Refuse();
    u32 bk = 0, ek = 0, dk = 0;
    BlQK* bElement = CommandFrame::ElementAt(b, &bk);
    BlQK* eElement = CommandFrame::ElementAt(e, &ek);
    BlQK* dElement = CommandFrame::ElementAt(d, &dk);
    if (!CommandFrame::Require(bElement && eElement && dElement, "CCIr6"))
        return f.Refuse();
    // Both styles are read before any split, while the iterators still match the document.
    const CharStyle styleBegin = *b.CurrentStyle();
    const CharStyle styleDrop = *d.CurrentStyle();
    DataQK fragment;
    if (kind_ == IScrSel::kSimple) {
        fragment.AppendCopyOfRangeWithStyle(ElemPos(bElement, bk), styleBegin, ElemPos(eElement, ek));
    } else {
        // The walk starts at the paragraph tag before the range, so that it
        // knows the style in force at the begin.
        BlQK* start = b.InTable() ? static_cast<BlQK*>(TableCutHelpers::TableAt(b)) : bElement;
        if (start && b.InTable())
            start = start->prev;
        while (start && TypeOf(start) != BlQKType::kParagr)
            start = start->prev;
        if (!CommandFrame::Require(start != nullptr, "CCIr7"))
            return f.Refuse();
        fragment.AppendCopyAcrossTables(start, begin_, end_);
    }
    // Style posts alone bring nothing to see: such a copy would leave an
    // empty step, or posts with nothing between them.
    bool content = false;
    // The loop stops at the first content element.
    for (const BlQK* x = fragment.first; x && !content; x = x->next)
        content = x->IsContent();
    if (!content)
        return f.Refuse();
    SpanWindow w;
    // The window is noted before the split, because the split changes the elements around the
    // drop.
    w.Note(f, {drop_});
    BlQK* dropElement = SplitAt(*f.document, dElement, dk);
    // The element before the drop is kept so that the seam in front of the copy can be joined
    // later.
    BlQK* before = dropElement->prev;
    f.document->InsertFragmentBefore(dropElement, styleDrop, fragment);
    f.Renumber();
    // After Renumber, the drop element's position is the first ordinal past the copy; Undo splits
    // there.
    copyEnd_ = dropElement->position;
    // The copy's last element is joined with the drop element, then the element before the drop
    // with the copy's first element.
    f.document->JoinWithNext(dropElement->prev);
    f.document->JoinWithNext(before);
    w.Relayout(f);
    f.PlaceCaret(copyEnd_, CommandFrame::Caret::kShowStyle);
    return true;
}

void CommandCopyInterv::Undo(ICommandContext* context) {
    CommandFrame f(context);
    const Scroll_Iter c = f.At(copyEnd_);
    const Scroll_Iter d = f.At(drop_);
    u32 ck = 0, dk = 0;
    BlQK* cElement = CommandFrame::ElementAt(c, &ck);
    BlQK* dElement = CommandFrame::ElementAt(d, &dk);
    if (!CommandFrame::Require(copyEnd_ > drop_ && cElement && dElement, "CCIu0")) {
        f.Refuse();
        return;
    }
    SpanWindow w;
    w.Note(f, {drop_, copyEnd_});
    // The copy end first: the element at the drop point stays valid.
    BlQK* end = SplitAt(*f.document, cElement, ck);
    // The drop element is split here, at the copy's start.
    BlQK* first = SplitAt(*f.document, dElement, dk);
    BlQK* before = first->prev;
    // This removes the elements from the copy's start up to the element at copyEnd_.
    f.document->DeleteRange(first, end);
    f.Renumber();
    // The seam left where the copy began is joined again.
    f.document->JoinWithNext(before);
    w.Relayout(f);
    f.PlaceCaret(drop_, CommandFrame::Caret::kShowStyle);
    f.CheckStamp(stamp_, "gSCI_15");
}
