// Font realisation: face lookup through fontconfig, sizing and rendering
// through FreeType, and the deterministic test face.
#include "platform/core/FontEngine.h"

#include "platform/core/CodePage.h"
#include "win/kernel.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <strings.h>

namespace pel {

// The lambda runs once per process, so FcInit is tried only once and a failure is remembered;
// FcFini is registered for exit only after a successful init.
bool FontconfigReady() {
    static bool ready = [] {
        bool ok = FcInit() == FcTrue;
        if (ok)
            std::atexit(FcFini);  // releases fontconfig's caches at exit
        return ok;
    }();
    return ready;
}

namespace {

constexpr const char* kTestFaceName = "Pelmaret Test Face";

// The pitch sits in the low two bits of lfPitchAndFamily; the family bits above them are ignored
// here.
bool FixedPitchWanted(const LOGFONTA& lf) { return (lf.lfPitchAndFamily & 0x3) == FIXED_PITCH; }
bool BoldWanted(const LOGFONTA& lf) { return lf.lfWeight >= 600; }

// The metrics every face takes from the request alone: weight, slant, the
// aspect of 96 dpi and the characters of the ANSI range.
void StyleMetrics(TEXTMETRICA& m, const LOGFONTA& lf) {
    // A weight of 0 (don't care) is reported as FW_NORMAL.
    m.tmWeight = lf.lfWeight == 0 ? FW_NORMAL : lf.lfWeight;
    m.tmItalic = lf.lfItalic ? 1 : 0;
    m.tmDigitizedAspectX = m.tmDigitizedAspectY = 96;
    m.tmFirstChar = 0x20;
    m.tmLastChar = 0xFF;
    m.tmDefaultChar = 0x1F;
    m.tmBreakChar = 0x20;
}

// ---- The test face ---------------------------------------------------------

class TestFace : public FontInstance {
public:
    // Both signs of lfHeight give the same face. For example, H = 12 gives ascent 9 and descent 3,
    // and with lfWidth 0 the base is 6.
    explicit TestFace(const LOGFONTA& lf) {
        height_ = lf.lfHeight == 0 ? 16 : std::abs(lf.lfHeight);
        base_ = lf.lfWidth > 0 ? lf.lfWidth : height_ / 2;
        bold_ = BoldWanted(lf) ? 1 : 0;
        ascent_ = height_ - height_ / 4;
        TEXTMETRICA& m = metrics_;
        m.tmHeight = height_;
        m.tmAscent = ascent_;
        m.tmDescent = height_ / 4;
        m.tmAveCharWidth = base_ + bold_;
        m.tmMaxCharWidth = base_ + 3 + bold_;
        StyleMetrics(m, lf);
        // A set TMPF_FIXED_PITCH bit means variable pitch, which matches advances that differ by
        // character.
        m.tmPitchAndFamily = TMPF_FIXED_PITCH | (lf.lfPitchAndFamily & 0xF0);
        m.tmCharSet = lf.lfCharSet;
        codePage_ = CodePageOfCharset(lf.lfCharSet);
        faceName_ = kTestFaceName;
    }

protected:
    // For example, base 8 and 'A' (0x41, 0x41 mod 8 = 1) give 8 + 1 - 4 = 5. The max keeps every
    // advance at least 1 before the bold pixel is added.
    i32 ComputeAdvance(char32_t c) override { return std::max(1, base_ + static_cast<i32>(c % 8) - 4) + bold_; }
    GlyphImage RenderGlyph(char32_t c) override {
        GlyphImage g;
        if (c <= 0x20 || c == 0xA0)
            return g;
        g.left = 0;
        g.top = ascent_;
        // The box is one column narrower than the advance, so neighbouring glyphs stay apart; an
        // advance of 1 gives a zero-width, empty image.
        g.width = Advance(c) - 1;
        g.height = ascent_;
        g.coverage.assign(static_cast<size_t>(std::max(0, g.width * g.height)), 255);
        return g;
    }

private:
    // These defaults are overwritten by the constructor.
    i32 height_ = 16, base_ = 8, bold_ = 0, ascent_ = 12;
};

// ---- FreeType faces --------------------------------------------------------

FT_Library Library() {
    // Initialised once; when FreeType cannot start, the null library makes every
    // FreeTypeFace::Open fail, so Create falls back to the test face.
    static FT_Library library = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0)
            l = nullptr;
        return l;
    }();
    return library;
}

