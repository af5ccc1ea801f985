// The rectangle of the whole system: pixels, right and bottom exclusive.
// Its setters are virtual so that a derived class (every widget frame) sees
// each change of its edges; every composite setter goes through the four
// edge setters.
#pragma once

#include "win/types.h"

class Rectl : public RECT {
public:
    Rectl() : RECT{0, 0, 0, 0} {}
    Rectl(i32 l, i32 t, i32 r, i32 b) : RECT{l, t, r, b} {}
    explicit Rectl(const RECT& r) : RECT(r) {}
    virtual ~Rectl() = default;
    Rectl(const Rectl&) = default;
    Rectl& operator=(const Rectl&) = default;

    virtual void SetLeft(i32 x) { left = x; }
    virtual void SetTop(i32 y) { top = y; }
    virtual void SetRight(i32 x) { right = x; }
    virtual void SetBottom(i32 y) { bottom = y; }
    // right := left + w, through SetRight.
    virtual void SetWidth(i32 w) { SetRight(left + w); }
    // bottom := top + h, through SetBottom.
    virtual void SetHeight(i32 h) { SetBottom(top + h); }
    // Left, top, right, bottom, in this order, through the edge setters.
    virtual void Set(i32 l, i32 t, i32 r, i32 b);
    virtual void Set(const Rectl& other) { Set(other.left, other.top, other.right, other.bottom); }
    // Nothing for 0; else SetLeft(left + dx), then SetRight(right + dx) with
    // right read after the first call.
    virtual void MoveX(i32 dx);
    virtual void MoveY(i32 dy);

    i32 Width() const { return right - left; }
    i32 Height() const { return bottom - top; }
    // Rectangles that only touch do not intersect.
    bool Intersects(const Rectl& other) const {
        return left < other.right && top < other.bottom && right > other.left && bottom > other.top;
    }
};

// A rectangle of a width and a height at the origin.
class RectlWH : public Rectl {
public:
    RectlWH(i32 width, i32 height) : Rectl(0, 0, width, height) {}
};

// The rectangles of a window and of the desktop when a window is placed.
class WindowDimensions : public Rectl {
public:
    using Rectl::Rectl;
};
