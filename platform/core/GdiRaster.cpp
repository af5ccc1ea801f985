// The software raster of GDI: colours and modes, fills, block transfers,
// lines and pixels.
#include <algorithm>
#include <cstdlib>
#include <utility>
#include <climits>
#include <cstring>
#include <vector>

#include "platform/core/GdiMapping.h"

using namespace pel;

namespace {

template <class T, class F>
T WithDC(HDC handle, T failure, F f) {
    std::lock_guard<std::recursive_mutex> lock(GdiLock());
    DeviceContext* dc = LookUpDC(handle);
    if (!dc)
        return failure;
    return f(*dc);
}

// The brush of FillRect: a handle, or a system colour index + 1.
bool BrushColour(HBRUSH brush, u32* pixel) {
    auto value = reinterpret_cast<uintptr_t>(brush);
    if (value >= 1 && value <= COLOR_INFOBK + 1) {
        *pixel = PixelFromColorref(GetSysColor(static_cast<int>(value - 1)));
        return true;
    }
    auto* b = LookUpGdi<BrushObject>(brush, GdiKind::Brush);
    if (!b || b->hollow)
        return false;
    *pixel = PixelFromColorref(b->colour);
    return true;
}

enum class Rop { Copy, Paint, And, Invert, DstInvert, Pattern, Black, White, Unknown };

Rop RopOf(DWORD rop) {
    static constexpr std::pair<DWORD, Rop> kRops[] = {
        {SRCCOPY, Rop::Copy},          {SRCPAINT, Rop::Paint}, {SRCAND, Rop::And},     {SRCINVERT, Rop::Invert},
        {DSTINVERT, Rop::DstInvert}, {PATCOPY, Rop::Pattern}, {BLACKNESS, Rop::Black}, {WHITENESS, Rop::White}};
    for (const auto& [code, r] : kRops)
        if (code == rop)
            return r;
    return Rop::Unknown;
}

bool NeedsSource(Rop r) { return r == Rop::Copy || r == Rop::Paint || r == Rop::And || r == Rop::Invert; }

// Applies a raster operation that needs no source to a clipped device rect.
bool ApplyDestinationRop(DeviceContext& dc, const RECT& r, Rop rop) {
    Surface* s = dc.Target();
    if (!s)
        return false;
    Drawn(dc, r);
    switch (rop) {
    case Rop::DstInvert:
        for (i32 y = r.top; y < r.bottom; ++y)
            for (u32* p = s->Row(y) + r.left; p < s->Row(y) + r.right; ++p)
                *p = ~*p & 0xFFFFFF;
        return true;
    case Rop::Black:
        FillDeviceRect(*s, r, 0);
        return true;
    case Rop::White:
        FillDeviceRect(*s, r, 0xFFFFFF);
        return true;
    case Rop::Pattern: {
        u32 pixel;
        if (BrushColour(reinterpret_cast<HBRUSH>(static_cast<GdiObject*>(dc.state.brush)), &pixel))
            FillDeviceRect(*s, r, pixel);
        return true;
    }
    default:
        return false;
    }
}

void CombineRow(u32* d, const u32* src, i32 n, Rop rop) {
    switch (rop) {
    case Rop::Copy:
        std::memmove(d, src, static_cast<size_t>(n) * sizeof(u32));
        break;
    case Rop::Paint:
        for (i32 i = 0; i < n; ++i)
            d[i] |= src[i];
        break;
    case Rop::And:
        for (i32 i = 0; i < n; ++i)
            d[i] &= src[i];
        break;
    case Rop::Invert:
        for (i32 i = 0; i < n; ++i)
            d[i] ^= src[i];
        break;
    default:
        break;
    }
}

// A device rectangle from a logical origin and logical extents (the far
// edge saturates instead of overflowing).
RECT DeviceBox(const DcState& s, int x, int y, int w, int h) {
    auto edge = [](int v, int d) {
        return static_cast<LONG>(std::clamp<i64>(i64{v} + d, INT32_MIN, INT32_MAX));
    };
    return RectToDevice(s, RECT{x, y, edge(x, w), edge(y, h)});
}

// Copies src's device rect (xs, ys, w, h) to dst at (xd, yd); the caller
// has clipped nothing yet.
BOOL Transfer(DeviceContext& dst, RECT d, DeviceContext& src, POINT s, Rop rop) {
    Surface* ds = dst.Target();
    Surface* ss = src.Target();
    if (!ds || !ss)
        return FALSE;
    // Source pixels outside the source surface leave the destination as it is.
    RECT srcBounds{0, 0, ss->width, ss->height};
    // In 64 bits: the offsets of far-apart rectangles do not fit in 32.
    auto clamp = [](i64 v) { return static_cast<LONG>(std::clamp<i64>(v, INT32_MIN, INT32_MAX)); };
    RECT srcRect{s.x, s.y, clamp(i64{s.x} + d.right - d.left), clamp(i64{s.y} + d.bottom - d.top)};
    RECT inSrc = Intersect(srcRect, srcBounds);
    if (IsEmpty(inSrc))
        return TRUE;
    RECT moved{clamp(i64{d.left} + inSrc.left - s.x), clamp(i64{d.top} + inSrc.top - s.y),
               clamp(i64{d.left} + inSrc.right - s.x), clamp(i64{d.top} + inSrc.bottom - s.y)};
    RECT r = Intersect(moved, DrawableRect(dst));
    if (IsEmpty(r))
        return TRUE;
    i32 dxs = s.x - d.left, dys = s.y - d.top;  // source = destination + (dxs, dys)
    i32 n = r.right - r.left;
    Drawn(dst, r);
    if (ds == ss) {
        // Overlapping copies within one surface go through a buffer.
        std::vector<u32> buffer(static_cast<size_t>(n) * static_cast<size_t>(r.bottom - r.top));
        for (i32 y = r.top; y < r.bottom; ++y)
            std::memcpy(&buffer[static_cast<size_t>(y - r.top) * static_cast<size_t>(n)], ss->Row(y + dys) + r.left + dxs,
                        static_cast<size_t>(n) * sizeof(u32));
        for (i32 y = r.top; y < r.bottom; ++y)
            CombineRow(ds->Row(y) + r.left, &buffer[static_cast<size_t>(y - r.top) * static_cast<size_t>(n)], n, rop);
        return TRUE;
    }
    for (i32 y = r.top; y < r.bottom; ++y)
        CombineRow(ds->Row(y) + r.left, ss->Row(y + dys) + r.left + dxs, n, rop);
    return TRUE;
}

// Nearest-neighbour stretch of device rect (sx, sy, sw, sh) of src onto
// device rect (dx, dy, dw, dh) of dst; negative extents mirror.
BOOL Stretch(DeviceContext& dst, i32 dx, i32 dy, i32 dw, i32 dh, DeviceContext& src, i32 sx, i32 sy, i32 sw, i32 sh,
             Rop rop) {
    Surface* ds = dst.Target();
    Surface* ss = src.Target();
    if (!ds || !ss || dw == 0 || dh == 0 || sw == 0 || sh == 0)
        return FALSE;
    bool mirrorX = false, mirrorY = false;
    if (dw < 0) { dx += dw; dw = -dw; mirrorX = !mirrorX; }
    if (dh < 0) { dy += dh; dh = -dh; mirrorY = !mirrorY; }
    if (sw < 0) { sx += sw; sw = -sw; mirrorX = !mirrorX; }
    if (sh < 0) { sy += sh; sh = -sh; mirrorY = !mirrorY; }
    RECT r = Intersect(RECT{dx, dy, dx + dw, dy + dh}, DrawableRect(dst));
    if (IsEmpty(r))
        return TRUE;
    Drawn(dst, r);
    // Source column of each destination column: sx + floor((2i + 1) * sw / (2 * dw)).
    std::vector<i32> columns(static_cast<size_t>(r.right - r.left));
    for (i32 x = r.left; x < r.right; ++x) {
        i64 i = mirrorX ? dw - 1 - (x - dx) : x - dx;
        columns[static_cast<size_t>(x - r.left)] = sx + static_cast<i32>((2 * i + 1) * sw / (2 * i64{dw}));
    }
    std::vector<u32> line(columns.size());
    std::vector<u32, BulkAllocator<u32>> saved;
    if (ds == ss)
        saved = ss->pixels;  // reading and writing one surface: read the old pixels
    for (i32 y = r.top; y < r.bottom; ++y) {
        i64 j = mirrorY ? dh - 1 - (y - dy) : y - dy;
        i32 row = sy + static_cast<i32>((2 * j + 1) * sh / (2 * i64{dh}));
        if (row < 0 || row >= ss->height)
            continue;
        const u32* srow = ds == ss ? saved.data() + static_cast<size_t>(row) * static_cast<size_t>(ss->width) : ss->Row(row);
        u32* drow = ds->Row(y);
        for (size_t k = 0; k < columns.size(); ++k) {
            i32 c = columns[k];
            if (c < 0 || c >= ss->width)
                continue;
            u32 v = srow[c];
            CombineRow(drow + r.left + static_cast<i32>(k), &v, 1, rop);
        }
    }
    return TRUE;
}

// A line of a wide pen: every pixel whose centre lies within width / 2 of
// the segment (round caps at both ends). Only the clip's pixels are visited.
void WideLine(Surface& s, const RECT& clip, POINT a, POINT b, i32 width, u32 pixel) {
    double radius = width / 2.0;
    i64 reach = width / 2 + 1;
    i32 left = static_cast<i32>(std::max<i64>(i64{std::min(a.x, b.x)} - reach, clip.left));
    i32 right = static_cast<i32>(std::min<i64>(i64{std::max(a.x, b.x)} + reach + 1, clip.right));
    i32 top = static_cast<i32>(std::max<i64>(i64{std::min(a.y, b.y)} - reach, clip.top));
    i32 bottom = static_cast<i32>(std::min<i64>(i64{std::max(a.y, b.y)} + reach + 1, clip.bottom));
    double vx = double(b.x) - a.x, vy = double(b.y) - a.y;
    double len2 = vx * vx + vy * vy;
    for (i32 y = top; y < bottom; ++y)
        for (i32 x = left; x < right; ++x) {
            double px = double(x) - a.x, py = double(y) - a.y;
            double t = len2 > 0 ? std::clamp((px * vx + py * vy) / len2, 0.0, 1.0) : 0.0;
            double ex = px - t * vx, ey = py - t * vy;
            if (ex * ex + ey * ey <= radius * radius)
                s.Row(y)[x] = pixel;
        }
}

// Bresenham from a to b: a is painted, b is not. Step i along the major axis
// moves the minor coordinate floor((2 * dminor * i + dmajor - 1) / (2 * dmajor))
// times, so only the steps inside the clip's major extent are visited.
void ThinLine(Surface& s, const RECT& clip, POINT a, POINT b, u32 pixel) {
    i64 dx = std::llabs(i64{b.x} - a.x), dy = std::llabs(i64{b.y} - a.y);
    i64 sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
    bool xMajor = dx >= dy;
    i64 major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
    i64 major0 = xMajor ? a.x : a.y, minor0 = xMajor ? a.y : a.x;
    i64 majorStep = xMajor ? sx : sy, minorStep = xMajor ? sy : sx;
    i64 lo = xMajor ? clip.left : clip.top, hi = xMajor ? clip.right : clip.bottom;  // [lo, hi)
    // Steps i in [0, major) whose major coordinate major0 + majorStep * i is in [lo, hi).
    i64 first = 0, last = major - 1;
    if (majorStep > 0) {
        first = std::max(first, lo - major0);
        last = std::min(last, hi - 1 - major0);
    } else {
        first = std::max(first, major0 - (hi - 1));
        last = std::min(last, major0 - lo);
    }
    for (i64 i = first; i <= last; ++i) {
        // The product needs more than 64 bits for lines spanning the whole coordinate range.
        __int128 steps = (__int128{2} * minor * i + major - 1) / (__int128{2} * major);
        i64 m = minor0 + minorStep * static_cast<i64>(steps);
        i64 M = major0 + majorStep * i;
        i64 x = xMajor ? M : m, y = xMajor ? m : M;
        if (x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom)
            s.Row(static_cast<i32>(y))[x] = pixel;
    }
}

}  // namespace

