// The view model's painting: a pane from the lines and the forwarders to the
// view list's repaints.
#include "document/DefaultStyles.h"
#include "document/ElementPainting.h"
#include "graphics/GrCont.h"
#include "view/Scroll.h"
#include "view/ViewList.h"

// Takes documentLock, then returns before any drawing if the layout is not made, there is no
// graphics context or there are no lines. A separate iterator, started at the first line with the
// pane origin (x0, y0), walks the clipped area, so the model's own positions are left untouched.
void Scroll::PaintRect(i32 x0, i32 y0, const Rectl& clip) {
    DocumentLockScope lock;
    if (!laidOut || !gc || !lines.first)
        return;
    GrContClipGuard guard(*gc, clip);
    Scroll_Iter scratch(this);
    scratch.SetToFirstLine(this, POINT{x0, y0});
    scratch.PaintArea(clip);
}

void Scroll::InvalidateInViews(const Rectl& r) {
    DocumentLockScope lock;
    if (views)
        views->InvalidateRect(r);
}

void Scroll::RepaintFromIterator(const Scroll_Iter& at, const Rectl& r) {
    if (views)
        views->RepaintCaretArea(at, r);
}

// Splits `to` into the element and offset where the repaint ends.
void Scroll::RepaintElementsAt(const Scroll_Iter& from, const Scroll_Iter& to) {
    RepaintElements(from, to.Element(), to.Offset());
}

// The view list is reached under documentLock, so the range is repainted against lines that cannot
// change meanwhile.
void Scroll::RepaintElements(const Scroll_Iter& from, BlQK* endElement, u32 endOffset) {
    DocumentLockScope lock;
    if (views)
        views->RepaintRange(from, endElement, endOffset);
}
