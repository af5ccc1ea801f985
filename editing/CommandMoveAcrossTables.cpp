#include "editing/CommandMoveAcrossTables.h"

#include "document/BlQKStylePost.h"
#include "document/BlQKTagParagr.h"
#include "document/BlQKTagTable.h"
#include "document/BlQKTagTableRow.h"
#include "document/CharStyle.h"
#include "document/DataQK.h"
#include "document/DefaultStyles.h"
#include "editing/CommandFrame.h"
#include "editing/DeletionHelpers.h"
#include "editing/PlaceSplits.h"
#include "editing/SpanWindow.h"
#include "editing/TableCutHelpers.h"
#include "view/Scroll.h"
#include "view/SelectionTracker.h"

using namespace DeletionHelpers;
using namespace TableCutHelpers;

namespace {

u16 DefaultStyleRef() { return defaultStyles ? defaultStyles->styleRef.index : u16(0); }

void ReadTracker(const SelectionTracker& t, u32* drop, u32* begin, u32* end) {
    *drop = t.dropPoint.IsSeated() ? t.dropPoint.Ordinal() : 0;
    t.selection.RangeOrdinals(*begin, *end);
}

// The drop point in body text: with no content from there to its
// paragraph's end, the end tag of that paragraph.
bool DropPlace(const CommandFrame& f, const Scroll_Iter& d, ChainPlace* out) {
    if (!d.IsSeated() || d.InTable())
        return false;
    out->ordinal = d.Ordinal();
    out->element = CommandFrame::ElementAt(d, &out->offset);
    if (!out->element)
        return false;
    // On a paragraph's start tag: just after it.
    if (out->offset == 0 && TypeOf(out->element) == BlQKType::kParagr && out->element->next) {
        out->ordinal = out->element->position + out->element->GetLength();
        out->element = out->element->next;
    }
    const bool inWord = out->offset > 0 && out->offset < out->element->GetLength();
    if (!inWord && !DataQK::ParagraphHasContent(out->offset > 0 ? out->element->next : out->element)) {
        BlQK* e = out->element;
        while (e && TypeOf(e) != BlQKType::kParagrEnd)
            e = e->next;
        if (!e)
            return false;
        if (e != out->element || out->offset > 0) {
            out->element = e;
            out->offset = 0;
            out->ordinal = e->position;
        }
    }
    (void)f;
    return true;
}

BlQKTagTable* TableOfEnd(BlQK* e) {
    return TypeOf(e) == BlQKType::kTableEnd ? static_cast<BlQKTagTableEnd*>(e)->table : nullptr;
}

bool Outside(u32 drop, u32 begin, u32 end) { return drop < begin || drop > end; }

}  // namespace

// ---- from rows of a table into the body text after it

CommandMoveCompoundTableTopInterv::CommandMoveCompoundTableTopInterv(const SelectionTracker& tracker)
    : drop_(0), begin_(0), end_(0) {
    ReadTracker(tracker, &drop_, &begin_, &end_);
}

bool CommandMoveCompoundTableTopInterv::Do(ICommandContext* context) {
    stamp_ = CommandFrame::Stamp(context);
    CommandFrame f(context);
    const Scroll_Iter b = f.At(begin_);
    const Scroll_Iter e = f.At(end_);
    const Scroll_Iter d = f.At(drop_);
    BlQKTagTable* table = TableAt(b);
    BlQKTagTableRow* row = RowTagAfterRowEnd(b);
    ChainPlace pd, pe;
    const bool ok = CommandFrame::Require(table && row && table->end && Outside(drop_, begin_, end_), "CMCTTr0") &&
                    CommandFrame::Require(DropPlace(f, d, &pd), "CMCTTr1") &&
                    CommandFrame::Require(e.IsSeated() && !e.InTable() && e.CurrentParagraph(), "CMCTTr2") &&
                    CommandFrame::RequireInsideParagraph(e, "CMCTTr3");
    if (!ok)
        return f.Refuse();
    pe.ordinal = end_;
    pe.element = CommandFrame::ElementAt(e, &pe.offset);
    const CharStyle styleEnd = *e.CurrentStyle();
    const CharStyle styleDrop = *d.CurrentStyle();
    const StyleParagr* paragraphStyle = e.CurrentParagraph()->GetParagrStyle();
    SpanWindow w;
    w.Note(f, {begin_, end_, drop_, pd.ordinal});
    ChainPlace* places[] = {&pd, &pe};
    if (!CommandFrame::Require(SplitPlaces(*f.document, places, 2) && paragraphStyle, "CMCTTr4"))
        return f.Refuse();
    BlQK* dropEl = pd.at;
    BlQK* endEl = pe.at;
    BlQK* beforeDrop = dropEl->prev;
    BlQKTagTable* tail = nullptr;
    BlQKTagTableEnd* tailEnd = nullptr;
    table->SplitBelow(*f.document, row, &tail, &tailEnd);
    BlQK* lastMoved = endEl->prev;
    dropEl->SpliceBefore(tail, endEl);
    f.document->InsertBefore(new BlQKTagParagrEnd, tail);
    if (!styleEnd.Equals(styleDrop))
        f.document->InsertBefore(new BlQKTagStylePostA(styleDrop), dropEl);
    f.document->InsertBefore(new BlQKTagParagr(styleEnd, *paragraphStyle), endEl);
    f.Renumber();
    dropStart_ = EndOf(beforeDrop);
    dropEnd_ = dropEl->position;
    runEnd_ = EndOf(lastMoved);
    cutEnd_ = endEl->position;
    f.document->JoinWithNext(lastMoved);
    w.Relayout(f);
    f.PlaceCaret(dropEnd_);
    return true;
}

