/*
 * Shows the document in a pane by shifting document coordinates by pane.left - x and pane.top - y,
 * then clipping to the pane. Repaints go through the model's PaintRect with that same shift.
 * Scrolling changes only y and repaints the whole visible area.
 */
#include "view/testsupport/PaneView.h"

#include <algorithm>

i32 PaneView::ContentWidth() { return model->secondWidth; }
i32 PaneView::ContentHeight() { return model->height; }

void PaneView::RepaintAll() { RepaintDocumentRect(Rectl(x, y, x + PaneWidth(), y + PaneHeight())); }

// Example: with pane.top 10 and y 30, a document top of 40 lands at 20. The result is false when
// nothing is left after clipping.
bool PaneView::MapClipRect(Rectl& r) {
    const i32 dx = pane.left - x, dy = pane.top - y;
    r.Set(std::max(r.left + dx, pane.left), std::max(r.top + dy, pane.top), std::min(r.right + dx, pane.right),
          std::min(r.bottom + dy, pane.bottom));
    return r.left < r.right && r.top < r.bottom;
}

// The segment is dropped when its x falls outside [left, right) or its y range misses the pane;
// otherwise its ends are clamped.
bool PaneView::MapClipVerticalSegment(i32& sx, i32& y1, i32& y2) {
    sx += pane.left - x;
    y1 += pane.top - y;
    y2 += pane.top - y;
    if (sx < pane.left || sx >= pane.right || y2 <= pane.top || y1 >= pane.bottom)
        return false;
    y1 = std::max(y1, pane.top);
    y2 = std::min(y2, pane.bottom);
    return true;
}

bool PaneView::MapClipHorizontalSegment(i32& sy, i32& x1, i32& x2) {
    sy += pane.top - y;
    x1 += pane.left - x;
    x2 += pane.left - x;
    if (sy < pane.top || sy >= pane.bottom || x2 <= pane.left || x1 >= pane.right)
        return false;
    x1 = std::max(x1, pane.left);
    x2 = std::min(x2, pane.right);
    return true;
}

void PaneView::RepaintDocumentRect(const Rectl& r) {
    Rectl c(r);
    if (MapClipRect(c))
        model->PaintRect(pane.left - x, pane.top - y, c);
}

// Clamps to between 0 and the content height plus ExtraHeight minus the pane height. For a 280 px
// pane, content 400 and extra 245, the limit is 645, so 500 becomes 365. If the pane is at least
// as tall as the limit, y stays 0. An unchanged y skips the repaint.
void PaneView::ScrollToY(i32 ny) {
    i32 ty = std::max(0, ny);
    const i32 limit = ContentHeight() + ExtraHeight();
    if (PaneHeight() + ty > limit)
        ty = PaneHeight() >= limit ? 0 : limit - PaneHeight();
    if (ty == y)
        return;
    y = ty;
    RepaintAll();
}

void PaneView::MakeYVisible(i32 top, i32 bottom) { ScrollToY(OffsetShowing(y, PaneHeight(), top, bottom)); }
