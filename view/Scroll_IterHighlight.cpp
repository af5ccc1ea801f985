// Marking a selection's highlight on the elements between two positions. The
// walks go over the element chain; each element records its highlighted part
// as [start, end), (0, 0) meaning none. Tables are highlighted by the
// selection itself: here their tags are only collected in the caller's list.
#include "document/BlQKTagTable.h"
#include "foundation/Requirement.h"
#include "view/ElementKinds.h"
#include "view/Scroll.h"
#include "view/Scroll_Iter.h"

using namespace ElementKinds;

namespace {

struct Run {
    BlQK* a = nullptr;
    u32 ao = 0;
    BlQK* b = nullptr;
    u32 bo = 0;
};

// A position at its element's end becomes the next element's start; an end
// at offset 0 becomes the previous element's end.
Run NormalizedRun(const Scroll_Iter& from, const Scroll_Iter& to) {
    Run r{from.Element(), from.Offset(), to.Element(), to.Offset()};
    if (r.a && r.a->next && r.ao >= r.a->GetLength()) {
        r.a = r.a->next;
        r.ao = 0;
    }
    if (r.b && r.b->prev && r.bo == 0) {
        r.b = r.b->prev;
        r.bo = r.b->GetLength();
    }
    return r;
}

// Whether the run is empty after normalising (from at to's boundary).
bool Empty(const Run& r) {
    if (!r.a || !r.b)
        return true;
    return r.a->position + r.ao >= r.b->position + r.bo;
}

bool TakesMarks(const BlQK* e) { return e && e->TakesMarks(); }

void Set(BlQK* e, u32 start, u32 end) { e->SetMarks({start, end}); }

void Whole(BlQK* e) { Set(e, 0, e->GetLength()); }
void Clear(BlQK* e) { Set(e, 0, 0); }

void PushTable(BlQK* e, TableList* tables) {
    if (tables && Type(e) == BlQKType::kTable)
        tables->Push(static_cast<BlQKTagTable*>(e));
}

void PopTable(BlQK* e, TableList* tables) {
    if (tables && Type(e) == BlQKType::kTable)
        tables->Pop();
}

bool SameUnmarkable(const Run& r) { return r.a == r.b && !TakesMarks(r.a); }

void Repaint(const Scroll_Iter& from, const Scroll_Iter& to) {
    if (Scroll* owner = from.Owner())
        owner->RepaintElementsAt(from, to);
}

// The requirement codes a walk reports under: a run inside one element,
// the near end, the far end and, marking backward, a table at the far end
// entered after its start.
struct WalkCodes {
    const char* single;
    const char* nearEnd;
    const char* farEnd;
    const char* farTable = nullptr;
};

// The direction of a walk over a run. Forward it starts at the run's first
// element and ends on its last; backward the other way round. Near and far
// name the run's ends and offsets as the walk meets them.
struct WalkSide {
    bool forward;

    BlQK* NearEnd(const Run& r) const { return forward ? r.a : r.b; }
    BlQK* FarEnd(const Run& r) const { return forward ? r.b : r.a; }
    u32 NearOffset(const Run& r) const { return forward ? r.ao : r.bo; }
    u32 FarOffset(const Run& r) const { return forward ? r.bo : r.ao; }
    BlQK* Step(BlQK* e) const { return forward ? e->next : e->prev; }
    // Whether the near end lies inside its element rather than on the side
    // the walk enters it by.
    bool NearInside(BlQK* e, const Run& r) const { return forward ? r.ao != 0 : r.bo != e->GetLength(); }
    // The offset of the side the walk leaves an element by.
    u32 LeavingSide(BlQK* e) const { return forward ? e->GetLength() : 0; }
    // The part of e from offset to the side the walk leaves it by, and from
    // the side it enters it by to offset.
    void SetToLeavingSide(BlQK* e, u32 offset) const { forward ? Set(e, offset, e->GetLength()) : Set(e, 0, offset); }
    void SetFromEnteringSide(BlQK* e, u32 offset) const { forward ? Set(e, 0, offset) : Set(e, offset, e->GetLength()); }
};

// Marking grows a highlight: its edge on the walk's far side moves on.
struct Marking : WalkSide {
    TableList* tables;
    WalkCodes codes;

    u32& MovingEdge(MarkRange& m) const { return forward ? m.end : m.start; }
    // The marks of e with their moving edge, which stands at from, moved to to.
    void MoveEdge(BlQK* e, MarkRange m, u32 from, u32 to, const char* code) const {
        Requirement(MovingEdge(m) == from, code);
        MovingEdge(m) = to;
        e->SetMarks(m);
    }

    void InOneElement(BlQK* e, const Run& r) const {
        const MarkRange m = e->GetMarks();
        if (m.Any())
            MoveEdge(e, m, NearOffset(r), FarOffset(r), codes.single);
        else
            Set(e, r.ao, r.bo);
    }
    void AtNearEnd(BlQK* e, const Run& r) const {
        if (!NearInside(e, r)) {
            Whole(e);
        } else if (TakesMarks(e)) {
            const MarkRange m = e->GetMarks();
            if (m.Any())
                MoveEdge(e, m, NearOffset(r), LeavingSide(e), codes.nearEnd);
            else
                SetToLeavingSide(e, NearOffset(r));
        }
    }
    void Between(BlQK* e) const { Whole(e); }
    void AtFarEnd(BlQK* e, const Run& r) const {
        if (TakesMarks(e)) {
            Requirement(!e->GetMarks().Any(), codes.farEnd);
            SetFromEnteringSide(e, FarOffset(r));
        }
        if (codes.farTable && Type(e) == BlQKType::kTable)
            Requirement(r.ao == 0, codes.farTable);
    }
    void Collect(BlQK* e) const { PushTable(e, tables); }
};

// Unmarking shrinks a highlight: its edge on the walk's near side moves to
// the far offset, or the whole highlight goes.
struct Unmarking : WalkSide {
    TableList* tables;
    WalkCodes codes;