void CommandMoveCompoundTableTopInterv::Undo(ICommandContext* context) {
    CommandFrame f(context);
    ChainPlace start = PlaceAt(f, dropStart_);
    ChainPlace runEnd = PlaceAt(f, runEnd_);
    ChainPlace dropEnd = PlaceAt(f, dropEnd_);
    ChainPlace cutEnd = PlaceAt(f, cutEnd_);
    BlQK* tableEnd = cutEnd.element && cutEnd.element->prev ? cutEnd.element->prev->prev : nullptr;
    BlQKTagTable* table = TableOfEnd(tableEnd);
    const bool ok = start.offset == 0 && TypeOf(start.element) == BlQKType::kParagrEnd &&
                    TypeOf(start.element->next) == BlQKType::kTable && cutEnd.offset == 0 &&
                    TypeOf(cutEnd.element->prev) == BlQKType::kParagr && table && runEnd.element && dropEnd.element;
    if (!CommandFrame::Require(ok, "CMCTTu0")) {
        f.Refuse();
        return;
    }
    const bool forward = drop_ > end_;
    SpanWindow w;
    w.Note(f, {dropStart_, dropEnd_, cutEnd_, table->position + 1});
    ChainPlace* places[] = {&runEnd, &dropEnd};
    SplitPlaces(*f.document, places, runEnd_ == dropEnd_ ? 1 : 2);
    if (runEnd_ == dropEnd_)
        dropEnd.at = runEnd.at;
    BlQK* paragraphEnd = start.element;
    BlQK* before = paragraphEnd->prev;
    BlQK* tail = paragraphEnd->next;
    BlQK* dropEl = dropEnd.at;
    BlQK* runEndEl = runEnd.at;
    BlQK* lastMoved = runEndEl->prev;
    BlQK* endEl = cutEnd.element;
    f.document->UnlinkAndDelete(paragraphEnd);
    if (runEndEl != dropEl)
        f.document->DeleteRange(runEndEl, dropEl);
    f.document->UnlinkAndDelete(endEl->prev);
    endEl->SpliceBefore(tail, dropEl);
    table->MergeWithNext(*f.document);
    f.Renumber();
    if (forward) {
        f.document->JoinWithNext(before);
        f.document->JoinWithNext(lastMoved);
    } else {
        f.document->JoinWithNext(lastMoved);
        f.document->JoinWithNext(before);
    }
    w.Relayout(f);
    f.PlaceCaret(drop_);
    f.CheckStamp(stamp_, "gSCI_28");
}

// ---- from body text into rows of the table after it

CommandMoveCompoundTopTableInterv::CommandMoveCompoundTopTableInterv(const SelectionTracker& tracker)
    : drop_(0), begin_(0), end_(0) {
    ReadTracker(tracker, &drop_, &begin_, &end_);
}

