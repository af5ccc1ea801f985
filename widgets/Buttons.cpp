/*
 * Implements the picture buttons: drawing one strip frame under the document lock, choosing that
 * frame from the indicator flags for each family, and turning mouse messages into press and
 * release. A left press goes to Press and a left release to OnLButtonUp, then Release, which each
 * family sends to ReleaseWith with its own command link. Each indicator change ends in Changed,
 * and Refresh then repaints only when the frame index differs from the one shown. A family's
 * constructor checks its strip's frame count through Start before any frame is chosen.
 */
#include "widgets/Buttons.h"

#include "document/ElementPainting.h"
#include "foundation/Requirement.h"
#include "graphics/Pixmaps.h"
#include "win/user.h"

// ---- Button ------------------------------------------------------------------

void Button::PaintRect(const Rectl& clip) {
    (void)clip;
    Requirement(false, "B_0");
}

void Button::Paint() {
    // The strip goes onto the window's shared context, which the caret mover
    // and the recording display draw on from their threads under the lock.
    DocumentLockScope lock;
    DrawState();
    Frame::Paint();
}

void Button::SetWidth(i32 w) {
    right = left + w;
    extent.right = extent.left + w;
    strip->x = w;
}

bool Button::SetState(i32 index) {
    if (index == state)
        return false;
    // The range check comes after the equality test, so only a new index is checked.
    Requirement(index < strip->FrameCount(), "Bttn_0");
    state = index;
    return true;
}

bool Button::DrawState() {
    DocumentLockScope lock;
    // The offsets come from ButtonForm: with a height of 24 and a strip frame 16 high, yOffset is
    // (24 - 16) >> 1 = 4.
    return strip->Draw(*this, extent.left + xOffset, extent.top + yOffset, state);
}

// ---- ButtonControl -----------------------------------------------------------

void ButtonControl::Refresh() {
    if (SetState(FrameIndex()))
        Paint();
}

void ButtonControl::Changed() { Refresh(); }

// The first press calls Changed for the flag's change; the Refresh after it finds nothing new
// unless the frame was out of date.
void ButtonControl::Press() {
    if (pressed == 0) {
        pressed = 1;
        Changed();
    }
    Refresh();
}

void ButtonControl::ReleaseWith(DevContr_Kick& link) {
    // A release with no press on this button, such as a press that began elsewhere or one cleared
    // by leaving, fires nothing.
    if (pressed == 0)
        return;
    // The link's own Kick, so that a button that is its own command is still
    // reached only through the target its owner wired.
    link.DevContr_Kick::Kick();
    if (pressed == 1) {
        pressed = 0;
        Changed();
    }
    Refresh();
}

void ButtonControl::Start(i32 frames, const char* code) {
    Requirement(strip->FrameCount() == frames, code);
    SetState(FrameIndex());
}

void ButtonControl::HandleButtons(const WinMsg& msg) {
    // The call is virtual, so a release reaches the most derived OnLButtonUp rather than Release
    // directly.
    IMouseReceptor& receptor = *static_cast<Button*>(this);
    if (msg.message == WM_LBUTTONDOWN || msg.message == WM_LBUTTONDBLCLK)
        Press();
    else if (msg.message == WM_LBUTTONUP)
        receptor.OnLButtonUp();
}

void ButtonControl::HandleMouse(const WinMsg& msg) {
    HandleButtons(msg);
    FrameWithTip::HandleMouse(msg);
}

void ButtonControl::OnMouseEnter() {
    outside = 0;
    Changed();
    FrameWithTip::OnMouseEnter();
}

// Each flag change repaints on its own: a pressed 3-state button goes from frame 2 to 1 when
// pressed clears, then to 0 when outside is set.
void ButtonControl::OnMouseLeave() {
    if (pressed == 1) {
        pressed = 0;
        Changed();
    }
    outside = 1;
    Changed();
    FrameWithTip::OnMouseLeave();
}

void ButtonControlDisEn::HandleMouse(const WinMsg& msg) {
    if (disabled == 0)
        HandleButtons(msg);
    FrameWithTip::HandleMouse(msg);
}

// ---- The state families ------------------------------------------------------

Button3St_EnAttPr::Button3St_EnAttPr(TipServerA* server, Window* owner, PixmapFast* strip, i32 xOffset, i32 yOffset)
    : ButtonControl(server, owner, strip, xOffset, yOffset) {
    Start(3, "NFrames != 3");
}

i32 Button3St_EnAttPr::FrameIndex() {
    // Frames: 0 pointer outside, 1 pointer over it, 2 pressed.
    if (outside)
        return 0;
    return pressed ? 2 : 1;
}

Button4St_DisEnAttPr::Button4St_DisEnAttPr(TipServerA* server, Window* owner, PixmapFast* strip, i32 xOffset,
                                           i32 yOffset)
    : ButtonControlDisEn(server, owner, strip, xOffset, yOffset) {
    Start(4, "NFrames != 4");
}

i32 Button4St_DisEnAttPr::FrameIndex() {
    if (disabled)
        return 0;
    if (outside)
        return 1;
    return pressed ? 3 : 2;
}

ButtonToggle5st_EnAttPrWrAtw::ButtonToggle5st_EnAttPrWrAtw(TipServerA* server, Window* owner, PixmapFast* strip,
                                                           i32 xOffset, i32 yOffset)
    : ButtonControl(server, owner, strip, xOffset, yOffset) {
    Start(5, "NFrames != 5");
}

i32 ButtonToggle5st_EnAttPrWrAtw::FrameIndex() {
    // On: 3 outside, 4 over it; off: 0 outside, 1 over it; pressed shows frame 2 in both.
    if (on == 1) {
        if (outside)
            return 3;
        return pressed ? 2 : 4;
    }
    if (outside)
        return 0;
    return pressed ? 2 : 1;
}

ButtonToggle7St::ButtonToggle7St(TipServerA* server, Window* owner, PixmapFast* strip, i32 xOffset, i32 yOffset)
    : ButtonControlDisEn(server, owner, strip, xOffset, yOffset) {
    Start(7, "NFrames != 7");
}

i32 ButtonToggle7St::FrameIndex() {
    // Frame 0 when disabled; off uses 1, 2, 3 and on uses 4, 5, 6 for outside, over it and
    // pressed.
    if (disabled)
        return 0;
    if (on == 1) {
        if (outside)
            return 4;
        return pressed ? 6 : 5;
    }
    if (outside)
        return 1;
    return pressed ? 3 : 2;
}

// ---- Placement ---------------------------------------------------------------

ButtonForm::ButtonForm(POINT origin, i32 height, const PixmapFast* strip, i32 xOffset)
    : rect(origin.x, origin.y, origin.x + strip->Width() + xOffset, origin.y + height),
      xOffset(xOffset),
      yOffset((height - strip->FrameHeight()) >> 1) {}

// As the most derived class it builds the virtual base frame itself, from the same form D
// rectangle the placed base computes.
ButtonTableBorderVisible::ButtonTableBorderVisible(POINT origin, i32 height, TipServerA* server, Window* owner,
                                                   PixmapFast* strip)
    : Frame(ButtonForm(origin, height, strip, 0).rect), ButtonToggle5st_EnAttPrWrAtw_Lal(origin, height, server, owner, strip) {}

void ButtonTableBorderVisible::Kick() {
    on = on == 0 ? 1 : 0;
    // While the click still holds pressed, the frame stays 2 for both on values, so the change to
    // 4 or 1 shows once ReleaseWith clears pressed.
    Changed();
}