    u32& MovingEdge(MarkRange& m) const { return forward ? m.start : m.end; }
    // Whether the highlight reaches past the far offset, so that a part of
    // it stays.
    bool ReachesPast(const MarkRange& m, const Run& r) const { return forward ? m.end > r.bo : m.start < r.ao; }
    void ShrinkOrClear(BlQK* e, MarkRange m, const Run& r, bool partStays) const {
        if (partStays) {
            MovingEdge(m) = FarOffset(r);
            e->SetMarks(m);
        } else {
            Clear(e);
        }
    }

    void InOneElement(BlQK* e, const Run& r) const {
        MarkRange m = e->GetMarks();
        Requirement(MovingEdge(m) == NearOffset(r), codes.single);
        ShrinkOrClear(e, m, r, ReachesPast(m, r));
    }
    void AtNearEnd(BlQK* e, const Run& r) const {
        // Forward, a near end on the element's start checks nothing.
        if (!forward || NearInside(e, r))
            if (TakesMarks(e)) {
                MarkRange m = e->GetMarks();
                Requirement(MovingEdge(m) == NearOffset(r), codes.nearEnd);
            }
        Clear(e);
    }
    void Between(BlQK* e) const { Clear(e); }
    void AtFarEnd(BlQK* e, const Run& r) const {
        if (!TakesMarks(e))
            return;
        const MarkRange m = e->GetMarks();
        if (forward) {
            Requirement(m.end >= r.bo, codes.farEnd);
            ShrinkOrClear(e, m, r, ReachesPast(m, r));
        } else {
            Requirement(m.start <= r.ao || !m.Any(), codes.farEnd);
            ShrinkOrClear(e, m, r, m.Any() && ReachesPast(m, r));
        }
    }
    void Collect(BlQK* e) const { PopTable(e, tables); }
};

// The one walk of the four: from the run's near end to its far end, every
// element marked or unmarked and, if it is a table tag, collected; a run
// inside one element is handled on its own. What was met is repainted.
template <class Walker>
void Walk(const Scroll_Iter& from, const Scroll_Iter& to, const char* orderCode, const Walker& w) {
    Requirement(from.Ordinal() < to.Ordinal(), orderCode);
    const Run r = NormalizedRun(from, to);
    if (Empty(r) || SameUnmarkable(r))
        return;
    if (r.a == r.b) {
        if (TakesMarks(r.a))
            w.InOneElement(r.a, r);
        w.Collect(r.a);
    } else {
        BlQK* nearEnd = w.NearEnd(r);
        BlQK* farEnd = w.FarEnd(r);
        for (BlQK* e = nearEnd; e; e = w.Step(e)) {
            if (e == farEnd) {
                w.AtFarEnd(e, r);
                w.Collect(e);
                break;
            }
            if (e == nearEnd)
                w.AtNearEnd(e, r);
            else
                w.Between(e);
            w.Collect(e);
        }
    }
    Repaint(from, to);
}

}  // namespace

void Scroll_Iter::HighlightForward(const Scroll_Iter& from, const Scroll_Iter& to, TableList* tables) {
    Walk(from, to, "SIsHOR0", Marking{{true}, tables, {"FQKSsH54", "FQKSsH5", "FQKSsH58"}});
}

void Scroll_Iter::HighlightBackward(const Scroll_Iter& from, const Scroll_Iter& to, TableList* tables) {
    Walk(from, to, "SIsHOL0", Marking{{false}, tables, {"FQKSsH53", "FQKSsH51", "FQKSsH56", "FQKSsH57"}});
}

void Scroll_Iter::UnhighlightForward(const Scroll_Iter& from, const Scroll_Iter& to, TableList* tables) {
    Walk(from, to, "SIsHOfR0", Unmarking{{true}, tables, {"SIsHOfR1", "SIsHOfR2", "SIsHOfR3"}});
}

void Scroll_Iter::UnhighlightBackward(const Scroll_Iter& from, const Scroll_Iter& to, TableList* tables) {
    Walk(from, to, "SIsHOfL0", Unmarking{{false}, tables, {"SIsHOfL1", "SIsHOfL2", "SIsHOfL3"}});
}

void Scroll_Iter::HighlightWholeForward(const Scroll_Iter& from, const Scroll_Iter& to, TableList* tables) {
    BlQK* end = to.Element();
    for (BlQK* e = from.Element(); e && e != end; e = e->next) {
        Whole(e);
        PushTable(e, tables);
    }
    Repaint(from, to);
}

void Scroll_Iter::HighlightWholeBackward(const Scroll_Iter& from, const Scroll_Iter& to, TableList* tables) {
    BlQK* first = from.Element();
    BlQK* end = to.Element();
    if (first && end && first != end) {
        for (BlQK* e = end->prev; e; e = e->prev) {
            Whole(e);
            PushTable(e, tables);
            if (e == first)
                break;
        }
    }
    Repaint(from, to);
}
