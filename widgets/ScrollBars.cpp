/*
 * Lays out the five parts of a scroll bar (start knob, start trough, handle, end trough, end knob)
 * and maps between scroll positions and handle placements. The helpers take a BarAxis of member
 * pointers, so the same Stack, Place and AlignAcross code serves both directions, and BarAxes
 * picks the axis for each bar type. ScrollBarTrack builds and stacks the parts and caches the last
 * placement. Each bar reads content, visible and position from its IScrollView, fits the handle
 * with FitHandle and places it through PlaceHandle. ContentOffsetFromHandle turns a handle offset
 * back into a content offset.
 */
#include "widgets/ScrollBars.h"

#include <cstdio>
#include <initializer_list>
#include <limits>

#include "foundation/Requirement.h"
#include "widgets/IMouse.h"
#include "widgets/IScrollView.h"

namespace {

// One axis of a bar: the edges along it and the operations that move them.
struct BarAxis {
    // The same member pointers read both a frame's own rectangle and its extent.
    LONG RECT::*start;
    LONG RECT::*end;
    void (Frame::*move)(i32);
    void (Frame::*setStart)(i32);
    void (Frame::*setEnd)(i32);
    void (Frame::*setExtentStart)(i32);
    void (Frame::*setExtentEnd)(i32);
};

const BarAxis kVertical{&RECT::top,       &RECT::bottom,          &Frame::MoveY,          &Frame::SetTop,
                        &Frame::SetBottom, &Frame::SetExtentTop, &Frame::SetExtentBottom};
const BarAxis kHorizontal{&RECT::left,     &RECT::right,          &Frame::MoveX,         &Frame::SetLeft,
                          &Frame::SetRight, &Frame::SetExtentLeft, &Frame::SetExtentRight};

// The five parts in their order along the bar.
struct BarParts {
    Frame* startKnob;
    Frame* startTrough;
    Frame* handle;
    Frame* endTrough;
    Frame* endKnob;
};

// Clamps a 64-bit result into the i32 range.
i32 Saturated(i64 v) {
    if (v > std::numeric_limits<i32>::max())
        return std::numeric_limits<i32>::max();
    if (v < std::numeric_limits<i32>::min())
        return std::numeric_limits<i32>::min();
    return static_cast<i32>(v);
}

void Move(Frame* part, const BarAxis& a, i32 d) { (part->*a.move)(d); }

// The start of each part's extent (or rectangle) along the axis.
i32 ExtentStart(const Frame* f, const BarAxis& a) { return f->extent.*a.start; }
i32 ExtentEnd(const Frame* f, const BarAxis& a) { return f->extent.*a.end; }
i32 Start(const Frame* f, const BarAxis& a) { return f->*a.start; }
i32 End(const Frame* f, const BarAxis& a) { return f->*a.end; }

// The knobs are pinned to the bar's ends and both troughs collapse to zero length beside them. The
// handle is stretched over the whole track between, until Place narrows it.
void Stack(const Frame& bar, const BarParts& p, const BarAxis& a) {
    Move(p.startKnob, a, ExtentStart(&bar, a) - ExtentStart(p.startKnob, a));

    Move(p.startTrough, a, ExtentEnd(p.startKnob, a) - ExtentStart(p.startTrough, a));
    (p.startTrough->*a.setEnd)(Start(p.startTrough, a));
    (p.startTrough->*a.setExtentEnd)(End(p.startTrough, a));

    Move(p.endKnob, a, ExtentEnd(&bar, a) - ExtentEnd(p.endKnob, a));

    Move(p.endTrough, a, Start(p.endKnob, a) - End(p.endTrough, a));
    (p.endTrough->*a.setExtentStart)(ExtentEnd(p.endTrough, a));
    (p.endTrough->*a.setStart)(ExtentEnd(p.endTrough, a));

    Move(p.handle, a, End(p.startTrough, a) - Start(p.handle, a));
    (p.handle->*a.setEnd)(Start(p.endTrough, a));
    (p.handle->*a.setExtentEnd)(End(p.handle, a));
}

void Place(const BarParts& p, const BarAxis& a, i32 offset, i32 length) {
    // Example: the start knob ends at 16, the offset is 30 and the length 40. The start trough
    // then ends at 46, the handle spans 46..86 and the end trough starts at 86, keeping its own
    // end.
    i32 trackStart = End(p.startKnob, a);
    (p.startTrough->*a.setEnd)(trackStart + offset);
    (p.startTrough->*a.setExtentEnd)(trackStart + offset);
    Move(p.handle, a, End(p.startTrough, a) - Start(p.handle, a));
    (p.handle->*a.setEnd)(Start(p.handle, a) + length);
    (p.handle->*a.setExtentEnd)(Start(p.handle, a) + length);
    (p.endTrough->*a.setStart)(End(p.handle, a));
    (p.endTrough->*a.setExtentStart)(End(p.handle, a));
}

// Each part moved across the bar so that its extent's far edge across is
// the bar's.
void AlignAcross(const Frame& bar, const BarParts& p, const BarAxis& across) {
    for (Frame* f : {p.startKnob, p.startTrough, p.handle, p.endTrough, p.endKnob})
        Move(f, across, ExtentEnd(&bar, across) - ExtentEnd(f, across));
}

struct HandleFit {
    i32 offset;
    i32 length;
    i32 divisor;  // the track left for the handle's offset to move in
};

// The handle for a track T, the shortest handle m, content C, visible V and
// position P. The products can exceed 32 bits for content a few million
// pixels long: they are formed in 64 bits.
HandleFit FitHandle(i32 T, i32 m, i64 C, i64 V, i64 P) {
    // Example: T = 200, m = 20, C = 1000, V = 250, P = 375. Then L = 45, the offset is 135 × 375 /
    // 750 = 67, the length is 65 and the divisor is 180. At P = 750 the handle ends exactly at
    // 200.
    if (T > m && C > V) {
        i64 L = (static_cast<i64>(T - m) * V) / C;
        i64 offset = ((static_cast<i64>(T) - m - L) * P) / (C - V);
        return {Saturated(offset), Saturated(L + m), T - m};
    }
    // When there is no room for a proportional handle, or all the content is visible, the handle
    // fills the track.
    return {0, T, T};
}

// A shortened bar keeps at least its two knobs and the shortest handle.
i32 ClampFarShift(i32 start, i32 end, i32 minimum, i32 d) {
    // Example: start 0, end 100, minimum 52, d = -60 gives -48, leaving a length of exactly 52.
    // The test is done in 64 bits so that it cannot overflow.
    if (static_cast<i64>(end) + d < static_cast<i64>(start) + minimum)
        return start + minimum - end;
    return d;
}

// The axis a bar runs along and the one across it.
template <class Axis>
struct BarAxes;

template <>
struct BarAxes<VerticalBar> {
    static const BarAxis& Along() { return kVertical; }
    static const BarAxis& Across() { return kHorizontal; }
};

template <>
struct BarAxes<HorizontalBar> {
    static const BarAxis& Along() { return kHorizontal; }
    static const BarAxis& Across() { return kVertical; }
};

}  // namespace

