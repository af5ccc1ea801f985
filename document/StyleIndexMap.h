// The global index of each local style index of a body being read; kNoStyle
// where a local index has not been mapped yet.
#pragma once

#include "document/StylePool.h"

class StyleIndexMap {
public:
    StyleIndexMap() = default;
    ~StyleIndexMap();
    StyleIndexMap(const StyleIndexMap&) = delete;
    StyleIndexMap& operator=(const StyleIndexMap&) = delete;

    i32 Capacity() const { return capacity; }
    u16 Get(u32 i) const;
    // Grows to i + 10 entries when i lies beyond the end.
    void Set(u32 i, u16 value);

private:
    i32 capacity = 0;
    u16* entries = nullptr;
};
