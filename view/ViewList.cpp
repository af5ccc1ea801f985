/*
 * Keeps the document's scroll views in a null-terminated array and passes painting, invalidation,
 * scrollbar and cursor calls to each of them; scrolling and line or page steps go only to the
 * first view. Document points map into each view's window through its pane position and scroll
 * offset. Element parts are drawn into the shared pixmap and then blitted into every view that
 * shows them, while whole lines and ranges draw straight into the shared context under a clip.
 * Most painting paths hold the document lock while they use the shared pixmap and context.
 */
#include "view/ViewList.h"

#include <algorithm>

#include "document/BlQK.h"
#include "document/CharStyleStack.h"
#include "document/DefaultStyles.h"
#include "document/ElementPainting.h"
#include "foundation/ElWithSizes.h"
#include "foundation/Requirement.h"
#include "graphics/ColourWithInverse.h"
#include "graphics/GrCont.h"
#include "graphics/Pixmaps.h"
#include "view/ScrLine.h"
#include "view/ScrTable.h"
#include "view/Scroll_Iter.h"
#include "view/Table_Iter.h"
#include "widgets/IScrollView.h"

// The global list, used where no owning scroll supplies its own views.
ViewList* viewList = nullptr;

namespace {

// The window point of a document point in a view.
POINT ToWindow(IScrollView* v, POINT p) {
    // Example: p = (100, 50), pane at (10, 20) and offset (0, 30) gives the window point (110,
    // 40).
    return {p.x + v->PaneLeft() - v->OffsetX(), p.y + v->PaneTop() - v->OffsetY()};
}

constexpr i32 kFarRight = 1 << 30;

// The width of [from, to) of e with its pen at x, cut at the clip's right
// edge.
i32 ClippedPartWidth(BlQK* e, u32 from, u32 to, i32 x, const CharStyle* style, const Rectl* clip, GrCont* gc) {
    const i32 w = e->GetWidthOfPart(from, to, style, gc);
    // With a clip, the width is cut to the distance from the pen to the clip's right edge. That
    // distance is zero or negative once the pen is past the clip, and PaintClippedPart then paints
    // nothing.
    return clip ? std::min(w, clip->right - x) : w;
}

// Under the lock, with the shared pixmap and context: paint(pixmap, gc, w)
// for [from, to) of e, its pen at x, w being the part's width cut at the
// clip's right edge; nothing when there is no pixmap or nothing is left.
template <class PaintPart>
void PaintClippedPart(BlQK* e, u32 from, u32 to, i32 x, const CharStyle* style, const Rectl* clip, PaintPart paint) {
    DocumentLockScope lock;
    PixmapFast* pixmap = sharedPixmap;
    if (!pixmap || !sharedGrCont)
        return;
    const i32 w = ClippedPartWidth(e, from, to, x, style, clip, pixmap);
    if (w > 0)
        paint(*pixmap, *sharedGrCont, w);
}

// A part w x h with its top left at the document point `at`: in every view
// it meets, paint() draws it into the pixmap (grown to hold it), and the
// piece within the view's pane goes to the window.
template <class PaintIntoPixmap>
void PaintPartInViews(IScrollView* const* views, i16 count, PixmapFast& pixmap, GrCont& gc, POINT at, i32 w, i32 h,
                      PaintIntoPixmap paint) {
    // The pixmap only grows, keeping the larger size in each dimension, so one resize serves every
    // later, smaller part.
    if (pixmap.Width() < w || pixmap.FrameHeight() < h)
        pixmap.Resize(Dim2(std::max(pixmap.Width(), w), std::max(pixmap.FrameHeight(), h)));
    for (i16 i = 0; i < count; ++i) {
        IScrollView* v = views[i];
        const POINT p = ToWindow(v, at);
        const Rectl part(p.x, p.y, p.x + w, p.y + h);
        const Rectl pane = v->PaneRect();
        if (!part.Intersects(pane))
            continue;
        // The part is drawn again for each view it meets.
        paint();
        const Rectl shown(std::max(part.left, pane.left), std::max(part.top, pane.top),
                          std::min(part.right, pane.right), std::min(part.bottom, pane.bottom));
        // The source offset is relative to the part's top-left. Example: part left 90 and pane
        // left 100 blit from pixmap x 10.
        pixmap.BlitToRect(shown.left - p.x, shown.top - p.y, gc, shown.left, shown.top, shown.right, shown.bottom);
    }
}

}  // namespace

