// The pictures of menu items. They own no bitmap: each draw paints the item
// straight onto the menu's context: the background fill, an optional icon
// in a 40-pixel column at the left, the caption, the shortcut text ending 8
// pixels before the right edge, and for the item under the pointer the
// inversion of the whole item. The strip's width is the item's current
// width (a menu widens its items to its widest one).
//
// Three families, named after their frames in order: two frames (enabled,
// pointed at), four (disabled, enabled, each outside and pointed at) and
// six (adding enabled and on, outside and pointed at).
#pragma once

#include "foundation/StringA.h"
#include "graphics/GrCont.h"
#include "graphics/Pixmaps.h"

class PixmapFastForMenuItemA : public PixmapFast {
public:
    static constexpr i32 kRightMargin = 8;
    static constexpr i32 kIconColumn = 40;
    static constexpr i32 kMinHeight = 34;

    // Width = 74 + caption width + shortcut width in the default GUI font;
    // height = the caption's height, at least 34. A null shortcut is none.
    // The icon (resource id, 0 for none) has two frames in the four- and
    // six-frame families, one in the two-frame family.
    PixmapFastForMenuItemA(GrCont* target, int n, const COLORREF* enabledColour, const COLORREF* disabledColour,
                           SolidBrush* background, u32 iconResource, const char* caption, const char* shortcut);
    ~PixmapFastForMenuItemA() override;

    // The clip is not used: the item covers its whole rectangle.
    bool Draw(const Rectl& clip, i32 x, i32 y, i32 state) override;

    i32 rightMargin = kRightMargin;
    PixmapFast* icon = nullptr;
    i32 iconColumn = kIconColumn;
    i32 minHeight = kMinHeight;
    const COLORREF* enabledColour;
    const COLORREF* disabledColour;
    SolidBrush* background;
    u32 iconResource;
    StringA caption;
    StringA shortcut;

protected:
    // Draws the item at (x, y) with the icon frame, the text colour and,
    // when inverted, the whole item inverted.
    void DrawItem(i32 x, i32 y, i32 iconFrame, COLORREF colour, bool inverted);
};

// One family: its frame count, and in each frame the icon frame, the
// enabled or disabled text colour and whether the item is inverted.
//   2: 0 enabled, 1 enabled and inverted.
//   4: 0 disabled, 1 enabled, 2 and 3 the same inverted; the disabled look
//      shows the icon's second frame.
//   6: 0 disabled, 1 enabled, 2 and 3 the same inverted, 4 on, 5 on
//      inverted; the on look shows the icon's second frame.
// A state outside the family's frames draws nothing ("PFFMI_2", "PFFMI_3",
// "PFFMI_5").
template <int Frames>
class PixmapFastForMenuItemAFamily : public PixmapFastForMenuItemA {
public:
    PixmapFastForMenuItemAFamily(GrCont* target, const COLORREF* enabledColour, const COLORREF* disabledColour,
                                 SolidBrush* background, u32 iconResource, const char* caption, const char* shortcut)
        : PixmapFastForMenuItemA(target, Frames, enabledColour, disabledColour, background, iconResource, caption,
                                 shortcut) {}
    void DrawFrameAt(i32 x, i32 y, i32 state) override;
};

extern template class PixmapFastForMenuItemAFamily<2>;
extern template class PixmapFastForMenuItemAFamily<4>;
extern template class PixmapFastForMenuItemAFamily<6>;

using PixmapFastForMenuItemA2St_EnAtt = PixmapFastForMenuItemAFamily<2>;
using PixmapFastForMenuItemA4St_DisEnAttdAtte = PixmapFastForMenuItemAFamily<4>;
using PixmapFastForMenuItemA6St_DisEnAttdAtteOnAtton = PixmapFastForMenuItemAFamily<6>;
