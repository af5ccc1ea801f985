#include "widgets/FrameMixins.h"

// The clamps work on one axis: `lo` and `hi` are the frame's low and high
// edge (left and right, or top and bottom), `extLo` and `extHi` its
// extent's. The order of the tests matters for a frame that is already
// inside out or outside its extent: the first test (the frame may not turn
// inside out) wins.

namespace {

// The low edge anchored (Lal, Tal).
i32 LowAnchoredClampLow(i32 lo, i32 hi, i32 extHi, i32 d) {
    if (lo + d >= hi)
        return hi - lo;
    if (hi - d < extHi)
        return d;
    return hi - extHi;
}

i32 LowAnchoredClampHigh(i32 lo, i32 hi, i32 extHi, i32 d) {
    if (hi + d <= lo)
        return lo - hi;
    if (hi + d < extHi)
        return d;
    return extHi - hi;
}

// The high edge anchored (Ral, Bal).
i32 HighAnchoredClampLow(i32 lo, i32 hi, i32 extLo, i32 d) {
    if (lo + d >= hi)
        return hi - lo;
    if (lo + d > extLo)
        return d;
    return extLo - lo;
}

i32 HighAnchoredClampHigh(i32 lo, i32 hi, i32 extLo, i32 d) {
    if (lo >= hi + d)
        return lo - hi;
    if (lo - d > extLo)
        return d;
    return lo - extLo;
}

}  // namespace

i32 FrameLal::ClampLeftShift(i32 d) { return LowAnchoredClampLow(left, right, extent.right, d); }

i32 FrameLal::ClampRightShift(i32 d) { return LowAnchoredClampHigh(left, right, extent.right, d); }

void FrameLal::ShiftLeftEdge(i32 d) {
    SetLeft(left + d);
    SetExtentLeft(extent.left + d);
    SetExtentRight(extent.right + d);
}

void FrameLal::ShiftRightEdge(i32 d) { SetRight(right + d); }

i32 FrameRal::ClampLeftShift(i32 d) { return HighAnchoredClampLow(left, right, extent.left, d); }

i32 FrameRal::ClampRightShift(i32 d) { return HighAnchoredClampHigh(left, right, extent.left, d); }

void FrameRal::ShiftLeftEdge(i32 d) { SetLeft(left + d); }

void FrameRal::ShiftRightEdge(i32 d) {
    SetRight(right + d);
    SetExtentLeft(extent.left + d);
    SetExtentRight(extent.right + d);
}

i32 FrameTal::ClampTopShift(i32 d) { return LowAnchoredClampLow(top, bottom, extent.bottom, d); }

i32 FrameTal::ClampBottomShift(i32 d) { return LowAnchoredClampHigh(top, bottom, extent.bottom, d); }

void FrameTal::ShiftTopEdge(i32 d) {
    SetTop(top + d);
    SetExtentTop(extent.top + d);
    SetExtentBottom(extent.bottom + d);
}

void FrameTal::ShiftBottomEdge(i32 d) { SetBottom(bottom + d); }

i32 FrameBal::ClampTopShift(i32 d) { return HighAnchoredClampLow(top, bottom, extent.top, d); }

i32 FrameBal::ClampBottomShift(i32 d) { return HighAnchoredClampHigh(top, bottom, extent.top, d); }

void FrameBal::ShiftTopEdge(i32 d) { SetTop(top + d); }

void FrameBal::ShiftBottomEdge(i32 d) {
    SetBottom(bottom + d);
    SetExtentTop(extent.top + d);
    SetExtentBottom(extent.bottom + d);
}