bool CommandMoveCompoundTopTableInterv::Do(ICommandContext* context) {
    stamp_ = CommandFrame::Stamp(context);
    CommandFrame f(context);
    const Scroll_Iter b = f.At(begin_);
    const Scroll_Iter e = f.At(end_);
    const Scroll_Iter d = f.At(drop_);
    BlQKTagTable* table = TableAt(e);
    BlQKTagTableRow* row = RowTagAfterRowEnd(e);
    ChainPlace pd, pb;
    const bool ok = CommandFrame::Require(table && row && table->end && Outside(drop_, begin_, end_), "CMCTTr5") &&
                    CommandFrame::Require(DropPlace(f, d, &pd), "CMCTTr6") &&
                    CommandFrame::Require(b.IsSeated() && !b.InTable(), "CMCTTr7") &&
                    CommandFrame::RequireInsideParagraph(b, "CMCTTr8");
    if (!ok)
        return f.Refuse();
    pb.ordinal = begin_;
    pb.element = CommandFrame::ElementAt(b, &pb.offset);
    const CharStyle styleBegin = *b.CurrentStyle();
    const CharStyle styleDrop = *d.CurrentStyle();
    SpanWindow w;
    w.Note(f, {begin_, end_, drop_, pd.ordinal});
    ChainPlace* places[] = {&pd, &pb};
    if (!CommandFrame::Require(SplitPlaces(*f.document, places, 2), "CMCTTr9"))
        return f.Refuse();
    BlQK* dropEl = pd.at;
    BlQK* beginEl = pb.at;
    BlQK* beforeDrop = dropEl->prev;
    BlQK* beforeBegin = beginEl->prev;
    BlQKTagTable* head = nullptr;
    BlQKTagTableEnd* headEnd = nullptr;
    table->SplitAbove(&head, &headEnd, *f.document, row);
    f.document->InsertBefore(new BlQKTagParagr(DefaultStyleRef()), table);
    // The moved text keeps its look: it starts behind a post of its own
    // style.
    if (!styleBegin.Equals(styleDrop))
        f.document->InsertBefore(new BlQKTagStylePostA(styleBegin), dropEl);
    dropEl->SpliceBefore(beginEl, table);
    f.document->InsertBefore(new BlQKTagParagrEnd, table);
    f.Renumber();
    dropStart_ = EndOf(beforeDrop);
    dropEnd_ = dropEl->position;
    cutStart_ = EndOf(beforeBegin);
    runStart_ = beginEl->position;
    f.document->JoinWithNext(beforeDrop);
    w.Relayout(f);
    f.PlaceCaret(dropEnd_);
    return true;
}

void CommandMoveCompoundTopTableInterv::Undo(ICommandContext* context) {
    CommandFrame f(context);
    ChainPlace start = PlaceAt(f, dropStart_);
    ChainPlace runStart = PlaceAt(f, runStart_);
    ChainPlace dropEnd = PlaceAt(f, dropEnd_);
    ChainPlace cut = PlaceAt(f, cutStart_);
    BlQK* table = cut.element ? cut.element->next : nullptr;
    const bool ok = cut.offset == 0 && TypeOf(cut.element) == BlQKType::kParagrEnd &&
                    TypeOf(table) == BlQKType::kTable && dropEnd.offset == 0 && dropEnd.element &&
                    TypeOf(dropEnd.element->prev) == BlQKType::kParagr && start.element && runStart.element;
    if (!CommandFrame::Require(ok, "CMCTTu1")) {
        f.Refuse();
        return;
    }
    const bool forward = drop_ > end_;
    SpanWindow w;
    w.Note(f, {dropStart_, dropEnd_, cutStart_, table->position + 1});
    ChainPlace* places[] = {&start};
    SplitPlaces(*f.document, places, 1);
    BlQK* before = start.at->prev;
    BlQK* runEl = runStart_ == dropStart_ ? start.at : runStart.element;
    BlQK* dropEl = dropEnd.element;
    BlQK* beforeBegin = cut.element->prev;
    if (before->next != runEl)
        f.document->DeleteRange(before->next, runEl);
    f.document->UnlinkAndDelete(dropEl->prev);
    f.document->UnlinkAndDelete(cut.element);
    table->SpliceBefore(runEl, dropEl);
    static_cast<BlQKTagTable*>(table)->MergeWithPrevious(*f.document);
    f.Renumber();
    if (forward) {
        f.document->JoinWithNext(before);
        f.document->JoinWithNext(beforeBegin);
    } else {
        f.document->JoinWithNext(beforeBegin);
        f.document->JoinWithNext(before);
    }
    w.Relayout(f);
    f.PlaceCaret(drop_);
    f.CheckStamp(stamp_, "gSCI_29");
}

// ---- from rows of one table into rows of a later one

CommandMoveCompoundTableOtherTableInterv::CommandMoveCompoundTableOtherTableInterv(const SelectionTracker& tracker)
    : drop_(0), begin_(0), end_(0) {
    ReadTracker(tracker, &drop_, &begin_, &end_);
}

