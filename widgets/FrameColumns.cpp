#include "widgets/FrameColumns.h"

void FrameVertTal::ShiftBottomEdge(i32 d) {
    if (d == 0)
        return;
    DistributeHeight(d);
    SetBottom(bottom + d);
}

i32 FrameVertTal::ClampBottomShift(i32 d) {
    return SmallerShift(ChildrenBottomCapacity(d), FrameTal::ClampBottomShift(d));
}

void FrameVertTal::ShiftTopEdge(i32 d) {
    if (d == 0)
        return;
    MoveY(d);
    ShiftBottomEdge(-d);
}

void FrameVertLTal::ShiftLeftEdge(i32 d) {
    ShiftChildrenLeft(d);
    FrameLal::ShiftLeftEdge(d);
}

void FrameVertLTal::ShiftRightEdge(i32 d) {
    ShiftChildrenRight(d);
    FrameLal::ShiftRightEdge(d);
}

i32 FrameVertLTal::ClampLeftShift(i32 d) {
    return SmallerShift(ClampChildrenLeftShift(d), FrameLal::ClampLeftShift(d));
}

i32 FrameVertLTal::ClampRightShift(i32 d) {
    return SmallerShift(ClampChildrenRightShift(d), FrameLal::ClampRightShift(d));
}

void FrameVertRTal::ShiftLeftEdge(i32 d) {
    ShiftChildrenLeft(d);
    FrameRal::ShiftLeftEdge(d);
}

void FrameVertRTal::ShiftRightEdge(i32 d) {
    ShiftChildrenRight(d);
    FrameRal::ShiftRightEdge(d);
}

i32 FrameVertRTal::ClampLeftShift(i32 d) {
    return SmallerShift(ClampChildrenLeftShift(d), FrameRal::ClampLeftShift(d));
}

i32 FrameVertRTal::ClampRightShift(i32 d) {
    return SmallerShift(ClampChildrenRightShift(d), FrameRal::ClampRightShift(d));
}
