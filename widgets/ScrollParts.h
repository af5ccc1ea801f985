// The five parts a scroll bar is made of: two arrow knobs, two troughs and
// the handle. Each is a leaf frame that acts directly on the view the bar
// scrolls:
// - a knob steps the view when it is pressed, again 500 ms later and then
//   every 100 ms while it stays pressed, and shows itself pressed meanwhile
//   (background state 1: frame 1 of its painter's strip);
// - a trough pages the view in the same rhythm;
// - the handle follows the pointer while it is dragged and asks the view
//   for the matching position.
// No part moves itself: the view scrolls, then calls the bar's UpdateHandle,
// which resizes the troughs and moves the handle.
#pragma once

#include "foundation/TimerServer.h"
#include "widgets/FrameMixins.h"

class IMouse;
class IScrollView;

// The repeat of a held knob or trough: the first period after the press and
// the period of every later one.
constexpr u32 kScrollRepeatFirstMs = 500;
constexpr u32 kScrollRepeatNextMs = 100;

class ScrollKnob : public virtual Frame, public FrameTerminal, public TimerClient {
public:
    ScrollKnob(IMouse* mouse, TimerServer* timerServer, IScrollView* view);
    // Gives back a timer cell it still holds.
    ~ScrollKnob() override;

    // Pressed: one more step and the next one 100 ms later; released: the
    // repeat ends.
    void OnTimer() override;
    virtual void Step() = 0;
    // A press or double click presses the knob, takes every mouse message,
    // steps once and starts the repeat; the release ends both. Everything
    // else is ignored.
    void HandleMouse(const WinMsg& msg) override;
    // A pressed knob is drawn released at once and gives the mouse back; its
    // timer ends at the next tick.
    void OnMouseLeave() override;

    bool IsPressed() const { return pressed; }

    TimerServer* timerServer;
    bool pressed = false;
    IMouse* mouse;
    IScrollView* view;
};

// The knob at the start of a bar.
class ScrollKnob0 : public ScrollKnob {
public:
    using ScrollKnob::ScrollKnob;
    ~ScrollKnob0() override = default;
};

// The knob at the end of a bar.
class ScrollKnob1 : public ScrollKnob {
public:
    using ScrollKnob::ScrollKnob;
    ~ScrollKnob1() override = default;
};

class ScrollKnobTop : public FrameRTal, public ScrollKnob0 {
public:
    ScrollKnobTop(const Rectl& r, Background* painter, IMouse* mouse, TimerServer* timerServer, IScrollView* view)
        : Frame(r, painter), ScrollKnob0(mouse, timerServer, view) {}
    void Step() override;
};

class ScrollKnobBottom : public FrameRBal, public ScrollKnob1 {
public:
    ScrollKnobBottom(const Rectl& r, Background* painter, IMouse* mouse, TimerServer* timerServer, IScrollView* view)
        : Frame(r, painter), ScrollKnob1(mouse, timerServer, view) {}
    void Step() override;
};

class ScrollKnobLeft : public FrameLTal, public ScrollKnob0 {
public:
    ScrollKnobLeft(const Rectl& r, Background* painter, IMouse* mouse, TimerServer* timerServer, IScrollView* view)
        : Frame(r, painter), ScrollKnob0(mouse, timerServer, view) {}
    void Step() override;
};

class ScrollKnobRight : public FrameRBal, public ScrollKnob1 {
public:
    ScrollKnobRight(const Rectl& r, Background* painter, IMouse* mouse, TimerServer* timerServer, IScrollView* view)
        : Frame(r, painter), ScrollKnob1(mouse, timerServer, view) {}
    void Step() override;
};

// A trough behaves as a knob with Page for Step, and never changes its look.
class ScrollSpace : public virtual Frame, public FrameTerminal, public TimerClient {
public:
    ScrollSpace(IMouse* mouse, TimerServer* timerServer, IScrollView* view);
    ~ScrollSpace() override;

    virtual void Page() = 0;
    void OnTimer() override;
    void HandleMouse(const WinMsg& msg) override;

    bool IsPressed() const { return pressed; }

    TimerServer* timerServer;
    bool pressed = false;
    IMouse* mouse;
    IScrollView* view;
};

class ScrollSpace0 : public ScrollSpace {
public:
    using ScrollSpace::ScrollSpace;
    ~ScrollSpace0() override = default;
};

class ScrollSpace1 : public ScrollSpace {
public:
    using ScrollSpace::ScrollSpace;
    ~ScrollSpace1() override = default;
};

class ScrollSpaceTop : public FrameRTal, public ScrollSpace0 {
public:
    ScrollSpaceTop(const Rectl& r, Background* painter, IMouse* mouse, TimerServer* timerServer, IScrollView* view)
        : Frame(r, painter), ScrollSpace0(mouse, timerServer, view) {}
    void Page() override;
};

class ScrollSpaceBottom : public FrameRBal, public ScrollSpace1 {
public:
    ScrollSpaceBottom(const Rectl& r, Background* painter, IMouse* mouse, TimerServer* timerServer, IScrollView* view)
        : Frame(r, painter), ScrollSpace1(mouse, timerServer, view) {}
    void Page() override;
};

class ScrollSpaceLeft : public FrameLTal, public ScrollSpace0 {
public:
    ScrollSpaceLeft(const Rectl& r, Background* painter, IMouse* mouse, TimerServer* timerServer, IScrollView* view)
        : Frame(r, painter), ScrollSpace0(mouse, timerServer, view) {}
    void Page() override;
};

class ScrollSpaceRight : public FrameRBal, public ScrollSpace1 {
public:
    ScrollSpaceRight(const Rectl& r, Background* painter, IMouse* mouse, TimerServer* timerServer, IScrollView* view)
        : Frame(r, painter), ScrollSpace1(mouse, timerServer, view) {}
    void Page() override;
};

// The handle. A drag starts at a left press (a double click starts none)
// and ends at the release, or at a move that shows the button already up.
class ScrollHandle : public virtual Frame, public FrameTerminal {
public:
    ScrollHandle(IMouse* mouse, IScrollView* view) : mouse(mouse), view(view) {}
    ~ScrollHandle() override = default;

    bool IsDragging() const { return dragging; }

    IMouse* mouse;
    IScrollView* view;
    // The handle's start minus the pointer coordinate at the press.
    i32 grabOffset = 0;
    bool dragging = false;
};

// Drags under the system capture, so that the drag goes on outside the
// window; asks the view for SetOffsetYFromHandle(handle top wanted).
class ScrollHandleVert : public FrameRBal, public ScrollHandle {
public:
    ScrollHandleVert(const Rectl& r, Background* painter, IMouse* mouse, IScrollView* view)
        : Frame(r, painter), ScrollHandle(mouse, view) {}
    void HandleMouse(const WinMsg& msg) override;
};

// Drags as the mouse receptor, without the system capture; asks the view
// for SetOffsetXFromHandle(handle left wanted).
class ScrollHandleHoriz : public FrameRBal, public ScrollHandle {
public:
    ScrollHandleHoriz(const Rectl& r, Background* painter, IMouse* mouse, IScrollView* view)
        : Frame(r, painter), ScrollHandle(mouse, view) {}
    void HandleMouse(const WinMsg& msg) override;
};
