// A 32-bit pixel surface: a window's back buffer or a memory bitmap. Every
// device context draws into one. Pixels are stored as 0x00RRGGBB (the X11
// TrueColor order, so that presenting is a copy); GDI converts COLORREF
// (0x00BBGGRR) at its boundary.
#pragma once

#include <vector>

#include "platform/core/BulkMemory.h"
#include "win/types.h"

namespace pel {

struct Surface {
    i32 width = 0;
    i32 height = 0;
    // width * height, row by row, top row first; a window-sized surface
    // is a bulk block, cheap to take into use.
    std::vector<u32, BulkAllocator<u32>> pixels;

    void Resize(i32 w, i32 h, u32 fill = 0) {
        width = w > 0 ? w : 0;
        height = h > 0 ? h : 0;
        pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), fill);
    }
    u32* Row(i32 y) { return pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width); }
    const u32* Row(i32 y) const { return pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width); }
    // r limited to the surface's pixels: every edge within the surface and
    // never right of right or below bottom, so that a rectangle outside the
    // surface comes back empty (right == left or bottom == top).
    RECT Clipped(RECT r) const {
        auto within = [](LONG v, LONG lo, LONG hi) { return v < lo ? lo : v > hi ? hi : v; };
        r.left = within(r.left, 0, width);
        r.top = within(r.top, 0, height);
        r.right = within(r.right, r.left, width);
        r.bottom = within(r.bottom, r.top, height);
        return r;
    }
};

constexpr u32 PixelFromColorref(COLORREF c) {
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
constexpr COLORREF ColorrefFromPixel(u32 p) {
    return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
}

// What the window manager of the layer (USER) asks of the drawing half (GDI).
// A window owns a Surface as its back buffer; its device contexts draw there.
//   CreateSurfaceDC: a new DC in the default GDI state drawing into the surface.
//     hwnd is the window it belongs to (null for none). A private DC (CS_OWNDC)
//     is created once per window and keeps its state between uses.
//   DestroySurfaceDC: frees a DC made by CreateSurfaceDC.
//   ResetSurfaceDC: returns a DC to the default GDI state (GetDC of a common DC).
//   SetSurfaceDCClip: limits all drawing to a device rectangle (BeginPaint's
//     update region) on top of the DC's own clip region; null removes it.
HDC CreateSurfaceDC(Surface* surface, HWND hwnd);
void DestroySurfaceDC(HDC dc);
void ResetSurfaceDC(HDC dc);
void SetSurfaceDCClip(HDC dc, const RECT* rect);

}  // namespace pel
