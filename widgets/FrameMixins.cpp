#include "widgets/FrameMixins.h"

// The order of the tests matters for a frame that is already inside out or
// outside its extent: the first test (the frame may not turn inside out)
// wins.

i32 FrameLal::ClampLeftShift(i32 d) {
    if (left + d >= right)
        return right - left;
    if (right - d < extent.right)
        return d;
    return right - extent.right;
}

i32 FrameLal::ClampRightShift(i32 d) {
    if (right + d <= left)
        return left - right;
    if (right + d < extent.right)
        return d;
    return extent.right - right;
}

void FrameLal::ShiftLeftEdge(i32 d) {
    SetLeft(left + d);
    SetExtentLeft(extent.left + d);
    SetExtentRight(extent.right + d);
}

void FrameLal::ShiftRightEdge(i32 d) { SetRight(right + d); }

i32 FrameRal::ClampLeftShift(i32 d) {
    if (left + d >= right)
        return right - left;
    if (left + d > extent.left)
        return d;
    return extent.left - left;
}

i32 FrameRal::ClampRightShift(i32 d) {
    if (left >= right + d)
        return left - right;
    if (left - d > extent.left)
        return d;
    return left - extent.left;
}

void FrameRal::ShiftLeftEdge(i32 d) { SetLeft(left + d); }

void FrameRal::ShiftRightEdge(i32 d) {
    SetRight(right + d);
    SetExtentLeft(extent.left + d);
    SetExtentRight(extent.right + d);
}

i32 FrameTal::ClampTopShift(i32 d) {
    if (top + d >= bottom)
        return bottom - top;
    if (bottom - d < extent.bottom)
        return d;
    return bottom - extent.bottom;
}

i32 FrameTal::ClampBottomShift(i32 d) {
    if (bottom + d <= top)
        return top - bottom;
    if (bottom + d < extent.bottom)
        return d;
    return extent.bottom - bottom;
}

void FrameTal::ShiftTopEdge(i32 d) {
    SetTop(top + d);
    SetExtentTop(extent.top + d);
    SetExtentBottom(extent.bottom + d);
}

void FrameTal::ShiftBottomEdge(i32 d) { SetBottom(bottom + d); }

i32 FrameBal::ClampTopShift(i32 d) {
    if (top + d >= bottom)
        return bottom - top;
    if (top + d > extent.top)
        return d;
    return extent.top - top;
}

i32 FrameBal::ClampBottomShift(i32 d) {
    if (top >= bottom + d)
        return top - bottom;
    if (top - d > extent.top)
        return d;
    return top - extent.top;
}

void FrameBal::ShiftTopEdge(i32 d) { SetTop(top + d); }

void FrameBal::ShiftBottomEdge(i32 d) {
    SetBottom(bottom + d);
    SetExtentTop(extent.top + d);
    SetExtentBottom(extent.bottom + d);
}
