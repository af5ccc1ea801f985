// The nine character style changes: the five font attributes and the two
// colours, which show on words and spaces, and the two wave zooms, which
// show on sound blocks. Each keeps its new value; only its own attribute is
// compared and changed.
#pragma once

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

class StyleChangeAgentFont_StringA : public StyleChangeAgentOnText {
public:
    // An index into the style tables' family names.
    explicit StyleChangeAgentFont_StringA(u16 familyIndex) : value(familyIndex) {}
    u16 MakeStyle(u16 index) const override;
    BlQKTagStylePostA* MakeStyleIfChanged(u16 index) const override;
    u16 value;
};

class StyleChangeAgentFont_Height : public StyleChangeAgentOnText {
public:
    // Points.
    explicit StyleChangeAgentFont_Height(u16 points) : value(points) {}
    u16 MakeStyle(u16 index) const override;
    BlQKTagStylePostA* MakeStyleIfChanged(u16 index) const override;
    u16 value;
};

class StyleChangeAgentFont_Bold : public StyleChangeAgentOnText {
public:
    explicit StyleChangeAgentFont_Bold(u8 on) : value(on) {}
    u16 MakeStyle(u16 index) const override;
    BlQKTagStylePostA* MakeStyleIfChanged(u16 index) const override;
    u8 value;
};

class StyleChangeAgentFont_Italic : public StyleChangeAgentOnText {
public:
    explicit StyleChangeAgentFont_Italic(u8 on) : value(on) {}
    u16 MakeStyle(u16 index) const override;
    BlQKTagStylePostA* MakeStyleIfChanged(u16 index) const override;
    u8 value;
};

class StyleChangeAgentFont_Underl : public StyleChangeAgentOnText {
public:
    explicit StyleChangeAgentFont_Underl(u8 on) : value(on) {}
    u16 MakeStyle(u16 index) const override;
    BlQKTagStylePostA* MakeStyleIfChanged(u16 index) const override;
    u8 value;
};

class StyleChangeAgentColorTxt : public StyleChangeAgentOnText {
public:
    // An index into the style tables' colours.
    explicit StyleChangeAgentColorTxt(u16 colourIndex) : value(colourIndex) {}
    u16 MakeStyle(u16 index) const override;
    BlQKTagStylePostA* MakeStyleIfChanged(u16 index) const override;
    u16 value;
};

class StyleChangeAgentColorTxtBgnd : public StyleChangeAgentOnText {
public:
    explicit StyleChangeAgentColorTxtBgnd(u16 colourIndex) : value(colourIndex) {}
    u16 MakeStyle(u16 index) const override;
    BlQKTagStylePostA* MakeStyleIfChanged(u16 index) const override;
    u16 value;
};

// The horizontal zoom also tells every element its walks reach that a
// style was applied.
class StyleChangeAgentLgWaveDimHoriz : public StyleChangeAgentOnSound {
public:
    explicit StyleChangeAgentLgWaveDimHoriz(i8 level) : value(level) {}
    void ApplyOverRange(BlQK* first, BlQK* end, const CharStyle& style, DataQK& document) override;
    void RevertOverRange(BlQK* first, BlQK* end, const CharStyle& style, DataQK& document) override;
    u16 MakeStyle(u16 index) const override;
    BlQKTagStylePostA* MakeStyleIfChanged(u16 index) const override;
    i8 value;
};

class StyleChangeAgentLgWaveDimVert : public StyleChangeAgentOnSound {
public:
    explicit StyleChangeAgentLgWaveDimVert(i8 level) : value(level) {}
    u16 MakeStyle(u16 index) const override;
    BlQKTagStylePostA* MakeStyleIfChanged(u16 index) const override;
    i8 value;
};
