// Painting of a table: the frame of each cell (the padding strips and the
// borders in the gaps), the outer margins, and the whole table in every
// view. The forms named "To" draw on the shared context in its own
// coordinates; the others go through the view list to every view.
#include <algorithm>

#include "document/BlQKTagTable.h"
#include "document/DefaultStyles.h"
#include "document/ElementPainting.h"
#include "foundation/ElWithSizes.h"
#include "foundation/Requirement.h"
#include "graphics/GrCont.h"
#include "graphics/Selections.h"
#include "view/ScrTable.h"
#include "view/ScreenCell.h"
#include "view/Table_Iter.h"
#include "view/ViewList.h"
#include "widgets/IScrollView.h"

namespace {

// A rectangle with no width or no height is not filled.
bool NonEmpty(const Rectl& r) { return r.left < r.right && r.top < r.bottom; }

// This is the page background of the default styles. It is null when no defaults exist, and then
// both painters fill nothing.
const ColourWithInverse* Page() { return defaultStyles ? &defaultStyles->background : nullptr; }

// Drawing through the view list: every view maps and clips.
struct ViewsPainter {
    // The view list maps the document rectangle into each view.
    void Fill(const Rectl& r) const {
        if (viewList && Page() && NonEmpty(r))
            viewList->FillRect(r, *Page());
    }
    void VLine(i32 x, i32 y1, i32 y2) const {
        if (viewList)
            viewList->DrawVerticalLine(x, y1, y2);
    }
    void HLine(i32 y, i32 x1, i32 x2) const {
        if (viewList)
            viewList->DrawHorizontalLine(y, x1, x2);
    }
};

// Drawing on one context in its coordinates.
struct ContextPainter {
    GrCont* gc;
    // gc must not be null; every caller checks sharedGrCont first.
    void Fill(const Rectl& r) const {
        if (Page() && NonEmpty(r))
            gc->FillRect(r, *Page());
    }
    void VLine(i32 x, i32 y1, i32 y2) const { gc->DrawLine(x, y1, x, y2); }
    void HLine(i32 y, i32 x1, i32 x2) const { gc->DrawLine(x1, y, x2, y); }
};

// The four filled strips lie between the cell rectangle R and the content rectangle C: full-width
// strips at the top and bottom, and side strips between them. For example, R = (0,0,100,50) and C
// = (5,4,95,46) gives a top strip of (0,0,100,4).
template <class Painter>
void CellFrame(const ScrTable& t, i16 c, i16 r, POINT p, const Painter& paint) {
    GrCont* gc = sharedGrCont;
    if (!gc || !t.Table() || !Page())
        return;
    Rectl R, C;
    t.CellRect(&R, p, c, r);
    t.ContentRect(&C, p, c, r);
    paint.Fill(Rectl(R.left, R.top, R.right, C.top));
    paint.Fill(Rectl(R.left, C.bottom, R.right, R.bottom));
    paint.Fill(Rectl(R.left, C.top, C.left, C.bottom));
    paint.Fill(Rectl(C.right, C.top, R.right, C.bottom));
    // The gap is drawn as w one-pixel lines just outside R on each side. The horizontal lines
    // reach w past both edges, so they cover the corners.
    const i32 w = t.Gap();
    if (w <= 0)
        return;
    const TableProps& props = t.Table()->props;
    // The pen uses the border colour only when borders are drawn. Otherwise it uses the page
    // colour, which erases the gap.
    ColourPenSelection pen(*gc, props.BordersDrawn() ? props.GetBorderColor() : *Page());
    for (i32 i = 0; i < w; ++i) {
        paint.VLine(R.left - 1 - i, R.top - 1, R.bottom);
        paint.VLine(R.right + i, R.top - 1, R.bottom + 1);
        paint.HLine(R.bottom + i, R.left - w, R.right + w);
        paint.HLine(R.top - 1 - i, R.left - w, R.right + w);
    }
}

}  // namespace

void ScrTable::OuterMarginStrips(POINT p, Rectl out[4]) const {
    const RectMargins& m = table->props.GetOuterMargins();
    const i32 H = GridHeight(), W = GridWidth(), L = LeftOffset();
    // The strips span V, the wider of the owner's second width and the table width. The side
    // strips cover only the grid's height between the margins: 0 is top, 1 bottom, 2 left, 3
    // right.
    const i32 V = std::max(owner ? owner->secondWidth : 0, Width());
    out[0].Set(p.x, p.y, p.x + V, p.y + m.top);
    out[1].Set(p.x, p.y + m.top + H, p.x + V, p.y + m.top + H + m.bottom);
    out[2].Set(p.x, p.y + m.top, p.x + L, p.y + m.top + H);
    out[3].Set(p.x + L + W, p.y + m.top, p.x + V, p.y + m.top + H);
}

void ScrTable::PaintOuterMargins(POINT p) {
    if (!table)
        return;
    // The lock is held while the strips are filled in every view.
    DocumentLockScope lock;
    Rectl strips[4];
    OuterMarginStrips(p, strips);
    for (const Rectl& s : strips)
        ViewsPainter().Fill(s);
}

void ScrTable::PaintOuterMarginsTo(POINT p) {
    if (!table || !sharedGrCont)
        return;
    Rectl strips[4];
    OuterMarginStrips(p, strips);
    for (const Rectl& s : strips)
        ContextPainter{sharedGrCont}.Fill(s);
}

