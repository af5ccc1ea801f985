/*
 * Builds a spin control: a number field with two stacked step buttons on its right. A press on a
 * button takes every mouse message, steps once and arms a timer. The timer steps again after
 * kSpinRepeatFirstMs and then every kSpinRepeatNextMs until the release or Cancel.
 * ControlLinear2Buttons stacks the upper button over the lower one, and ControlSpin places the
 * field first and the buttons at the field's right edge.
 */
#include "widgets/SpinControl.h"

#include "graphics/Backgrounds.h"
#include "widgets/IMouse.h"
#include "win/user.h"

namespace {

// The digits the spin control's field accepts from the keyboard.
constexpr u32 kSpinFieldDigits = 2;

// Both buttons take the upper background's strip width; the control's height is the sum of the two
// frame heights.
i32 ButtonsWidth(Background* upper) { return upper->PixmapStripWidth(); }
i32 ButtonsHeight(Background* upper, Background* lower) {
    return upper->PixmapFrameHeight() + lower->PixmapFrameHeight();
}

}  // namespace

SpinButton::SpinButton(const Rectl& r, Background* painter, IMouse* mouse, TimerServer* timerServer,
                       IControlEditNumber* target)
    : Frame(r, painter),
      FrameLTalFixFix(r, painter),
      TimerClient(timerServer),
      timerServer(timerServer),
      mouse(mouse),
      target(target) {}

SpinButton::~SpinButton() {
    // The button leaves the timer server only when Cell() is not negative.
    if (Cell() >= 0)
        timerServer->Remove(this);
}

void SpinButton::HandleMouse(const WinMsg& msg) {
    // A double click counts as a press, so quick clicks each give a step.
    if (msg.message == WM_LBUTTONDOWN || msg.message == WM_LBUTTONDBLCLK) {
        pressed = 1;
        SetBackgroundState(1);
        Paint();
        mouse->SetReceptor(static_cast<IMouseReceptor*>(this));
        Step();
        // Removed before it is added, so that a press while already registered does not leave two
        // entries.
        timerServer->Remove(this);
        timerServer->Add(this, kSpinRepeatFirstMs);
    } else if (msg.message == WM_LBUTTONUP && pressed) {
        pressed = 0;
        timerServer->Remove(this);
        SetBackgroundState(0);
        Paint();
        mouse->ClearReceptor();
    }
}

void SpinButton::OnTimer() {
    // A tick that comes after the release or Cancel only unregisters the button.
    if (!pressed) {
        timerServer->Remove(this);
        return;
    }
    Step();
    // Re-added with the shorter interval: the first delay applies once, the next one to every
    // later step.
    timerServer->Remove(this);
    timerServer->Add(this, kSpinRepeatNextMs);
}

// The timer is left running here; its next tick sees pressed cleared and removes the button.
void SpinButton::Cancel() {
    if (!pressed)
        return;
    pressed = 0;
    SetBackgroundState(0);
    Paint();
    // Held, the button took every mouse message; released, it would ignore
    // the button's release and keep them all.
    mouse->ClearReceptor();
}

ControlLinear2Buttons::ControlLinear2Buttons(const POINT& position, IMouse* mouse, TimerServer* timerServer,
                                             IControlEditNumber* target, Background* upperBackground,
                                             Background* lowerBackground)
    : Frame(Rectl(position.x, position.y, position.x + ButtonsWidth(upperBackground),
                  position.y + ButtonsHeight(upperBackground, lowerBackground))),
      mouse(mouse),
      target(target),
      upperBackground(upperBackground),
      lowerBackground(lowerBackground),
      upper(Rectl(position.x, position.y, position.x + ButtonsWidth(upperBackground),
                  position.y + upperBackground->PixmapFrameHeight()),
            upperBackground, mouse, timerServer, target),
      lower(Rectl(position.x, upper.bottom, position.x + ButtonsWidth(upperBackground),
                  upper.bottom + lowerBackground->PixmapFrameHeight()),
            lowerBackground, mouse, timerServer, target) {
    AddChild(&upper);
    AddChild(&lower);
}

void ControlLinear2Buttons::RestoreCursor() { mouse->RestoreCursor(); }

ControlSpin::ControlSpin(const POINT& position, i32 width, GrCont* grCont,
                         BackgroundWithIntRectBPer1l* fieldBackground, Background* upperBackground,
                         Background* lowerBackground, Window* window, IMouse* mouse, TimerServer* timerServer,
                         IChangeAckn* notify)
    : Frame(Rectl(position.x, position.y, position.x + width + ButtonsWidth(upperBackground),
                  position.y + ButtonsHeight(upperBackground, lowerBackground))),
      field(notify,
            Rectl(position.x, position.y, position.x + width,
                  position.y + ButtonsHeight(upperBackground, lowerBackground)),
            window, grCont, fieldBackground, &font, kSpinFieldDigits),
      buttons(POINT{field.right, position.y}, mouse, timerServer, &field, upperBackground, lowerBackground) {
    AddChild(&field);
    AddChild(&buttons);
}
