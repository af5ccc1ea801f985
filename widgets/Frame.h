// The base of every widget the editor draws itself. A frame is a rectangle
// in window pixels (right and bottom exclusive) that is moved and resized
// edge by edge, paints a background and then its contents under the
// document lock, and takes mouse messages as an IMouseReceptor.
//
// Beside its rectangle a frame keeps an extent: the box its background is
// laid out in and the farthest its free edges may move. Which edge is
// anchored and how far a frame may grow is left to the alignment mixins
// (FrameMixins.h): the eight edge operations are pure here.
//
// Frame is a virtual base of every class that derives from it, so that a
// widget combining a container, a mixin and a behaviour has one rectangle.
// As with every virtual base, the most derived class constructs it: a
// widget's constructor names Frame(rectangle, painter) among its
// initialisers; the bases in between leave it alone.
#pragma once

#include "foundation/Rectl.h"
#include "widgets/IMouseReceptor.h"
#include "widgets/IPaintable.h"

class Background;
class Frame;

// How a frame's background is painted: a shared painter (not owned; none
// paints nothing), the frame it belongs to and the frame of the painter's
// pixmap strip to draw.
struct BackgroundRef {
    Background* painter = nullptr;
    Frame* owner = nullptr;
    i32 state = 0;
};

class Frame : public Rectl, public IMouseReceptor, public IPaintable {
public:
    // The rectangle goes into both the outer rectangle and the extent.
    Frame(const Rectl& r, Background* painter);
    explicit Frame(Background* painter);
    explicit Frame(const Rectl& r);
    Frame();
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

    // Nothing for 0; else both edges of the axis and of the extent, through
    // SetLeft, SetRight, SetExtentLeft and SetExtentRight in this order.
    void MoveX(i32 dx) override;
    void MoveY(i32 dy) override;

    // Drawn after the background by Paint and PaintRect.
    virtual void PaintContents() {}
    virtual void PaintContentsIn(const Rectl& clip) { (void)clip; }

    // Called by MoveXNotify and MoveYNotify before the move.
    virtual void BeforeMoveX(i32 dx) { (void)dx; }
    virtual void BeforeMoveX2(i32 dx) { (void)dx; }
    virtual void BeforeMoveY(i32 dy) { (void)dy; }
    virtual void BeforeMoveY2(i32 dy) { (void)dy; }

    virtual i32 LeftShiftLimit(i32 d) { (void)d; return 0; }
    virtual i32 RightShiftLimit(i32 d) { (void)d; return 0; }
    virtual i32 TopShiftLimit(i32 d) { (void)d; return 0; }
    virtual i32 BottomShiftLimit(i32 d) { (void)d; return 0; }

    ~Frame() override = default;

    // Move one edge by d; a shift does no checking of its own: callers ask
    // the matching clamp first and shift by its answer.
    virtual void ShiftLeftEdge(i32 d) = 0;
    virtual void ShiftRightEdge(i32 d) = 0;
    virtual void ShiftTopEdge(i32 d) = 0;
    virtual void ShiftBottomEdge(i32 d) = 0;
    // The part of an edge move d that the frame allows.
    virtual i32 ClampLeftShift(i32 d) = 0;
    virtual i32 ClampRightShift(i32 d) = 0;
    virtual i32 ClampTopShift(i32 d) = 0;
    virtual i32 ClampBottomShift(i32 d) = 0;

    // A left press calls OnLButtonDown, a left release OnLButtonUp; every
    // other message is ignored.
    void HandleMouse(const WinMsg& msg) override;
    // left <= x < right and top <= y < bottom.
    bool HitTest(const WinMsg& msg) override;
    void OnMouseEnter() override {}
    void OnMouseLeave() override {}

    virtual void MoveXNotify(i32 dx);
    virtual void MoveYNotify(i32 dy);

    // The background inside clip ∩ the rectangle, then PaintContentsIn with
    // that intersection; an empty or inverted intersection is passed on as
    // it is, and painters draw nothing for it.
    void PaintRect(const Rectl& clip) override;
    // The background inside the rectangle, then PaintContents.
    void Paint() override;
    virtual void PaintShown() {}
    virtual void ForgetShown() {}

    virtual void SetExtentLeft(i32 v) { extent.left = v; }
    virtual void SetExtentTop(i32 v) { extent.top = v; }
    virtual void SetExtentRight(i32 v) { extent.right = v; }
    virtual void SetExtentBottom(i32 v) { extent.bottom = v; }
    virtual void SetExtentWidth(i32 w) { extent.right = extent.left + w; }
    virtual void SetExtentHeight(i32 h) { extent.bottom = extent.top + h; }
    // Takes effect at the next paint.
    virtual void SetBackgroundState(i32 s) { background.state = s; }

    // The smaller in magnitude of the two limits of the axis.
    virtual i32 HorizShiftLimit(i32 d);
    virtual i32 VertShiftLimit(i32 d);

    const Rectl& Extent() const { return extent; }
    Background* Painter() const { return background.painter; }
    void SetPainter(Background* painter) { background.painter = painter; }

    BackgroundRef background;
    Rectl extent;
};

// The leaf frame: it has no children.
class FrameTerminal : public virtual Frame {
public:
    ~FrameTerminal() override = default;
    IMouseReceptor* ChildAt(const WinMsg& msg) override;
    bool IsLeaf() override { return true; }
};

// The smaller in magnitude of two answers; the first on a tie.
inline i32 SmallerShift(i32 a, i32 b) { return (a < 0 ? -a : a) <= (b < 0 ? -b : b) ? a : b; }
