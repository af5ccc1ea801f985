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
using StyleChangeAgentFont_StringA = StyleChangeAgentOf<StyleChangeAgentOnText, u16, &CharStyleIndex::SetFamily>;
// Points.
using StyleChangeAgentFont_Height = StyleChangeAgentOf<StyleChangeAgentOnText, u16, &CharStyleIndex::SetFontHeight>;
// 1 on, 0 off.
using StyleChangeAgentFont_Bold = StyleChangeAgentOf<StyleChangeAgentOnText, u8, &CharStyleIndex::SetBold>;
using StyleChangeAgentFont_Italic = StyleChangeAgentOf<StyleChangeAgentOnText, u8, &CharStyleIndex::SetItalic>;
using StyleChangeAgentFont_Underl = StyleChangeAgentOf<StyleChangeAgentOnText, u8, &CharStyleIndex::SetUnderline>;
// Indexes into the style tables' colours.
using StyleChangeAgentColorTxt = StyleChangeAgentOf<StyleChangeAgentOnText, u16, &CharStyleIndex::SetTextColour>;
using StyleChangeAgentColorTxtBgnd =
    StyleChangeAgentOf<StyleChangeAgentOnText, u16, &CharStyleIndex::SetTextBackground>;

// The horizontal zoom also tells every element its walks reach that a
// style was applied.
class StyleChangeAgentLgWaveDimHoriz
    : public StyleChangeAgentOf<StyleChangeAgentOnSound, i8, &CharStyleIndex::SetWaveZoomHoriz> {
public:
    using StyleChangeAgentOf::StyleChangeAgentOf;
    void ApplyOverRange(BlQK* first, BlQK* end, const CharStyle& style, DataQK& document) override;
    void RevertOverRange(BlQK* first, BlQK* end, const CharStyle& style, DataQK& document) override;
};

using StyleChangeAgentLgWaveDimVert = StyleChangeAgentOf<StyleChangeAgentOnSound, i8, &CharStyleIndex::SetWaveZoomVert>;