COLORREF SetTextColor(HDC dc, COLORREF c) {
    return WithDC(dc, CLR_INVALID, [&](DeviceContext& d) { return std::exchange(d.state.textColour, c & 0xFFFFFF); });
}
COLORREF GetTextColor(HDC dc) {
    return WithDC(dc, CLR_INVALID, [&](DeviceContext& d) { return d.state.textColour; });
}
COLORREF SetBkColor(HDC dc, COLORREF c) {
    return WithDC(dc, CLR_INVALID, [&](DeviceContext& d) { return std::exchange(d.state.bkColour, c & 0xFFFFFF); });
}
COLORREF GetBkColor(HDC dc) {
    return WithDC(dc, CLR_INVALID, [&](DeviceContext& d) { return d.state.bkColour; });
}
int SetBkMode(HDC dc, int mode) {
    if (mode != TRANSPARENT && mode != OPAQUE)
        return 0;
    return WithDC(dc, 0, [&](DeviceContext& d) { return std::exchange(d.state.bkMode, mode); });
}
int GetBkMode(HDC dc) {
    return WithDC(dc, 0, [&](DeviceContext& d) { return d.state.bkMode; });
}
UINT SetTextAlign(HDC dc, UINT align) {
    return WithDC(dc, UINT{GDI_ERROR}, [&](DeviceContext& d) { return std::exchange(d.state.textAlign, align); });
}
UINT GetTextAlign(HDC dc) {
    return WithDC(dc, UINT{GDI_ERROR}, [&](DeviceContext& d) { return d.state.textAlign; });
}

