/*
 * Each query walks the fragment from first by next links and returns at the first match. The
 * repair inserts paragraph elements beside tables at the fragment's edges, and ParagraphStartsIn
 * counts top-level starts by tracking table depth.
 */
#include "editing/FragmentShape.h"

#include "document/BlQK.h"
#include "document/BlQKTagParagr.h"
#include "document/DataQK.h"

namespace FragmentShape {

namespace {

bool IsPost(const BlQK* e) { return e->GetTypeCode() == BlQKType::kStylePost; }

}  // namespace

bool HoldsMoreThanStylePosts(const DataQK& fragment) {
    for (const BlQK* e = fragment.first; e; e = e->next)
        if (!IsPost(e))
            return true;
    return false;
}

bool HoldsStyleTag(const DataQK& fragment) {
    for (const BlQK* e = fragment.first; e; e = e->next)
        if (e->IsStyleTag())
            return true;
    return false;
}

bool HoldsTable(const DataQK& fragment) {
    for (const BlQK* e = fragment.first; e; e = e->next)
        if (e->GetTypeCode() == BlQKType::kTable)
            return true;
    return false;
}

bool IsOneTable(const DataQK& fragment) {
    // Only the two ends are checked; what lies between them is not examined.
    return fragment.first && fragment.last && fragment.first->GetTypeCode() == BlQKType::kTable &&
           fragment.last->GetTypeCode() == BlQKType::kTableEnd;
}

void CloseParagraphsAroundTables(DataQK& fragment, u16 styleRef) {
    BlQK* head = fragment.first;
    // Leading style posts are looked past, so a table after them still gets its paragraph end.
    while (head && IsPost(head))
        head = head->next;
    if (head && head->GetTypeCode() == BlQKType::kTable)
        fragment.InsertBefore(new BlQKTagParagrEnd, head);
    BlQK* tail = fragment.last;
    while (tail && IsPost(tail))
        tail = tail->prev;
    if (tail && tail->GetTypeCode() == BlQKType::kTableEnd)
        fragment.InsertAfter(tail, new BlQKTagParagr(styleRef));
}

int ParagraphStartsIn(const BlQK* first, u32 end) {
    int starts = 0;
    int depth = 0;
    for (const BlQK* e = first; e && e->position < end; e = e->next) {
        switch (e->GetTypeCode()) {
        case BlQKType::kTable:
            // Only an outermost table counts, as one start. For example, paragraph, table,
            // paragraph in a cell, table end, paragraph gives 3.
            if (depth++ == 0)
                ++starts;
            break;
        case BlQKType::kTableEnd:
            // A table end with no open table leaves depth at zero.
            if (depth > 0)
                --depth;
            break;
        case BlQKType::kParagr:
            if (depth == 0)
                ++starts;
            break;
        default:
            break;
        }
    }
    return starts;
}

}  // namespace FragmentShape
