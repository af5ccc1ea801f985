/*
 * Sets and moves edges only through the virtual edge setters; a zero move calls none of them.
 */
#include "foundation/Rectl.h"

void Rectl::Set(i32 l, i32 t, i32 r, i32 b) {
    SetLeft(l);
    SetTop(t);
    SetRight(r);
    SetBottom(b);
}

void Rectl::MoveX(i32 dx) {
    if (dx == 0)
        return;
    SetLeft(left + dx);
    SetRight(right + dx);
}

void Rectl::MoveY(i32 dy) {
    if (dy == 0)
        return;
    SetTop(top + dy);
    SetBottom(bottom + dy);
}
