// The chain operations of DataQK: linking, unlinking, copying, moving,
// splitting and joining, with the size account and the play time kept exact.
#include "document/BlQK.h"
#include "document/BlQKStylePost.h"
#include "document/BlQK_WordW.h"
#include "document/ChainPositions.h"
#include "document/CharStyleIndex.h"
#include "document/DataQK.h"
#include "document/DefaultStyles.h"
#include "document/StyleTables.h"
#include "foundation/Requirement.h"

// ---- links

void DataQK::LinkRun(BlQK* head, BlQK* tail, BlQK* before) {
    // Links the already chained run head..tail in front of before, or at the chain's end when
    // before is null; the run's outer links are overwritten, so it must not still sit in a chain.
    // The blocks are told only after the links are set, because Linked reads the run's neighbours.
    BlQK* after = before ? before->prev : last;
    head->prev = after;
    tail->next = before;
    if (after)
        after->next = head;
    else
        first = head;
    if (before)
        before->prev = tail;
    else
        last = tail;
    if (positions_)
        positions_->Linked(head, tail);
}

// The blocks learn of the leaving run before the links change, since Leaving looks at the element
// after tail. The run keeps its own outer links, which LinkRun later overwrites.
void DataQK::CutRun(BlQK* head, BlQK* tail) {
    ChainPositions::Leaving(head, tail);
    if (head->prev)
        head->prev->next = tail->next;
    else
        first = tail->next;
    if (tail->next)
        tail->next->prev = head->prev;
    else
        last = head->prev;
}

// ---- single elements

void DataQK::Append(BlQK* e) {
    LinkRun(e, e, nullptr);
    e->RecomputePosition();
    AccountLinked(e);
}

void DataQK::InsertBefore(BlQK* e, BlQK* before) {
    LinkRun(e, e, before);
    AccountLinked(e);
}

void DataQK::InsertAfter(BlQK* after, BlQK* e) {
    AccountLinked(e);
    LinkRun(e, e, after->next);
}

// The element is taken out of the size account and returned to the caller, who then owns it.
BlQK* DataQK::Unlink(BlQK* e) {
    AccountUnlinked(e);
    CutRun(e, e);
    return e;
}

void DataQK::UnlinkAndDelete(BlQK* e) { delete Unlink(e); }

void DataQK::RemoveLast() {
    if (last)
        UnlinkAndDelete(last);
}

// Deletes from from up to, not including, end; a null end means up to the chain's end. The blocks
// drop the whole run at once, then elements are deleted from the last backward, each prev read
// before its delete: for A B C D, DeleteRange(B, D) deletes C then B and links A to D.
void DataQK::DeleteRange(BlQK* from, BlQK* end) {
    if (from == end)
        return;
    BlQK* before = from->prev;
    BlQK* e = end ? end->prev : last;
    ChainPositions::Leaving(from, e);
    while (true) {
        BlQK* p = e->prev;
        AccountUnlinked(e);
        bool done = e == from;
        delete e;
        if (done)
            break;
        e = p;
    }
    // Both neighbours of the gap are linked to each other.
    if (before)
        before->next = end;
    else
        first = end;
    if (end)
        end->prev = before;
    else
        last = before;
}

// ---- words

void DataQK::SplitElement(BlQK* e, u32 offset) {
    // The offset must lie inside the element; SplitAt leaves the second half as e->next.
    Requirement(offset != 0, "DQKsBQK0");
    i32 old = i32(e->GetStoredSize());
    bool split = e->SplitAt(offset);
    Requirement(split, "DQKsBQK");
    if (!split)
        return;
    // The account changes by the halves' sizes minus the whole's: halves storing 24 and 24 from an
    // element storing 40 add 8.
    AccountSize(i32(e->GetStoredSize()) + i32(e->next->GetStoredSize()) - old);
    if (last == e)
        last = e->next;
}

