// A font of the document: family (an index into the family names), height in
// points, bold, italic and underline. The GDI font is made on first demand at
// the shared graphics context's zoom and kept until a value or the zoom
// changes. Underlining is drawn by the elements, not by the font.
#pragma once

#include <memory>

#include "foundation/ByteStreams.h"
#include "win/types.h"

class StringA;

// What layout asks of a font with every word and space, measured once: the
// cell height, the descent and the advance of each UTF-16 unit below kUnits
// (Latin letters and their accents), in the pixels of a DC that draws in
// MM_TEXT. Advances are whole pixels without kerning, so a run's width is
// the sum of its units' advances.
struct FontMeasures {
    static constexpr u32 kUnits = 0x250;
    i32 height = 0;
    i32 descent = 0;
    i32 advance[kUnits] = {};

    // The width of n units; false when one of them lies beyond the table.
    bool Width(const WCHAR* s, u32 n, i32* width) const {
        i32 w = 0;
        for (u32 i = 0; i < n; ++i) {
            if (u32(s[i]) >= kUnits)
                return false;
            w += advance[s[i]];
        }
        *width = w;
        return true;
    }
};

class FontDescr {
public:
    FontDescr();
    FontDescr(u16 family, u16 height, u8 bold, u8 italic, u8 underline);
    // The copy has no font of its own.
    FontDescr(const FontDescr& other);
    FontDescr& operator=(const FontDescr&) = delete;
    ~FontDescr();

    u16 Height() const { return height; }
    u8 Bold() const { return bold; }
    u8 Italic() const { return italic; }
    u8 Underline() const { return underline; }
    u16 Family() const { return family; }
    bool HasFont() const { return font != nullptr; }

    // The cached font, made when there is none ("CFDgH" for height 0).
    HFONT GetHFont();
    // Remakes a cached font for the current zoom; no font stays no font.
    void RecreateHFont();
    void ReleaseHFont();
    // The measures of the cached font (made when there is none), taken on
    // dc the first time and kept with the font; null when dc draws in
    // another mapping mode or the font cannot be measured, and the caller
    // measures through the DC.
    const FontMeasures* Measures(HDC dc);

    bool Equals(const FontDescr& other) const;
    // The family name in the global tables ("DBFF_0" when out of range).
    StringA& GetFamilyName() const;

    // Each stores a differing value and drops the cached font.
    void SetFamily(u16 v);
    void SetHeight(u16 v);
    void SetBold(u8 v);
    void SetItalic(u8 v);
    void SetUnderline(u8 v);

    u32 SerializedSize() const { return 5; }
    bool Read(IRdStream& s);
    bool Write(IWrStream& s) const;
    static FontDescr* CreateFromStream(IRdStream& s);

    bool WriteCss(IWrStream& s) const;
    // Only the declarations that differ from reference; nothing when equal.
    bool WriteCssDiff(IWrStream& s, const FontDescr& reference) const;

private:
    HFONT CreateHFont() const;
    bool WriteCssSize(IWrStream& s) const;
    bool WriteCssFamily(IWrStream& s) const;
    bool WriteCssWeight(IWrStream& s) const;
    bool WriteCssStyle(IWrStream& s) const;
    bool WriteCssDecoration(IWrStream& s) const;

    HFONT font = nullptr;
    std::unique_ptr<FontMeasures> measures;
    u16 height = 0;
    u8 bold = 0;
    u8 italic = 0;
    u8 underline = 0;
    u16 family = 0;
};
