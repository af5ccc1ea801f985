/*
 * Helpers over the element chain and screen lines for deletions. CloseGap and ReopenGap are
 * paired: CloseGap ends Do by joining the gap's sides, renumbering and relaying out; ReopenGap
 * starts Undo by checking the element at the gap, noting lines, splitting a word there and
 * dropping Do's post.
 */
#include "editing/DeletionHelpers.h"

#include "document/CharStyleIndex.h"
#include "document/DataQK.h"
#include "document/DefaultStyles.h"
#include "editing/CommandFrame.h"
#include "editing/RelayoutWindow.h"
#include "view/IScrLine.h"
#include "view/ScrLine.h"
#include "view/Scroll.h"
#include "view/Scroll_Iter.h"

namespace DeletionHelpers {

bool IsTableTagType(const BlQK* e) {
    const u32 t = TypeOf(e);
    // Relies on the table tag types forming one block from kTable to kCellEnd.
    return t >= BlQKType::kTable && t <= BlQKType::kCellEnd;
}

u16 StyleIndexBefore(const BlQK* e) {
    for (const BlQK* p = e ? e->prev : nullptr; p; p = p->prev)
        if (p->IsStyleTag())
            return p->GetStyleIndex();
    // No style tag before e: the default style's index, or 0 when no default styles exist.
    return defaultStyles ? CharStyleIndex(defaultStyles->styleRef.GetCharStyle()).index : 0;
}

// Different indices can still name equal styles, so the styles are compared too.
bool SameStyle(u16 a, u16 b) { return a == b || CharStyleIndex(a).Equals(CharStyleIndex(b).Get()); }

BlQK* SplitAt(DataQK& document, BlQK* e, u32 offset) {
    if (!e || offset == 0)
        return e;
    // At or past e's end the place starts the next element, with no split.
    if (offset >= e->GetLength())
        return e->next;
    document.SplitElement(e, offset);
    return e->next;
}

int ParagraphStartsBetween(const IScrLine* from, const IScrLine* to) {
    int n = 0;
    // from itself is never counted; to is counted when it starts a paragraph.
    for (const IScrLine* l = from; l && l != to;) {
        l = l->next;
        if (l && RelayoutWindow::StartsParagraph(l))
            ++n;
    }
    return n;
}

IScrLine* LineOf(const Scroll_Iter& at) {
    if (at.InCell())
        return at.CurrentScrLine();
    return at.Line();
}

u32 CloseGap(CommandFrame& f, RelayoutWindow& w, BlQK* before) {
    // Taken before the join, which can lengthen before.
    const u32 gap = before->position + before->GetLength();
    f.document->JoinWithNext(before);
    f.Renumber();
    w.Relayout(f.model, gap);
    return gap;
}

BlQK* ReopenGap(CommandFrame& f, RelayoutWindow& w, u32 ordinal, bool addedPost, bool ready, const char* code) {
    Scroll_Iter at = f.At(ordinal);
    u32 k = 0;
    BlQK* e = CommandFrame::ElementAt(at, &k);
    // With a post the gap must start exactly at it; without, at an element's start or inside a
    // word.
    const bool open = addedPost ? k == 0 && TypeOf(e) == BlQKType::kStylePost : k == 0 || TypeOf(e) == BlQKType::kWord;
    if (!CommandFrame::Require(e && ready && open, code))
        return nullptr;
    // Inside an element its own start; at a start, the element before, whose line a word's head
    // may join.
    w.Note(at, k > 0 ? e->position : (e->prev ? e->prev->position : ordinal), 1);
    e = SplitAt(*f.document, e, k);
    if (addedPost) {
        BlQK* post = e;
        e = e->next;
        // Do's post goes before the run is put back before the element after it.
        f.document->UnlinkAndDelete(post);
    }
    return e;
}

}  // namespace DeletionHelpers
