// The rules a row or column follows on its edges, written once for both
// axes: Low and High name an axis's edges as in FRAME_AXIS_EDGES.
#pragma once

#include "widgets/Frame.h"

// Across the line every child follows the line's edges: a shift moves every
// child's edge, then the line's own (by its alignment mixin Align); a clamp
// takes the smaller in magnitude of the children's answer and the line's.
#define FRAME_CHILDREN_FOLLOW_ACROSS(Line, Align, Low, High)                                  \
    void Line::Shift##Low##Edge(i32 d) {                                                    \
        ShiftChildren##Low(d);                                                              \
        Align::Shift##Low##Edge(d);                                                         \
    }                                                                                       \
    void Line::Shift##High##Edge(i32 d) {                                                   \
        ShiftChildren##High(d);                                                             \
        Align::Shift##High##Edge(d);                                                        \
    }                                                                                       \
    i32 Line::Clamp##Low##Shift(i32 d) {                                                    \
        return SmallerShift(ClampChildren##Low##Shift(d), Align::Clamp##Low##Shift(d));     \
    }                                                                                       \
    i32 Line::Clamp##High##Shift(i32 d) {                                                   \
        return SmallerShift(ClampChildren##High##Shift(d), Align::Clamp##High##Shift(d));   \
    }

// Along the line the Free edge is spread over the children (Spread), then
// moves by all of d; the Anchored edge moves the whole line (Move) and gives
// the free edge back. The free edge's clamp is the smaller in magnitude of
// the children's capacity and the line's own.
#define FRAME_SPREAD_ALONG(Line, Align, Free, free, Anchored, Spread, Move)                 \
    void Line::Shift##Free##Edge(i32 d) {                                                   \
        if (d == 0)                                                                         \
            return;                                                                         \
        Spread(d);                                                                          \
        Set##Free(free + d);                                                                \
    }                                                                                       \
    i32 Line::Clamp##Free##Shift(i32 d) {                                                   \
        return SmallerShift(Children##Free##Capacity(d), Align::Clamp##Free##Shift(d));     \
    }                                                                                       \
    void Line::Shift##Anchored##Edge(i32 d) {                                               \
        if (d == 0)                                                                         \
            return;                                                                         \
        Move(d);                                                                            \
        Shift##Free##Edge(-d);                                                              \
    }
