/*
 * Turns a place into an ordinal and tests whether two places meet end to start.
 */
#include "document/ElemPos.h"

#include "document/BlQK.h"

u32 ElemPos::Ordinal() const { return element->position + offset; }

bool ElemPos::Matches(const ElemPos& other) const {
    // A run ending at its element's end meets only the start of the next element.
    if (offset == element->GetLength())
        return other.element == element->next && other.offset == 0;
    if (offset == 0)
        return false;
    return other.element == element && other.offset == offset;
}
