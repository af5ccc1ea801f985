/*
 * Converts text between the ANSI code page, UTF-16 and UTF-8, and backs GetACP,
 * MultiByteToWideChar and WideCharToMultiByte. The code page lives in one atomic, which is
 * initialised once from PELMARET_ACP or set to 1252, and is changed only through SetAnsiCodePage.
 * Single-byte text maps byte to unit through ByteToUnit and back through UnitToByte. UTF-8 goes
 * through DecodeUtf8 and EncodeUtf8. The Win32 entry points resolve CP_ACP and check their
 * arguments. With an output size of 0 they report the size needed; otherwise they write into the
 * caller's buffer or fail with ERROR_INSUFFICIENT_BUFFER.
 */
#include <locale.h>
#include <wctype.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "platform/core/CodePage.h"
#include "win/kernel.h"

namespace {

// Windows-1252 bytes 0x80 to 0x9F. The five bytes the code page leaves
// unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control of the
// same value, so that every byte round-trips.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// A value that is not a supported code page, or not a number at all (strtoul gives 0), falls back
// to 1252.
UINT InitialCodePage() {
    const char* configured = std::getenv("PELMARET_ACP");
    if (configured && *configured) {
        UINT cp = static_cast<UINT>(std::strtoul(configured, nullptr, 10));
        if (pel::IsSupportedAnsiCodePage(cp))
            return cp;
    }
    return 1252;
}

std::atomic<UINT>& CodePageSetting() {
    // A function-local static, so the environment is read once, on first use, and the
    // initialisation is thread-safe; later changes go through store.
    static std::atomic<UINT> setting{InitialCodePage()};
    return setting;
}

char16_t ByteToUnit(UINT cp, unsigned char b) {
    // Only 1252 remaps, and only 0x80–0x9F; every other byte, and every byte under 28591, is its
    // own unit.
    if (cp == 1252 && b >= 0x80 && b <= 0x9F)
        return kCp1252High[b - 0x80];
    return b;
}

// The byte for a unit, or -1 when the code page lacks it.
int UnitToByte(UINT cp, char16_t u) {
    // ASCII and 0xA0–0xFF map straight back under both supported code pages.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    // 28591 holds exactly U+0000–U+00FF, so 0x80–0x9F are bytes there too.
    if (cp != 1252)
        return u <= 0xFF ? u : -1;
    // Under 1252 a linear search of the 32-entry table; a unit from 0x80 to 0x9F that the table
    // does not list gets -1.
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] == u)
            return 0x80 + i;
    return -1;
}

