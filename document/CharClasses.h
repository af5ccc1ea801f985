// Where a word ends in plain text: the four white characters (line feed,
// carriage return, tab, blank) in 8-bit and 16-bit text; every other value,
// all 8-bit values from 0x80 included, is a word character.
#pragma once

#include "win/types.h"

class IRdStream;

inline bool IsWhiteCharW(u16 c) { return c == 0x0A || c == 0x0D || c == 0x09 || c == 0x20; }
inline bool IsWhiteCharA(char c) { return IsWhiteCharW(u8(c)); }
inline bool IsWordCharA(char c) { return !IsWhiteCharA(c); }
inline bool IsWordCharW(u16 c) { return !IsWhiteCharW(c); }

// Characters before the first white character or the terminating 0.
u32 LeadingWordLengthA(const char* s);
u32 LeadingWordLengthW(const WCHAR* s);

// One unit of big-endian UTF-16; false after a short read, *unit unchanged.
bool ReadUnitBigEndian(u16* unit, IRdStream* s);

// Punctuation: . , ; : = + -
bool IsPunctuationA(char c);
bool IsNotPunctuationA(char c);
// The first character at or after s that is punctuation or the terminator.
const char* SkipNonPunctuationA(const char* s);
