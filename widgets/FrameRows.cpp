#include "widgets/FrameRows.h"

void FrameHorizLal::ShiftRightEdge(i32 d) {
    if (d == 0)
        return;
    DistributeWidth(d);
    SetRight(right + d);
}

i32 FrameHorizLal::ClampRightShift(i32 d) {
    return SmallerShift(ChildrenRightCapacity(d), FrameLal::ClampRightShift(d));
}

void FrameHorizLal::ShiftLeftEdge(i32 d) {
    if (d == 0)
        return;
    MoveX(d);
    ShiftRightEdge(-d);
}

void FrameHorizRal::ShiftLeftEdge(i32 d) {
    if (d == 0)
        return;
    DistributeLeftEdge(d);
    SetLeft(left + d);
}

i32 FrameHorizRal::ClampLeftShift(i32 d) {
    return SmallerShift(ChildrenLeftCapacity(d), FrameRal::ClampLeftShift(d));
}

void FrameHorizRal::ShiftRightEdge(i32 d) {
    if (d == 0)
        return;
    MoveX(d);
    ShiftLeftEdge(-d);
}

void FrameHorizLTal::ShiftTopEdge(i32 d) {
    ShiftChildrenTop(d);
    FrameTal::ShiftTopEdge(d);
}

void FrameHorizLTal::ShiftBottomEdge(i32 d) {
    ShiftChildrenBottom(d);
    FrameTal::ShiftBottomEdge(d);
}

i32 FrameHorizLTal::ClampTopShift(i32 d) { return SmallerShift(ClampChildrenTopShift(d), FrameTal::ClampTopShift(d)); }

i32 FrameHorizLTal::ClampBottomShift(i32 d) {
    return SmallerShift(ClampChildrenBottomShift(d), FrameTal::ClampBottomShift(d));
}

void FrameHorizRTal::ShiftTopEdge(i32 d) {
    ShiftChildrenTop(d);
    FrameTal::ShiftTopEdge(d);
}

void FrameHorizRTal::ShiftBottomEdge(i32 d) {
    ShiftChildrenBottom(d);
    FrameTal::ShiftBottomEdge(d);
}

i32 FrameHorizRTal::ClampTopShift(i32 d) { return SmallerShift(ClampChildrenTopShift(d), FrameTal::ClampTopShift(d)); }

i32 FrameHorizRTal::ClampBottomShift(i32 d) {
    return SmallerShift(ClampChildrenBottomShift(d), FrameTal::ClampBottomShift(d));
}
