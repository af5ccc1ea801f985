// The attributes of a character style, one small object each.
#pragma once

#include "document/StyleElem.h"

class ColourWithInverse;
class FontDescr;

// A colour attribute: an index into the colour pool with its default.
template <u32 Mask, u16 Default>
class StyleColourElem : public StyleElem {
public:
    StyleColourElem() : StyleElem(Default) {}
    explicit StyleColourElem(u16 index) : StyleElem(index) {}
    u32 AttributeMask() const override { return Mask; }
    void SetDefault() { value = Default; }
    // The colour at the index in the global tables ("DBFF_0").
    ColourWithInverse& GetColor() const;
};

class StyleColorTxt : public StyleColourElem<1, 0> {
public:
    using StyleColourElem::StyleColourElem;
    // "color:#rrggbb;"
    bool WriteCss(IWrStream& s) const;
    bool WriteCssDiff(IWrStream& s, const StyleColorTxt& reference) const;
};

class StyleColorTxtBgnd : public StyleColourElem<2, 2> {
public:
    using StyleColourElem::StyleColourElem;
    // "background:#rrggbb;"
    bool WriteCss(IWrStream& s) const;
    bool WriteCssDiff(IWrStream& s, const StyleColorTxtBgnd& reference) const;
};

class StyleColorSnd : public StyleColourElem<16, 0> {
public:
    using StyleColourElem::StyleColourElem;
};

class StyleColorSndBgnd : public StyleColourElem<32, 2> {
public:
    using StyleColourElem::StyleColourElem;
};

class StyleFont : public StyleElem {
public:
    StyleFont() : StyleElem(0) {}
    explicit StyleFont(u16 index) : StyleElem(index) {}
    u32 AttributeMask() const override { return 4; }
    FontDescr& GetFontDescr() const;
    // Enters the descriptor in the font pool and keeps its index.
    void SetFontDescr(const FontDescr& d);
    bool WriteCss(IWrStream& s) const;
    bool WriteCssDiff(IWrStream& s, const StyleFont& reference) const;
};

class StyleTextCharExtra : public StyleElem {
public:
    StyleTextCharExtra() : StyleElem(0) {}
    explicit StyleTextCharExtra(u16 v) : StyleElem(v) {}
    u32 AttributeMask() const override { return 8; }
};

// A flag byte carried, compared and stored with the style.
class StyleFlagCh : public StyleElemCh {
public:
    explicit StyleFlagCh(u8 v = 1) : StyleElemCh(v) {}
};

// A wave zoom byte as stored. Level() is what drawing may use: the stored
// byte clamped to Min..Max, so that a byte from a file never reaches a shift
// or a power unchecked.
template <i8 Min, i8 Max>
class StyleWaveZoomCh : public StyleElemCh {
public:
    explicit StyleWaveZoomCh(i8 v = 0) : StyleElemCh(static_cast<u8>(v)) {}
    i8 Stored() const { return static_cast<i8>(value); }
    i8 Level() const {
        const i8 v = Stored();
        return v < Min ? Min : (v > Max ? Max : v);
    }
    void SetStored(i8 v) { value = static_cast<u8>(v); }
};

// Horizontal wave zoom: level L shows 2^L envelope points per sound block.
using StyleLgWaveDimHoriz = StyleWaveZoomCh<-4, 4>;
// Vertical wave zoom: a sound block is 2^(4+v) + 1 pixels high.
using StyleLgWaveDimVert = StyleWaveZoomCh<-3, 3>;
