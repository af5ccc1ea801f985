// A StringA that always knows its own size on screen: bound to a graphics
// context and an optional font (DEFAULT_GUI_FONT without one), it measures
// the whole text again after every change.
#pragma once

#include "foundation/StringA.h"
#include "graphics/Fonts.h"
#include "graphics/GrCont.h"

class StringAView : public StringA {
public:
    StringAView(GrCont* gc, CFont* font, const char* text, u32 capacity);
    StringAView(GrCont* gc, CFont* font, u32 capacity);
    StringAView(GrCont* gc, CFont* font, const StringA& text);
    StringAView(GrCont* gc, const StringA& text);

    void OnChanged() override;
    // The width of the first n bytes.
    i32 TextWidth(u32 n);
    // The shortest prefix whose width reaches x; false when x is at or beyond
    // the whole width, or inside the last character.
    bool PrefixReaching(u32 x, i32* width, u32* count);
    // The character under pixel x and its right edge.
    bool CharAtPixel(u32 x, i32* right, u32* index);

    const SIZE& Extent() const { return extent_; }

private:
    HGDIOBJ FontHandle();

    GrCont* gc_;
    CFont* font_;
    SIZE extent_{0, 0};
};
