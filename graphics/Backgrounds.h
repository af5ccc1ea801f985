// Background painters: a solid fill, an optional pixmap strip and, in the
// subclasses, one- or two-pixel borders. Painters hold no geometry: a frame
// hands them its clip rectangle, its extent rectangle and a state number
// (the frame of the strip to show).
#pragma once

#include "graphics/GrCont.h"
#include "graphics/LookSet.h"
#include "graphics/Pixmaps.h"

class Background {
public:
    Background(GrCont* gc, bool enabled, SolidBrush* brush, PixmapFast* pixmap)
        : enabled(enabled ? 1 : 0), brush(brush), pixmap(pixmap), context(gc) {}

    virtual void SetBrush(SolidBrush* b);
    virtual SolidBrush* GetBrush();
    virtual bool Draw(const Rectl& clip, const Rectl& rect, i32 state);

    i32 PixmapStripWidth() const;
    i32 PixmapFrameHeight() const;

    u8 enabled;
    SolidBrush* brush;
    PixmapFast* pixmap;
    i32 insetLeft = 0, insetTop = 0, insetRight = 0, insetBottom = 0;
    GrCont* context;

protected:
    // Draws a line with the pen selected through a PenSelection.
    void Line(Pen& pen, i32 x1, i32 y1, i32 x2, i32 y2);
};

// Outline of clip ∩ rect.
class BgndBPer1l : public Background {
public:
    BgndBPer1l(GrCont* gc, bool enabled, SolidBrush* brush, PixmapFast* pixmap, Pen* pen)
        : Background(gc, enabled, brush, pixmap), pen(pen) {}
    bool Draw(const Rectl& clip, const Rectl& rect, i32 state) override;
    // The outline alone (no fill, no strip) of clip ∩ rect.
    void DrawOutline(const Rectl& clip, const Rectl& rect);
    Pen* pen;
};

// A bottom line along clip ∩ rect.
class BgndB1l final : public Background {
public:
    BgndB1l(GrCont* gc, bool enabled, SolidBrush* brush, PixmapFast* pixmap, Pen* pen)
        : Background(gc, enabled, brush, pixmap), pen(pen) {}
    bool Draw(const Rectl& clip, const Rectl& rect, i32 state) override;
    Pen* pen;
};

// The one-line borders of the clip: dark lines along the bottom and right
// and white ones along the top and left (swapped when sunken), with the two
// other corner pixels in the corner colour.
class OneLineBorderBackground : public Background {
public:
    bool Draw(const Rectl& clip, const Rectl& rect, i32 state) override;
    Pen* pen;
    const COLORREF* corner;

protected:
    OneLineBorderBackground(GrCont* gc, bool enabled, SolidBrush* brush, PixmapFast* pixmap, Pen* pen,
                            const COLORREF* corner, bool sunken)
        : Background(gc, enabled, brush, pixmap), pen(pen), corner(corner), sunken_(sunken) {}

private:
    bool sunken_;
};

// Raised.
class BgndBord1l final : public OneLineBorderBackground {
public:
    BgndBord1l(GrCont* gc, bool enabled, SolidBrush* brush, PixmapFast* pixmap, Pen* pen, const COLORREF* corner)
        : OneLineBorderBackground(gc, enabled, brush, pixmap, pen, corner, false) {}
};

// Sunken.
class BgndBord1lrev final : public OneLineBorderBackground {
public:
    BgndBord1lrev(GrCont* gc, bool enabled, SolidBrush* brush, PixmapFast* pixmap, Pen* pen, const COLORREF* corner)
        : OneLineBorderBackground(gc, enabled, brush, pixmap, pen, corner, true) {}
};

// Painters with four pens.
class FourPenBackground : public Background {
public:
    Pen *pen1, *pen2, *pen3, *pen4;

protected:
    FourPenBackground(GrCont* gc, bool enabled, SolidBrush* brush, PixmapFast* pixmap, Pen* p1, Pen* p2, Pen* p3,
                      Pen* p4)
        : Background(gc, enabled, brush, pixmap), pen1(p1), pen2(p2), pen3(p3), pen4(p4) {}
};

// Two lines on the left and two on the right of the clip.
class BgndL2lR2l final : public FourPenBackground {
public:
    BgndL2lR2l(GrCont* gc, bool enabled, SolidBrush* brush, PixmapFast* pixmap, Pen* p1, Pen* p2, Pen* p3, Pen* p4)
        : FourPenBackground(gc, enabled, brush, pixmap, p1, p2, p3, p4) {}
    bool Draw(const Rectl& clip, const Rectl& rect, i32 state) override;
};

// A two-line frame around the clip.
class BgndLT2lRB2l final : public FourPenBackground {
public:
    BgndLT2lRB2l(GrCont* gc, bool enabled, SolidBrush* brush, PixmapFast* pixmap, Pen* p1, Pen* p2, Pen* p3, Pen* p4)
        : FourPenBackground(gc, enabled, brush, pixmap, p1, p2, p3, p4) {}
    bool Draw(const Rectl& clip, const Rectl& rect, i32 state) override;
};

// The strip centred vertically in rect.
class BackgroundWithSymmPosPM : public Background {
public:
    using Background::Background;
    bool Draw(const Rectl& clip, const Rectl& rect, i32 state) override;
};

// An outlined edit box inside rect, moved in by offsets.
class BackgroundWithIntRectBPer1l final : public BackgroundWithSymmPosPM {
public:
    BackgroundWithIntRectBPer1l(GrCont* gc, bool enabled, SolidBrush* brush, PixmapFast* pixmap, SolidBrush* innerBrush,
                                const Rectl& offsets, Pen* activePen, Pen* idlePen)
        : BackgroundWithSymmPosPM(gc, enabled, brush, pixmap),
          inner(gc, true, innerBrush, nullptr, idlePen),
          offsets(offsets.left, offsets.top, offsets.right, offsets.bottom),
          activePen(activePen),
          idlePen(idlePen) {}
    void SetBrush(SolidBrush* b) override { inner.SetBrush(b); }
    SolidBrush* GetBrush() override { return inner.GetBrush(); }
    bool Draw(const Rectl& clip, const Rectl& rect, i32 state) override;
    void DrawPerimeter(const Rectl& clip, const Rectl& rect);

    BgndBPer1l inner;
    Rectl offsets;
    Pen* activePen;
    Pen* idlePen;

private:
    Rectl InnerRect(const Rectl& rect) const;
};

// The shared painters of the editor's windows and the four arrow strips.
class BackgroundSet {
public:
    BackgroundSet(GrCont& gc, LookSet& look);
    ~BackgroundSet();
    BackgroundSet(const BackgroundSet&) = delete;
    BackgroundSet& operator=(const BackgroundSet&) = delete;

    GrCont* context;
    PixmapFast arrowUp, arrowDown, arrowLeft, arrowRight;
    BgndBord1l raised;
    BgndBord1l raisedDisabled;
    BgndBord1lrev sunken;
    Background panel;
    BgndLT2lRB2l twoLineFrame;
    Background arrowUpButton, arrowDownButton, arrowLeftButton, arrowRightButton;
};

extern BackgroundSet* backgroundSet;