int FillRect(HDC handle, const RECT* rect, HBRUSH brush) {
    if (!rect)
        return 0;
    return WithDC(handle, 0, [&](DeviceContext& dc) {
        u32 pixel;
        if (!BrushColour(brush, &pixel))
            return 0;
        Surface* s = dc.Target();
        if (!s)
            return 0;
        // An inverted rectangle (right < left or bottom < top) fills nothing.
        if (rect->right <= rect->left || rect->bottom <= rect->top)
            return 1;
        RECT r = Intersect(RectToDevice(dc.state, *rect), DrawableRect(dc));
        FillDeviceRect(*s, r, pixel);
        Drawn(dc, r);
        return 1;
    });
}

BOOL PatBlt(HDC handle, int x, int y, int w, int h, DWORD rop) {
    return WithDC(handle, BOOL{FALSE}, [&](DeviceContext& dc) -> BOOL {
        Rop r = RopOf(rop);
        if (NeedsSource(r) || r == Rop::Unknown)
            return FALSE;
        RECT d = Intersect(DeviceBox(dc.state, x, y, w, h), DrawableRect(dc));
        if (!IsEmpty(d))
            ApplyDestinationRop(dc, d, r);
        return TRUE;
    });
}

BOOL BitBlt(HDC dstHandle, int x, int y, int w, int h, HDC srcHandle, int xs, int ys, DWORD rop) {
    std::lock_guard<std::recursive_mutex> lock(GdiLock());
    DeviceContext* dst = LookUpDC(dstHandle);
    Rop r = RopOf(rop);
    if (!dst || r == Rop::Unknown)
        return FALSE;
    if (!NeedsSource(r)) {
        RECT d = Intersect(DeviceBox(dst->state, x, y, w, h), DrawableRect(*dst));
        if (!IsEmpty(d))
            ApplyDestinationRop(*dst, d, r);
        return TRUE;
    }
    DeviceContext* src = LookUpDC(srcHandle);
    if (!src)
        return FALSE;
    if (w <= 0 || h <= 0)
        return TRUE;
    RECT d = DeviceBox(dst->state, x, y, w, h);
    RECT s = DeviceBox(src->state, xs, ys, w, h);
    if (d.right - d.left != s.right - s.left || d.bottom - d.top != s.bottom - s.top)
        return Stretch(*dst, d.left, d.top, d.right - d.left, d.bottom - d.top, *src, s.left, s.top, s.right - s.left,
                       s.bottom - s.top, r);
    return Transfer(*dst, d, *src, POINT{s.left, s.top}, r);
}

