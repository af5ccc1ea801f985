/*
 * Draws control backgrounds. The base Background fills an optional brush and tiles an optional
 * pixmap strip downwards. Most subclasses call its Draw first, stop when it reports the background
 * disabled, and then add outlines or two-line bevels with their pens. BackgroundWithSymmPosPM
 * centres its pixmap instead. BackgroundSet builds one collection of these from a GrCont and a
 * LookSet and publishes itself through backgroundSet while it lives.
 */
#include "graphics/Backgrounds.h"

#include <algorithm>

#include "foundation/Requirement.h"
#include "graphics/Selections.h"

// Set by the BackgroundSet constructor. It is cleared only by the destructor of the set it points
// at.
BackgroundSet* backgroundSet = nullptr;

namespace {

// Gives an inverted rectangle when a and b do not overlap, for example (0,0,10,10) with
// (20,0,30,10) gives left 20 and right 10. IsEmpty treats such a rectangle as empty.
Rectl Intersection(const Rectl& a, const Rectl& b) {
    return Rectl(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                 std::min(a.bottom, b.bottom));
}
// Right and bottom are exclusive, so a rectangle whose left equals its right covers no pixels.
bool IsEmpty(const Rectl& r) { return r.left >= r.right || r.top >= r.bottom; }

}  // namespace

void Background::SetBrush(SolidBrush* b) {
    // Setting a brush also enables the background, so Draw stops returning false.
    brush = b;
    enabled = 1;
}

SolidBrush* Background::GetBrush() {
    Requirement(brush != nullptr, "Bckgr_00");
    return brush;
}

// Width the strip takes from the rect's left edge, counting the left inset.
i32 Background::PixmapStripWidth() const { return pixmap ? insetLeft + pixmap->Width() : 0; }
i32 Background::PixmapFrameHeight() const { return pixmap ? pixmap->FrameHeight() : 0; }

void Background::Line(Pen& pen, i32 x1, i32 y1, i32 x2, i32 y2) {
    PenSelection select(*context, pen);
    context->DrawLine(x1, y1, x2, y2);
}

bool Background::Draw(const Rectl& clip, const Rectl& rect, i32 state) {
    // A disabled background draws nothing, and the subclasses that check this skip their own lines
    // as well.
    if (!enabled)
        return false;
    if (brush) {
        Rectl r = Intersection(rect, clip);
        if (!IsEmpty(r))
            context->FillRect(r, *brush);
    }
    if (pixmap) {
        // The tiles are anchored at rect shrunk by the insets, whatever part
        // of it the clip shows, so a partial repaint draws the same pixels as
        // a full one. They run downwards; the strip is not repeated sideways.
        Rectl strip(rect.left + insetLeft, rect.top + insetTop, rect.right - insetRight, rect.bottom - insetBottom);
        Rectl area = Intersection(strip, clip);
        i32 fh = pixmap->FrameHeight();
        if (!IsEmpty(area) && fh > 0) {
            // Skips the tiles that lie wholly above the clip. Example: strip top 10, frame height
            // 16, area top 50: first is 40/16 = 2, so drawing starts at y 42, the tile that
            // reaches into the area.
            i32 first = std::max(0, (area.top - strip.top) / fh);
            // Stops at the first tile that would start at or below the area's bottom. DrawClipped
            // cuts each tile to the area.
            for (i32 i = first; strip.top + i * fh < area.bottom; ++i)
                pixmap->DrawClipped(area, strip.left, strip.top + i * fh, state);
        }
    }
    return true;
}

bool BgndBPer1l::Draw(const Rectl& clip, const Rectl& rect, i32 state) {
    if (!Background::Draw(clip, rect, state))
        return false;
    DrawOutline(clip, rect);
    return true;
}

void BgndBPer1l::DrawOutline(const Rectl& clip, const Rectl& rect) {
    Rectl r = Intersection(clip, rect);
    i32 l = r.left, t = r.top, rt = r.right, b = r.bottom;
    // Below 2 pixels in either direction the opposite edges would fall on the same pixels, so no
    // outline is drawn.
    if (rt - l < 2 || b - t < 2)
        return;
    Line(*pen, l, t, rt - 1, t);
    Line(*pen, l, b - 1, rt - 1, b - 1);
    Line(*pen, l, t, l, b - 1);
    Line(*pen, rt - 1, t, rt - 1, b - 1);
}

bool BgndB1l::Draw(const Rectl& clip, const Rectl& rect, i32 state) {
    if (!Background::Draw(clip, rect, state))
        return false;
    Rectl r = Intersection(clip, rect);
    // Only the bottom edge is drawn, on the last row of the clipped rectangle.
    if (r.right - r.left >= 2 && r.bottom - r.top >= 2)
        Line(*pen, r.left, r.bottom - 1, r.right, r.bottom - 1);
    return true;
}

bool OneLineBorderBackground::Draw(const Rectl& clip, const Rectl& rect, i32 state) {
    if (!Background::Draw(clip, rect, state))
        return false;
    // This bevel follows the clip's edges, not those of rect.
    i32 l = clip.left, t = clip.top, r = clip.right, b = clip.bottom;
    if (r - l < 2 || b - t < 2)
        return true;
    PenWhite white;
    Pen& bottomRight = sunken_ ? static_cast<Pen&>(white) : *pen;
    Pen& topLeft = sunken_ ? *pen : static_cast<Pen&>(white);
    if (!sunken_) {
        Line(bottomRight, l + 1, b - 1, r, b - 1);
        Line(bottomRight, r - 1, t + 1, r - 1, b);
    }
    Line(topLeft, l, t, r - 1, t);
    Line(topLeft, l, t, l, b - 1);
    if (sunken_) {
        Line(bottomRight, l + 1, b - 1, r, b - 1);
        Line(bottomRight, r - 1, t + 1, r - 1, b);
    }
    // The bottom-left and top-right pixels, where the light edge meets the dark one, always end in
    // the corner colour.
    context->SetPixelRef(l, b - 1, corner);
    context->SetPixelRef(r - 1, t, corner);
    return true;
}

