/*
 * Implements the frame operations that need no alignment. The rectangle is copied into the extent
 * at construction and moves with it, and the notifying moves run both hooks before moving. Mouse
 * presses and releases are dispatched to the receptor, and both paints draw the background and
 * then the contents under a DocumentLockScope.
 */
#include "widgets/Frame.h"

#include <algorithm>

#include "document/ElementPainting.h"
#include "graphics/Backgrounds.h"
#include "win/user.h"

Frame::Frame(const Rectl& r, Background* painter) : Rectl(r), extent(r) {
    background.painter = painter;
    background.owner = this;
}

// These constructors delegate, so every frame starts with background.owner pointing at itself.
Frame::Frame(Background* painter) : Frame(Rectl(), painter) {}
Frame::Frame(const Rectl& r) : Frame(r, nullptr) {}
Frame::Frame() : Frame(Rectl(), nullptr) {}

void Frame::MoveX(i32 dx) {
    if (dx == 0)
        return;
    SetLeft(left + dx);
    SetRight(right + dx);
    // The extent moves with the rectangle, so the distance the free edges may still move stays the
    // same.
    SetExtentLeft(extent.left + dx);
    SetExtentRight(extent.right + dx);
}

void Frame::MoveY(i32 dy) {
    if (dy == 0)
        return;
    SetTop(top + dy);
    SetBottom(bottom + dy);
    SetExtentTop(extent.top + dy);
    SetExtentBottom(extent.bottom + dy);
}

void Frame::HandleMouse(const WinMsg& msg) {
    IMouseReceptor& receptor = *this;
    if (msg.message == WM_LBUTTONDOWN)
        receptor.OnLButtonDown();
    else if (msg.message == WM_LBUTTONUP)
        receptor.OnLButtonUp();
}

bool Frame::HitTest(const WinMsg& msg) {
    i32 x = msg.X(), y = msg.Y();
    // Right and bottom are exclusive: a frame from 0 to 10 takes x 9 but not x 10.
    return left <= x && x < right && top <= y && y < bottom;
}

void Frame::MoveXNotify(i32 dx) {
    // Both hooks run before the move, so they see the frame's old position.
    BeforeMoveX(dx);
    BeforeMoveX2(dx);
    MoveX(dx);
}

void Frame::MoveYNotify(i32 dy) {
    BeforeMoveY(dy);
    BeforeMoveY2(dy);
    MoveY(dy);
}

void Frame::Paint() {
    // The lock is held across the background and the contents, and released when the scope ends.
    DocumentLockScope lock;
    if (background.painter)
        background.painter->Draw(*this, extent, background.state);
    PaintContents();
}

void Frame::PaintRect(const Rectl& clip) {
    // For example, clip 0,0,50,50 with the frame at 20,20,100,100 gives 20,20,50,50.
    Rectl local(std::max(clip.left, left), std::max(clip.top, top), std::min(right, clip.right),
                std::min(bottom, clip.bottom));
    DocumentLockScope lock;
    if (background.painter)
        background.painter->Draw(local, extent, background.state);
    PaintContentsIn(local);
}

i32 Frame::HorizShiftLimit(i32 d) { return SmallerShift(LeftShiftLimit(d), RightShiftLimit(d)); }
i32 Frame::VertShiftLimit(i32 d) { return SmallerShift(TopShiftLimit(d), BottomShiftLimit(d)); }

IMouseReceptor* FrameTerminal::ChildAt(const WinMsg& msg) {
    (void)msg;
    return nullptr;
}