BOOL StretchBlt(HDC dstHandle, int x, int y, int w, int h, HDC srcHandle, int xs, int ys, int ws, int hs, DWORD rop) {
    std::lock_guard<std::recursive_mutex> lock(GdiLock());
    DeviceContext* dst = LookUpDC(dstHandle);
    Rop r = RopOf(rop);
    if (!dst || r == Rop::Unknown)
        return FALSE;
    if (!NeedsSource(r))
        return BitBlt(dstHandle, x, y, w, h, nullptr, 0, 0, rop);
    DeviceContext* src = LookUpDC(srcHandle);
    if (!src)
        return FALSE;
    POINT d0 = ToDevice(dst->state, POINT{x, y}), d1 = ToDevice(dst->state, POINT{x + w, y + h});
    POINT s0 = ToDevice(src->state, POINT{xs, ys}), s1 = ToDevice(src->state, POINT{xs + ws, ys + hs});
    return Stretch(*dst, d0.x, d0.y, d1.x - d0.x, d1.y - d0.y, *src, s0.x, s0.y, s1.x - s0.x, s1.y - s0.y, r);
}

BOOL MoveToEx(HDC handle, int x, int y, POINT* old) {
    return WithDC(handle, BOOL{FALSE}, [&](DeviceContext& dc) -> BOOL {
        if (old)
            *old = dc.state.position;
        dc.state.position = POINT{x, y};
        return TRUE;
    });
}