void ScrTable::PaintCellFrame(i16 c, i16 r, POINT p) {
    DocumentLockScope lock;
    CellFrame(*this, c, r, p, ViewsPainter());
}

void ScrTable::PaintCellFrameTo(i16 c, i16 r, POINT p) {
    if (sharedGrCont)
        CellFrame(*this, c, r, p, ContextPainter{sharedGrCont});
}

void ScrTable::RepaintCell(POINT p, i16 c, i16 r) {
    // Real cells only: a placeholder's master is repainted as itself.
    if (ScreenCell* e = At(c, r); !e || e->IsPlaceholder())
        return;
    // With a nonzero cell alignment, the whole cell is repainted through the views; otherwise only
    // its frame is.
    if (table && table->props.CellAlignment() != 0)
        RepaintCellContent(p, c, r);
    else
        PaintCellFrame(c, r, p);
}

void ScrTable::PaintAllCellFrames(POINT p) {
    for (i16 r = 0; r < rows; ++r)
        for (i16 c = 0; c < columns; ++c)
            if (!grid[r][c]->IsPlaceholder())
                PaintCellFrame(c, r, p);
}

void ScrTable::ClearBelowCellContent(POINT p, i16 c, i16 r) {
    Requirement(table && table->props.CellAlignment() == 0, "STf1CB");
    ClearBelowCellContentAnyPlacement(p, c, r);
}

void ScrTable::ClearBelowCellContentAnyPlacement(POINT p, i16 c, i16 r) {
    ScreenCell* e = At(c, r);
    Requirement(e && !e->IsPlaceholder(), "STpCBS");
    if (!e || e->IsPlaceholder())
        return;
    DocumentLockScope lock;
    Rectl R, C;
    CellRect(&R, p, c, r);
    ContentRect(&C, p, c, r);
    // This clears the strip between the content bottom and the cell bottom.
    ViewsPainter().Fill(Rectl(R.left, C.bottom, R.right, R.bottom));
}

void ScrTable::PaintTopBorder(POINT p) {
    if (!table || !sharedGrCont)
        return;
    DocumentLockScope lock;
    ColourPenSelection pen(*sharedGrCont, table->props.GetBorderColor());
    const i32 L = LeftOffset(), W = GridWidth(), top = TopMargin();
    // The top border is Gap lines drawn downward from the top margin; the bottom border is drawn
    // upward from the grid's last line.
    for (i32 i = 0; i < Gap(); ++i)
        ViewsPainter().HLine(p.y + top + i, p.x + L, p.x + L + W);
}

void ScrTable::PaintBottomBorder(POINT p) {
    if (!table || !sharedGrCont)
        return;
    DocumentLockScope lock;
    ColourPenSelection pen(*sharedGrCont, table->props.GetBorderColor());
    const i32 L = LeftOffset(), W = GridWidth(), top = TopMargin(), H = GridHeight();
    for (i32 i = 0; i < Gap(); ++i)
        ViewsPainter().HLine(p.y + top + H - 1 - i, p.x + L, p.x + L + W);
}

void ScrTable::PaintInViews(POINT p, const Rectl& area) {
    GrCont* gc = sharedGrCont;
    if (!viewList || !gc || !grid)
        return;
    DocumentLockScope lock;
    for (i16 i = 0; i < viewList->Count(); ++i) {
        IScrollView* v = viewList->View(i);
        Rectl clip(area);
        // Views where the area is not visible are skipped.
        if (!v->MapClipRect(clip))
            continue;
        // The shift moves document coordinates into this view's pane, taking its scroll offset
        // into account.
        const POINT shift{v->PaneLeft() - v->OffsetX(), v->PaneTop() - v->OffsetY()};
        GrContClipGuard guard(*gc, clip);
        Table_Iter it(gc);
        it.Init(this, POINT{p.x + shift.x, p.y + shift.y});
        it.PaintPart(clip);
    }
}

void ScrTable::PaintInEveryView(POINT p) {
    const i32 V = std::max(owner ? owner->secondWidth : 0, Width());
    PaintInViews(p, Rectl(p.x, p.y, p.x + V, p.y + Height()));
}

void ScrTable::RepaintRowsFrom(POINT p, i16 r) {
    if (r < 0 || r >= rows)
        return;
    const i32 V = std::max(owner ? owner->secondWidth : 0, Width());
    // The area starts Gap above row r, so the border above that row is repainted too.
    const i32 top = p.y + TopMargin() + YAt(r) - Gap();
    PaintInViews(p, Rectl(p.x, top, p.x + V, p.y + Height()));
}

void ScrTable::RepaintAllCells(POINT p) {
    for (i16 r = 0; r < rows; ++r)
        for (i16 c = 0; c < columns; ++c)
            if (!grid[r][c]->IsPlaceholder())
                RepaintCellContent(p, c, r);
}

void ScrTable::RepaintCellContent(POINT p, i16 c, i16 r) {
    if (!At(c, r))
        return;
    Rectl R;
    CellRect(&R, p, c, r);
    const i32 w = Gap();
    // The cell rectangle is widened by the gap so its borders are included.
    PaintInViews(p, Rectl(R.left - w, R.top - w, R.right + w, R.bottom + w));
}
