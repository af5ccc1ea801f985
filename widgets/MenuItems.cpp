/*
 * Builds the menu items, each a button over its own picture strip. The state rule picks the strip
 * frame from the item's indicators: pointer over or outside, disabled, on. Enter, leave and the
 * setters write one indicator and call Changed, which repaints only when the frame changes.
 * Releasing the left button stages the command code, unless the item is disabled, and then has the
 * destroyer close the table, which deletes the item. A double item splits each width change
 * between its halves and moves the second half to follow the first.
 */
#include "widgets/MenuItems.h"

#include "foundation/Requirement.h"
#include "graphics/LookSet.h"

// The strip is offset vertically by half the spare height: an r 24 high with a 20-high frame gives
// (24 - 20) >> 1 = 2. The families pass an r exactly one frame high, so their offset is 0.
ButtonMenuItemA::ButtonMenuItemA(const Rectl& r, PixmapFast* strip, IDeviceCIn2Stages* device, u32 code,
                                 IButtonTopMenuTableDestroyer* destroyer)
    : Button(strip, 0, ((r.bottom - r.top) - strip->FrameHeight()) >> 1),
      destroyer(destroyer),
      device(device),
      commandCode(code) {
    // The frame (a virtual base) was built before the strip was measured.
    left = r.left;
    top = r.top;
    right = r.right;
    bottom = r.bottom;
    extent.Set(r.left, r.top, r.right, r.bottom);
    // A new item counts as not pointed at until the mouse distributor enters it.
    outside = 1;
}

void ButtonMenuItemA::Paint() { strip->Draw(*this, extent.left + xOffset, extent.top + yOffset, state); }

void ButtonMenuItemA::OnMouseEnter() {
    outside = 0;
    Changed();
}

void ButtonMenuItemA::OnMouseLeave() {
    outside = 1;
    Changed();
}

void ButtonMenuItemA::Choose(bool stage) {
    if (stage)
        device->StageMenuCommand(commandCode);
    destroyer->CloseTableAfterChoice();
}

namespace {

// The strip base is listed before ButtonMenuItemA, so it is built first and can be measured here.
Rectl StripRect(const PixmapFast& strip) { return Rectl(0, 0, strip.Width(), strip.FrameHeight()); }

}  // namespace

// ---- The families

template <int Frames, class... Indicators>
ButtonMenuItemAFamily<Frames, Indicators...>::ButtonMenuItemAFamily(GrCont* gc, ColourPair* colours,
                                                                    u32 iconResource, const char* caption,
                                                                    const char* shortcut,
                                                                    IDeviceCIn2Stages* device, u32 code,
                                                                    IButtonTopMenuTableDestroyer* destroyer)
    : PixmapFastForMenuItemAFamily<Frames>(gc, &colours->first, kMayBeDisabled ? &colours->second : &colours->first,
                                           &lookSet->sunkenFaceBrush, iconResource, caption, shortcut),
      ButtonMenuItemA(StripRect(*this), this, device, code, destroyer) {
    // Enabled, off and outside: the first frame, or the one after the
    // disabled look.
    SetState(kMayBeDisabled ? 1 : 0);
}

// SetState reports whether the frame changed, so a write that keeps the same frame causes no
// repaint.
template <int Frames, class... Indicators>
void ButtonMenuItemAFamily<Frames, Indicators...>::Changed() {
    if (SetState(StateRule()))
        Paint();
}

// A disabled item still closes the table, only without staging. The two-frame family has no
// disabled indicator and always stages.
template <int Frames, class... Indicators>
void ButtonMenuItemAFamily<Frames, Indicators...>::OnLButtonUp() {
    if constexpr (kMayBeDisabled)
        Choose(this->disabled == 0);
    else
        Choose(true);
}

// These are the three families the header declares extern.
template class ButtonMenuItemAFamily<2>;
template class ButtonMenuItemAFamily<4, Ind_DisEn>;
template class ButtonMenuItemAFamily<6, Ind_DisEn, Ind_OffOn>;

// ---- Four frames

i32 ButtonMenuItemA4St_DisEnAttdAtte::StateRule() const {
    // The frames are Dis, En, Attd, Atte. A disabled item under the pointer gives 2; an enabled
    // one away from it gives 1.
    bool over = outside == 0;
    if (disabled != 0)
        return over ? 2 : 0;
    return over ? 3 : 1;
}

void ButtonMenuItemA4St_DisEnAttdAtte::SetDisabled(bool d) {
    disabled = d ? 1 : 0;
    Changed();
}

// ---- Six frames

i32 ButtonMenuItemA6St_DisEnAttdAtteOnAtton::StateRule() const {
    // Disabled comes before on: a disabled item that is on and under the pointer shows 2. An
    // enabled item that is on shows 4, or 5 when pointed at.
    bool over = outside == 0;
    if (disabled != 0)
        return over ? 2 : 0;
    if (on == 1)
        return over ? 5 : 4;
    return over ? 3 : 1;
}

void ButtonMenuItemA6St_DisEnAttdAtteOnAtton::SetDisabled(bool d) {
    disabled = d ? 1 : 0;
    Changed();
}

void ButtonMenuItemA6St_DisEnAttdAtteOnAtton::SetOn(bool o) {
    on = o ? 1 : 0;
    Changed();
}

// ---- Double items

ButtonMenuItemA_TwoButtons::ButtonMenuItemA_TwoButtons(Frame* first, Frame* second)
    : Frame(Rectl()), firstItem(first), secondItem(second) {
    Requirement(first->bottom - first->top == second->bottom - second->top, "BMIA_TB_00");
    AddChild(first);
    AddChild(second);
}

// With d = 7 the first half is asked for h = 3 and the second for r = 4. The pair accepts d only
// when both halves accept their share unchanged; otherwise it refuses the whole shift with 0.
i32 ButtonMenuItemA_TwoButtons::ClampRightShift(i32 d) {
    i32 h = d >> 1, r = d - h;
    return firstItem->ClampRightShift(h) == h && secondItem->ClampRightShift(r) == r ? d : 0;
}

void ButtonMenuItemA_TwoButtons::ShiftRightEdge(i32 d) {
    if (d == 0)
        return;
    i32 h = d >> 1, r = d - h;
    firstItem->ShiftRightEdge(h);
    secondItem->ShiftRightEdge(r);
    // The second half has already widened; moving it by the first half's growth puts its left edge
    // on the first half's new right edge. The pair then grows by the whole d.
    secondItem->MoveX(firstItem->right - secondItem->left);
    SetRight(right + d);
    SetExtentRight(extent.right + d);
}
