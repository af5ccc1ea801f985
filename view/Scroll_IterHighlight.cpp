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

Highlightable* Marks(BlQK* e) { return e ? e->Marks() : nullptr; }

void Set(BlQK* e, u32 start, u32 end) {
    if (Highlightable* h = Marks(e)) {
        h->highlightStart = start;
        h->highlightEnd = end;
    }
}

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

bool SameUnmarkable(const Run& r) { return r.a == r.b && !Marks(r.a); }

void Repaint(const Scroll_Iter& from, const Scroll_Iter& to) {
    if (Scroll* owner = from.Owner())
        owner->RepaintElementsAt(from, to);
}

}  // namespace

void Scroll_Iter::HighlightForward(const Scroll_Iter& from, const Scroll_Iter& to, TableList* tables) {
    Requirement(from.Ordinal() < to.Ordinal(), "SIsHOR0");
    const Run r = NormalizedRun(from, to);
    if (Empty(r) || SameUnmarkable(r))
        return;
    if (r.a == r.b) {
        if (Highlightable* h = Marks(r.a)) {
            if (h->IsHighlighted()) {
                Requirement(h->highlightEnd == r.ao, "FQKSsH54");
                h->highlightEnd = r.bo;
            } else {
                Set(r.a, r.ao, r.bo);
            }
        }
        PushTable(r.a, tables);
    } else {
        for (BlQK* e = r.a; e; e = e->next) {
            if (e == r.b) {
                if (Highlightable* h = Marks(e)) {
                    Requirement(!h->IsHighlighted(), "FQKSsH58");
                    Set(e, 0, r.bo);
                }
                PushTable(e, tables);
                break;
            }
            if (e == r.a && r.ao != 0) {
                if (Highlightable* h = Marks(e)) {
                    if (h->IsHighlighted()) {
                        Requirement(h->highlightEnd == r.ao, "FQKSsH5");
                        h->highlightEnd = e->GetLength();
                    } else {
                        Set(e, r.ao, e->GetLength());
                    }
                }
            } else {
                Whole(e);
            }
            PushTable(e, tables);
        }
    }
    Repaint(from, to);
}

void Scroll_Iter::HighlightBackward(const Scroll_Iter& from, const Scroll_Iter& to, TableList* tables) {
    Requirement(from.Ordinal() < to.Ordinal(), "SIsHOL0");
    const Run r = NormalizedRun(from, to);
    if (Empty(r) || SameUnmarkable(r))
        return;
    if (r.a == r.b) {
        if (Highlightable* h = Marks(r.a)) {
            if (h->IsHighlighted()) {
                Requirement(h->highlightStart == r.bo, "FQKSsH53");
                h->highlightStart = r.ao;
            } else {
                Set(r.a, r.ao, r.bo);
            }
        }
        PushTable(r.a, tables);
    } else {
        for (BlQK* e = r.b; e; e = e->prev) {
            if (e == r.a) {
                if (Highlightable* h = Marks(e)) {
                    Requirement(!h->IsHighlighted(), "FQKSsH56");
                    Set(e, r.ao, e->GetLength());
                }
                if (Type(e) == BlQKType::kTable)
                    Requirement(r.ao == 0, "FQKSsH57");
                PushTable(e, tables);
                break;
            }
            if (e == r.b && r.bo != e->GetLength()) {
                if (Highlightable* h = Marks(e)) {
                    if (h->IsHighlighted()) {
                        Requirement(h->highlightStart == r.bo, "FQKSsH51");
                        h->highlightStart = 0;
                    } else {
                        Set(e, 0, r.bo);
                    }
                }
            } else {
                Whole(e);
            }
            PushTable(e, tables);
        }
    }
    Repaint(from, to);
}

void Scroll_Iter::UnhighlightForward(const Scroll_Iter& from, const Scroll_Iter& to, TableList* tables) {
    Requirement(from.Ordinal() < to.Ordinal(), "SIsHOfR0");
    const Run r = NormalizedRun(from, to);
    if (Empty(r) || SameUnmarkable(r))
        return;
    if (r.a == r.b) {
        if (Highlightable* h = Marks(r.a)) {
            Requirement(h->highlightStart == r.ao, "SIsHOfR1");
            if (h->highlightEnd > r.bo)
                h->highlightStart = r.bo;
            else
                Clear(r.a);
        }
        PopTable(r.a, tables);
    } else {
        for (BlQK* e = r.a; e; e = e->next) {
            if (e == r.b) {
                if (Highlightable* h = Marks(e)) {
                    Requirement(h->highlightEnd >= r.bo, "SIsHOfR3");
                    if (h->highlightEnd > r.bo)
                        h->highlightStart = r.bo;
                    else
                        Clear(e);
                }
                PopTable(e, tables);
                break;
            }
            if (e == r.a && r.ao != 0)
                if (Highlightable* h = Marks(e))
                    Requirement(h->highlightStart == r.ao, "SIsHOfR2");
            Clear(e);
            PopTable(e, tables);
        }
    }
    Repaint(from, to);
}

void Scroll_Iter::UnhighlightBackward(const Scroll_Iter& from, const Scroll_Iter& to, TableList* tables) {
    Requirement(from.Ordinal() < to.Ordinal(), "SIsHOfL0");
    const Run r = NormalizedRun(from, to);
    if (Empty(r) || SameUnmarkable(r))
        return;
    if (r.a == r.b) {
        if (Highlightable* h = Marks(r.a)) {
            Requirement(h->highlightEnd == r.bo, "SIsHOfL1");
            if (h->highlightStart < r.ao)
                h->highlightEnd = r.ao;
            else
                Clear(r.a);
        }
        PopTable(r.a, tables);
    } else {
        for (BlQK* e = r.b; e; e = e->prev) {
            if (e == r.a) {
                if (Highlightable* h = Marks(e)) {
                    Requirement(h->highlightStart <= r.ao || !h->IsHighlighted(), "SIsHOfL3");
                    if (h->IsHighlighted() && h->highlightStart < r.ao)
                        h->highlightEnd = r.ao;
                    else
                        Clear(e);
                }
                PopTable(e, tables);
                break;
            }
            if (e == r.b)
                if (Highlightable* h = Marks(e))
                    Requirement(h->highlightEnd == r.bo, "SIsHOfL2");
            Clear(e);
            PopTable(e, tables);
        }
    }
    Repaint(from, to);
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
