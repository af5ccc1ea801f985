/*
 * Keeps a font's five stored values (height in points, family index, bold, italic, underline) and
 * builds the GDI font and its measure table from them only when asked. GetHFont makes the font on
 * first use, and Measures selects that font into a DC once and caches the metrics beside it. Every
 * setter that changes a value, Read and ReleaseHFont drop both the font and the measures, so they
 * are rebuilt from the current values. Read and Write use a five-byte record: u16 height, a flag
 * byte (bit 0 bold, bit 1 italic, bit 2 underline) and u16 family. The CSS writers emit one
 * declaration per value, and WriteCssDiff emits only the declarations that differ from a
 * reference.
 */
#include "document/FontDescr.h"

#include <cstdio>
#include <string>

#include "document/StyleCss.h"
#include "document/StyleDevice.h"
#include "document/StyleNames.h"
#include "document/StyleStream.h"
#include "document/StyleTables.h"
#include "foundation/Requirement.h"
#include "win/gdi.h"

FontDescr::FontDescr() = default;

FontDescr::FontDescr(u16 family_, u16 height_, u8 bold_, u8 italic_, u8 underline_)
    : height(height_), bold(bold_), italic(italic_), underline(underline_), family(family_) {}

// Only the values are copied, and font stays null, so the destructors of the original and the copy
// never delete the same GDI handle.
FontDescr::FontDescr(const FontDescr& o)
    : height(o.height), bold(o.bold), italic(o.italic), underline(o.underline), family(o.family) {}

FontDescr::~FontDescr() { ReleaseHFont(); }

void FontDescr::ReleaseHFont() {
    if (font) DeleteStyleFont(font);
    font = nullptr;
    // The measures belong to the font that was just dropped, so its advances must not outlive it.
    measures.reset();
}

const FontMeasures* FontDescr::Measures(HDC dc) {
    // Only MM_TEXT maps one unit to one pixel. For any other mode this returns null on every call
    // and caches nothing.
    if (!dc || GetMapMode(dc) != MM_TEXT) return nullptr;
    if (measures) return measures.get();
    // A height of 0 returns null here, before GetHFont would fail its requirement.
    if (height == 0) return nullptr;
    HFONT f = GetHFont();
    if (!f) return nullptr;
    auto m = std::make_unique<FontMeasures>();
    // The previous object is put back whether or not measuring succeeds, so the DC is left as it
    // was found.
    HGDIOBJ previous = SelectObject(dc, f);
    TEXTMETRICA tm{};
    // The widths of units 0 through kUnits - 1 fill advance exactly. The short-circuit skips the
    // width query when the metrics fail.
    const bool measured = GetTextMetricsA(dc, &tm) && GetCharWidth32W(dc, 0, FontMeasures::kUnits - 1, m->advance);
    SelectObject(dc, previous);
    // Nothing is cached on failure, so the next call tries again.
    if (!measured) return nullptr;
    m->height = tm.tmHeight;
    m->descent = tm.tmDescent;
    measures = std::move(m);
    return measures.get();
}

HFONT FontDescr::CreateHFont() const {
    // The negative height asks GDI for the character height rather than the cell height, in pixels
    // at the current zoom. Underline is not passed to the font.
    return CreateStyleFont(-StylePointsToPixelsY(height), bold != 0, italic, GetFamilyName());
}

HFONT FontDescr::GetHFont() {
    if (!font) {
        Requirement(height != 0, "CFDgH");
        font = CreateHFont();
    }
    return font;
}

// Nothing is made when no font was cached, so a descriptor that was never drawn stays without a
// font.
void FontDescr::RecreateHFont() {
    if (!font) return;
    ReleaseHFont();
    Requirement(height != 0, "CFDgH3");
    font = CreateHFont();
}

// Only the stored values are compared, the family by index; the cached font plays no part.
bool FontDescr::Equals(const FontDescr& o) const {
    return height == o.height && bold == o.bold && italic == o.italic && underline == o.underline &&
           family == o.family;
}

