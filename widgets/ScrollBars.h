// The scroll bars. Each is a row or column of five parts (ScrollParts.h):
// start knob, start trough, handle, end trough, end knob. A bar reads from
// the view it scrolls how long the content is, how much of it is visible and
// where the visible part starts, and sizes and places the handle in the
// track between the knobs. A bar never scrolls by itself: its parts call the
// view, the view scrolls and then calls the bar's UpdateHandle and repaints
// it.
//
//   ScrollBarAVert  vertical, in pixels, fixed width (the document view)
//   ScrollBarVert   vertical, in rows, follows its parent's width (lists)
//   ScrollBarHoriz  horizontal, in pixels, fixed height
//
// Terms for a vertical bar (a horizontal one reads left for top): the track
// runs from the start knob's bottom (track start) to the end knob's top
// (track end); the handle offset is the handle's top less the track start.
// After every operation: the knobs sit at the bar's extent ends, the start
// trough runs from the track start to the handle, the end trough from the
// handle to the track end, troughs and handle have their extents equal to
// their rectangles along the bar, and every part shares the bar's extent
// edge across it (right for the vertical bars, bottom for the horizontal).
#pragma once

#include "widgets/FrameColumns.h"
#include "widgets/FrameRows.h"
#include "widgets/ScrollBarLooks.h"
#include "widgets/ScrollParts.h"

class IMouse;
class IScrollView;
class TimerServer;

// The shortest handle: the track a handle of any content keeps to move in.
constexpr i32 kScrollHandleMinLength = 6;

// The part classes of a bar along one axis, from the start, the column or
// row the bar is assembled from, the rectangle's edges along the axis and
// the looks' painters of the start and end knobs.
template <class LinearFrame, class StartKnobPart, class StartTroughPart, class HandlePart, class EndTroughPart,
          class EndKnobPart, LONG RECT::*startEdge, LONG RECT::*endEdge, Background* ScrollBarLooks::*startKnobLook,
          Background* ScrollBarLooks::*endKnobLook>
struct ScrollBarAxis {
    using Linear = LinearFrame;
    using StartKnob = StartKnobPart;
    using StartTrough = StartTroughPart;
    using Handle = HandlePart;
    using EndTrough = EndTroughPart;
    using EndKnob = EndKnobPart;
    static constexpr LONG RECT::*start = startEdge;
    static constexpr LONG RECT::*end = endEdge;
    static constexpr Background* ScrollBarLooks::*startKnobPainter = startKnobLook;
    static constexpr Background* ScrollBarLooks::*endKnobPainter = endKnobLook;
};

using VerticalBar = ScrollBarAxis<FrameVertRTal, ScrollKnobTop, ScrollSpaceTop, ScrollHandleVert, ScrollSpaceBottom,
                                  ScrollKnobBottom, &RECT::top, &RECT::bottom, &ScrollBarLooks::upKnob,
                                  &ScrollBarLooks::downKnob>;
using HorizontalBar = ScrollBarAxis<FrameHorizRTal, ScrollKnobLeft, ScrollSpaceLeft, ScrollHandleHoriz,
                                    ScrollSpaceRight, ScrollKnobRight, &RECT::left, &RECT::right,
                                    &ScrollBarLooks::leftKnob, &ScrollBarLooks::rightKnob>;

// A bar's five parts along one axis and the handle's placement in the
// track between the knobs: what every bar shares.
template <class Axis>
class ScrollBarTrack : public Axis::Linear {
public:
    ~ScrollBarTrack() override = default;

    // Places the handle at offset with length, the troughs around it;
    // false (nothing moved) when that is the current placement. The caller
    // repaints.
    bool PlaceHandle(i32 offset, i32 length);
    // The neutral layout: knobs at the ends, empty troughs beside them, the
    // handle over the whole track; the placement is forgotten.
    void StackParts();

    i32 TrackStart() const { return startKnob.*Axis::end; }
    i32 TrackEnd() const { return endKnob.*Axis::start; }

    // Brings the arrow cursor back over the bar.
    void OnMouseEnter() override;

    IMouse* mouse;
    Rectl partRect;
    IScrollView* view;
    typename Axis::StartKnob startKnob;
    typename Axis::StartTrough startTrough;
    typename Axis::Handle handle;
    typename Axis::EndTrough endTrough;
    typename Axis::EndKnob endKnob;
    i32 placedOffset = -1;
    i32 placedLength = -1;

protected:
    // Every part is partWidth wide and partHeight high; the knobs take the
    // looks' painters of the bar's axis.
    ScrollBarTrack(const Rectl& r, IMouse* mouse, TimerServer* timerServer, IScrollView* view,
                   const ScrollBarLooks& looks, i32 partWidth, i32 partHeight);
    // A bar may grow without limit and never becomes shorter than its knobs
    // plus the shortest handle: the clamp of its end edge's shift.
    i32 ClampEndShift(i32 d);
    // The start (end) edge and its extent edge moved by d, then the parts
    // re-stacked.
    void MoveStartAndRestack(i32 d);
    void MoveEndAndRestack(i32 d);
};

