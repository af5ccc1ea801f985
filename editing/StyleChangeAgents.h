// The nine character style changes: the five font attributes and the two
// colours, which show on words and spaces, and the two wave zooms, which
// show on sound blocks. Each keeps its new value; only its own attribute is
// compared and changed.
#pragma once

#include "document/CharStyleIndex.h"
#include "editing/StyleChangeAgent.h"

// Words and spaces.
class StyleChangeAgentOnText : public StyleChangeAgentWithPosts {
public:
    bool AppliesTo(const BlQK* e) const override;
};

// Both kinds of sound block.
class StyleChangeAgentOnSound : public StyleChangeAgentWithPosts {
public:
    bool AppliesTo(const BlQK* e) const override;
};

// A style post of the style at `index`.
BlQKTagStylePostA* NewStylePost(u16 index);

// An attribute changed through its CharStyleIndex setter, which enters the
// changed copy of a style (and a changed font descriptor) in the style
// tables and answers whether the index changed.
template <class On, class V, bool (CharStyleIndex::*Set)(V)>
class StyleChangeAgentOf : public On {
public:
    explicit StyleChangeAgentOf(V v) : value(v) {}
    u16 MakeStyle(u16 index) const override {
        CharStyleIndex c(index);
        (c.*Set)(value);
        return c.index;
    }
    BlQKTagStylePostA* MakeStyleIfChanged(u16 index) const override {
        CharStyleIndex c(index);
        return (c.*Set)(value) ? NewStylePost(c.index) : nullptr;
    }
    V value;
};

// An index into the style tables' family names.
class StyleChangeAgentFont_StringA
    : public StyleChangeAgentOf<StyleChangeAgentOnText, u16, &CharStyleIndex::SetFamily> {
    using StyleChangeAgentOf::StyleChangeAgentOf;
};
// Points.
class StyleChangeAgentFont_Height
    : public StyleChangeAgentOf<StyleChangeAgentOnText, u16, &CharStyleIndex::SetFontHeight> {
    using StyleChangeAgentOf::StyleChangeAgentOf;
};
// 1 on, 0 off.
class StyleChangeAgentFont_Bold : public StyleChangeAgentOf<StyleChangeAgentOnText, u8, &CharStyleIndex::SetBold> {
    using StyleChangeAgentOf::StyleChangeAgentOf;
};
class StyleChangeAgentFont_Italic
    : public StyleChangeAgentOf<StyleChangeAgentOnText, u8, &CharStyleIndex::SetItalic> {
    using StyleChangeAgentOf::StyleChangeAgentOf;
};
class StyleChangeAgentFont_Underl
    : public StyleChangeAgentOf<StyleChangeAgentOnText, u8, &CharStyleIndex::SetUnderline> {
    using StyleChangeAgentOf::StyleChangeAgentOf;
};
// Indexes into the style tables' colours.
class StyleChangeAgentColorTxt
    : public StyleChangeAgentOf<StyleChangeAgentOnText, u16, &CharStyleIndex::SetTextColour> {
    using StyleChangeAgentOf::StyleChangeAgentOf;
};
class StyleChangeAgentColorTxtBgnd
    : public StyleChangeAgentOf<StyleChangeAgentOnText, u16, &CharStyleIndex::SetTextBackground> {
    using StyleChangeAgentOf::StyleChangeAgentOf;
};

// The horizontal zoom also tells every element its walks reach that a
// style was applied.
class StyleChangeAgentLgWaveDimHoriz
    : public StyleChangeAgentOf<StyleChangeAgentOnSound, i8, &CharStyleIndex::SetWaveZoomHoriz> {
public:
    using StyleChangeAgentOf::StyleChangeAgentOf;
    void ApplyOverRange(BlQK* first, BlQK* end, const CharStyle& style, DataQK& document) override;
    void RevertOverRange(BlQK* first, BlQK* end, const CharStyle& style, DataQK& document) override;
};

class StyleChangeAgentLgWaveDimVert
    : public StyleChangeAgentOf<StyleChangeAgentOnSound, i8, &CharStyleIndex::SetWaveZoomVert> {
    using StyleChangeAgentOf::StyleChangeAgentOf;
};