bool CommandMoveCompoundTableOtherTableInterv::Do(ICommandContext* context) {
    stamp_ = CommandFrame::Stamp(context);
    CommandFrame f(context);
    const Scroll_Iter b = f.At(begin_);
    const Scroll_Iter e = f.At(end_);
    const Scroll_Iter d = f.At(drop_);
    BlQKTagTable* first = TableAt(b);
    BlQKTagTable* second = TableAt(e);
    BlQKTagTableRow* firstRow = RowTagAfterRowEnd(b);
    BlQKTagTableRow* secondRow = RowTagAfterRowEnd(e);
    ChainPlace pd;
    const bool ok = CommandFrame::Require(first && second && first != second && firstRow && secondRow &&
                                              first->end && Outside(drop_, begin_, end_),
                                          "CMCTOr0") &&
                    CommandFrame::Require(DropPlace(f, d, &pd), "CMCTOr1");
    if (!ok)
        return f.Refuse();
    SpanWindow w;
    w.Note(f, {begin_, end_, drop_, pd.ordinal});
    ChainPlace* places[] = {&pd};
    SplitPlaces(*f.document, places, 1);
    BlQK* dropEl = pd.at;
    BlQK* beforeDrop = dropEl->prev;
    BlQKTagTable* tail = nullptr;
    BlQKTagTableEnd* tailEnd = nullptr;
    first->SplitBelow(*f.document, firstRow, &tail, &tailEnd);
    BlQKTagTable* head = nullptr;
    BlQKTagTableEnd* headEnd = nullptr;
    second->SplitAbove(&head, &headEnd, *f.document, secondRow);
    DataQK fragment;
    fragment.Append(new BlQKTagParagrEnd);
    f.document->MoveRunTo(fragment, tail, second);
    fragment.Append(new BlQKTagParagr(DefaultStyleRef()));
    f.document->TakeOver(fragment, dropEl);
    // One empty paragraph between the two tables left.
    f.document->InsertBefore(new BlQKTagParagr(DefaultStyleRef()), second);
    f.document->InsertBefore(new BlQKTagParagrEnd, second);
    f.Renumber();
    dropStart_ = EndOf(beforeDrop);
    dropEnd_ = dropEl->position;
    tableEnd_ = first->end->position;
    w.Relayout(f);
    f.PlaceCaret(dropEnd_);
    return true;
}

void CommandMoveCompoundTableOtherTableInterv::Undo(ICommandContext* context) {
    CommandFrame f(context);
    ChainPlace start = PlaceAt(f, dropStart_);
    ChainPlace dropEnd = PlaceAt(f, dropEnd_);
    ChainPlace firstEnd = PlaceAt(f, tableEnd_);
    BlQKTagTable* first = TableOfEnd(firstEnd.element);
    BlQK* paragraph = first ? first->end->next : nullptr;
    BlQK* paragraphEnd = paragraph ? paragraph->next : nullptr;
    BlQK* second = paragraphEnd ? paragraphEnd->next : nullptr;
    BlQK* added = dropEnd.element ? dropEnd.element->prev : nullptr;
    const bool ok = first && firstEnd.offset == 0 && TypeOf(paragraph) == BlQKType::kParagr &&
                    TypeOf(paragraphEnd) == BlQKType::kParagrEnd && TypeOf(second) == BlQKType::kTable &&
                    TypeOf(second->next) == BlQKType::kRow && start.offset == 0 &&
                    TypeOf(start.element) == BlQKType::kParagrEnd && TypeOf(start.element->next) == BlQKType::kTable &&
                    dropEnd.offset == 0 && TypeOf(added) == BlQKType::kParagr;
    if (!CommandFrame::Require(ok, "CMCTOu0")) {
        f.Refuse();
        return;
    }
    SpanWindow w;
    w.Note(f, {dropStart_, dropEnd_, first->position + 1, second->position + 1});
    BlQK* before = start.element->prev;
    BlQK* tail = start.element->next;
    BlQK* dropEl = dropEnd.element;
    f.document->DeleteRange(paragraph, second);
    second->SpliceBefore(tail, added);
    first->MergeWithNext(*f.document);
    static_cast<BlQKTagTable*>(second)->MergeWithPrevious(*f.document);
    f.document->DeleteRange(start.element, dropEl);
    f.Renumber();
    f.document->JoinWithNext(before);
    w.Relayout(f);
    // At the end of the last paragraph before the restored selection's end.
    f.PlaceCaret(second->prev ? second->prev->position : drop_);
    f.CheckStamp(stamp_, "gSCI_27");
}
