// A walking record over a list of screen lines: the current line and the
// document point of its top-left corner.
#pragma once

#include "foundation/Rectl.h"
#include "view/IScrLine.h"

class LineCursor {
public:
    LineCursor() = default;
    // Copies line and origin; the scratch point starts clear.
    LineCursor(const LineCursor& other) : line(other.line), origin(other.origin) {}
    LineCursor& operator=(const LineCursor& other) {
        line = other.line;
        origin = other.origin;
        scratch = {0, 0};
        return *this;
    }

    void Init(IScrLine* l, POINT o) {
        line = l;
        origin = o;
    }
    bool Next() {
        if (!line || !line->next)
            return false;
        origin.y += line->Height();
        line = line->next;
        return true;
    }
    bool Prev() {
        if (!line || !line->prev)
            return false;
        line = line->prev;
        origin.y -= line->Height();
        return true;
    }
    // The point below the line's left edge.
    const POINT& BottomPoint() {
        scratch = {origin.x, origin.y + (line ? line->Height() : 0)};
        return scratch;
    }
    // The line's used width by its total height at its origin.
    void Rect(Rectl& r) const {
        r.Set(origin.x, origin.y, origin.x + (line ? line->Width() : 0), origin.y + (line ? line->Height() : 0));
    }

    IScrLine* line = nullptr;
    POINT origin{0, 0};
    POINT scratch{0, 0};
};