// Path and index are what FT_New_Face opens; family is the name fontconfig reported, and it
// becomes the font's FaceName.
struct FaceFile {
    std::string path;
    int index = 0;
    std::string family;
};

// The family that a Windows face name stands for.
std::string FamilyFor(const LOGFONTA& lf) {
    // A fixed-pitch request ignores the face name entirely.
    if (FixedPitchWanted(lf))
        return "Liberation Mono";
    // Names are stored in lower case but compared with strcasecmp, so "ARIAL" and "Arial" both
    // match; the empty name maps to Liberation Sans.
    static const std::pair<const char*, const char*> aliases[] = {
        {"", "Liberation Sans"},
        {"arial", "Liberation Sans"},
        {"helvetica", "Liberation Sans"},
        {"ms sans serif", "Liberation Sans"},
        {"ms shell dlg", "Liberation Sans"},
        {"ms shell dlg 2", "Liberation Sans"},
        {"system", "Liberation Sans"},
        {"times new roman", "Liberation Serif"},
        {"times", "Liberation Serif"},
        {"ms serif", "Liberation Serif"},
        {"courier new", "Liberation Mono"},
        {"courier", "Liberation Mono"},
    };
    for (auto& [name, family] : aliases)
        if (strcasecmp(lf.lfFaceName, name) == 0)
            return family;
    // Unknown names go to fontconfig as they are, and its matching picks the closest family.
    return lf.lfFaceName;
}

// A scalable face of the family, weight and slant, with fontconfig's
// substitutions and defaults applied, ready to match or sort; the caller
// destroys it.
FcPattern* FacePattern(const std::string& family, bool bold, bool italic) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Configuration substitutions must run before the default substitution, and both must run
    // before FcFontMatch or FcFontSort see the pattern.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    return pattern;
}

