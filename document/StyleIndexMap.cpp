/*
 * A growable malloc array of u16 slots in which every unset slot holds kNoStyle.
 */
#include "document/StyleIndexMap.h"

#include <cstdlib>
#include <cstring>

StyleIndexMap::~StyleIndexMap() { std::free(entries); }

u16 StyleIndexMap::Get(u32 i) const {
    // Reading past the end gives kNoStyle and never grows the map.
    return i < static_cast<u32>(capacity) ? entries[i] : kNoStyle;
}

void StyleIndexMap::Set(u32 i, u16 value) {
    if (i >= static_cast<u32>(capacity)) {
        // Set(5) on an empty map makes 15 slots.
        const u32 grown = i + 10;
        u16* bigger = static_cast<u16*>(std::malloc(grown * sizeof(u16)));
        // If allocation fails, the map stays as it was and the value is not stored.
        if (!bigger) return;
        if (capacity) std::memcpy(bigger, entries, static_cast<u32>(capacity) * sizeof(u16));
        for (u32 k = static_cast<u32>(capacity); k < grown; ++k) bigger[k] = kNoStyle;
        std::free(entries);
        entries = bigger;
        capacity = static_cast<i32>(grown);
    }
    entries[i] = value;
}
