/*
 * Word and punctuation scanning over NUL-terminated 8-bit and 16-bit text, plus reading one
 * big-endian UTF-16 unit from a stream.
 */
#include "document/CharClasses.h"

#include "foundation/ByteStreams.h"


u32 LeadingWordLengthA(const char* s) {
    u32 n = 0;
    // The NUL test is needed: 0 is not white, so IsWordCharA alone would run past the terminator.
    while (s[n] != 0 && IsWordCharA(s[n]))
        ++n;
    return n;
}

u32 LeadingWordLengthW(const WCHAR* s) {
    u32 n = 0;
    while (s[n] != 0 && IsWordCharW(s[n]))
        ++n;
    return n;
}

bool ReadUnitBigEndian(u16* unit, IRdStream* s) {
    u8 b[2];
    if (!s->Read(b, 2))
        return false;
    *unit = u16(b[0] * 256 + b[1]);
    return true;
}

bool IsPunctuationA(char c) {
    switch (c) {
    case '.': case ',': case ';': case ':': case '=': case '+': case '-':
        return true;
    default:
        return false;
    }
}

bool IsNotPunctuationA(char c) { return !IsPunctuationA(c); }

const char* SkipNonPunctuationA(const char* s) {
    while (*s != 0 && IsNotPunctuationA(*s))
        ++s;
    return s;
}