// ---------------------------------------------------------------------------
// The track every bar has

template <class Axis>
ScrollBarTrack<Axis>::ScrollBarTrack(const Rectl& r, IMouse* mouse, TimerServer* timerServer, IScrollView* view,
                                     const ScrollBarLooks& looks, i32 partWidth, i32 partHeight)
    : Frame(r, nullptr),
      Axis::Linear(r, nullptr),
      mouse(mouse),
      partRect(0, 0, partWidth, partHeight),
      view(view),
      startKnob(partRect, looks.*Axis::startKnobPainter, mouse, timerServer, view),
      startTrough(partRect, looks.trough, mouse, timerServer, view),
      handle(partRect, looks.handle, mouse, view),
      endTrough(partRect, looks.trough, mouse, timerServer, view),
      endKnob(partRect, looks.*Axis::endKnobPainter, mouse, timerServer, view) {
    // The parts are built at the origin, so each is first moved across onto the bar and stacked
    // along it, and only then added as a child.
    BarParts parts{&startKnob, &startTrough, &handle, &endTrough, &endKnob};
    AlignAcross(*this, parts, BarAxes<Axis>::Across());
    StackParts();
    for (Frame* f : {parts.startKnob, parts.startTrough, parts.handle, parts.endTrough, parts.endKnob})
        this->AddChild(f);
}

template <class Axis>
bool ScrollBarTrack<Axis>::PlaceHandle(i32 offset, i32 length) {
    // An unchanged placement moves nothing and returns false, so the caller can skip a repaint.
    if (offset == placedOffset && length == placedLength)
        return false;
    Place(BarParts{&startKnob, &startTrough, &handle, &endTrough, &endKnob}, BarAxes<Axis>::Along(), offset, length);
    placedOffset = offset;
    placedLength = length;
    return true;
}