// Returns 0 when the elements cannot join, otherwise what JoinNext returns; the account drops by
// the size the join saves, and e becomes last if it absorbed the last element.
u32 DataQK::JoinWithNext(BlQK* e) {
    if (!e->CanJoinNext())
        return 0;
    i32 s1 = i32(e->GetStoredSize());
    i32 s2 = i32(e->next->GetStoredSize());
    u32 at = e->JoinNext();
    AccountSize(i32(e->GetStoredSize()) - s1 - s2);
    if (!e->next)
        last = e;
    return at;
}

// Offset 0 inserts before e and an offset at or past its length after it; otherwise e is split, so
// with length 5 and offset 2 the element lands between its first 2 and last 3 characters.
void DataQK::SplitAndInsertBefore(BlQK* e, u32 offset, BlQK* ins) {
    if (offset == 0) {
        InsertBefore(ins, e);
    } else if (offset >= e->GetLength()) {
        InsertAfter(e, ins);
    } else {
        SplitElement(e, offset);
        InsertBefore(ins, e->next);
    }
}

// The neighbours the removal brings together are joined if CanJoinNext allows it.
void DataQK::DeleteElementAndJoin(BlQK* e) {
    BlQK* before = e->prev;
    UnlinkAndDelete(e);
    if (before)
        JoinWithNext(before);
}

void DataQK::InsertCharInWord(BlQK_WordW* w, u32 offset, WCHAR c) {
    i32 old = i32(w->GetStoredSize());
    w->InsertChar(offset, c);
    AccountSize(i32(w->GetStoredSize()) - old);
}

void DataQK::RemoveCharFromWord(BlQK_WordW* w, u32 offset) {
    i32 old = i32(w->GetStoredSize());
    w->RemoveChar(offset);
    AccountSize(i32(w->GetStoredSize()) - old);
}

// ---- whole chains

void DataQK::TakeOver(DataQK& other, BlQK* before) {
    // Links all of other's chain before before, adding its size and duration to this account; an
    // empty other, or this itself, is a no-op. head and tail are read while other still holds the
    // chain.
    if (other.IsEmpty() || &other == this)
        return;
    AccountSize(other.size_);
    duration_.AddRat(other.duration_);
    BlQK* head = other.first;
    BlQK* tail = other.last;
    other.ReleaseChain(this);
    LinkRun(head, tail, before);
}

// ---- copies

void DataQK::AppendCopyOfRun(BlQK* from, BlQK* end) {
    // end must follow from in the chain or be null; a failed clone is reported and skipped.
    for (BlQK* e = from; e != end; e = e->next) {
        BlQK* copy = e->Clone();
        Requirement(copy != nullptr, "DQKcT");
        if (copy)
            Append(copy);
    }
}

// With from at (W1, 3), W1 of length 5, and to at (W3, 2), this appends W1's part from 3 to 5, the
// whole of W2 and W3's first 2; a range inside one element copies only that part, and a to offset
// of 0 copies nothing of to.element.
void DataQK::AppendCopyOfRange(ElemPos from, ElemPos to) {
    BlQK* e = from.element;
    if (from.offset != 0) {
        if (from.element == to.element) {
            if (BlQK* part = e->ClonePart(from.offset, to.offset))
                Append(part);
            return;
        }
        if (BlQK* part = e->ClonePart(from.offset, e->GetLength()))
            Append(part);
        e = e->next;
    }
    AppendCopyOfRun(e, to.element);
    if (to.element && to.offset != 0) {
        if (BlQK* part = to.element->ClonePart(0, to.offset))
            Append(part);
    }
}

void DataQK::AppendCopyOfRangeWithStyle(ElemPos from, const CharStyle& style, ElemPos to) {
    // The copy opens with style unless it starts at an element's beginning and a style tag comes
    // before any content, which the copy then carries itself.
    if (!(from.offset == 0 && StyleTagFollows(from.element)))
        Append(new BlQKTagStylePostA(style));
    AppendCopyOfRange(from, to);
}

