// The view model's helpers over runs of screen lines: unlinking a run,
// linking it elsewhere, summing its heights, and checking that the lines
// of the list follow each other without gap or overlap.
#include "document/BlQK.h"
#include "foundation/Requirement.h"
#include "view/IScrLine.h"
#include "view/Scroll.h"

namespace {

// Whether the place (e, k) is the place (n, m): the same, or the end of e
// where its successor n starts.
bool Meets(const BlQK* e, u32 k, const BlQK* n, u32 m) {
    if (!e || !n)
        return false;
    if (e == n)
        return k == m;
    return m == 0 && k >= e->GetLength() && e->next == n;
}

}  // namespace

void Scroll::UnlinkLineRun(IScrLine* first, IScrLine* last) {
    if (!first || !last)
        return;
    lines.UnlinkRun(first, last);
}

void Scroll::LinkLineRunBefore(IScrLine* before, IScrLine* first, IScrLine* last) {
    LinkLineRunAfter(before ? before->prev : lines.last, first, last);
}

void Scroll::LinkLineRunAfter(IScrLine* after, IScrLine* first, IScrLine* last) {
    if (!first || !last)
        return;
    lines.LinkRunAfter(after, first, last);
}

void Scroll::MoveLineRunBefore(IScrLine* before, IScrLine* first, IScrLine* last) {
    UnlinkLineRun(first, last);
    LinkLineRunBefore(before, first, last);
}

void Scroll::MoveLineRunAfter(IScrLine* after, IScrLine* first, IScrLine* last) {
    UnlinkLineRun(first, last);
    LinkLineRunAfter(after, first, last);
}

i32 Scroll::SumLineHeights(const IScrLine* first, const IScrLine* last) const {
    i32 sum = 0;
    for (const IScrLine* l = first; l; l = l->next) {
        sum += l->Height();
        if (l == last)
            break;
    }
    return sum;
}

bool Scroll::CheckLineList() const {
    bool ok = lines.first != nullptr;
    for (const IScrLine* l = lines.first; ok && l && l->next; l = l->next)
        ok = Meets(l->endElement, l->endOffset, l->next->startElement, l->next->startOffset);
    Requirement(ok, "ScSL");
    return ok;
}