extern template class ScrollBarTrack<VerticalBar>;
extern template class ScrollBarTrack<HorizontalBar>;

// What the two vertical bars share besides the track.
class ScrollBarVertParts : public ScrollBarTrack<VerticalBar> {
public:
    ~ScrollBarVertParts() override = default;

    i32 ClampTopShift(i32 d) override { return -ClampBottomShift(-d); }
    i32 ClampBottomShift(i32 d) override { return ClampEndShift(d); }

protected:
    // The part width is the bar's thickness, the part height the knobs'
    // length.
    ScrollBarVertParts(const Rectl& r, IMouse* mouse, TimerServer* timerServer, IScrollView* view,
                       const ScrollBarLooks& looks, i32 partWidth, i32 partHeight);
    // Places the handle for content, visible and position with the shortest
    // handle m.
    bool PlaceFor(i64 content, i64 visible, i64 position, i32 m);
};

// The document view's vertical bar: pixels; content is the content height
// plus the view's extra height.
class ScrollBarAVert : public ScrollBarVertParts {
public:
    ScrollBarAVert(const Rectl& r, IMouse* mouse, TimerServer* timerServer, IScrollView* view,
                   const ScrollBarLooks& looks, i32 partWidth, i32 partHeight);
    ~ScrollBarAVert() override = default;

    // True when the handle moved or changed its length.
    bool UpdateHandle();
    // The position, in pixels, that a handle starting p pixels after the
    // track start stands for: the first position UpdateHandle places there
    // (content that fits: content × p / track); not limited to the scroll
    // range.
    i32 ContentOffsetFromHandle(i32 p);

    // Nothing for 0; else the edge moves ("SBAV_00" when the bar becomes
    // shorter than its knobs and the shortest handle), the parts are
    // re-stacked and the handle placed again.
    void ShiftTopEdge(i32 d) override;
    void ShiftBottomEdge(i32 d) override;
    // The width never changes.
    void ShiftLeftEdge(i32) override {}
    void ShiftRightEdge(i32) override {}
    i32 ClampLeftShift(i32) override { return 0; }
    i32 ClampRightShift(i32) override { return 0; }
    // Messages reach the parts, never the bar itself.
    void HandleMouse(const WinMsg& msg) override;

private:
    void ShiftEdgeAndPlace(i32 d, bool topEdge);
};

// The list view's vertical bar: rows; content is the line count plus the
// view's extra height.
class ScrollBarVert : public ScrollBarVertParts {
public:
    ScrollBarVert(const Rectl& r, IMouse* mouse, TimerServer* timerServer, IScrollView* view,
                  const ScrollBarLooks& looks, i32 partWidth, i32 partHeight);
    ~ScrollBarVert() override = default;

    // " SBVa2 " when the view stands past its range; the handle is placed
    // all the same.
    bool UpdateHandle();
    // In rows.
    i32 ContentOffsetFromHandle(i32 p);

    // Every move, 0 included, re-stacks the parts and places the handle.
    void ShiftTopEdge(i32 d) override;
    void ShiftBottomEdge(i32 d) override;
    void HandleMouse(const WinMsg& msg) override;

    i32 minHandleLength = kScrollHandleMinLength;
};

class ScrollBarHoriz : public ScrollBarTrack<HorizontalBar> {
public:
    // The part width is the knobs' length, the part height the bar's
    // thickness.
    ScrollBarHoriz(const Rectl& r, IMouse* mouse, TimerServer* timerServer, IScrollView* view,
                   const ScrollBarLooks& looks, i32 partWidth, i32 partHeight);
    ~ScrollBarHoriz() override = default;

    // " SBHa2 " when the view stands past its range; remembers the content
    // width and the divisor for ContentOffsetFromHandle.
    bool UpdateHandle();
    // From the last UpdateHandle: p × content width / (track − shortest
    // handle), so the handle keeps pace with the pointer.
    i32 ContentOffsetFromHandle(i32 p);

    // The edge moves and the parts are re-stacked; the handle fills the
    // track until the view's next UpdateHandle.
    void ShiftLeftEdge(i32 d) override { MoveStartAndRestack(d); }
    void ShiftRightEdge(i32 d) override { MoveEndAndRestack(d); }
    i32 ClampLeftShift(i32 d) override { return -ClampRightShift(-d); }
    i32 ClampRightShift(i32 d) override { return ClampEndShift(d); }
    // The height never changes.
    void ShiftTopEdge(i32) override {}
    void ShiftBottomEdge(i32) override {}
    i32 ClampTopShift(i32) override { return 0; }
    i32 ClampBottomShift(i32) override { return 0; }
    void HandleMouse(const WinMsg& msg) override;

    i32 minHandleLength = kScrollHandleMinLength;
    i32 lastContentWidth = 0;
    i32 lastDivisor = 0;
};