// ---- moves

void DataQK::MoveRunTo(DataQK& dest, BlQK* from, BlQK* end) {
    // Moves from up to, not including, end (null for the chain's end) onto dest's end; a dest that
    // is this chain is a no-op.
    if (from == end || &dest == this)
        return;
    BlQK* runLast = end ? end->prev : last;
    CutRun(from, runLast);
    Requirement(dest.last != nullptr || dest.first == nullptr, "DQKmTDQK");
    dest.LinkRun(from, runLast, nullptr);
    // Numbered from where the run lands, accounted in both contents.
    u32 pos = from->prev ? from->prev->position + from->prev->GetLength() : 0;
    i32 destSizeBefore = dest.size_;
    for (BlQK* e = from; e; e = e->next) {
        e->position = pos;
        pos += e->GetLength();
        dest.AccountLinked(e);
        // The duration is subtracted by negating the numerator through unsigned arithmetic: a
        // numerator of 3 becomes 0u - 3, read as i32 -3.
        duration_.Add(i32(0u - u32(e->GetDurationNumerator())), e->GetDurationDenominator());
    }
    // This chain's size drops by exactly what dest gained, keeping the two accounts in step.
    AccountSize(-(dest.size_ - destSizeBefore));
}

void DataQK::MoveRunWithStyles(DataQK& dest, BlQK* from, const CharStyle& startStyle, BlQK* end,
                               const CharStyle& endStyle) {
    // Text after the gap keeps endStyle unless a style tag already follows end.
    dest.Append(new BlQKTagStylePostA(startStyle));
    MoveRunTo(dest, from, end);
    if (!StyleTagFollows(end))
        InsertBefore(new BlQKTagStylePostA(endStyle), end);
}

void DataQK::MoveRangeKeepingStyle(DataQK& dest, BlQK* from, const CharStyle& styleBefore, BlQK* end,
                                   const CharStyle& styleAfter) {
    MoveRunTo(dest, from, end);
    // A style post is needed only where the styles on both sides of the gap differ and no style
    // tag already follows.
    if (styleBefore.Equals(styleAfter) || StyleTagFollows(end))
        return;
    InsertBefore(new BlQKTagStylePostA(styleAfter), end);
}

void DataQK::InsertFragmentBefore(BlQK* before, const CharStyle& wanted, DataQK& fragment) {
    // Read before TakeOver empties fragment.
    u16 endStyle = GetEndStyle(fragment);
    // The fragment's leading style post is dropped when it only repeats wanted.
    if (BlQKTagStylePostA* post = FirstStylePostBeforeContent(fragment.first))
        if (CharStyleIndex(post->GetStyleIndex()).Equals(wanted))
            fragment.UnlinkAndDelete(post);
    TakeOver(fragment, before);
    // After the fragment, wanted is restored unless the fragment already ends in it, a style tag
    // follows, or the element just before is a post of wanted.
    if (CharStyleIndex(endStyle).Equals(wanted) || StyleTagFollows(before))
        return;
    BlQK* p = before ? before->prev : last;
    if (p && p->GetTypeCode() == BlQKType::kStylePost && CharStyleIndex(p->GetStyleIndex()).Equals(wanted))
        return;
    InsertBefore(new BlQKTagStylePostA(wanted), before);
}

