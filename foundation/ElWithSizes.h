// The small interfaces through which a document view receives the width to
// lay out into and reports its height.
#pragma once

#include "win/types.h"

class ElWith2Width {
public:
    virtual ~ElWith2Width() = default;
    // The width to lay the content out into (a view lays out again).
    virtual void SetWidth(i32 w) { width = w; }
    // The content's own width.
    virtual void SetSecondWidth(i32 w) { secondWidth = w; }

    i32 width = 0;
    i32 secondWidth = 0;
};

class ElWithHeight {
public:
    virtual ~ElWithHeight() = default;
    virtual i32 GetHeight() const { return height; }
    virtual void SetHeight(i32 h) { height = h; }

    i32 height = 0;
};

// The base of the document view models.
class ElWithH2W : public ElWith2Width, public ElWithHeight {};