template <class Axis>
void ScrollBarTrack<Axis>::StackParts() {
    Stack(*this, BarParts{&startKnob, &startTrough, &handle, &endTrough, &endKnob}, BarAxes<Axis>::Along());
    // Stacking undoes the previous placement, so the cache is set to values no placement matches.
    // The next PlaceHandle then always places the handle.
    placedOffset = -1;
    placedLength = -1;
}

template <class Axis>
void ScrollBarTrack<Axis>::OnMouseEnter() {
    mouse->RestoreCursor();
}

template <class Axis>
i32 ScrollBarTrack<Axis>::ClampEndShift(i32 d) {
    const BarAxis& a = BarAxes<Axis>::Along();
    // The bar's shortest length is the two knobs plus the shortest handle.
    const i32 knobs = (End(&startKnob, a) - Start(&startKnob, a)) + (End(&endKnob, a) - Start(&endKnob, a));
    return ClampFarShift(Start(this, a), End(this, a), knobs + kScrollHandleMinLength, d);
}

template <class Axis>
void ScrollBarTrack<Axis>::MoveStartAndRestack(i32 d) {
    const BarAxis& a = BarAxes<Axis>::Along();
    (this->*a.setStart)(Start(this, a) + d);
    (this->*a.setExtentStart)(ExtentStart(this, a) + d);
    StackParts();
}

template <class Axis>
void ScrollBarTrack<Axis>::MoveEndAndRestack(i32 d) {
    const BarAxis& a = BarAxes<Axis>::Along();
    (this->*a.setEnd)(End(this, a) + d);
    (this->*a.setExtentEnd)(ExtentEnd(this, a) + d);
    StackParts();
}

template class ScrollBarTrack<VerticalBar>;
template class ScrollBarTrack<HorizontalBar>;

// ---------------------------------------------------------------------------
// The vertical bars

ScrollBarVertParts::ScrollBarVertParts(const Rectl& r, IMouse* mouse, TimerServer* timerServer, IScrollView* view,
                                       const ScrollBarLooks& looks, i32 partWidth, i32 partHeight)
    : Frame(r, nullptr), ScrollBarTrack(r, mouse, timerServer, view, looks, partWidth, partHeight) {}

bool ScrollBarVertParts::PlaceFor(i64 content, i64 visible, i64 position, i32 m) {
    HandleFit fit = FitHandle(TrackEnd() - TrackStart(), m, content, visible, position);
    return PlaceHandle(fit.offset, fit.length);
}

ScrollBarAVert::ScrollBarAVert(const Rectl& r, IMouse* mouse, TimerServer* timerServer, IScrollView* view,
                               const ScrollBarLooks& looks, i32 partWidth, i32 partHeight)
    : Frame(r, nullptr), ScrollBarVertParts(r, mouse, timerServer, view, looks, partWidth, partHeight) {}

bool ScrollBarAVert::UpdateHandle() {
    // The sum is formed in 64 bits.
    i64 content = static_cast<i64>(view->ContentHeight()) + view->ExtraHeight();
    return PlaceFor(content, view->PaneHeight(), view->OffsetY(), kScrollHandleMinLength);
}

i32 ScrollBarAVert::ContentOffsetFromHandle(i32 p) {
    const i32 T = TrackEnd() - TrackStart();
    if (T == 0)
        return 0;
    const i64 content = static_cast<i64>(view->ContentHeight()) + view->ExtraHeight();
    const i64 visible = view->PaneHeight();
    const i32 m = kScrollHandleMinLength;
    // Without a proportional handle, the offset is plain proportion. Example: T = 200, content
    // 1000, p = 50 gives 250.
    if (T <= m || content <= visible)
        return Saturated(content * p / T);
    // The placement's own rule turned round: the smallest position whose
    // handle starts at p, so that the handle follows the pointer pixel for
    // pixel and never moves against it.
    const i64 travel = (static_cast<i64>(T) - m) - (static_cast<i64>(T - m) * visible) / content;
    if (travel <= 0)
        return 0;
    const i64 range = content - visible;
    const i64 product = static_cast<i64>(p) * range;
    return Saturated(product >= 0 ? (product + travel - 1) / travel : product / travel);
}

