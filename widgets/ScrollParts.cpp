/*
 * Mouse and timer behaviour of the five scroll bar parts. On a press, a knob or trough becomes the
 * mouse receptor so that it gets every mouse message, acts once and arms its timer with the first
 * period. Each later tick acts again and re-arms with the shorter period while the part is still
 * pressed. The release, or the first tick after the press has ended, drops the timer. Knobs also
 * switch their background state and repaint to show the press, while troughs keep their look.
 * During a drag the handle turns each pointer move into the wanted handle start and passes it to
 * the view, which scrolls and then updates the bar.
 */
#include "widgets/ScrollParts.h"

#include "widgets/IMouse.h"
#include "widgets/IScrollView.h"
#include "win/user.h"

namespace {

// A double click counts as a press, so the second click of a quick pair still steps or pages.
bool IsPress(const WinMsg& msg) { return msg.message == WM_LBUTTONDOWN || msg.message == WM_LBUTTONDBLCLK; }

// Starts the repeat afresh: a timer left over from an earlier press is
// dropped first, so that the next action comes one whole period later.
void Rearm(TimerServer* server, TimerClient* client, u32 periodMs) {
    server->Remove(client);
    server->Add(client, periodMs);
}

}  // namespace

ScrollKnob::ScrollKnob(IMouse* mouse, TimerServer* timerServer, IScrollView* view)
    : TimerClient(timerServer), timerServer(timerServer), mouse(mouse), view(view) {}

ScrollKnob::~ScrollKnob() {
    // A non-negative Cell() marks a timer cell still held, which must go back to the server before
    // the part is destroyed.
    if (Cell() >= 0)
        timerServer->Remove(this);
}

void ScrollKnob::OnTimer() {
    // OnMouseLeave clears pressed but leaves the timer running, so the first tick after it ends
    // the repeat here instead of stepping.
    if (!pressed) {
        timerServer->Remove(this);
        return;
    }
    // The step comes before the re-arm, so the next step follows a whole period after this one has
    // finished.
    Step();
    Rearm(timerServer, this, kScrollRepeatNextMs);
}

void ScrollKnob::HandleMouse(const WinMsg& msg) {
    if (IsPress(msg)) {
        // The order is state and look, then the receptor so that the release reaches this knob
        // even off it, then an immediate step, then the wait for the first repeat.
        pressed = true;
        SetBackgroundState(1);
        Paint();
        mouse->SetReceptor(static_cast<IMouseReceptor*>(this));
        Step();
        Rearm(timerServer, this, kScrollRepeatFirstMs);
    } else if (msg.message == WM_LBUTTONUP && pressed) {
        pressed = false;
        timerServer->Remove(this);
        SetBackgroundState(0);
        Paint();
        mouse->ClearReceptor();
    }
}

void ScrollKnob::OnMouseLeave() {
    if (!pressed)
        return;
    pressed = false;
    SetBackgroundState(0);
    Paint();
    // The knob took every mouse message at the press; released now, it
    // would ignore the button's release and keep them all.
    mouse->ClearReceptor();
}

void ScrollKnobTop::Step() { view->StepUp(); }
void ScrollKnobBottom::Step() { view->StepDown(); }
void ScrollKnobLeft::Step() { view->StepLeft(); }
void ScrollKnobRight::Step() { view->StepRight(); }

ScrollSpace::ScrollSpace(IMouse* mouse, TimerServer* timerServer, IScrollView* view)
    : TimerClient(timerServer), timerServer(timerServer), mouse(mouse), view(view) {}

ScrollSpace::~ScrollSpace() {
    if (Cell() >= 0)
        timerServer->Remove(this);
}

void ScrollSpace::OnTimer() {
    if (!pressed) {
        timerServer->Remove(this);
        return;
    }
    Page();
    Rearm(timerServer, this, kScrollRepeatNextMs);
}

void ScrollSpace::HandleMouse(const WinMsg& msg) {
    // This is the knob's sequence without the background state and the repaint.
    if (IsPress(msg)) {
        pressed = true;
        mouse->SetReceptor(static_cast<IMouseReceptor*>(this));
        Page();
        Rearm(timerServer, this, kScrollRepeatFirstMs);
    } else if (msg.message == WM_LBUTTONUP && pressed) {
        pressed = false;
        timerServer->Remove(this);
        mouse->ClearReceptor();
    }
}

void ScrollSpaceTop::Page() { view->PageUp(); }
void ScrollSpaceBottom::Page() { view->PageDown(); }
void ScrollSpaceLeft::Page() { view->PageLeft(); }
void ScrollSpaceRight::Page() { view->PageRight(); }

void ScrollHandleVert::HandleMouse(const WinMsg& msg) {
    switch (msg.message) {
    case WM_LBUTTONDOWN:
        dragging = true;
        mouse->Capture(static_cast<IMouseReceptor*>(this));
        // The grab offset keeps the pointer at the same spot on the handle: a handle top of 40
        // pressed at y 52 gives -12, so a move to y 70 asks for a handle top of 58.
        grabOffset = extent.top - msg.Y();
        break;
    case WM_MOUSEMOVE:
        if (!dragging)
            break;
        // A move with the button down drives the view, while a move with it up ends the drag as a
        // release would.
        if (msg.wParam & MK_LBUTTON) {
            view->SetOffsetYFromHandle(msg.Y() + grabOffset);
        } else {
            // The release happened where nobody saw it.
            dragging = false;
            mouse->Release();
        }
        break;
    case WM_LBUTTONUP:
        if (dragging) {
            dragging = false;
            mouse->Release();
        }
        break;
    default:
        break;
    }
}

// This is the vertical drag along x, ending with ClearReceptor where the vertical handle releases
// the capture.
void ScrollHandleHoriz::HandleMouse(const WinMsg& msg) {
    switch (msg.message) {
    case WM_LBUTTONDOWN:
        dragging = true;
        mouse->SetReceptor(static_cast<IMouseReceptor*>(this));
        grabOffset = extent.left - msg.X();
        break;
    case WM_MOUSEMOVE:
        if (!dragging)
            break;
        if (msg.wParam & MK_LBUTTON) {
            view->SetOffsetXFromHandle(msg.X() + grabOffset);
        } else {
            dragging = false;
            mouse->ClearReceptor();
        }
        break;
    case WM_LBUTTONUP:
        if (dragging) {
            dragging = false;
            mouse->ClearReceptor();
        }
        break;
    default:
        break;
    }
}
