/*
 * RouteMouse keeps hovered_ on at most one frame and sends leave before enter as the pointer
 * crosses frames. PopFront drops hovered_ before the frame it names is destroyed, and Clear, which
 * the destructor calls, pops until the set is empty.
 */
#include "widgets/FrameSet.h"

void FrameSet::RouteMouse(const WinMsg& msg) {
    if (frames_.IsEmpty())
        return;
    if (hovered_ && hovered_->HitTest(msg)) {
        hovered_->HandleMouse(msg);
        return;
    }
    for (auto* node = frames_.first; node; node = node->next) {
        Frame* f = node->item;
        if (f && f->HitTest(msg)) {
            Frame* previous = hovered_;
            // hovered_ is updated before the leave and enter calls, so Hovered() already names the
            // new frame inside them.
            hovered_ = f;
            if (previous)
                previous->OnMouseLeave();
            f->OnMouseEnter();
            f->HandleMouse(msg);
            return;
        }
    }
    Frame* previous = hovered_;
    hovered_ = nullptr;
    if (previous)
        previous->OnMouseLeave();
}

void FrameSet::PaintAll() {
    for (auto* node = frames_.first; node; node = node->next)
        if (node->item)
            node->item->Paint();
}

bool FrameSet::PopFront() {
    if (frames_.IsEmpty())
        return false;
    // A destroyed frame is no longer hovered: the next message must not
    // reach it.
    if (frames_.first->item == hovered_)
        hovered_ = nullptr;
    frames_.RemoveFirst();
    return true;
}

void FrameSet::Clear() {
    while (PopFront()) {
    }
}
