// Coordinate mapping and clipping shared by the raster and text halves of GDI.
#pragma once

#include "platform/core/GdiObjects.h"

namespace pel {

// Logical to device coordinates by the DC's mapping mode and origins.
POINT ToDevice(const DcState& s, POINT p);
POINT ToLogical(const DcState& s, POINT p);
// A logical length along x or y as a device length (sign kept).
i32 LengthToDeviceX(const DcState& s, i32 v);
i32 LengthToDeviceY(const DcState& s, i32 v);
i32 LengthToLogicalX(const DcState& s, i32 v);
i32 LengthToLogicalY(const DcState& s, i32 v);
// A logical rectangle in device units, normalised (left <= right, top <= bottom).
RECT RectToDevice(const DcState& s, const RECT& r);

// The device rectangle that drawing may touch: the surface bounds, the DC's
// clip region and the paint bracket's rectangle. Empty when the DC has no
// surface.
RECT DrawableRect(DeviceContext& dc);

inline RECT Intersect(const RECT& a, const RECT& b) {
    RECT r{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
           a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
    if (r.left >= r.right || r.top >= r.bottom)
        r = RECT{0, 0, 0, 0};
    return r;
}
inline bool IsEmpty(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

// Fills a device rectangle (already clipped) with one pixel value.
void FillDeviceRect(Surface& s, const RECT& r, u32 pixel);

// Every drawing call tells what device rectangle it changed: on a window's
// DC, whatever the thread and however the DC was obtained, the change is
// presented at the next idle turn of the message loop. Memory DCs change
// nothing on the screen.
void Drawn(DeviceContext& dc, const RECT& r);

inline RECT Bounding(const RECT& a, const RECT& b) {
    if (IsEmpty(a))
        return b;
    if (IsEmpty(b))
        return a;
    return RECT{a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top,
                a.right > b.right ? a.right : b.right, a.bottom > b.bottom ? a.bottom : b.bottom};
}

}  // namespace pel
