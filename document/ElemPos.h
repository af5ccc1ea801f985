// A place in an element chain: an element and an offset inside it. Only a
// word has offsets between 0 and its length; the place after an element is
// (element, its length). Its ordinal is the element's position plus offset.
#pragma once

#include "win/types.h"

class BlQK;

class ElemPos {
public:
    BlQK* element = nullptr;
    u32 offset = 0;

    ElemPos() = default;
    ElemPos(BlQK* e, u32 o) : element(e), offset(o) {}

    bool operator==(const ElemPos& o) const { return element == o.element && offset == o.offset; }
    u32 Ordinal() const;
    // Whether a run ending at this place and a run starting at other are
    // contiguous.
    bool Matches(const ElemPos& other) const;
};
