// Pen descriptions: a Pen makes its GDI handle only while a PenSelection
// lasts.
#pragma once

#include "win/gdi.h"

class Pen {
public:
    Pen(COLORREF c, i32 w) : colour(c), width(w) {}
    virtual ~Pen() = default;
    virtual HPEN CreateHandle() { return CreatePen(PS_SOLID, width, colour); }
    virtual void ReleaseHandle(HPEN h) { DeleteObject(h); }

    COLORREF colour;
    i32 width;
};

// The stock pens; releasing them deletes nothing (stock objects stay).
class PenBlack final : public Pen {
public:
    PenBlack() : Pen(0x000000, 0) {}
    HPEN CreateHandle() override { return static_cast<HPEN>(GetStockObject(BLACK_PEN)); }
};

class PenWhite final : public Pen {
public:
    PenWhite() : Pen(0xFFFFFF, 0) {}
    HPEN CreateHandle() override { return static_cast<HPEN>(GetStockObject(WHITE_PEN)); }
};
