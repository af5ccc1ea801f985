// The font families of EnumFontFamiliesExA, from fontconfig's font list.
#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/core/CodePage.h"
#include "platform/core/FontEngine.h"
#include "win/gdi.h"

namespace {

// One charset of the enumeration, with the script name reported for it in elfScript.
struct CharsetProbe {
    BYTE charset;
    const char* script;
    // Characters a font of the set has; all of them must be covered.
    std::vector<FcChar32> characters;
};

// In the order of the enumeration.
const std::vector<CharsetProbe>& Probes() {
    // The order here is the order in which each family's charsets reach the callback.
    static const std::vector<CharsetProbe> probes = {
        {ANSI_CHARSET, "Western", {0x41, 0x61, 0xE9, 0xFC}},
        {EASTEUROPE_CHARSET, "Central European", {0x141, 0x150, 0x159}},
        {RUSSIAN_CHARSET, "Cyrillic", {0x416, 0x44F}},
        {GREEK_CHARSET, "Greek", {0x3A9, 0x3B1}},
        {TURKISH_CHARSET, "Turkish", {0x11E, 0x131, 0x15F}},
        {BALTIC_CHARSET, "Baltic", {0x100, 0x117, 0x173}},
        {VIETNAMESE_CHARSET, "Vietnamese", {0x111, 0x1B0, 0x1EA1}},
        {HEBREW_CHARSET, "Hebrew", {0x5D0, 0x5EA}},
        {ARABIC_CHARSET, "Arabic", {0x627, 0x644}},
        {THAI_CHARSET, "Thai", {0xE01, 0xE2D}},
        {SHIFTJIS_CHARSET, "Japanese", {0x3042, 0x30A2, 0x65E5}},
        {HANGUL_CHARSET, "Hangul", {0xAC00, 0xD55C}},
        {GB2312_CHARSET, "CHINESE_GB2312", {0x4E2D, 0x56FD}},
        {CHINESEBIG5_CHARSET, "CHINESE_BIG5", {0x4E2D, 0x570B}},
    };
    return probes;
}

struct Family {
    std::string name;  // ANSI
    // One flag per probe, at the probe's index.
    std::vector<bool> covers = std::vector<bool>(Probes().size(), false);
    bool fixedPitch = false;
    bool scalable = false;
};

struct CaseLess {
    bool operator()(const std::string& a, const std::string& b) const {
        int c = strcasecmp(a.c_str(), b.c_str());
        // Orders names without regard to case; a byte comparison breaks ties, so names that differ
        // only in case stay separate entries.
        return c != 0 ? c < 0 : a < b;
    }
};

// Every family of fontconfig's list whose name the ANSI code page holds and
// lfFaceName fits, with the sets its fonts cover.
std::map<std::string, Family, CaseLess> ListFamilies() {
    std::map<std::string, Family, CaseLess> families;
    if (!pel::FontconfigReady())
        return families;
    // An empty pattern lists every installed font, and the object set limits each result to the
    // four properties read below.
    FcPattern* any = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_CHARSET, FC_SPACING, FC_SCALABLE, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, any, objects);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(any);
    if (!fonts)
        return families;
    for (int i = 0; i < fonts->nfont; ++i) {
        FcPattern* font = fonts->fonts[i];
        FcCharSet* chars = nullptr;
        // Without a charset, chars stays null and the font adds no coverage.
        FcPatternGetCharSet(font, FC_CHARSET, 0, &chars);
        int spacing = FC_PROPORTIONAL;
        FcPatternGetInteger(font, FC_SPACING, 0, &spacing);
        FcBool scalable = FcFalse;
        FcPatternGetBool(font, FC_SCALABLE, 0, &scalable);
        FcChar8* utf8 = nullptr;
        // A font can carry several family names; each one that qualifies becomes its own entry.
        for (int k = 0; FcPatternGetString(font, FC_FAMILY, k, &utf8) == FcResultMatch; ++k) {
            const std::string original(reinterpret_cast<const char*>(utf8));
            const std::string name = pel::Utf8ToAnsi(original);
            // A name is skipped when it does not survive the round trip through the ANSI code
            // page, is hidden by a leading dot, or leaves no room for the terminator in
            // lfFaceName.
            if (name.empty() || name[0] == '.' || name.size() >= LF_FACESIZE || pel::AnsiToUtf8(name) != original)
                continue;
            // Fonts of one family merge: pitch, scalability and coverage stay set once any font of
            // the family provides them.
            Family& f = families[name];
            f.name = name;
            f.fixedPitch = f.fixedPitch || spacing == FC_MONO || spacing == FC_CHARCELL;
            f.scalable = f.scalable || scalable;
            for (size_t p = 0; chars && p < Probes().size(); ++p)
                if (!f.covers[p]) {
                    bool has = true;
                    for (FcChar32 c : Probes()[p].characters)
                        has = has && FcCharSetHasChar(chars, c);
                    f.covers[p] = has;
                }
        }
    }
    FcFontSetDestroy(fonts);
    return families;
}