BOOL LineTo(HDC handle, int x, int y) {
    return WithDC(handle, BOOL{FALSE}, [&](DeviceContext& dc) -> BOOL {
        POINT from = dc.state.position;
        dc.state.position = POINT{x, y};
        Surface* s = dc.Target();
        PenObject* pen = dc.state.pen;
        if (!s || !pen || pen->style == PS_NULL)
            return TRUE;
        RECT clip = DrawableRect(dc);
        if (IsEmpty(clip))
            return TRUE;
        POINT a = ToDevice(dc.state, from), b = ToDevice(dc.state, POINT{x, y});
        u32 pixel = PixelFromColorref(pen->colour);
        i32 width = std::abs(LengthToDeviceX(dc.state, pen->width));
        if (width <= 1)
            ThinLine(*s, clip, a, b, pixel);
        else
            WideLine(*s, clip, a, b, width, pixel);
        // The box of both ends, grown by the pen's reach (in 64 bits: the
        // ends may lie anywhere in the coordinate range).
        const i64 reach = width <= 1 ? 0 : width / 2 + 1;
        auto edge = [](i64 v) { return static_cast<LONG>(std::clamp<i64>(v, INT32_MIN, INT32_MAX)); };
        Drawn(dc, Intersect(clip, RECT{edge(i64{std::min(a.x, b.x)} - reach), edge(i64{std::min(a.y, b.y)} - reach),
                                       edge(i64{std::max(a.x, b.x)} + reach + 1),
                                       edge(i64{std::max(a.y, b.y)} + reach + 1)}));
        return TRUE;
    });
}

namespace {

// Calls f with the DC, the pixel at a logical point and its device point;
// CLR_INVALID when the point is outside the drawable area.
template <class F>
COLORREF AtPixel(HDC handle, int x, int y, F f) {
    return WithDC(handle, COLORREF{CLR_INVALID}, [&](DeviceContext& dc) -> COLORREF {
        Surface* s = dc.Target();
        POINT p = ToDevice(dc.state, POINT{x, y});
        RECT clip = DrawableRect(dc);
        if (!s || p.x < clip.left || p.x >= clip.right || p.y < clip.top || p.y >= clip.bottom)
            return CLR_INVALID;
        return f(dc, s->Row(p.y)[p.x], p);
    });
}

}  // namespace

COLORREF SetPixel(HDC handle, int x, int y, COLORREF colour) {
    return AtPixel(handle, x, y, [&](DeviceContext& dc, u32& pixel, POINT p) -> COLORREF {
        pixel = PixelFromColorref(colour);
        Drawn(dc, RECT{p.x, p.y, p.x + 1, p.y + 1});
        return colour & 0xFFFFFF;
    });
}

COLORREF GetPixel(HDC handle, int x, int y) {
    return AtPixel(handle, x, y, [](DeviceContext&, u32& pixel, POINT) { return ColorrefFromPixel(pixel); });
}
