/*
 * Builds the document's defaults by entering each piece into the global style tables. Colours and
 * a font make up a character style, which is paired with a recomputed paragraph style in a style
 * reference whose index is kept. The table properties and the view colours are set on the object
 * itself.
 */
#include "document/DefaultStyles.h"

DefaultStyles* defaultStyles = nullptr;

// Rebuild reads through globalStyleTables, so the tables must be installed before a DefaultStyles
// is made.
DefaultStyles::DefaultStyles() : background(0x000000), caret(0x000000) { Rebuild(); }

// Returns the colour table's index for c, reusing an existing equal entry.
static u16 EnterColour(COLORREF c) {
    const ColourWithInverse colour(c);
    return globalStyleTables->colours.FindOrAdd(colour);
}

void DefaultStyles::Rebuild() {
    StyleTables& t = *globalStyleTables;
    CharStyle style;
    style.textColour.value = EnterColour(0x000000);
    style.textBackground.value = EnterColour(0xFFFFFF);
    style.soundColour.value = EnterColour(0x009900);
    style.soundBackground.value = EnterColour(0xFFFFFF);

    const u16 family = t.names.FindOrAdd(StringA("Arial"));
    style.font.value = t.fonts.FindOrAdd(FontDescr(family, 14, 0, 0, 0));
    style.flag.value = 0;
    style.extra.value = 0;

    StyleParagr paragraph;
    paragraph.RecomputeAll();
    const u16 paragraphIndex = t.paragrStyles.FindOrAdd(paragraph);
    const u16 charIndex = t.charStyles.FindOrAdd(style);
    styleRef.index = t.styleRefs.FindOrAdd(StyleRef(charIndex, paragraphIndex));

    tableProps.columns = 2;
    tableProps.rows = 2;
    tableProps.SetOuterMargins(RectMargins{0, 4, 0, 4});
    tableProps.SetCellPadding(RectMargins{4, 4, 4, 4});
    tableProps.cellGap = 1;
    tableProps.SetBorderColor(0x000000);
    // Clears the bits that 0xE3 masks out and sets the lowest two, leaving the other flag bits as
    // they were.
    tableProps.flags = static_cast<u8>((tableProps.flags & 0xE3) | 3);

    SetStyleColour(background, 0xFFFFFF);
    SetStyleColour(caret, 0x00FF00);
}
