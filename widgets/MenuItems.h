// The items of a menu table: picture buttons whose picture is their own
// strip (PixmapFastForMenuItemA.h), which paints the item straight into the
// menu window. The item under the pointer is shown inverted. Releasing the
// left button over an item stages its command code with the controller and
// closes the table; the command runs once the table is gone. A disabled
// item only closes the table.
//
// A menu widens every item to its widest one through the item's right-edge
// shift; a double item (two items in one line) gives each half half of the
// extra width, the second half the odd pixel.
#pragma once

#include <type_traits>

#include "graphics/ColourWithInverse.h"
#include "widgets/Buttons.h"
#include "widgets/FrameRows.h"
#include "widgets/IDeviceCIn2Stages.h"
#include "widgets/MenuTable.h"
#include "widgets/PixmapFastForMenuItemA.h"
#include "widgets/WithAKey.h"

class ButtonMenuItemA : public Button, public FrameLTal, public Ind_OutIn, public WithAKey {
public:
    // r is the item's size (0, 0, strip width, strip frame height); the
    // strip is centred vertically in it.
    ButtonMenuItemA(const Rectl& r, PixmapFast* strip, IDeviceCIn2Stages* device, u32 code,
                    IButtonTopMenuTableDestroyer* destroyer);
    ~ButtonMenuItemA() override = default;

    // Any change of the right edge is accepted: the item takes the width.
    i32 ClampRightShift(i32 d) override { return d; }
    void ShiftRightEdge(i32 d) override { SetWidth(right - left + d); }
    void SetWidth(i32 w) override { Button::SetWidth(w); }
    // The strip draws the whole item, without the lock and without a
    // background.
    void Paint() override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;

    IButtonTopMenuTableDestroyer* destroyer;
    IDeviceCIn2Stages* device;
    u32 commandCode;

protected:
    // Stages the code (when `stage`) and closes the table, which deletes
    // this item: nothing is touched afterwards.
    void Choose(bool stage);
};

// What every item of one menu shares: the menu's graphics context and
// colours, the device its command codes are staged with and the title that
// closes the table.
struct MenuItemContext {
    GrCont* gc;
    ColourPair* colours;
    IDeviceCIn2Stages* device;
    IButtonTopMenuTableDestroyer* destroyer;
};

// What the three families share: the family's picture strip in the menu's
// colours (the two-frame family has no disabled look), the button over it
// and the family's indicators. A new item is enabled, off and not pointed
// at; it takes the frame its state rule gives and repaints when that
// changes. Releasing the button over it stages the command unless the item
// is disabled.
template <int Frames, class... Indicators>
class ButtonMenuItemAFamily : public PixmapFastForMenuItemAFamily<Frames>, public ButtonMenuItemA, public Indicators... {
public:
    ButtonMenuItemAFamily(GrCont* gc, ColourPair* colours, u32 iconResource, const char* caption,
                          const char* shortcut, IDeviceCIn2Stages* device, u32 code,
                          IButtonTopMenuTableDestroyer* destroyer);
    // The same item in the menu's shared context: the line of the menu
    // states only the item's own icon, texts and command code.
    ButtonMenuItemAFamily(const MenuItemContext& menu, u32 iconResource, const char* caption,
                          const char* shortcut, u32 code)
        : ButtonMenuItemAFamily(menu.gc, menu.colours, iconResource, caption, shortcut, menu.device, code,
                                menu.destroyer) {}
    ~ButtonMenuItemAFamily() override = default;
    static constexpr bool kMayBeDisabled = (std::is_same_v<Indicators, Ind_DisEn> || ...);
    void Changed() override;
    void OnLButtonUp() override;
    // The frame for the item's indicators.
    virtual i32 StateRule() const = 0;
};

extern template class ButtonMenuItemAFamily<2>;
extern template class ButtonMenuItemAFamily<4, Ind_DisEn>;
extern template class ButtonMenuItemAFamily<6, Ind_DisEn, Ind_OffOn>;

// Always enabled: frames En, Att.
class ButtonMenuItemA2St_EnAtt : public ButtonMenuItemAFamily<2> {
public:
    using ButtonMenuItemAFamily::ButtonMenuItemAFamily;
    ~ButtonMenuItemA2St_EnAtt() override = default;
    i32 StateRule() const override { return outside ? 0 : 1; }
};

// May be disabled: frames Dis, En, Attd, Atte.
class ButtonMenuItemA4St_DisEnAttdAtte : public ButtonMenuItemAFamily<4, Ind_DisEn> {
public:
    using ButtonMenuItemAFamily::ButtonMenuItemAFamily;
    ~ButtonMenuItemA4St_DisEnAttdAtte() override = default;
    i32 StateRule() const override;
    // Written by the menu while it builds the table.
    void SetDisabled(bool d);
};

// May be disabled and switched on: frames Dis, En, Attd, Atte, On, Atton.
class ButtonMenuItemA6St_DisEnAttdAtteOnAtton : public ButtonMenuItemAFamily<6, Ind_DisEn, Ind_OffOn> {
public:
    using ButtonMenuItemAFamily::ButtonMenuItemAFamily;
    ~ButtonMenuItemA6St_DisEnAttdAtteOnAtton() override = default;
    i32 StateRule() const override;
    void SetDisabled(bool d);
    void SetOn(bool o);
};

// Two items side by side in one line of a menu; the items are members of
// the table, not of the pair.
class ButtonMenuItemA_TwoButtons : public FrameHorizLTal {
public:
    // "BMIA_TB_00" when the two are not equally high.
    ButtonMenuItemA_TwoButtons(Frame* first, Frame* second);
    ~ButtonMenuItemA_TwoButtons() override = default;

    // d when each half takes its half (the second the odd pixel), else 0.
    i32 ClampRightShift(i32 d) override;
    void ShiftRightEdge(i32 d) override;

    Frame* firstItem;
    Frame* secondItem;
};
