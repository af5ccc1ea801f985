// Unit-level pieces shared by the 8-bit and the UTF-16 string classes.
#pragma once

#include <cstdlib>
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

// Units before the terminator of s; 0 for a null s.
template <typename Ch>
u32 LengthOf(const Ch* s) {
    if (!s)
        return 0;
    if constexpr (sizeof(Ch) == 1)
        return static_cast<u32>(std::strlen(s));
    u32 n = 0;
    while (s[n])
        ++n;
    return n;
}

// A string's text as the string keeps it: a std::malloc buffer of
// capacity + 1 units, zero-terminated at the length. The string classes hold
// the three fields and hand them in; the steps here run no change hook.
// Growth is exact, and an allocation that fails ends the program (as
// operator new would).
template <typename Ch>
struct Buffer {
    Ch*& data;
    u32& length;
    u32& capacity;

    static Ch* Allocate(u32 room) {
        auto* p = static_cast<Ch*>(std::malloc((static_cast<size_t>(room) + 1) * sizeof(Ch)));
        if (!p)
            std::abort();
        return p;
    }

    // Replaces the buffer by one of `room` units, keeping the first keep
    // units of the text; the length is the caller's to set.
    void Regrow(u32 room, u32 keep) {
        Ch* p = Allocate(room);
        if (keep)
            std::memcpy(p, data, keep * sizeof(Ch));
        p[keep] = 0;
        std::free(data);
        data = p;
        capacity = room;
    }

    // text := the n units at s, which may lie in this buffer.
    void Store(const Ch* s, u32 n) {
        if (n > capacity)
            Regrow(n, 0);  // s is longer than this buffer, so not in it
        if (n)
            std::memmove(data, s, n * sizeof(Ch));
        data[n] = 0;
        length = n;
    }

    // Appends the n units at s, which may lie in this buffer.
    void Add(const Ch* s, u32 n) {
        u64 total = static_cast<u64>(length) + n;
        if (total > 0xFFFFFFFEu)
            std::abort();
        if (total > capacity) {
            // Copy s before the old buffer (which s may point into) is freed.
            Ch* p = Allocate(static_cast<u32>(total));
            std::memcpy(p, data, length * sizeof(Ch));
            std::memcpy(p + length, s, n * sizeof(Ch));
            std::free(data);
            data = p;
            capacity = static_cast<u32>(total);
        } else if (n) {
            std::memmove(data + length, s, n * sizeof(Ch));
        }
        length = static_cast<u32>(total);
        data[length] = 0;
    }

    void AddUnit(Ch c) {
        if (length == capacity)
            Regrow(capacity + 1, length);
        data[length++] = c;
        data[length] = 0;
    }

    // length := n; false (nothing changed) when n exceeds the capacity.
    bool SetLength(u32 n) {
        if (n > capacity)
            return false;
        length = n;
        data[n] = 0;
        return true;
    }

    // After a direct write into the buffer: the length becomes the index of
    // the first zero unit within the capacity, or the capacity.
    u32 LengthToFirstZero() {
        u32 n = 0;
        while (n < capacity && data[n])
            ++n;
        length = n;
        data[n] = 0;
        return n;
    }
};

}  // namespace TextUnits