StringA& FontDescr::GetFamilyName() const { return globalStyleTables->names.Get(family); }

template <class V>
static void SetDroppingFont(V& field, V v, FontDescr& d) {
    // An unchanged value keeps the cached font and its measures.
    if (field == v) return;
    field = v;
    d.ReleaseHFont();
}

void FontDescr::SetFamily(u16 v) { SetDroppingFont(family, v, *this); }
void FontDescr::SetHeight(u16 v) { SetDroppingFont(height, v, *this); }
void FontDescr::SetBold(u8 v) { SetDroppingFont(bold, v, *this); }
void FontDescr::SetItalic(u8 v) { SetDroppingFont(italic, v, *this); }
void FontDescr::SetUnderline(u8 v) { SetDroppingFont(underline, v, *this); }

bool FontDescr::Read(IRdStream& s) {
    u8 flags = 0;
    if (!ReadStyleU16(s, height) || !ReadStyleU8(s, flags) || !ReadStyleU16(s, family)) return false;
    // Bits above bit 2 are ignored. For example, flags 5 gives bold 1, italic 0 and underline 1.
    bold = flags & 1;
    italic = (flags >> 1) & 1;
    underline = (flags >> 2) & 1;
    // The font was built from the values that were just replaced.
    ReleaseHFont();
    return true;
}

bool FontDescr::Write(IWrStream& s) const {
    // Any nonzero value is stored as a single bit, so a bold value of 2 reads back as 1.
    const u8 flags = static_cast<u8>((bold ? 1 : 0) | (italic ? 2 : 0) | (underline ? 4 : 0));
    return WriteStyleU16(s, height) && WriteStyleU8(s, flags) && WriteStyleU16(s, family);
}

FontDescr* FontDescr::CreateFromStream(IRdStream& s) { return NewStyleRecordFromStream<FontDescr>(s, "CFDcNR"); }

bool FontDescr::WriteCssSize(IWrStream& s) const {
    char text[32];
    // For example, height 12 writes "font-size:12pt;". The largest u16, 65535, still fits the
    // buffer.
    const int n = std::snprintf(text, sizeof text, "font-size:%dpt;", static_cast<int>(height));
    return s.Write(text, static_cast<u32>(n));
}

bool FontDescr::WriteCssFamily(IWrStream& s) const {
    const StringA& name = GetFamilyName();
    std::string text = "font-family:\"";
    // The name is escaped for CSS because it sits inside double quotes.
    AppendCssEscaped(text, StyleNameText(name), StyleNameLength(name));
    text += "\";";
    return s.Write(text.data(), static_cast<u32>(text.size()));
}

bool FontDescr::WriteCssWeight(IWrStream& s) const {
    return WriteStyleText(s, bold ? "font-weight:bold;" : "font-weight:normal;");
}

bool FontDescr::WriteCssStyle(IWrStream& s) const {
    return WriteStyleText(s, italic ? "font-style:italic;" : "font-style:normal;");
}

bool FontDescr::WriteCssDecoration(IWrStream& s) const {
    return WriteStyleText(s, underline ? "text-decoration:underline;" : "text-decoration:none;");
}

bool FontDescr::WriteCss(IWrStream& s) const {
    return WriteCssSize(s) && WriteCssFamily(s) && WriteCssWeight(s) && WriteCssStyle(s) && WriteCssDecoration(s);
}

bool FontDescr::WriteCssDiff(IWrStream& s, const FontDescr& r) const {
    if (Equals(r)) return true;
    if (height != r.height && !WriteCssSize(s)) return false;
    // Families are compared by name, not index, so two indexes naming the same family write no
    // declaration.
    if (!StyleNamesEqual(GetFamilyName(), r.GetFamilyName()) && !WriteCssFamily(s)) return false;
    if (bold != r.bold && !WriteCssWeight(s)) return false;
    if (italic != r.italic && !WriteCssStyle(s)) return false;
    if (underline != r.underline && !WriteCssDecoration(s)) return false;
    return true;
}
