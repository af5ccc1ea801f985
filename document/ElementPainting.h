// Drawing pieces shared by the visible elements: page-coloured and inverted
// fills, the underline below text, and selecting a character style's font.
#pragma once

#include "win/gdi.h"

class CharStyle;
class ColourWithInverse;
class GrCont;

// The colour of the page (the default styles' background; white without them).
ColourWithInverse& PageBackground();

// Fills [l, r) x [t, b) with c, or its inverse when inverse is set; the
// colour's own flag is restored afterwards.
void FillWithInverse(GrCont* gc, i32 l, i32 t, i32 r, i32 b, ColourWithInverse& c, bool inverse);

// The colour as drawn: its inverse when its flag is set.
COLORREF ActiveColour(const ColourWithInverse& c);

// The underline of text in a style's font, when the font is underlined: its
// offset above the line's bottom and its pen width follow the line's descent
// (bold fonts get a thicker line set higher).
void DrawUnderline(GrCont* gc, const CharStyle& style, i32 lineDescent, i32 x1, i32 x2, i32 lineBottom,
                   COLORREF colour);

// Holds the document lock, when there is one, for its lifetime (the lock
// is re-entrant: painters take it even when their caller holds it).
class DocumentLockScope {
public:
    DocumentLockScope();
    ~DocumentLockScope();
    DocumentLockScope(const DocumentLockScope&) = delete;
    DocumentLockScope& operator=(const DocumentLockScope&) = delete;

private:
    bool held_;
};

// The height of a line of text in the style's font (its cell height), and
// its descent when asked for: how high a character in that style stands.
i32 StyleTextHeight(GrCont* gc, const CharStyle& style, i32* descent = nullptr);

// Selects the style's font into gc for its lifetime.
class StyleFontSelection {
public:
    StyleFontSelection(GrCont* gc, const CharStyle& style);
    ~StyleFontSelection();
    StyleFontSelection(const StyleFontSelection&) = delete;
    StyleFontSelection& operator=(const StyleFontSelection&) = delete;

private:
    HDC dc_;
    HGDIOBJ previous_;
};