void DataQK::MoveRangeTo(DataQK& dest, ElemPos from, ElemPos to) {
    // dest must be empty, both elements must exist, and within one element from must not lie after
    // to.
    Requirement(dest.IsEmpty(), "DQKmTD0");
    bool ordered = from.element && to.element &&
                   (from.element != to.element || from.offset <= to.offset);
    Requirement(ordered, "DQKmTD");
    if (!ordered)
        return;
    // The element after the range, splitting a word that the end cuts.
    BlQK* end;
    // The end is split first: with from and to in one word of length 8 at 2 and 5, splitting at 5
    // keeps from's offset 2 valid in the first piece, whereas splitting at 2 first would move
    // offset 5 into the second piece.
    if (to.offset == 0)
        end = to.element;
    else if (to.offset >= to.element->GetLength())
        end = to.element->next;
    else {
        SplitElement(to.element, to.offset);
        end = to.element->next;
    }
    BlQK* start;
    if (from.offset == 0)
        start = from.element;
    else if (from.offset >= from.element->GetLength())
        start = from.element->next;
    else {
        SplitElement(from.element, from.offset);
        start = from.element->next;
    }
    if (start == end)
        return;
    // The elements on either side of the gap are joined afterwards if they can be.
    BlQK* before = start->prev;
    MoveRunTo(dest, start, end);
    if (before)
        JoinWithNext(before);
}

// ---- ordinals

ElemPos DataQK::Locate(u32 ordinal, BlQK* start) const {
    // Starts at start, or first if null, going back while elements lie past the ordinal, then
    // forward. With elements at 0 of length 3 and at 3 of length 4, ordinal 5 gives (second, 2), 7
    // gives the chain's end (second, 4), and 8 an empty ElemPos.
    BlQK* e = start ? start : first;
    while (e && e->prev && e->position > ordinal)
        e = e->prev;
    for (; e; e = e->next) {
        u32 len = e->GetLength();
        if (ordinal < e->position + len)
            return ElemPos(e, ordinal - e->position);
        if (!e->next && ordinal == e->position + len)
            return ElemPos(e, len);
    }
    return ElemPos();
}

void DataQK::CopyOrdinalRangeTo(DataQK& dest, u32 from, u32 to) {
    ElemPos a = Locate(from);
    // The end search starts at a's element and steps back from there if needed.
    ElemPos b = Locate(to, a.element);
    if (a.element && b.element)
        dest.AppendCopyOfRange(a, b);
}

void DataQK::MoveOrdinalRangeTo(DataQK& dest, u32 from, u32 to) {
    ElemPos a = Locate(from);
    ElemPos b = Locate(to, a.element);
    MoveRangeTo(dest, a, b);
}

// Numbers every element on from start, each at the previous one's position plus its length, and
// accounts each.
void DataQK::RenumberAndAccountAll(u32 start) {
    u32 pos = start;
    for (BlQK* e = first; e; e = e->next) {
        e->position = pos;
        pos += e->GetLength();
        AccountLinked(e);
    }
}

// ---- style queries

bool DataQK::StyleTagFollows(const BlQK* e) {
    // True only when a style tag comes before the next content element; null, or a chain ending
    // first, gives false.
    for (; e; e = e->next) {
        if (e->IsContent())
            return false;
        if (e->IsStyleTag())
            return true;
    }
    return false;
}

BlQKTagStylePostA* DataQK::FirstStylePostBeforeContent(BlQK* e) {
    for (; e; e = e->next) {
        if (e->IsContent())
            return nullptr;
        if (e->GetTypeCode() == BlQKType::kStylePost)
            return static_cast<BlQKTagStylePostA*>(e);
    }
    return nullptr;
}

// Only looks as far as the paragraph's end tag.
bool DataQK::ParagraphHasContent(const BlQK* e) {
    for (; e; e = e->next) {
        if (e->GetTypeCode() == BlQKType::kParagrEnd)
            return false;
        if (e->IsContent())
            return true;
    }
    return false;
}

// The style in force at the chain's end: the last style tag's index, else the default character
// style's, or a plain CharStyle's index when defaultStyles is null.
u16 DataQK::GetEndStyle(const DataQK& d) {
    for (const BlQK* e = d.last; e; e = e->prev)
        if (e->IsStyleTag())
            return e->GetStyleIndex();
    if (defaultStyles)
        return CharStyleIndex(defaultStyles->styleRef.GetCharStyle()).index;
    return CharStyleIndex(CharStyle()).index;
}
