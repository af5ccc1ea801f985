/*
 * Builds a move from the selection tracker and runs the one move algorithm and its undo shared by
 * the six move classes. Do splits at begin, end and drop, lifts the run with its styles into a
 * fragment and inserts it before the drop element. It records what was added at each seam as a
 * Glue of ordinals and joins the seams. Undo reads the glues back, deletes what they hold or
 * splits again at the empty ones, splices the run back before the cut and joins the seams again.
 */
#include "editing/CommandMoveInterv.h"

#include "document/CharStyle.h"
#include "document/DataQK.h"
#include "editing/CommandFrame.h"
#include "editing/DeletionHelpers.h"
#include "editing/PlaceSplits.h"
#include "editing/SpanWindow.h"
#include "view/Scroll.h"
#include "view/SelectionTracker.h"

using namespace DeletionHelpers;


CommandMoveInterv::CommandMoveInterv(const SelectionTracker& tracker)
    : drop_(tracker.dropPoint.IsSeated() ? tracker.dropPoint.Ordinal() : 0), begin_(0), end_(0) {
    tracker.selection.RangeOrdinals(begin_, end_);
}

CommandMoveCompoundTopTopOrSimpleInterv::CommandMoveCompoundTopTopOrSimpleInterv(const SelectionTracker& tracker)
    : CommandMoveInterv(tracker), plainText_(tracker.selection.IsPlainText() ? 1 : 0) {}

void CommandMoveInterv::PlaceCaret(CommandFrame& f, u32 ordinal) const {
    f.PlaceCaret(ordinal, ShowsStyle() ? CommandFrame::Caret::kShowStyle : CommandFrame::Caret::kDirect);
}

bool CommandMoveInterv::Do(ICommandContext* context) {
    stamp_ = CommandFrame::Stamp(context);
    CommandFrame f(context);
    // Only the begin and the drop are moved inside a paragraph; end_ is checked as it stands.
    begin_ = InsideParagraph(f, begin_);
    drop_ = InsideParagraph(f, drop_);
    const Scroll_Iter b = f.At(begin_);
    const Scroll_Iter e = f.At(end_);
    const Scroll_Iter d = f.At(drop_);
    // The drag layer drops only outside the run, and in a table only
    // inside a cell.
    if (!CommandFrame::Require(begin_ < end_ && (drop_ < begin_ || drop_ > end_), "CMIr0") ||
        !CommandFrame::RequireInCellIfInTable(b, "CMIr1") || !CommandFrame::RequireInCellIfInTable(e, "CMIr2") ||
        !CommandFrame::RequireInCellIfInTable(d, "CMIr3") || !CommandFrame::RequireInsideParagraph(b, "CMIr4") ||
        !CommandFrame::RequireInsideParagraph(e, "CMIr5") || !CommandFrame::RequireInsideParagraph(d, "CMIr6"))
        return f.Refuse();
    // The styles are copied before the split replaces elements.
    const CharStyle styleBegin = *b.CurrentStyle();
    const CharStyle styleEnd = *e.CurrentStyle();
    const CharStyle styleDrop = *d.CurrentStyle();
    ChainPlace pb, pe, pd;
    pb.ordinal = begin_, pb.element = CommandFrame::ElementAt(b, &pb.offset);
    pe.ordinal = end_, pe.element = CommandFrame::ElementAt(e, &pe.offset);
    pd.ordinal = drop_, pd.element = CommandFrame::ElementAt(d, &pd.offset);
    SpanWindow w;
    w.Note(f, {begin_, end_, drop_});
    ChainPlace* places[] = {&pb, &pe, &pd};
    if (!CommandFrame::Require(SplitPlaces(*f.document, places, 3), "CMIr7"))
        return f.Refuse();
    BlQK* beginEl = pb.at;
    BlQK* endEl = pe.at;
    BlQK* dropEl = pd.at;
    BlQK* beforeBegin = beginEl->prev;
    BlQK* beforeDrop = dropEl->prev;

    DataQK fragment;
    f.document->MoveRunWithStyles(fragment, beginEl, styleBegin, endEl, styleEnd);
    // Taken before the fragment is inserted.
    BlQK* lastMoved = fragment.last;
    f.document->InsertFragmentBefore(dropEl, styleDrop, fragment);
    f.Renumber();
    // Each glue spans what was added at a seam. When nothing was added, begin equals end; if
    // beforeDrop ends at 90 and beginEl stands at 90, leading_ is 90 to 90.
    leading_ = {EndOf(beforeDrop), beginEl->position};
    trailing_ = {EndOf(lastMoved), dropEl->position};
    cut_ = {EndOf(beforeBegin), endEl->position};

    // The seams from right to left, so that no element merged into its
    // predecessor is used again.
    if (begin_ <= drop_) {
        f.document->JoinWithNext(lastMoved);
        f.document->JoinWithNext(beforeDrop);
        f.document->JoinWithNext(beforeBegin);
    } else {
        f.document->JoinWithNext(beforeBegin);
        f.document->JoinWithNext(lastMoved);
        f.document->JoinWithNext(beforeDrop);
    }
    w.Relayout(f);
    PlaceCaret(f, trailing_.end);
    return true;
}

