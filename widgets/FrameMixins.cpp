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

// The edge operations of one axis, written once for both axes: Low and
// High name the axis's edges (Left and Right, or Top and Bottom), lo and hi
// the rectangle's fields. The anchored edge carries the extent with it.
#define FRAME_MOVE_WITH_EXTENT(Edge, edge, Low, High, lo, hi, d) \
    Set##Edge(edge + d);                                       \
    SetExtent##Low(extent.lo + d);                             \
    SetExtent##High(extent.hi + d);

#define FRAME_LOW_ANCHORED(Mixin, Low, High, lo, hi)                                               \
    i32 Mixin::Clamp##Low##Shift(i32 d) { return LowAnchoredClampLow(lo, hi, extent.hi, d); }   \
    i32 Mixin::Clamp##High##Shift(i32 d) { return LowAnchoredClampHigh(lo, hi, extent.hi, d); } \
    void Mixin::Shift##Low##Edge(i32 d) { FRAME_MOVE_WITH_EXTENT(Low, lo, Low, High, lo, hi, d) } \
    void Mixin::Shift##High##Edge(i32 d) { Set##High(hi + d); }

#define FRAME_HIGH_ANCHORED(Mixin, Low, High, lo, hi)                                               \
    i32 Mixin::Clamp##Low##Shift(i32 d) { return HighAnchoredClampLow(lo, hi, extent.lo, d); }   \
    i32 Mixin::Clamp##High##Shift(i32 d) { return HighAnchoredClampHigh(lo, hi, extent.lo, d); } \
    void Mixin::Shift##Low##Edge(i32 d) { Set##Low(lo + d); }                                     \
    void Mixin::Shift##High##Edge(i32 d) { FRAME_MOVE_WITH_EXTENT(High, hi, Low, High, lo, hi, d) }

FRAME_LOW_ANCHORED(FrameLal, Left, Right, left, right)
FRAME_HIGH_ANCHORED(FrameRal, Left, Right, left, right)
FRAME_LOW_ANCHORED(FrameTal, Top, Bottom, top, bottom)
FRAME_HIGH_ANCHORED(FrameBal, Top, Bottom, top, bottom)
