// Unit-level pieces shared by the 8-bit and the UTF-16 string classes.
#pragma once

#include <cstring>

#include "win/types.h"

namespace TextUnits {

// An ASCII capital to its small letter; every other unit unchanged.
template <typename Ch>
Ch FoldLetter(Ch c) {
    return c >= Ch('A') && c <= Ch('Z') ? static_cast<Ch>(c + ('a' - 'A')) : c;
}

// Whether `length` units of text and their terminator equal s unit for unit,
// with ASCII letters folded to one case when foldCase; a null s equals the
// empty text only.
template <typename Ch>
bool Same(const Ch* text, u32 length, const Ch* s, bool foldCase) {
    if (!s)
        return length == 0;
    for (u32 i = 0; i <= length; ++i) {
        Ch a = foldCase ? FoldLetter(text[i]) : text[i];
        Ch b = foldCase ? FoldLetter(s[i]) : s[i];
        if (a != b)
            return false;
    }
    return true;
}

// Whether the text of `length` units begins with the prefix's units.
template <typename Ch>
bool StartsWith(const Ch* text, u32 length, const Ch* prefix, u32 prefixLength) {
    return length >= prefixLength && std::memcmp(text, prefix, prefixLength * sizeof(Ch)) == 0;
}

}  // namespace TextUnits
