// What a typed character becomes in the element chain: a blank one space, a
// tab four spaces, any other character a word of its own or a unit added
// to the word it is typed into.
#pragma once

#include "win/types.h"

class BlQK;
class DataQK;

namespace TypedElements {

constexpr WCHAR kBlank = 0x20;
constexpr WCHAR kTab = 0x09;
constexpr u32 kSpacesPerTab = 4;

inline bool MakesSpaces(u32 c) { return c == kBlank || c == kTab; }
// The UTF-16 units of a typed character: one, or a surrogate pair for a
// character beyond the basic plane. Returns how many.
inline u32 UnitsOf(u32 c, WCHAR units[2]) {
    if (c <= 0xFFFF) {
        units[0] = WCHAR(c);
        return 1;
    }
    units[0] = WCHAR(0xD800 + ((c - 0x10000) >> 10));
    units[1] = WCHAR(0xDC00 + ((c - 0x10000) & 0x3FF));
    return 2;
}
bool IsWord(const BlQK* e);
// Inserts before `before` (null: at the end) the space, the four spaces or
// the word of the character's units it stands for; the first inserted element.
// Positions are left to the caller.
BlQK* InsertBefore(DataQK& document, u32 c, BlQK* before);

}  // namespace TypedElements