void CommandMoveInterv::Undo(ICommandContext* context) {
    CommandFrame f(context);
    const bool forward = begin_ <= drop_;
    // Each seam as the element before it and the element after its glue;
    // an empty seam is a place where Do may have joined two words.
    struct Seam {
        const CommandMoveInterv::Glue* glue = nullptr;
        ChainPlace start;
        ChainPlace after;
        BlQK* before = nullptr;
        BlQK* at = nullptr;
    };
    Seam lead, trail, cut;
    lead.glue = &leading_, trail.glue = &trailing_, cut.glue = &cut_;
    Seam* seams[] = {&lead, &trail, &cut};
    SpanWindow w;
    w.Note(f, {leading_.begin, trailing_.end, cut_.begin, cut_.end});
    ChainPlace* splits[3];
    int n = 0;
    // The run must be non-empty between the leading and trailing glues, and the cut must lie
    // before the drop for a forward move and after it otherwise.
    bool ok = trailing_.begin > leading_.end && (forward ? cut_.end <= leading_.begin : trailing_.end <= cut_.begin);
    for (Seam* s : seams) {
        s->start = PlaceAt(f, s->glue->begin);
        s->after = PlaceAt(f, s->glue->end);
        // An empty glue only needs a split where Do may have joined words; a non-empty one must
        // begin with a style post at an element boundary.
        if (s->glue->begin == s->glue->end)
            splits[n++] = &s->start;
        else
            ok = ok && s->start.offset == 0 && s->after.offset == 0 && s->start.element && s->after.element &&
                 TypeOf(s->start.element) == BlQKType::kStylePost;
    }
    if (!CommandFrame::Require(ok && SplitPlaces(*f.document, splits, n), "CMIu0")) {
        f.Refuse();
        return;
    }
    for (Seam* s : seams) {
        if (s->glue->begin == s->glue->end) {
            s->at = s->start.at;
            s->before = s->at->prev;
        } else {
            s->before = s->start.element->prev;
            s->at = s->after.element;
        }
    }
    // Deletes each glue's content; at an empty seam before->next is already at, so nothing is
    // deleted.
    for (Seam* s : seams)
        if (s->before->next != s->at)
            f.document->DeleteRange(s->before->next, s->at);
    BlQK* firstMoved = lead.at;
    BlQK* dropEl = trail.at;
    BlQK* lastMoved = trail.before;
    BlQK* endEl = cut.at;
    // Moves firstMoved through lastMoved back before the element at the cut.
    endEl->SpliceBefore(firstMoved, dropEl);
    f.Renumber();
    // The seams are joined right to left, as in Do.
    if (forward) {
        f.document->JoinWithNext(lead.before);
        f.document->JoinWithNext(lastMoved);
        f.document->JoinWithNext(cut.before);
    } else {
        f.document->JoinWithNext(lastMoved);
        f.document->JoinWithNext(cut.before);
        f.document->JoinWithNext(lead.before);
    }
    w.Relayout(f);
    PlaceCaret(f, UndoCaretAtBegin() ? begin_ : drop_);
    f.CheckStamp(stamp_, StampCode());
}
