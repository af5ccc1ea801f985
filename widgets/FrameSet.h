// A flat, owning list of frames with its own hover tracking: the properties
// dialogs keep their widgets in one instead of a frame tree, route the
// mouse through it and paint all of it at once.
#pragma once

#include "foundation/ListAT.h"
#include "widgets/Frame.h"

class FrameSet {
public:
    FrameSet() = default;
    ~FrameSet() { Clear(); }
    FrameSet(const FrameSet&) = delete;
    FrameSet& operator=(const FrameSet&) = delete;

    // Takes the frame over: it is destroyed when the set lets it go.
    void Append(Frame* frame) { frames_.AppendItem(frame); }

    // Hands a mouse message to the frame under its point: the hovered one
    // while it is still hit, else the first frame hit, which is entered
    // after the hovered one has been left. Over no frame the hovered one is
    // left, once. The frame's HandleMouse is the last thing done.
    void RouteMouse(const WinMsg& msg);
    // Paint of every frame, first to last.
    void PaintAll();
    // Destroys the first frame and its node; false when the set was empty.
    bool PopFront();
    void Clear();

    bool IsEmpty() const { return frames_.IsEmpty(); }
    Frame* Hovered() const { return hovered_; }

private:
    ListATOwn<Frame> frames_;
    Frame* hovered_ = nullptr;
};