void ScrollBarAVert::ShiftTopEdge(i32 d) { ShiftEdgeAndPlace(d, true); }

void ScrollBarAVert::ShiftBottomEdge(i32 d) { ShiftEdgeAndPlace(d, false); }

void ScrollBarAVert::ShiftEdgeAndPlace(i32 d, bool topEdge) {
    if (d == 0)
        return;
    // This is the bar's length after the shift, checked against the two knobs plus the shortest
    // handle.
    const i32 length = topEdge ? bottom - (top + d) : bottom + d - top;
    Requirement(length >= startKnob.Height() + endKnob.Height() + kScrollHandleMinLength, "SBAV_00");
    if (topEdge)
        MoveStartAndRestack(d);
    else
        MoveEndAndRestack(d);
    // Restacking clears the placement cache, so the handle is always refitted here.
    UpdateHandle();
}

void ScrollBarAVert::HandleMouse(const WinMsg&) {
    std::fputs(" ScrollBarVert this should never happen\n", stdout);
    std::fflush(stdout);
}

ScrollBarVert::ScrollBarVert(const Rectl& r, IMouse* mouse, TimerServer* timerServer, IScrollView* view,
                             const ScrollBarLooks& looks, i32 partWidth, i32 partHeight)
    : Frame(r, nullptr), ScrollBarVertParts(r, mouse, timerServer, view, looks, partWidth, partHeight) {}

bool ScrollBarVert::UpdateHandle() {
    // This bar counts lines, not pixels, and takes its shortest handle from minHandleLength.
    i64 content = static_cast<i64>(view->LineCount()) + view->ExtraHeight();
    i64 visible = view->VisibleLineCount();
    i64 position = view->FirstVisibleLine();
    // The visible lines may run past the content only when the first line shown is 0.
    Requirement(position + visible <= content || position == 0, " SBVa2 ");
    return PlaceFor(content, visible, position, minHandleLength);
}

i32 ScrollBarVert::ContentOffsetFromHandle(i32 p) {
    i32 T = TrackEnd() - TrackStart();
    if (T == 0)
        return 0;
    i64 content = static_cast<i64>(view->LineCount()) + view->ExtraHeight();
    // This is plain proportion, without the inverse fit of ScrollBarAVert. Example: T = 200, 1000
    // lines, p = 50 gives 250.
    return Saturated(content * p / T);
}

void ScrollBarVert::ShiftTopEdge(i32 d) {
    // The parts are restacked for the new top edge, then the handle is refitted.
    MoveStartAndRestack(d);
    UpdateHandle();
}

void ScrollBarVert::ShiftBottomEdge(i32 d) {
    MoveEndAndRestack(d);
    UpdateHandle();
}

void ScrollBarVert::HandleMouse(const WinMsg&) { std::fputs(" ScrollBarVert ", stderr); }

// ---------------------------------------------------------------------------
// The horizontal bar

ScrollBarHoriz::ScrollBarHoriz(const Rectl& r, IMouse* mouse, TimerServer* timerServer, IScrollView* view,
                               const ScrollBarLooks& looks, i32 partWidth, i32 partHeight)
    : Frame(r, nullptr), ScrollBarTrack(r, mouse, timerServer, view, looks, partWidth, partHeight) {}

bool ScrollBarHoriz::UpdateHandle() {
    i64 content = view->ContentWidth();
    i64 visible = view->PaneWidth();
    i64 position = view->OffsetX();
    Requirement(position + visible <= content || position == 0, " SBHa2 ");
    // The content width and the divisor of this placement are kept, so ContentOffsetFromHandle
    // maps with the same values the handle was placed with.
    lastContentWidth = static_cast<i32>(content);
    HandleFit fit = FitHandle(TrackEnd() - TrackStart(), minHandleLength, content, visible, position);
    lastDivisor = fit.divisor;
    return PlaceHandle(fit.offset, fit.length);
}

i32 ScrollBarHoriz::ContentOffsetFromHandle(i32 p) {
    if (lastDivisor == 0)
        return 0;
    // Example: p = 45, content 2000, divisor 180 gives 500. An empty track gives 0.
    return Saturated(static_cast<i64>(p) * lastContentWidth / lastDivisor);
}

void ScrollBarHoriz::HandleMouse(const WinMsg&) { Requirement(false, "SBH_0"); }