// Decodes UTF-8; invalid input gives U+FFFD, or false when strict.
bool DecodeUtf8(std::string_view in, std::u16string& out, bool strict) {
    size_t i = 0;
    bool clean = true;
    while (i < in.size()) {
        unsigned char c = static_cast<unsigned char>(in[i]);
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        }
        // extra is the number of continuation bytes the lead announces. Leads 0x80–0xC1 and
        // 0xF5–0xFF give -1, so ok starts false; excluding 0xC0 and 0xC1 refuses overlong two-byte
        // forms.
        int extra = c >= 0xF0 && c <= 0xF4 ? 3 : c >= 0xE0 && c <= 0xEF ? 2 : c >= 0xC2 && c <= 0xDF ? 1 : -1;
        // The payload bits of the lead: 3 for a four-byte form, 4 for a three-byte form, 5 for a
        // two-byte form.
        char32_t cp = extra == 3 ? (c & 0x07) : extra == 2 ? (c & 0x0F) : (c & 0x1F);
        int taken = 1;
        bool ok = extra > 0;
        for (int k = 0; ok && k < extra; ++k) {
            // A sequence cut off by the end of the input is invalid.
            if (i + 1 + k >= in.size()) {
                ok = false;
                break;
            }
            unsigned char d = static_cast<unsigned char>(in[i + 1 + k]);
            // A byte that is not 10xxxxxx ends the sequence without being consumed, so it is read
            // again as the start of the next character.
            if ((d & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (d & 0x3F);
            ++taken;
        }
        if (ok) {
            // Overlong forms, surrogates and values beyond U+10FFFF are refused.
            ok = !((extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) || cp > 0x10FFFF ||
                   (cp >= 0xD800 && cp <= 0xDFFF));
        }
        if (!ok) {
            clean = false;
            if (strict)
                return false;
            out.push_back(0xFFFD);
            // taken counts the lead and the continuation bytes accepted so far, and one U+FFFD
            // replaces them all: E2 82 41 gives U+FFFD, then 'A'.
            i += taken;
            continue;
        }
        // Beyond the basic plane, two surrogates: U+1F600 minus 0x10000 is 0xF600, which gives
        // 0xD83D and 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += taken;
    }
    return clean || !strict;
}

void EncodeUtf8(std::u16string_view in, std::string& out) {
    for (size_t i = 0; i < in.size(); ++i) {
        char32_t cp = in[i];
        // A high surrogate followed by a low one becomes one code point; any other surrogate
        // becomes U+FFFD (EF BF BD).
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < in.size() && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (in[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
}

// The ANSI code page behind CP_ACP and the code pages named directly; 0 for
// one the layer cannot convert.
UINT ResolveCodePage(UINT codePage) {
    if (codePage == CP_ACP)
        return pel::AnsiCodePage();
    if (codePage == CP_UTF8 || pel::IsSupportedAnsiCodePage(codePage))
        return codePage;
    return 0;
}

// Each unit without a byte becomes one fallback byte. usedDefault is only ever set to true here,
// so the caller must clear it first.
std::string ToSingleByte(UINT cp, std::u16string_view in, char fallback, bool* usedDefault) {
    std::string out;
    out.reserve(in.size());
    for (char16_t u : in) {
        int b = UnitToByte(cp, u);
        if (b < 0) {
            out.push_back(fallback);
            if (usedDefault)
                *usedDefault = true;
        } else {
            out.push_back(static_cast<char>(b));
        }
    }
    return out;
}

}  // namespace

namespace pel {

bool IsSupportedAnsiCodePage(UINT codePage) { return codePage == 1252 || codePage == 28591; }
UINT AnsiCodePage() { return CodePageSetting().load(); }

bool SetAnsiCodePage(UINT codePage) {
    if (!IsSupportedAnsiCodePage(codePage))
        return false;
    CodePageSetting().store(codePage);
    return true;
}

std::u16string AnsiToUtf16(std::string_view ansi) {
    UINT cp = AnsiCodePage();
    std::u16string out;
    out.reserve(ansi.size());
    for (char c : ansi)
        out.push_back(ByteToUnit(cp, static_cast<unsigned char>(c)));
    return out;
}

std::string Utf16ToAnsi(std::u16string_view text) { return ToSingleByte(AnsiCodePage(), text, '?', nullptr); }

std::u16string Utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    DecodeUtf8(utf8, out, false);
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    EncodeUtf8(text, out);
    return out;
}

char16_t LowerCaseBeyondAscii(char16_t c) {
    // The C library's character classes of Unicode, without touching the
    // program's own locale.
    static const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    // Surrogates are halves of a pair and have no case. When the C.UTF-8 locale cannot be made,
    // every character stays as it is.
    if (!unicode || (c >= 0xD800 && c <= 0xDFFF))
        return c;
    const wint_t lower = towlower_l(c, unicode);
    // A lower case beyond the basic plane cannot fit in one unit, so the character stays.
    return lower <= 0xFFFF ? static_cast<char16_t>(lower) : c;
}

int TypedCharacterCodes(char32_t c, u32 codes[2]) {
    // Refused: C0 and C1 controls, DEL, surrogates, values beyond U+10FFFF, and each plane's
    // non-characters ending in FFFE or FFFF.
    if (c < 0x20 || (c >= 0x7F && c < 0xA0) || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF ||
        (c & 0xFFFE) == 0xFFFE)
        return 0;
    if (c <= 0xFFFF) {
        const int b = UnitToByte(AnsiCodePage(), static_cast<char16_t>(c));
        // Under 28591, U+00E9 gives byte 0xE9, while U+0100 has no byte and is sent as 0x100
        // itself.
        codes[0] = b >= 0 ? static_cast<u32>(b) : static_cast<u32>(c);
        return 1;
    }
    codes[0] = 0xD800 + ((c - 0x10000) >> 10);
    codes[1] = 0xDC00 + ((c - 0x10000) & 0x3FF);
    return 2;
}

std::string AnsiToUtf8(std::string_view ansi) { return Utf16ToUtf8(AnsiToUtf16(ansi)); }
std::string Utf8ToAnsi(std::string_view utf8) { return Utf16ToAnsi(Utf8ToUtf16(utf8)); }

}  // namespace pel

UINT GetACP() { return pel::AnsiCodePage(); }

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int bytes, LPWSTR out, int outUnits) {
    UINT cp = ResolveCodePage(codePage);
    // Refused: bytes of 0 or below -1, a negative output size, an output size with no buffer, or a
    // code page that cannot be converted.
    if (!text || bytes == 0 || bytes < -1 || outUnits < 0 || (outUnits > 0 && !out) || cp == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // -1 means NUL-terminated; the terminator is converted and counted too.
    size_t n = bytes == -1 ? std::strlen(text) + 1 : static_cast<size_t>(bytes);
    std::string_view in(text, n);
    if (cp != CP_UTF8) {
        // One unit per byte: straight into the caller's buffer.
        if (outUnits == 0)
            return static_cast<int>(n);
        if (n > static_cast<size_t>(outUnits)) {
            SetLastError(ERROR_INSUFFICIENT_BUFFER);
            return 0;
        }
        for (size_t i = 0; i < n; ++i)
            out[i] = ByteToUnit(cp, static_cast<unsigned char>(text[i]));
        return static_cast<int>(n);
    }
    std::u16string units;
    // With MB_ERR_INVALID_CHARS, any malformed sequence fails the whole call; without it, each one
    // becomes U+FFFD.
    if (!DecodeUtf8(in, units, (flags & MB_ERR_INVALID_CHARS) != 0)) {
        SetLastError(ERROR_NO_UNICODE_TRANSLATION);
        return 0;
    }
    if (outUnits == 0)
        return static_cast<int>(units.size());
    if (units.size() > static_cast<size_t>(outUnits)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(out, units.data(), units.size() * sizeof(char16_t));
    return static_cast<int>(units.size());
}

int WideCharToMultiByte(UINT codePage, DWORD, LPCWSTR text, int units, LPSTR out, int outBytes, LPCSTR defaultChar,
                        BOOL* usedDefault) {
    UINT cp = ResolveCodePage(codePage);
    if (!text || units == 0 || units < -1 || outBytes < 0 || (outBytes > 0 && !out) || cp == 0 ||
        (cp == CP_UTF8 && (defaultChar || usedDefault))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    size_t n = 0;
    if (units == -1) {
        while (text[n])
            ++n;
        ++n;
    } else {
        n = static_cast<size_t>(units);
    }
    std::u16string_view in(text, n);
    std::string bytes;
    if (cp == CP_UTF8) {
        EncodeUtf8(in, bytes);
    } else {
        bool used = false;
        // used starts false, so *usedDefault reports on this call alone.
        bytes = ToSingleByte(cp, in, defaultChar ? *defaultChar : '?', &used);
        if (usedDefault)
            *usedDefault = used ? TRUE : FALSE;
    }
    if (outBytes == 0)
        return static_cast<int>(bytes.size());
    if (bytes.size() > static_cast<size_t>(outBytes)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(out, bytes.data(), bytes.size());
    return static_cast<int>(bytes.size());
}