bool BgndL2lR2l::Draw(const Rectl& clip, const Rectl& rect, i32 state) {
    if (!Background::Draw(clip, rect, state))
        return false;
    i32 l = clip.left, t = clip.top, r = clip.right, b = clip.bottom;
    // Two full-height columns on each side of the clip, pen1 and pen2 at the left and pen3 and
    // pen4 at the right. No minimum size is checked here.
    Line(*pen1, l, t, l, b);
    Line(*pen2, l + 1, t, l + 1, b);
    Line(*pen3, r - 2, t, r - 2, b);
    Line(*pen4, r - 1, t, r - 1, b);
    return true;
}

bool BgndLT2lRB2l::Draw(const Rectl& clip, const Rectl& rect, i32 state) {
    if (!Background::Draw(clip, rect, state))
        return false;
    i32 l = clip.left, t = clip.top, r = clip.right, b = clip.bottom;
    // Below 4 pixels the inner frame, inset by one, would cross the outer one.
    if (r - l < 4 || b - t < 4)
        return true;
    Line(*pen1, l, t, l, b);
    Line(*pen1, l, t, r, t);
    Line(*pen2, l + 1, t + 1, l + 1, b - 1);
    Line(*pen2, l + 1, t + 1, r - 1, t + 1);
    Line(*pen3, r - 2, t + 2, r - 2, b - 2);
    Line(*pen3, r - 2, b - 2, l + 1, b - 2);
    Line(*pen4, r - 1, t + 1, r - 1, b - 1);
    Line(*pen4, r - 1, b - 1, l, b - 1);
    return true;
}

bool BackgroundWithSymmPosPM::Draw(const Rectl& clip, const Rectl& rect, i32 state) {
    // Unlike the base Draw, this ignores enabled. It returns false only when rect and clip do not
    // overlap.
    Rectl r = Intersection(rect, clip);
    if (IsEmpty(r))
        return false;
    if (brush)
        context->FillRect(r, *brush);
    if (pixmap) {
        i32 room = rect.bottom - rect.top - pixmap->FrameHeight();
        // Centres the frame vertically. Example: rect height 20 with frame 15 gives room 5 and
        // half 2; frame 25 gives room -5 and half -3.
        i32 half = room >= 0 ? room / 2 : -((-room + 1) / 2);  // rounded towards minus infinity
        pixmap->DrawClipped(clip, rect.left + insetLeft, rect.top + half, state);
    }
    return true;
}

Rectl BackgroundWithIntRectBPer1l::InnerRect(const Rectl& rect) const {
    // The offsets are added to each edge, so a negative right or bottom offset shrinks the rect.
    // The requirements reject a result of negative width or height.
    Rectl in(rect.left + offsets.left, rect.top + offsets.top, rect.right + offsets.right, rect.bottom + offsets.bottom);
    Requirement(in.right - in.left >= 0, "Rl_00");
    Requirement(in.bottom - in.top >= 0, "Rl_01");
    return in;
}

bool BackgroundWithIntRectBPer1l::Draw(const Rectl& clip, const Rectl& rect, i32 state) {
    // The outer result is not checked: the inner background draws even when the outer one drew
    // nothing.
    BackgroundWithSymmPosPM::Draw(clip, rect, state);
    inner.Draw(clip, InnerRect(rect), state);
    return true;
}

void BackgroundWithIntRectBPer1l::DrawPerimeter(const Rectl& clip, const Rectl& rect) {
    inner.DrawOutline(clip, InnerRect(rect));
}

// The four arrow buttons keep pointers to the arrow strips, so those strips must already be built
// when the buttons are.
BackgroundSet::BackgroundSet(GrCont& gc, LookSet& look)
    : context(&gc),
      arrowUp(gc, u16{551}, 2),
      arrowDown(gc, u16{552}, 2),
      arrowLeft(gc, u16{553}, 2),
      arrowRight(gc, u16{554}, 2),
      raised(&gc, true, look.faceBrush, nullptr, &look.blackPen, &look.cornerColour),
      raisedDisabled(&gc, false, nullptr, nullptr, &look.blackPen, &look.cornerColour),
      sunken(&gc, true, &look.sunkenFaceBrush, nullptr, &look.darkShadowPen, &look.cornerColour),
      panel(&gc, true, look.lightFaceBrush, nullptr),
      twoLineFrame(&gc, true, look.faceBrush, nullptr, &look.lightShadowPen, &look.whitePen, &look.shadowPen,
                   &look.blackPen),
      arrowUpButton(&gc, true, nullptr, &arrowUp),
      arrowDownButton(&gc, true, nullptr, &arrowDown),
      arrowLeftButton(&gc, true, nullptr, &arrowLeft),
      arrowRightButton(&gc, true, nullptr, &arrowRight) {
    backgroundSet = this;
}

BackgroundSet::~BackgroundSet() {
    if (backgroundSet == this)
        backgroundSet = nullptr;
    // The strips are members: destroyed in reverse order after this body.
}
