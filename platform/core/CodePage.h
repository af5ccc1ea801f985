// The ANSI code page and the conversions between ANSI, UTF-16 and UTF-8.
// The ANSI code page is Windows-1252 unless configured otherwise
// (PELMARET_ACP in the environment, read once, or SetAnsiCodePage); it
// holds one byte per character. Where ANSI text meets Linux (window titles,
// X11 and clipboard text) it is converted to and from UTF-8. File names are
// no text of the code page: they stay the file system's UTF-8 (HostPath.h).
#pragma once

#include <string>
#include <string_view>

#include "win/types.h"

namespace pel {

// The code pages that can serve as the ANSI code page: 1252 and 28591
// (ISO-8859-1).
bool IsSupportedAnsiCodePage(UINT codePage);
UINT AnsiCodePage();
// False, and no change, for a code page that cannot serve.
bool SetAnsiCodePage(UINT codePage);

// One UTF-16 unit per byte.
std::u16string AnsiToUtf16(std::string_view ansi);
// Characters the code page lacks become '?'.
std::string Utf16ToAnsi(std::u16string_view text);
// Malformed UTF-8 decodes to U+FFFD; lone surrogates encode as U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view text);

// The character codes a window receives for one typed character: its byte
// when the ANSI code page holds it, else its UTF-16 units (one, or two
// beyond the basic plane). Every code page that can serve holds each
// character up to U+00FF, so such units are all above 0xFF and never read
// as a byte. Returns how many codes it wrote: 0 for a control character, a
// surrogate or a value that is no character.
int TypedCharacterCodes(char32_t c, u32 codes[2]);

// The lower-case form of a character of the basic plane beyond ASCII, in
// any script ("Ä" → "ä", "П" → "п"); itself when it has none.
char16_t LowerCaseBeyondAscii(char16_t c);
// The same for any character of the basic plane; ASCII without a call, as
// a search folds every character it reads.
inline char16_t LowerCaseOf(char16_t c) {
    if (c < 0x80)
        return c >= 'A' && c <= 'Z' ? static_cast<char16_t>(c + ('a' - 'A')) : c;
    return LowerCaseBeyondAscii(c);
}

std::string AnsiToUtf8(std::string_view ansi);
std::string Utf8ToAnsi(std::string_view utf8);

}  // namespace pel