void CopyText(BYTE* to, size_t size, const std::string& text) {
    // Truncates to size - 1 bytes and always terminates, so size must be at least 1.
    const size_t n = std::min(size - 1, text.size());
    std::memcpy(to, text.data(), n);
    to[n] = 0;
}

}  // namespace

int EnumFontFamiliesExA(HDC, LOGFONTA* logfont, FONTENUMPROCA proc, LPARAM param, DWORD) {
    if (!logfont || !proc)
        return 0;
    const BYTE wanted = logfont->lfCharSet;
    // The face name is read up to LF_FACESIZE even when it has no terminator.
    std::string face(logfont->lfFaceName, strnlen(logfont->lfFaceName, LF_FACESIZE));
    int answer = 1;
    for (const auto& [name, family] : ListFamilies()) {
        // An empty face name enumerates every family.
        if (!face.empty() && strcasecmp(face.c_str(), name.c_str()) != 0)
            continue;
        std::vector<std::pair<BYTE, const char*>> sets;
        for (size_t p = 0; p < Probes().size(); ++p)
            if (family.covers[p])
                sets.emplace_back(Probes()[p].charset, Probes()[p].script);
        if (sets.empty())
            sets.emplace_back(SYMBOL_CHARSET, "Symbol");
        for (const auto& [charset, script] : sets) {
            // DEFAULT_CHARSET asks for every set, so the callback runs once for each family and
            // charset pair.
            if (wanted != DEFAULT_CHARSET && wanted != charset)
                continue;
            ENUMLOGFONTEXA e{};
            e.elfLogFont.lfWeight = FW_NORMAL;
            e.elfLogFont.lfCharSet = charset;
            e.elfLogFont.lfOutPrecision = OUT_DEFAULT_PRECIS;
            e.elfLogFont.lfClipPrecision = CLIP_DEFAULT_PRECIS;
            e.elfLogFont.lfQuality = DEFAULT_QUALITY;
            e.elfLogFont.lfPitchAndFamily = (family.fixedPitch ? FIXED_PITCH : VARIABLE_PITCH) | FF_DONTCARE;
            CopyText(reinterpret_cast<BYTE*>(e.elfLogFont.lfFaceName), LF_FACESIZE, name);
            CopyText(e.elfFullName, LF_FULLFACESIZE, name);
            CopyText(e.elfStyle, LF_FACESIZE, "Regular");
            CopyText(e.elfScript, LF_FACESIZE, script);
            TEXTMETRICA tm{};
            tm.tmWeight = FW_NORMAL;
            tm.tmCharSet = charset;
            tm.tmPitchAndFamily = family.fixedPitch ? 0 : TMPF_FIXED_PITCH;  // set means variable pitch
            // Families with any scalable font are reported as TrueType, the rest as raster.
            answer = proc(&e.elfLogFont, &tm, family.scalable ? TRUETYPE_FONTTYPE : RASTER_FONTTYPE, param);
            if (answer == 0)
                return 0;
        }
    }
    // Returns the last callback's value, or 1 when nothing matched and the callback never ran; a
    // callback returning 0 stops the enumeration with 0.
    return answer;
}
