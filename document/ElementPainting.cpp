/*
 * Drawing helpers for element painters, all working through a GrCont. They cover fills that switch
 * a colour's inverse flag for one call, an underline sized from the line's descent, and text
 * height taken from cached font measures or, failing that, from the selected font. Guards hold a
 * selected font or the document lock for a scope.
 */
#include "document/ElementPainting.h"

#include "document/CharStyle.h"
#include "document/DefaultStyles.h"
#include "document/FontDescr.h"
#include "foundation/CriticalSection.h"
#include "foundation/ProcessObjects.h"
#include "foundation/Rectl.h"
#include "graphics/ColourWithInverse.h"
#include "graphics/GrCont.h"
#include "graphics/Selections.h"

ColourWithInverse& PageBackground() {
    if (defaultStyles)
        return defaultStyles->background;
    static ColourWithInverse white(0xFFFFFF);
    return white;
}

void FillWithInverse(GrCont* gc, i32 l, i32 t, i32 r, i32 b, ColourWithInverse& c, bool inverse) {
    u8 saved = c.useInverse;
    c.useInverse = inverse ? 1 : 0;
    gc->FillRect(Rectl(l, t, r, b), c);
    c.useInverse = saved;
}

COLORREF ActiveColour(const ColourWithInverse& c) { return c.useInverse ? c.inverse : c.colour; }

void DrawUnderline(GrCont* gc, const CharStyle& style, i32 lineDescent, i32 x1, i32 x2, i32 lineBottom,
                   COLORREF colour) {
    const FontDescr& font = style.font.GetFontDescr();
    if (!font.Underline())
        return;
    i32 d = lineDescent;
    // Example: descent 7 gives offset 3 and width 2; a bold font gives offset 2 and width 3.
    i32 offset = d >> 1;  // rounded down
    i32 width = d / 3;    // toward zero
    if (font.Bold()) {
        offset = (d >> 1) - 1;
        width = d / 2;
    }
    SolidPenSelection pen(*gc, colour, width);
    gc->DrawLine(x1, lineBottom - offset, x2, lineBottom - offset);
}

i32 StyleTextHeight(GrCont* gc, const CharStyle& style, i32* descent) {
    TEXTMETRICA tm{};
    // Without cached measures for this DC, the font is selected only for the GetTextMetricsA call
    // and deselected when the else block ends.
    if (const FontMeasures* m = style.font.GetFontDescr().Measures(gc->DC())) {
        tm.tmHeight = m->height;
        tm.tmDescent = m->descent;
    } else {
        StyleFontSelection font(gc, style);
        GetTextMetricsA(gc->DC(), &tm);
    }
    if (descent)
        *descent = tm.tmDescent;
    return tm.tmHeight;
}

StyleFontSelection::StyleFontSelection(GrCont* gc, const CharStyle& style)
    : dc_(gc->DC()), previous_(SelectObject(gc->DC(), style.font.GetFontDescr().GetHFont())) {}

StyleFontSelection::~StyleFontSelection() { SelectObject(dc_, previous_); }

// The scope remembers whether a lock existed when it was made, so the destructor leaves only a
// lock it entered.
DocumentLockScope::DocumentLockScope() : held_(documentLock != nullptr) {
    if (held_)
        documentLock->Enter();
}

DocumentLockScope::~DocumentLockScope() {
    if (held_)
        documentLock->Leave();
}
