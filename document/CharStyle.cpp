/*
 * Defines the character style's attribute accessors and its stream and CSS forms. Colour and font
 * attributes hold indices into the global style tables and look their values up there. CharStyle
 * compares, writes and reads its nine attributes in one fixed field order. Its CSS export covers
 * text colour, background and font, either whole or against a reference style.
 */
#include "document/CharStyle.h"

#include "document/DefaultStyles.h"
#include "document/StyleCss.h"
#include "document/StyleStream.h"
#include "document/StyleTables.h"
#include "foundation/Requirement.h"

template <u32 Mask, u16 Default>
ColourWithInverse& StyleColourElem<Mask, Default>::GetColor() const {
    return globalStyleTables->colours.Get(value);
}

// Instantiates the four colour attributes whose GetColor body lives here: text (mask 1), text
// background (2), sound (16) and sound background (32).
template class StyleColourElem<1, 0>;
template class StyleColourElem<2, 2>;
template class StyleColourElem<16, 0>;
template class StyleColourElem<32, 2>;

bool StyleColorTxt::WriteCss(IWrStream& s) const { return WriteCssColour(s, "color:", StyleColourValue(GetColor())); }

bool StyleColorTxt::WriteCssDiff(IWrStream& s, const StyleColorTxt& r) const {
    // With the same colour index this answers true and writes nothing; otherwise it writes the
    // full declaration.
    return value == r.value || WriteCss(s);
}

bool StyleColorTxtBgnd::WriteCss(IWrStream& s) const {
    return WriteCssColour(s, "background:", StyleColourValue(GetColor()));
}

bool StyleColorTxtBgnd::WriteCssDiff(IWrStream& s, const StyleColorTxtBgnd& r) const {
    return value == r.value || WriteCss(s);
}

FontDescr& StyleFont::GetFontDescr() const { return globalStyleTables->fonts.Get(value); }

void StyleFont::SetFontDescr(const FontDescr& d) { value = globalStyleTables->fonts.FindOrAdd(d); }

bool StyleFont::WriteCss(IWrStream& s) const { return GetFontDescr().WriteCss(s); }

bool StyleFont::WriteCssDiff(IWrStream& s, const StyleFont& r) const {
    // Compares the descriptors, not the font indices, and leaves to FontDescr what gets written.
    return GetFontDescr().WriteCssDiff(s, r.GetFontDescr());
}

CharStyle::CharStyle()
    : waveHoriz(DefaultStyles::DefaultWaveZoomHoriz()), waveVert(DefaultStyles::DefaultWaveZoomVert()) {}

bool CharStyle::Equals(const CharStyle& o) const {
    return textColour.value == o.textColour.value && textBackground.value == o.textBackground.value &&
           font.value == o.font.value && extra.value == o.extra.value && soundColour.value == o.soundColour.value &&
           soundBackground.value == o.soundBackground.value && flag.value == o.flag.value &&
           waveHoriz.value == o.waveHoriz.value && waveVert.value == o.waveVert.value;
}

bool CharStyle::Write(IWrStream& s) const {
    // Read must take the fields in this same order; each chain stops at the first failing field
    // and answers false.
    return textColour.Write(s) && textBackground.Write(s) && font.Write(s) && extra.Write(s) &&
           soundColour.Write(s) && soundBackground.Write(s) && flag.Write(s) && waveHoriz.Write(s) &&
           waveVert.Write(s);
}

bool CharStyle::Read(IRdStream& s) {
    return textColour.Read(s) && textBackground.Read(s) && font.Read(s) && extra.Read(s) && soundColour.Read(s) &&
           soundBackground.Read(s) && flag.Read(s) && waveHoriz.Read(s) && waveVert.Read(s);
}

// Skips the 15 bytes that SerializedSize gives, without reading the fields.
bool CharStyle::Skip(IRdStream& s) { return s.Skip(15); }

CharStyle* CharStyle::CreateFromStream(IRdStream& s) { return NewStyleRecordFromStream<CharStyle>(s, "SEcNR"); }

bool CharStyle::WriteCss(IWrStream& s) const {
    return textColour.WriteCss(s) && textBackground.WriteCss(s) && font.WriteCss(s);
}

bool CharStyle::WriteCssDiff(IWrStream& s, const CharStyle& r) const {
    // Nothing is written when text colour, background, font and extra all have the reference's
    // indices; otherwise the three exported attributes are diffed in turn.
    if (textColour.value == r.textColour.value && textBackground.value == r.textBackground.value &&
        font.value == r.font.value && extra.value == r.extra.value)
        return true;
    return textColour.WriteCssDiff(s, r.textColour) && textBackground.WriteCssDiff(s, r.textBackground) &&
           font.WriteCssDiff(s, r.font);
}
