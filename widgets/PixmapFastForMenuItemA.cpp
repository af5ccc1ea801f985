/*
 * Menu-item pictures that keep no bitmap of their own. The constructor measures the caption and
 * the shortcut to size the strip and loads an optional icon. Each draw paints the background, the
 * icon, the text and an optional inversion straight onto the target context. Draw forwards to
 * DrawFrameAt, which each family template overrides: it picks one row of a fixed look table (icon
 * frame, text colour, inversion) and hands it to DrawItem. Only the 2-, 4- and 6-frame families
 * are instantiated.
 */
#include "widgets/PixmapFastForMenuItemA.h"

#include "foundation/Requirement.h"
#include "graphics/Selections.h"

PixmapFastForMenuItemA::PixmapFastForMenuItemA(GrCont* target, int n, const COLORREF* enabledColour,
                                               const COLORREF* disabledColour, SolidBrush* background,
                                               u32 iconResource, const char* caption, const char* shortcut)
    : PixmapFast(*target, n),
      enabledColour(enabledColour),
      disabledColour(disabledColour),
      background(background),
      iconResource(iconResource),
      caption(caption),
      shortcut(shortcut ? shortcut : "") {
    if (iconResource != 0) {
        // The four- and six-frame families get a two-frame icon and the two-frame family a
        // one-frame icon. The size argument is narrowed to 16 bits.
        icon = new PixmapFast(*target, static_cast<u16>(iconResource), n == 4 || n == 6 ? 2 : 1);
        Requirement(icon != nullptr, "System resources are exhausted PFFMI_0");
    }
    // The font selection lasts to the end of the constructor, so the caption and the shortcut are
    // measured in the same font that DrawItem selects to write them.
    GdiSelection font(*target);
    int cw = 0, ch = 0, sw = 0, sh = 0;
    target->TextExtent(this->caption.Text(), static_cast<int>(this->caption.Length()), &cw, &ch);
    if (!this->shortcut.IsEmpty())
        target->TextExtent(this->shortcut.Text(), static_cast<int>(this->shortcut.Length()), &sw, &sh);
    // Example: the caption is 60 wide and the shortcut 30, so the width is 40 + 8 + 26 + 60 + 30 =
    // 164. A caption 16 high still gives a height of 34.
    x = kIconColumn + kRightMargin + 26 + cw + sw;
    y = ch < kMinHeight ? kMinHeight : ch;
}

PixmapFastForMenuItemA::~PixmapFastForMenuItemA() { delete icon; }

bool PixmapFastForMenuItemA::Draw(const Rectl& clip, i32 x, i32 y, i32 state) {
    (void)clip;
    DrawFrameAt(x, y, state);
    return true;
}

void PixmapFastForMenuItemA::DrawItem(i32 x, i32 y, i32 iconFrame, COLORREF colour, bool inverted) {
    GrCont& target = Target();
    HDC dc = target.DC();
    const i32 w = Width(), h = FrameHeight();
    target.FillRect(Rectl(x, y, x + w, y + h), *background);
    if (icon && icon->Bitmap()) {
        i32 iw = icon->Width(), ih = icon->FrameHeight();
        // a centres the icon in the 40-pixel column and b shifts it left by an eighth of the
        // slack. Example: with iw = 16, a = 12 and b = 3, so the icon starts at x + 9.
        i32 a = (kIconColumn - iw) >> 1, b = (kIconColumn - iw) >> 3;
        icon->DrawFrameAt(x + a - b, y + ((h - ih) >> 1), iconFrame);
    }
    // The caption's height as the strip's own memory context (no font
    // selected) measures it places the text.
    int cw = 0, th = 0;
    TextExtent(caption.Text(), static_cast<int>(caption.Length()), &cw, &th);
    // The text is centred, then moved down by an eighth of the slack. Example: with h = 34 and th
    // = 16, the slack is 18, so ty = y + 9 + 2 = y + 11.
    i32 ty = y + ((h - th) >> 1) + ((h - th) >> 3);
    {
        GdiSelection font(target);
        // The old colours are saved and put back, so the shared context leaves this call with its
        // colours unchanged.
        COLORREF oldBk = SetBkColor(dc, background->colour);
        COLORREF oldText = SetTextColor(dc, colour);
        target.SetTextAlignLeftTop();
        target.TextOut(x + kIconColumn, ty, caption.Text(), static_cast<int>(caption.Length()));
        if (!shortcut.IsEmpty()) {
            // With right alignment, x is where the shortcut ends: rightMargin pixels before the
            // item's right edge. Left-top alignment is restored afterwards for later text.
            target.SetTextAlignRight();
            target.TextOut(x + w - rightMargin, ty, shortcut.Text(), static_cast<int>(shortcut.Length()));
            target.SetTextAlignLeftTop();
        }
        SetTextColor(dc, oldText);
        SetBkColor(dc, oldBk);
    }
    // Edges, not a width and a height: the item's whole rectangle.
    if (inverted)
        target.InvertRect(x, y, x + w, y + h);
}

namespace {

struct FrameLook {
    i32 iconFrame;
    bool enabled;
    bool inverted;
};

template <int Frames>
struct FamilyLooks;

template <>
struct FamilyLooks<2> {
    static constexpr const char* kCode = "PFFMI_2";
    static constexpr FrameLook kLooks[2] = {{0, true, false}, {0, true, true}};
};

template <>
struct FamilyLooks<4> {
    static constexpr const char* kCode = "PFFMI_3";
    static constexpr FrameLook kLooks[4] = {{1, false, false}, {0, true, false}, {1, false, true}, {0, true, true}};
};

template <>
struct FamilyLooks<6> {
    static constexpr const char* kCode = "PFFMI_5";
    static constexpr FrameLook kLooks[6] = {{0, false, false}, {0, true, false}, {0, false, true},
                                            {0, true, true},   {1, true, false}, {1, true, true}};
};

}  // namespace

template <int Frames>
void PixmapFastForMenuItemAFamily<Frames>::DrawFrameAt(i32 x, i32 y, i32 state) {
    // A state outside the family's frames is reported under the family's code, and nothing is
    // drawn.
    if (state < 0 || state >= Frames) {
        Requirement(false, FamilyLooks<Frames>::kCode);
        return;
    }
    // Example: in the four-frame family, state 0 shows icon frame 1 in the disabled colour, not
    // inverted.
    const FrameLook& look = FamilyLooks<Frames>::kLooks[state];
    DrawItem(x, y, look.iconFrame, look.enabled ? *enabledColour : *disabledColour, look.inverted);
}

// These instantiations match the header's extern declarations. Another frame count has no
// FamilyLooks specialization and would not compile.
template class PixmapFastForMenuItemAFamily<2>;
template class PixmapFastForMenuItemAFamily<4>;
template class PixmapFastForMenuItemAFamily<6>;
