// Where a word ends in plain text: the four white characters (line feed,
// carriage return, tab, blank) in 8-bit and 16-bit text; every other value,
// all 8-bit values from 0x80 included, is a word character.
#pragma once

#include "win/types.h"

class IRdStream;

bool IsWordCharA(char c);
bool IsWordCharW(u16 c);
bool IsWhiteCharA(char c);
bool IsWhiteCharW(u16 c);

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