// Leaves *out untouched and returns false when fontconfig is unusable or the match has no file;
// the caller then tries another family.
bool MatchFace(const std::string& family, bool bold, bool italic, FaceFile* out) {
    if (!FontconfigReady())
        return false;
    FcPattern* pattern = FacePattern(family, bold, italic);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    bool found = false;
    if (match) {
        FcChar8* file = nullptr;
        FcChar8* matched = nullptr;
        int index = 0;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            // Missing index keeps 0, the first face in the file.
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
            FcPatternGetString(match, FC_FAMILY, 0, &matched);
            // The strings belong to the match pattern, so they are copied into *out before the
            // pattern is destroyed.
            out->path = reinterpret_cast<const char*>(file);
            out->index = index;
            out->family = matched ? reinterpret_cast<const char*>(matched) : family;
            found = true;
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return found;
}

// Declared ahead because FallbackFace builds its cache key from it before the definition.
std::string Key(const LOGFONTA& lf);

// The face that has a character the font of family/bold/italic lacks, or
// nullptr; never the font's own file.
FontInstance* FallbackFace(const std::string& fileKey, const FaceFile& own, const LOGFONTA& lf, char32_t c);

class FreeTypeFace : public FontInstance {
public:
    // An empty fileKey makes a face without fallback; FallbackFace opens its faces this way, so
    // lookups never chain. Bitmap-only faces and a zero units_per_EM are rejected because the
    // sizing divides by the em size.
    static std::unique_ptr<FreeTypeFace> Open(const FaceFile& file, const LOGFONTA& lf,
                                              const std::string& fileKey = std::string()) {
        FT_Library lib = Library();
        if (!lib)
            return nullptr;
        FT_Face face = nullptr;
        if (FT_New_Face(lib, file.path.c_str(), file.index, &face) != 0)
            return nullptr;
        if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
            FT_Done_Face(face);
            return nullptr;
        }
        // The constructor is private, so make_unique cannot reach it.
        std::unique_ptr<FreeTypeFace> f(new FreeTypeFace(face, file, lf));
        f->fileKey_ = fileKey;
        return f;
    }
    ~FreeTypeFace() override { FT_Done_Face(face_); }

protected:
    i32 ComputeAdvance(char32_t c) override {
        // A tab keeps its own advance; every other control character takes the space's advance.
        if (c < 0x20 && c != 0x09)
            c = 0x20;  // control characters measure as spaces (a line feed drawn at the end)
        if (FontInstance* other = Fallback(c))
            return other->Advance(c);
        if (FT_Load_Char(face_, c, loadFlags_) != 0)
            return 0;
        // The advance is in 26.6 fixed point; adding 32 before the shift rounds to the nearest
        // pixel, so 600 (9.375 px) gives 9.
        return static_cast<i32>((face_->glyph->advance.x + 32) >> 6);
    }
    GlyphImage RenderGlyph(char32_t c) override {
        GlyphImage g;
        // Space and control characters have no image; a load or render failure also yields an
        // empty glyph.
        if (c <= 0x20)
            return g;
        if (FontInstance* other = Fallback(c))
            return other->Glyph(c);
        if (FT_Load_Char(face_, c, loadFlags_) != 0)
            return g;
        // Bi-level rendering is chosen whenever the LOGFONT did not ask for ANTIALIASED_QUALITY,
        // matching the load target set in the constructor.
        if (FT_Render_Glyph(face_->glyph, antialiased_ ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0)
            return g;
        const FT_Bitmap& b = face_->glyph->bitmap;
        g.left = face_->glyph->bitmap_left;
        g.top = face_->glyph->bitmap_top;
        g.width = static_cast<i32>(b.width);
        g.height = static_cast<i32>(b.rows);
        g.coverage.assign(static_cast<size_t>(g.width) * static_cast<size_t>(g.height), 0);
        for (i32 y = 0; y < g.height; ++y) {
            // Rows are stepped by pitch, not width, because FreeType may pad each row.
            const unsigned char* row = b.buffer + static_cast<ptrdiff_t>(y) * b.pitch;
            for (i32 x = 0; x < g.width; ++x) {
                // Mono bitmaps pack eight pixels per byte, most significant bit first; each bit
                // expands to 0 or 255 coverage.
                u8 v = b.pixel_mode == FT_PIXEL_MODE_MONO ? ((row[x >> 3] >> (7 - (x & 7))) & 1 ? 255 : 0) : row[x];
                g.coverage[static_cast<size_t>(y * g.width + x)] = v;
            }
        }
        return g;
    }

private:
    // The face to take c from when this one lacks it (cached per character);
    // nullptr when this face has it or no font has it. Fallback faces
    // themselves have no fallback.
    FontInstance* Fallback(char32_t c) {
        // A nonzero glyph index means this face has the character itself.
        if (fileKey_.empty() || FT_Get_Char_Index(face_, c) != 0)
            return nullptr;
        auto it = fallbacks_.find(c);
        if (it == fallbacks_.end())
            it = fallbacks_.emplace(c, FallbackFace(fileKey_, file_, lf_, c)).first;
        return it->second;
    }

    FreeTypeFace(FT_Face face, const FaceFile& file, const LOGFONTA& lf) : face_(face), file_(file), lf_(lf) {
        double upem = face->units_per_EM;
        const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        // The Windows ascent and descent come from the OS/2 table when it has them, otherwise from
        // the face's ascender and descender (descender is negative, hence the sign).
        double winAscent = os2 && os2->usWinAscent ? os2->usWinAscent : face->ascender;
        double winDescent = os2 && os2->usWinAscent ? os2->usWinDescent : -face->descender;
        if (winAscent + winDescent <= 0) {
            // With no usable vertical metrics, 0.9 and 0.2 of the em stand in.
            winAscent = upem * 0.9;
            winDescent = upem * 0.2;
        }
        double cell = winAscent + winDescent;
        i32 ascent, descent;
        double ppem;
        if (lf.lfHeight < 0) {
            // A negative height is the em. For example, -20 with upem 1000 and metrics 900/200
            // gives ascent 18, descent 4, and so internal leading 2.
            ppem = -lf.lfHeight;
            ascent = static_cast<i32>(std::lround(winAscent * ppem / upem));
            descent = static_cast<i32>(std::lround(winDescent * ppem / upem));
        } else {
            i32 h = lf.lfHeight == 0 ? 16 : lf.lfHeight;
            // A positive height is the whole cell. With upem 1000, ascent 900 and descent 200, h =
            // 22 gives ppem 20, ascent lround(900 × 22 / 1100) = 18 and descent 4, so the cell is
            // exactly h.
            ppem = h * upem / cell;
            ascent = static_cast<i32>(std::lround(winAscent * h / cell));
            descent = h - ascent;
        }
        // xAvgCharWidth is in font units (half an em when absent), scaled here to pixels at the
        // vertical size.
        double avg = (os2 && os2->xAvgCharWidth > 0 ? os2->xAvgCharWidth : upem / 2) * ppem / upem;
        double xppem = ppem;
        i32 aveWidth = static_cast<i32>(std::lround(avg));
        if (lf.lfWidth > 0 && avg > 0) {
            // Scaling the horizontal em by lfWidth / avg makes the average width exactly lfWidth;
            // for avg 10 and lfWidth 12 the face is drawn 1.2 times wider.
            xppem = ppem * lf.lfWidth / avg;
            aveWidth = lf.lfWidth;
        }
        // Sizes are passed in 26.6 units at 72 dpi, where one point is one pixel.
        FT_Set_Char_Size(face, static_cast<FT_F26Dot6>(std::lround(xppem * 64)),
                         static_cast<FT_F26Dot6>(std::lround(ppem * 64)), 72, 72);
        antialiased_ = lf.lfQuality == ANTIALIASED_QUALITY;
        loadFlags_ = antialiased_ ? FT_LOAD_TARGET_LIGHT : FT_LOAD_TARGET_MONO;

        TEXTMETRICA& m = metrics_;
        m.tmAscent = ascent;
        m.tmDescent = descent;
        m.tmHeight = ascent + descent;
        m.tmInternalLeading = std::max(0, m.tmHeight - static_cast<i32>(std::lround(ppem)));
        m.tmExternalLeading = 0;
        m.tmAveCharWidth = aveWidth;
        m.tmMaxCharWidth = static_cast<i32>(std::lround(face->max_advance_width * xppem / upem));
        StyleMetrics(m, lf);
        m.tmPitchAndFamily = static_cast<BYTE>((FT_IS_FIXED_WIDTH(face) ? 0 : TMPF_FIXED_PITCH) | 0x06 |
                                               (lf.lfPitchAndFamily & 0xF0));
        // DEFAULT_CHARSET is reported as ANSI_CHARSET, while the code page is still taken from the
        // requested value and so becomes CP_ACP.
        m.tmCharSet = lf.lfCharSet == DEFAULT_CHARSET ? ANSI_CHARSET : lf.lfCharSet;
        codePage_ = CodePageOfCharset(lf.lfCharSet);
        faceName_ = file.family;
    }

    // Owned; released by FT_Done_Face in the destructor.
    FT_Face face_;
    FT_Int32 loadFlags_ = FT_LOAD_TARGET_MONO;
    FaceFile file_;
    LOGFONTA lf_;
    std::string fileKey_;  // family/weight/slant of a primary font; empty for a fallback face
    // Pointers into FallbackFace's process-wide cache, not owned; null marks a character no other
    // font has.
    std::unordered_map<char32_t, FontInstance*> fallbacks_;
};

// fontconfig's fonts in order of preference for a family, weight and slant,
// each adding characters to those before it; made once per key.
class SortedFonts {
public:
    // Runs at static destruction; sets that fontconfig failed to build are stored as null and
    // skipped.
    ~SortedFonts() {
        for (auto& entry : sets_)
            if (entry.second)
                FcFontSetDestroy(entry.second);
    }
    // Parses a key built by Create: "Liberation Sans/bi" gives family "Liberation Sans", bold,
    // italic. The last slash is the separator, so slashes in a family name survive.
    FcFontSet* For(const std::string& fileKey) {
        auto it = sets_.find(fileKey);
        if (it != sets_.end())
            return it->second;
        const size_t slash = fileKey.rfind('/');
        const std::string family = fileKey.substr(0, slash);
        const bool bold = fileKey.compare(slash + 1, 1, "b") == 0;
        const bool italic = fileKey.back() == 'i';
        FcPattern* pattern = FacePattern(family, bold, italic);
        FcResult result = FcResultNoMatch;
        // Trimming drops fonts that add no characters to those earlier in the list. A null result
        // is cached like any other.
        FcFontSet* set = FcFontSort(nullptr, pattern, FcTrue, nullptr, &result);
        FcPatternDestroy(pattern);
        return sets_.emplace(fileKey, set).first->second;
    }

private:
    std::map<std::string, FcFontSet*> sets_;
};

// Walks the sorted list for the primary's family, weight and slant, and returns the first font
// that has c, that is not the primary's own face, and that opens.
FontInstance* FallbackFace(const std::string& fileKey, const FaceFile& own, const LOGFONTA& lf, char32_t c) {
    static SortedFonts sorted;
    // Faces are shared by every primary that asks with the same file and LOGFONT. A failed open is
    // stored as null, so it is not retried and the search moves on to the next font.
    static std::map<std::string, std::unique_ptr<FontInstance>> faces;  // file/index/LOGFONT -> face
    FcFontSet* set = sorted.For(fileKey);
    if (!set)
        return nullptr;
    for (int i = 0; i < set->nfont; ++i) {
        FcPattern* font = set->fonts[i];
        FcCharSet* chars = nullptr;
        FcChar8* path = nullptr;
        if (FcPatternGetCharSet(font, FC_CHARSET, 0, &chars) != FcResultMatch || !FcCharSetHasChar(chars, c) ||
            FcPatternGetString(font, FC_FILE, 0, &path) != FcResultMatch)
            continue;
        FaceFile file;
        file.path = reinterpret_cast<const char*>(path);
        FcPatternGetInteger(font, FC_INDEX, 0, &file.index);
        if (file.path == own.path && file.index == own.index)
            continue;  // fontconfig lists it, but the face maps it to no glyph
        FcChar8* family = nullptr;
        if (FcPatternGetString(font, FC_FAMILY, 0, &family) == FcResultMatch)
            file.family = reinterpret_cast<const char*>(family);
        const std::string key = file.path + "#" + std::to_string(file.index) + "#" + Key(lf);
        auto it = faces.find(key);
        if (it == faces.end())
            it = faces.emplace(key, FreeTypeFace::Open(file, lf)).first;
        if (it->second)
            return it->second.get();
    }
    return nullptr;
}

// Two LOGFONTs with the same key share one realised font. Weights collapse to 700 or 400 on either
// side of 600, and the whole key is lowercased, so face names differing only in case share it too.
// For example, -12 height, Arial, defaults elsewhere give "-12/0/400/0/0/0/0/arial".
std::string Key(const LOGFONTA& lf) {
    char key[160];
    std::snprintf(key, sizeof key, "%d/%d/%d/%d/%d/%d/%d/%s", static_cast<int>(lf.lfHeight),
                  static_cast<int>(lf.lfWidth), BoldWanted(lf) ? 700 : 400, lf.lfItalic ? 1 : 0,
                  lf.lfQuality == ANTIALIASED_QUALITY ? 1 : 0, lf.lfCharSet, lf.lfPitchAndFamily, lf.lfFaceName);
    for (char* p = key; *p; ++p)
        if (*p >= 'A' && *p <= 'Z')
            *p = static_cast<char>(*p - 'A' + 'a');
    return key;
}

std::unique_ptr<FontInstance> Create(const LOGFONTA& lf) {
    if (strcasecmp(lf.lfFaceName, kTestFaceName) == 0)
        return std::make_unique<TestFace>(lf);
    // Failed lookups are cached with an empty path, so fontconfig is not asked again for that
    // family, weight and slant.
    static std::map<std::string, FaceFile> files;  // family/bold/italic -> file
    std::string family = FamilyFor(lf);
    bool bold = BoldWanted(lf), italic = lf.lfItalic != 0;
    // For example, bold italic Arial becomes "Liberation Sans/bi".
    std::string fileKey = family + (bold ? "/b" : "/r") + (italic ? "i" : "");
    auto it = files.find(fileKey);
    if (it == files.end()) {
        FaceFile f;
        // DejaVu Sans is the second choice; when neither matches, the empty path sends this
        // request to the test face.
        if (!MatchFace(family, bold, italic, &f) && !MatchFace("DejaVu Sans", bold, italic, &f))
            f.path.clear();
        it = files.emplace(fileKey, f).first;
    }
    if (!it->second.path.empty())
        if (auto face = FreeTypeFace::Open(it->second, lf, fileKey))
            return face;
    // Reached when no file was found or FreeType could not open it, so a font is always returned.
    return std::make_unique<TestFace>(lf);
}

}  // namespace

