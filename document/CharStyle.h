// A character style: the look of a run of text and of the sound blocks in it.
// Interned in pool 5 of the style tables; 15 bytes in its stream form.
#pragma once

#include "document/CharStyleElems.h"

class CharStyle {
public:
    StyleColorTxt textColour;
    StyleColorTxtBgnd textBackground;
    StyleFont font;
    StyleTextCharExtra extra;
    StyleColorSnd soundColour;
    StyleColorSndBgnd soundBackground;
    StyleFlagCh flag;
    StyleLgWaveDimHoriz waveHoriz;
    StyleLgWaveDimVert waveVert;

    // Colours 0, 2, 0, 2; font 0; extra 0; flag 1; the default wave zooms.
    CharStyle();
    CharStyle(const CharStyle&) = default;
    CharStyle& operator=(const CharStyle&) = default;

    void Assign(const CharStyle& other) { *this = other; }
    bool Equals(const CharStyle& other) const;
    bool SameFont(const CharStyle& other) const { return font.value == other.font.value; }
    void SetDefaults() { *this = CharStyle(); }

    u32 SerializedSize() const { return 15; }
    bool Write(IWrStream& s) const;
    bool Read(IRdStream& s);
    static bool Skip(IRdStream& s);
    static CharStyle* CreateFromStream(IRdStream& s);

    // Text colour, background and font; the rest is not exported.
    bool WriteCss(IWrStream& s) const;
    bool WriteCssDiff(IWrStream& s, const CharStyle& reference) const;
};