// The array starts empty, with its terminator in slot 0.
ViewList::ViewList() : views(new IScrollView*[kCapacity]) { views[0] = nullptr; }

ViewList::~ViewList() { delete[] views; }

void ViewList::AddView(IScrollView* view) {
    // One slot is kept for the nullptr terminator, so at most capacity-1 views fit; a call when
    // full adds nothing.
    const bool room = count < capacity - 1;
    Requirement(room, "SVDB");
    if (!room)
        return;
    views[count++] = view;
    views[count] = nullptr;
}

void ViewList::RemoveView(IScrollView* view) {
    for (i16 i = 0; i < count; ++i) {
        if (views[i] != view)
            continue;
        // The last copy moves the terminator down as well, so the array stays null-terminated.
        // Only the first match is removed, and a view not in the list leaves it unchanged.
        for (i16 k = i; k < count; ++k)
            views[k] = views[k + 1];
        --count;
        return;
    }
}

i32 ViewList::FirstViewWidth() const { return count > 0 ? views[0]->PaneWidth() : 0; }

// Returns the largest bottom, in document y, that any view shows, or 0 when there are no views.
i32 ViewList::VisibleBottom() const {
    i32 bottom = 0;
    for (i16 i = 0; i < count; ++i)
        bottom = std::max(bottom, views[i]->OffsetY() + views[i]->PaneHeight());
    return bottom;
}

void ViewList::ShowY(i32 top, i32 bottom) {
    if (count > 0)
        views[0]->MakeYVisible(top, bottom);
}

void ViewList::ScrollToPosition(const Scroll_Iter& at) { ShowY(at.ScrollTargetY(), at.ScrollTargetBottom()); }

void ViewList::StepFirstView(void (IScrollView::*step)()) {
    if (count > 0)
        (views[0]->*step)();
}

void ViewList::LineDown() { StepFirstView(&IScrollView::StepDown); }
void ViewList::LineUp() { StepFirstView(&IScrollView::StepUp); }
void ViewList::PageDown() { StepFirstView(&IScrollView::PageDown); }
void ViewList::PageUp() { StepFirstView(&IScrollView::PageUp); }

// Calls the member on every view in list order.
#define EACH_VIEW(call)                 \
    for (i16 i = 0; i < count; ++i) {   \
        views[i]->call;                 \
    }

void ViewList::PaintPaneBackgrounds() { EACH_VIEW(PaintPaneBackground()) }
void ViewList::RepaintAllBars() { EACH_VIEW(RepaintBars()) }
void ViewList::RepaintHorizontalBars() { EACH_VIEW(RepaintHorizontalBar()) }
void ViewList::RepaintVerticalBars() { EACH_VIEW(RepaintVerticalBar()) }
void ViewList::UpdateHorizontalBars() { EACH_VIEW(UpdateHorizontalBar()) }
void ViewList::UpdateVerticalBars() { EACH_VIEW(UpdateVerticalBar()) }
void ViewList::UpdateBars() {
    for (i16 i = 0; i < count; ++i) {
        views[i]->UpdateHorizontalBar();
        views[i]->UpdateVerticalBar();
    }
}
void ViewList::SetCursorArrow() { EACH_VIEW(SetCursorArrow()) }
void ViewList::SetCursorIBeam() { EACH_VIEW(SetCursorIBeam()) }
void ViewList::SetCursorSizeWE() { EACH_VIEW(SetCursorSizeWE()) }
void ViewList::SetCursorSizeNS() { EACH_VIEW(SetCursorSizeNS()) }

#undef EACH_VIEW

void ViewList::DrawVerticalLine(i32 x, i32 y1, i32 y2) { DrawAxisLine(true, x, y1, y2); }

void ViewList::DrawHorizontalLine(i32 y, i32 x1, i32 x2) { DrawAxisLine(false, y, x1, x2); }

// The coordinates are copied for each view, because the map-and-clip call rewrites them in place
// into that view's window coordinates. A view whose clip leaves nothing draws nothing, and with no
// shared context no view draws.
void ViewList::DrawAxisLine(bool vertical, i32 at, i32 from, i32 to) {
    GrCont* gc = sharedGrCont;
    for (i16 i = 0; i < count && gc; ++i) {
        i32 m = at, a = from, b = to;
        if (vertical ? views[i]->MapClipVerticalSegment(m, a, b) : views[i]->MapClipHorizontalSegment(m, a, b)) {
            if (vertical)
                gc->DrawLine(m, a, m, b);
            else
                gc->DrawLine(a, m, b, m);
        }
    }
}

