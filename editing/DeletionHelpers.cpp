#include "editing/DeletionHelpers.h"

#include "document/CharStyleIndex.h"
#include "document/DataQK.h"
#include "document/DefaultStyles.h"
#include "editing/RelayoutWindow.h"
#include "view/IScrLine.h"
#include "view/ScrLine.h"
#include "view/Scroll_Iter.h"

namespace DeletionHelpers {

bool IsTableTagType(const BlQK* e) {
    const u32 t = TypeOf(e);
    return t >= BlQKType::kTable && t <= BlQKType::kCellEnd;
}

u16 StyleIndexBefore(const BlQK* e) {
    for (const BlQK* p = e ? e->prev : nullptr; p; p = p->prev)
        if (p->IsStyleTag())
            return p->GetStyleIndex();
    return defaultStyles ? CharStyleIndex(defaultStyles->styleRef.GetCharStyle()).index : 0;
}

bool SameStyle(u16 a, u16 b) { return a == b || CharStyleIndex(a).Equals(CharStyleIndex(b).Get()); }

BlQK* SplitAt(DataQK& document, BlQK* e, u32 offset) {
    if (!e || offset == 0)
        return e;
    if (offset >= e->GetLength())
        return e->next;
    document.SplitElement(e, offset);
    return e->next;
}

int ParagraphStartsBetween(const IScrLine* from, const IScrLine* to) {
    int n = 0;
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

}  // namespace DeletionHelpers