void FontInstance::TextAdvances(const char16_t* text, size_t n, i32* out) {
    for (size_t i = 0; i < n; ++i) {
        const char16_t u = text[i];
        // Units outside the surrogate range stand for themselves.
        if (u < 0xD800 || u > 0xDFFF) {
            out[i] = Advance(u);
            continue;
        }
        // A lead unit followed by a trail gets the advance of the whole code point, and that trail
        // gets 0. A lone surrogate is measured as itself: U+D83D U+DE00 gives Advance(0x1F600)
        // then 0.
        const char32_t c = CharacterAt(text, n, i);
        out[i] = c ? Advance(c) : 0;
    }
}

// Instances are created on first request and kept in this map until exit, which is why callers may
// hold the raw pointer.
FontInstance* RealizeFont(const LOGFONTA& lf) {
    static std::map<std::string, std::unique_ptr<FontInstance>> instances;
    std::string key = Key(lf);
    auto it = instances.find(key);
    if (it == instances.end())
        it = instances.emplace(key, Create(lf)).first;
    return it->second.get();
}

UINT CodePageOfCharset(BYTE charset) {
    switch (charset) {
    case EASTEUROPE_CHARSET:
        return 1250;
    case RUSSIAN_CHARSET:
        return 1251;
    case GREEK_CHARSET:
        return 1253;
    case TURKISH_CHARSET:
        return 1254;
    case BALTIC_CHARSET:
        return 1257;
    case ANSI_CHARSET:
        return 1252;
    default:
        // DEFAULT_CHARSET and every set not listed above use the ANSI code page.
        return CP_ACP;
    }
}

std::u16string DecodeFontText(UINT codePage, const char* text, size_t count) {
    std::u16string out;
    // The count must fit the int that MultiByteToWideChar takes.
    if (count == 0 || count > 0x7FFFFFFF)
        return out;
    // Code pages the layer has no table for read as the ANSI code page.
    UINT cp = IsSupportedAnsiCodePage(codePage) ? codePage : CP_ACP;
    // One UTF-16 unit per byte is enough room for these single-byte code pages.
    out.resize(count);
    int n = MultiByteToWideChar(cp, 0, text, static_cast<int>(count), out.data(), static_cast<int>(count));
    // A failed conversion gives an empty string rather than unconverted units.
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return out;
}

}  // namespace pel