void ViewList::FillRect(const Rectl& r, const ColourWithInverse& c) {
    GrCont* gc = sharedGrCont;
    for (i16 i = 0; i < count && gc; ++i) {
        // Each view maps its own copy of the rectangle.
        Rectl m(r);
        if (views[i]->MapClipRect(m))
            gc->FillRect(m, c);
    }
}

void ViewList::FillRectInCell(const Scroll_Iter& at, const Rectl& r, const ColourWithInverse& c) {
    DocumentLockScope lock;
    // Inside a table cell only the part within the cell is filled.
    const Table_Iter* table = at.TableIter();
    if (table && table->InCell() && table->TableLine()) {
        Rectl cell;
        table->TableLine()->CellRect(&cell, table->TableOrigin(), table->Column(), table->Row());
        const Rectl part(std::max(r.left, cell.left), std::max(r.top, cell.top), std::min(r.right, cell.right),
                         std::min(r.bottom, cell.bottom));
        // An empty overlap with the cell fills nothing.
        if (part.left >= part.right || part.top >= part.bottom)
            return;
        FillRect(part, c);
        return;
    }
    FillRect(r, c);
}

void ViewList::InvalidateRect(const Rectl& r) {
    for (i16 i = 0; i < count; ++i)
        views[i]->RepaintDocumentRect(r);
}

void ViewList::RepaintLineInViews(const ScrLine* line, POINT origin) {
    DocumentLockScope lock;
    GrCont* gc = sharedGrCont;
    if (!gc)
        return;
    // The band is as wide as the owner's secondWidth and as high as the line. Each view clips the
    // line's drawing to its mapped band and draws at the line's window origin.
    const i32 width = line->Owner()->secondWidth;
    for (i16 i = 0; i < count; ++i) {
        IScrollView* v = views[i];
        Rectl band(origin.x, origin.y, origin.x + width, origin.y + line->Height());
        if (!v->MapClipRect(band))
            continue;
        GrContClipGuard clip(*gc, band);
        line->DrawLine(ToWindow(v, origin), nullptr);
    }
}

void ViewList::PaintElementPart(BlQK* e, u32 from, u32 to, POINT pen, i32* lineHeight, i32 descent,
                                const CharStyle* style, const StyleParagr* paragraphStyle, const Rectl* clip) {
    PaintClippedPart(e, from, to, pen.x, style, clip, [&](PixmapFast& pixmap, GrCont& gc, i32 w) {
        *lineHeight = std::max(*lineHeight, e->GetHeightOfPart(from, to, style, &pixmap));
        const POINT zero{0, 0};
        PaintPartInViews(views, count, pixmap, gc, pen, w, *lineHeight,
                         [&] { e->Paint(from, to, &zero, *lineHeight, descent, style, paragraphStyle, &pixmap); });
    });
}

void ViewList::PaintWavePart(BlQK* e, u32 from, u32 to, POINT pen, i32 ascent, i32 descent, i32 value,
                             const CharStyle* style, const StyleParagr* paragraphStyle, const Rectl* clip) {
    PaintClippedPart(e, from, to, pen.x, style, clip, [&](PixmapFast& pixmap, GrCont& gc, i32 w) {
        // The wave is drawn in the pixmap with its baseline at ascent, and the part's top lies
        // ascent above the pen, ascent+descent high.
        const POINT base{0, ascent};
        PaintPartInViews(views, count, pixmap, gc, POINT{pen.x, pen.y - ascent}, w, ascent + descent, [&] {
            e->PaintWave(from, to, &base, ascent, descent, value, style, paragraphStyle, &pixmap);
        });
    });
}

