// The alignment mixins: each decides, for one axis, which edge of a frame is
// anchored. The anchored edge carries the extent with it; the free edge may
// move only between the anchored edge and the extent's far side, and never
// past the anchored edge. A shift does no checking of its own: callers ask
// the clamp first and shift by its answer.
//
// Lal, Ral, Tal and Bal anchor the left, right, top and bottom edge; LTal,
// RTal and RBal combine one horizontal and one vertical mixin.
#pragma once

#include "widgets/Frame.h"

// How far an unlimited (Inf) axis may grow: its extent's free side is set to
// this window coordinate (or its negative).
constexpr i32 frameInf = 10000;

// The four edge operations of one axis (Left and Right, or Top and
// Bottom), declared by each class that decides that axis.
#define FRAME_AXIS_EDGES(Low, High)             \
    i32 Clamp##Low##Shift(i32 d) override;      \
    i32 Clamp##High##Shift(i32 d) override;     \
    void Shift##Low##Edge(i32 d) override;      \
    void Shift##High##Edge(i32 d) override;

// An alignment mixin: the edge operations of its axis.
#define FRAME_ALIGNMENT_MIXIN(Mixin, Low, High)  \
    class Mixin : public virtual Frame {         \
    public:                                      \
        ~Mixin() override = default;             \
        FRAME_AXIS_EDGES(Low, High)              \
    };

FRAME_ALIGNMENT_MIXIN(FrameLal, Left, Right)
FRAME_ALIGNMENT_MIXIN(FrameRal, Left, Right)
FRAME_ALIGNMENT_MIXIN(FrameTal, Top, Bottom)
FRAME_ALIGNMENT_MIXIN(FrameBal, Top, Bottom)

// The most common widget base: left and top anchored.
class FrameLTal : public virtual Frame, public FrameLal, public FrameTal {
public:
    ~FrameLTal() override = default;
};

class FrameRTal : public virtual Frame, public FrameRal, public FrameTal {
public:
    ~FrameRTal() override = default;
};

class FrameRBal : public virtual Frame, public FrameRal, public FrameBal {
public:
    ~FrameRBal() override = default;
};

// A fixed axis: layout never resizes the frame on it (both shifts do
// nothing, both clamps answer 0); MoveX and MoveY still move it with its
// extent. Placed inside the body of a class that fixes the axis.
#define FRAME_FIXED_WIDTH                                 \
    i32 ClampLeftShift(i32) override { return 0; }       \
    i32 ClampRightShift(i32) override { return 0; }      \
    void ShiftLeftEdge(i32) override {}                  \
    void ShiftRightEdge(i32) override {}

#define FRAME_FIXED_HEIGHT                                \
    i32 ClampTopShift(i32) override { return 0; }        \
    i32 ClampBottomShift(i32) override { return 0; }     \
    void ShiftTopEdge(i32) override {}                   \
    void ShiftBottomEdge(i32) override {}
