// The spin control of the properties dialogs: a numeric field with two
// stacked arrow buttons at its right. The upper button raises the number by
// one, the lower one lowers it; a held button steps at the press, again
// 500 ms later and then every 100 ms, through the shared timer server. A
// button shows itself pressed through its background state (frame 1 of its
// painter's strip).
#pragma once

#include "foundation/TimerServer.h"
#include "graphics/Fonts.h"
#include "widgets/ControlEditNumber.h"
#include "widgets/FrameColumns.h"
#include "widgets/FrameLeaves.h"
#include "widgets/FrameRows.h"

class Background;
class IMouse;

constexpr u32 kSpinRepeatFirstMs = 500;
constexpr u32 kSpinRepeatNextMs = 100;

class SpinButton : public FrameLTalFixFix, public TimerClient {
public:
    SpinButton(const Rectl& r, Background* painter, IMouse* mouse, TimerServer* timerServer,
               IControlEditNumber* target);
    // Gives back a timer cell it still holds.
    ~SpinButton() override;

    // A press or double click holds the button: pressed look, every mouse
    // message to the button, one step, the repeat started. The release ends
    // all three. Everything else is ignored.
    void HandleMouse(const WinMsg& msg) override;
    // Held: one more step, the next one 100 ms later; released: the repeat
    // ends.
    void OnTimer() override;
    virtual void Step() = 0;
    // A held button is released at once and gives the mouse back; its timer
    // ends at the next tick.
    virtual void Cancel();

    bool IsPressed() const { return pressed != 0; }

    TimerServer* timerServer;
    u8 pressed = 0;
    IMouse* mouse;
    IControlEditNumber* target;
};

class SpinButton0 : public SpinButton {
public:
    using SpinButton::SpinButton;
    ~SpinButton0() override = default;
};

class SpinButton1 : public SpinButton {
public:
    using SpinButton::SpinButton;
    ~SpinButton1() override = default;
};

// A button whose step calls one of the field's own steps.
template <class Base, void (IControlEditNumber::*fieldStep)()>
class SpinButtonStepping : public Base {
public:
    SpinButtonStepping(const Rectl& r, Background* painter, IMouse* mouse, TimerServer* timerServer,
                       IControlEditNumber* target)
        : Frame(r, painter), Base(r, painter, mouse, timerServer, target) {}
    void Step() override { (this->target->*fieldStep)(); }
};

// Increments the field.
using SpinButtonTop = SpinButtonStepping<SpinButton0, &IControlEditNumber::Increment>;
// Decrements the field.
using SpinButtonBottom = SpinButtonStepping<SpinButton1, &IControlEditNumber::Decrement>;

// The two buttons one below the other at position: the upper one as wide
// as its painter's strip and as high as one of its frames, the lower one as
// wide as the upper one and as high as one frame of its own painter.
class ControlLinear2Buttons : public FrameVertLTalFixFix {
public:
    ControlLinear2Buttons(const POINT& position, IMouse* mouse, TimerServer* timerServer, IControlEditNumber* target,
                          Background* upperBackground, Background* lowerBackground);
    ~ControlLinear2Buttons() override = default;

    virtual void RestoreCursor();

    IMouse* mouse;
    IControlEditNumber* target;
    Background* upperBackground;
    Background* lowerBackground;
    SpinButtonTop upper;
    SpinButtonBottom lower;
};

// The field, width pixels wide and as high as the two buttons together,
// with the buttons at its right edge. The field draws in its own 12 x 6
// "MS Sans Serif", takes at most two typed digits and tells notify after
// every step.
class ControlSpin : public FrameHorizLTalFixFix {
public:
    ControlSpin(const POINT& position, i32 width, GrCont* grCont, BackgroundWithIntRectBPer1l* fieldBackground,
                Background* upperBackground, Background* lowerBackground, Window* window, IMouse* mouse,
                TimerServer* timerServer, IChangeAckn* notify);
    ~ControlSpin() override = default;

    ControlEditNumber& Field() { return field; }
    ControlLinear2Buttons& Buttons() { return buttons; }

    FontNormal font;
    ControlEditNumber field;
    ControlLinear2Buttons buttons;
};