// When the caret is inside an element, or its x differs from the rect's left, the rect is simply
// invalidated. Otherwise the line's text is redrawn from the caret to the right until past the
// rect or the line's end, and the rest of the line is filled with the background.
void ViewList::RepaintCaretArea(const Scroll_Iter& at, const Rectl& rect) {
    // Inside a table cell only the part within the cell.
    Rectl r(rect);
    if (const Table_Iter* table = at.TableIter(); table && table->InCell() && table->TableLine()) {
        Rectl cell;
        table->TableLine()->CellRect(&cell, table->TableOrigin(), table->Column(), table->Row());
        r.Set(std::max(r.left, cell.left), std::max(r.top, cell.top), std::min(r.right, cell.right),
              std::min(r.bottom, cell.bottom));
        if (r.left >= r.right || r.top >= r.bottom)
            return;
    }
    if (at.InsideElement()) {
        InvalidateRect(r);
        return;
    }
    DocumentLockScope lock;
    const POINT p = at.Point();
    if (p.x != r.left) {
        InvalidateRect(r);
        return;
    }
    const ScrLine* line = at.CurrentScrLine();
    const ScrLine_Iter* it = at.TextIter();
    if (!line || !it)
        return;
    i32 lineHeight = line->ContentHeight();
    const i32 descent = line->Descent();
    const StyleParagr* paragraphStyle = it->ParagraphStyle();
    CharStyleStack styles(it->Styles());
    POINT pen = p;
    GrCont* gc = sharedGrCont;
    // Only the first element starts at the caret offset, and only the line's end element stops at
    // the line's end offset.
    for (BlQK* e = at.Element(); e; e = e->next) {
        const bool last = e == line->endElement;
        const u32 from = e == at.Element() ? at.Offset() : 0;
        const u32 to = last ? line->endOffset : e->GetLength();
        if (from < to) {
            const CharStyle* style = &styles.GetTop();
            const i32 w = e->GetWidthOfPart(from, to, style, gc);
            if (w > 0)
                PaintElementPart(e, from, to, pen, &lineHeight, descent, style, paragraphStyle, &r);
            // The style stack is updated only after an element is taken whole, from offset 0 to
            // its length.
            if (from == 0 && to == e->GetLength())
                styles.PushIfStylePost(e);
            pen.x += w;
            // Once the pen passes the rect's right edge, nothing more is drawn or filled.
            if (pen.x >= r.right)
                return;
        }
        if (last)
            break;
    }
    if (defaultStyles)
        FillRectInCell(at, Rectl(pen.x, pen.y, pen.x + kFarRight, pen.y + lineHeight), defaultStyles->background);
}

void ViewList::RepaintRange(const Scroll_Iter& at, BlQK* endElement, u32 endOffset) {
    DocumentLockScope lock;
    GrCont* gc = sharedGrCont;
    if (!gc || !endElement)
        return;
    // The limit is a document ordinal: the end element's position plus the offset, both as given.
    const u32 limit = endElement->position + endOffset;
    if (at.Ordinal() >= limit)
        return;
    for (i16 i = 0; i < count; ++i) {
        IScrollView* v = views[i];
        const Rectl pane = v->PaneRect();
        GrContClipGuard clip(*gc, pane);
        // Each view walks its own copy, starting from the beginning of the position's line.
        Scroll_Iter walk(at);
        walk.ToLineStart();
        // This shift turns document points into this view's window points.
        const POINT shift{v->PaneLeft() - v->OffsetX(), v->PaneTop() - v->OffsetY()};
        for (;;) {
            IScrLine* l = walk.Line();
            if (!l)
                break;
            // Only what the pane shows is drawn: lines above it are passed
            // over, and below its bottom nothing more is visible.
            const POINT o = walk.LineOrigin();
            if (o.y + shift.y >= pane.bottom)
                break;
            if (o.y + shift.y + l->Height() > pane.top) {
                if (l->IsTable()) {
                    // From the position when it stands in this table, else
                    // from the table's start.
                    const Table_Iter* from = at.Line() == l ? at.TableIter() : nullptr;
                    Table_Iter table(at.Owner());
                    if (from)
                        table = *from;
                    else
                        table.Init(static_cast<ScrTable*>(l), o);
                    table.Shift(shift);
                    // True means the limit was reached inside the table, so this view is done.
                    if (table.RepaintUpTo(limit))
                        break;
                } else {
                    const ScrLine* text = walk.CurrentScrLine();
                    Requirement(text != nullptr, "SVDBpI0");
                    if (text)
                        text->DrawLine(POINT{o.x + shift.x, o.y + shift.y}, nullptr);
                }
            }
            // The walk stops after the last line, or at a line that starts at or after the limit.
            if (!walk.NextLine() || walk.Line()->StartOrdinal() >= limit)
                break;
        }
    }
}
