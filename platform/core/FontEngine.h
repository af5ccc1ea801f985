// Realised fonts: a LOGFONT at a device size becomes a FontInstance that
// knows its metrics, its whole-pixel advances and its glyph images (both
// cached per character). FreeType renders; fontconfig finds the file.
//
// A character the realised font lacks takes its advance and glyph from a
// fallback face: the first font in fontconfig's order for the face's family,
// weight and slant that has the character, realised with the same LOGFONT.
// Where no font has it, the font's own missing-character glyph stands.
// Text is measured and drawn by character: a surrogate pair is one
// character, its whole advance on the first unit and 0 on the second.
//
// Face names resolve deterministically to the fonts the install script
// brings (fonts-liberation2, fonts-dejavu-core):
//   "Arial", "Helvetica", "MS Sans Serif", "MS Shell Dlg", "System", ""
//                                       -> Liberation Sans
//   "Times New Roman", "Times", "MS Serif" -> Liberation Serif
//   "Courier New", "Courier"             -> Liberation Mono
//   FIXED_PITCH in lfPitchAndFamily     -> Liberation Mono, whatever the name
//   any other name                       -> what fontconfig matches for it
// Weight 600 and above takes the bold face, lfItalic the italic face.
// A negative lfHeight is the character height (the em size), a positive one
// the cell height (ascent + descent by the face's Windows metrics), 0 means a
// 16-pixel cell. lfWidth > 0 scales the face horizontally so that the
// average character width is lfWidth. ANTIALIASED_QUALITY renders greyscale
// glyphs, every other quality bi-level ones.
//
// "Pelmaret Test Face" is a deterministic face for layout tests, the same on
// every backend and for window and memory contexts:
//   H       = |lfHeight| in device pixels (16 when 0); both signs mean the
//             same, there is no internal or external leading
//   tmHeight = H, tmAscent = H - H/4, tmDescent = H/4
//   base    = lfWidth in device pixels when > 0, else H/2
//   advance(c) = max(1, base + (c mod 8) - 4), plus 1 when lfWeight >= 600
//             (c is the UTF-16 unit; for "CEAG" at H = 12: 5, 7, 3, 9)
//   tmAveCharWidth = base, tmMaxCharWidth = base + 3 (each + 1 when bold)
//   glyphs: nothing for c <= 0x20 and U+00A0; otherwise a box filling the
//           columns [x, x + advance - 1) and the rows from the cell's top
//           down to the baseline (excluded), in the text colour.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "win/gdi.h"

namespace pel {

// One glyph as coverage values 0..255; left and top place its top-left
// pixel relative to the pen position on the baseline (top counts upwards).
struct GlyphImage {
    i32 left = 0;
    i32 top = 0;
    i32 width = 0;
    i32 height = 0;
    std::vector<u8> coverage;
};

class FontInstance {
public:
    virtual ~FontInstance() = default;
    // Metrics in device pixels.
    const TEXTMETRICA& Metrics() const { return metrics_; }
    // The code page that the A functions use with this font.
    UINT CodePage() const { return codePage_; }
    bool Antialiased() const { return antialiased_; }
    const std::string& FaceName() const { return faceName_; }

    // The advance and glyph of a character (a code point; a lone UTF-16
    // unit stands for itself).
    i32 Advance(char32_t c) {
        if (c < 0x10000) {
            i16& a = advances_[c];
            if (a < 0)
                a = static_cast<i16>(ComputeAdvance(c));
            return a;
        }
        auto it = wideAdvances_.find(c);
        if (it == wideAdvances_.end())
            it = wideAdvances_.emplace(c, ComputeAdvance(c)).first;
        return it->second;
    }
    const GlyphImage& Glyph(char32_t c) {
        auto it = glyphs_.find(c);
        if (it == glyphs_.end())
            it = glyphs_.emplace(c, RenderGlyph(c)).first;
        return it->second;
    }
    // The advance of each unit of UTF-16 text (see above for pairs).
    void TextAdvances(const char16_t* text, size_t n, i32* out);

protected:
    FontInstance() : advances_(65536, -1) {}
    virtual i32 ComputeAdvance(char32_t c) = 0;
    virtual GlyphImage RenderGlyph(char32_t c) = 0;

    TEXTMETRICA metrics_{};
    UINT codePage_ = 1252;
    bool antialiased_ = false;
    std::string faceName_;

private:
    std::vector<i16> advances_;
    std::unordered_map<char32_t, i32> wideAdvances_;
    std::unordered_map<char32_t, GlyphImage> glyphs_;
};

// The character that text[i] begins: a surrogate pair's code point, 0 for
// the second unit of a pair, otherwise the unit itself.
inline char32_t CharacterAt(const char16_t* text, size_t n, size_t i) {
    const char16_t u = text[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < n && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
        return 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
    if (u >= 0xDC00 && u <= 0xDFFF && i > 0 && text[i - 1] >= 0xD800 && text[i - 1] <= 0xDBFF)
        return 0;
    return u;
}

// The realised font for a LOGFONT whose height and width are already in
// device pixels. Instances are shared and live for the process; never null
// (a face that cannot be loaded falls back to DejaVu Sans, then to the test
// face).
FontInstance* RealizeFont(const LOGFONTA& deviceLogfont);

// Initialises fontconfig once for the process (and releases it at exit);
// false when it cannot be used.
bool FontconfigReady();

// The code page that the A text functions use for a character set (CP_ACP
// for DEFAULT_CHARSET and the sets without a code page of their own).
UINT CodePageOfCharset(BYTE charset);

// The UTF-16 text of the A text functions: one unit per byte, in the font's
// code page when the layer has its table, else in the ANSI code page.
std::u16string DecodeFontText(UINT codePage, const char* text, size_t count);

}  // namespace pel
