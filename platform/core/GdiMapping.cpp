// Mapping modes, origins, extents and the drawable rectangle of a DC.
#include "platform/core/GdiMapping.h"
#include "platform/core/UserExtras.h"

#include <algorithm>
#include <cstdlib>

namespace pel {

namespace {

// v * num / den rounded half away from zero; den is never 0 here.
i32 Scale(i64 v, i64 num, i64 den) {
    // A negative divisor is moved into the numerator so the rounding below always divides by a
    // positive value; the ratio is unchanged.
    if (den < 0) {
        den = -den;
        num = -num;
    }
    i64 p = v * num;
    // Integer division truncates toward zero, so negative products are rounded on their magnitude.
    // With v 5, num 1, den 2: p is 5 and (5 + 1) / 2 gives 3; with v -5 the result is -3.
    i64 q = p >= 0 ? (p + den / 2) / den : -((-p + den / 2) / den);
    return static_cast<i32>(q);
}

// Only these two modes use the extents; MM_TEXT maps by origins alone.
bool Scaled(const DcState& s) { return s.mapMode == MM_ISOTROPIC || s.mapMode == MM_ANISOTROPIC; }

}  // namespace

// Device = (logical - windowOrg) * viewportExt / windowExt + viewportOrg. With viewportOrg x 10,
// windowExt 100 and viewportExt 50, logical x 30 becomes 15 + 10 = 25.
POINT ToDevice(const DcState& s, POINT p) {
    if (!Scaled(s))
        return POINT{p.x - s.windowOrg.x + s.viewportOrg.x, p.y - s.windowOrg.y + s.viewportOrg.y};
    return POINT{Scale(p.x - s.windowOrg.x, s.viewportExt.cx, s.windowExt.cx) + s.viewportOrg.x,
                 Scale(p.y - s.windowOrg.y, s.viewportExt.cy, s.windowExt.cy) + s.viewportOrg.y};
}

// The inverse mapping, rounded separately, so a round trip can move a point: with the extents
// above, logical 31 gives device 26 (15.5 rounds to 16), and 26 maps back to 32.
POINT ToLogical(const DcState& s, POINT p) {
    if (!Scaled(s))
        return POINT{p.x - s.viewportOrg.x + s.windowOrg.x, p.y - s.viewportOrg.y + s.windowOrg.y};
    return POINT{Scale(p.x - s.viewportOrg.x, s.windowExt.cx, s.viewportExt.cx) + s.windowOrg.x,
                 Scale(p.y - s.viewportOrg.y, s.windowExt.cy, s.viewportExt.cy) + s.windowOrg.y};
}

// Lengths ignore the origins; a negative extent turns the sign of the result.
i32 LengthToDeviceX(const DcState& s, i32 v) { return Scaled(s) ? Scale(v, s.viewportExt.cx, s.windowExt.cx) : v; }
i32 LengthToDeviceY(const DcState& s, i32 v) { return Scaled(s) ? Scale(v, s.viewportExt.cy, s.windowExt.cy) : v; }
i32 LengthToLogicalX(const DcState& s, i32 v) { return Scaled(s) ? Scale(v, s.windowExt.cx, s.viewportExt.cx) : v; }
i32 LengthToLogicalY(const DcState& s, i32 v) { return Scaled(s) ? Scale(v, s.windowExt.cy, s.viewportExt.cy) : v; }

RECT RectToDevice(const DcState& s, const RECT& r) {
    POINT a = ToDevice(s, POINT{r.left, r.top});
    POINT b = ToDevice(s, POINT{r.right, r.bottom});
    // A negative extent can swap the corners, so the result is rebuilt with min and max.
    return RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

RECT DrawableRect(DeviceContext& dc) {
    Surface* s = dc.Target();
    if (!s)
        return RECT{0, 0, 0, 0};
    RECT r{0, 0, s->width, s->height};
    // Intersect yields {0,0,0,0} once the rectangles do not overlap, so an empty result stays
    // empty through the next step.
    if (dc.state.hasClip)
        r = Intersect(r, dc.state.clip);
    if (dc.hasSurfaceClip)
        r = Intersect(r, dc.surfaceClip);
    return r;
}

void FillDeviceRect(Surface& s, const RECT& r, u32 pixel) {
    // Rows top to bottom - 1 and columns left to right - 1 are filled; no clipping is done here.
    for (i32 y = r.top; y < r.bottom; ++y)
        std::fill(s.Row(y) + r.left, s.Row(y) + r.right, pixel);
}

void Drawn(DeviceContext& dc, const RECT& r) {
    // Memory DCs, DCs without a window and empty rectangles report nothing.
    if (dc.memory || !dc.window || IsEmpty(r))
        return;
    SurfaceChanged(dc.window, &r);
}

}  // namespace pel

using namespace pel;

namespace {

// Keeps the aspect ratio of MM_ISOTROPIC: the axis with the larger scale is
// shrunk to the other's.
void MakeIsotropic(DcState& s) {
    // The window extents are divisors below; zero extents leave the viewport as it is.
    if (s.mapMode != MM_ISOTROPIC || s.windowExt.cx == 0 || s.windowExt.cy == 0)
        return;
    // Magnitudes are compared and the viewport's original signs are put back afterwards.
    i64 wx = std::llabs(s.windowExt.cx), wy = std::llabs(s.windowExt.cy);
    i64 vx = std::llabs(s.viewportExt.cx), vy = std::llabs(s.viewportExt.cy);
    // Compares the scales vx/wx and vy/wy by cross-multiplying in 64 bits instead of dividing.
    if (vx * wy == vy * wx)
        return;
    if (vx * wy < vy * wx) {  // x scale smaller: shrink y
        // Window 100x100 with viewport 200x50 takes the other branch: nx = (100 * 50 + 50) / 100 =
        // 50, so the viewport becomes 50x50.
        i64 ny = (wy * vx + wx / 2) / wx;
        s.viewportExt.cy = static_cast<LONG>(s.viewportExt.cy < 0 ? -ny : ny);
    } else {
        i64 nx = (wx * vy + wy / 2) / wy;
        s.viewportExt.cx = static_cast<LONG>(s.viewportExt.cx < 0 ? -nx : nx);
    }
}

// Runs f on the DC's state under the GDI lock; an unknown handle gives FALSE without calling f.
template <class F>
BOOL WithState(HDC handle, F f) {
    std::lock_guard<std::recursive_mutex> lock(GdiLock());
    DeviceContext* dc = LookUpDC(handle);
    if (!dc)
        return FALSE;
    return f(dc->state);
}

}  // namespace

int SetMapMode(HDC handle, int mode) {
    std::lock_guard<std::recursive_mutex> lock(GdiLock());
    DeviceContext* dc = LookUpDC(handle);
    // An unknown handle or any mode other than the three gives 0 and changes nothing.
    if (!dc || (mode != MM_TEXT && mode != MM_ISOTROPIC && mode != MM_ANISOTROPIC))
        return 0;
    DcState& s = dc->state;
    // The extents are kept while MM_TEXT ignores them, so that a painter
    // that switches to MM_TEXT and back restores the scaled mapping exactly.
    int previous = s.mapMode;
    s.mapMode = mode;
    // Entering MM_ISOTROPIC equalises the two scales at once, which can change the stored viewport
    // extent.
    MakeIsotropic(s);
    return previous;
}

int GetMapMode(HDC handle) {
    std::lock_guard<std::recursive_mutex> lock(GdiLock());
    DeviceContext* dc = LookUpDC(handle);
    return dc ? dc->state.mapMode : 0;
}

BOOL SetWindowExtEx(HDC handle, int x, int y, SIZE* old) {
    return WithState(handle, [&](DcState& s) -> BOOL {
        if (old)
            *old = s.windowExt;
        // In MM_TEXT the old extent is still reported and the call succeeds, but the new value is
        // dropped.
        if (s.mapMode == MM_TEXT)
            return TRUE;  // fixed in MM_TEXT
        // Zero extents are refused because they become divisors in Scale.
        if (x == 0 || y == 0)
            return FALSE;
        s.windowExt = SIZE{x, y};
        MakeIsotropic(s);
        return TRUE;
    });
}

BOOL SetViewportExtEx(HDC handle, int x, int y, SIZE* old) {
    return WithState(handle, [&](DcState& s) -> BOOL {
        if (old)
            *old = s.viewportExt;
        if (s.mapMode == MM_TEXT)
            return TRUE;
        if (x == 0 || y == 0)
            return FALSE;
        s.viewportExt = SIZE{x, y};
        MakeIsotropic(s);
        return TRUE;
    });
}

BOOL SetWindowOrgEx(HDC handle, int x, int y, POINT* old) {
    return WithState(handle, [&](DcState& s) -> BOOL {
        if (old)
            *old = s.windowOrg;
        // Origins are taken in every mode, MM_TEXT included.
        s.windowOrg = POINT{x, y};
        return TRUE;
    });
}

BOOL SetViewportOrgEx(HDC handle, int x, int y, POINT* old) {
    return WithState(handle, [&](DcState& s) -> BOOL {
        if (old)
            *old = s.viewportOrg;
        s.viewportOrg = POINT{x, y};
        return TRUE;
    });
}

BOOL LPtoDP(HDC handle, POINT* points, int count) {
    return WithState(handle, [&](DcState& s) -> BOOL {
        // points must hold count entries; a count of zero or less changes nothing and still
        // returns TRUE.
        for (int i = 0; i < count; ++i)
            points[i] = ToDevice(s, points[i]);
        return TRUE;
    });
}

BOOL DPtoLP(HDC handle, POINT* points, int count) {
    return WithState(handle, [&](DcState& s) -> BOOL {
        for (int i = 0; i < count; ++i)
            points[i] = ToLogical(s, points[i]);
        return TRUE;
    });
}

int GetDeviceCaps(HDC handle, int index) {
    std::lock_guard<std::recursive_mutex> lock(GdiLock());
    DeviceContext* dc = LookUpDC(handle);
    if (!dc)
        return 0;
    // Resolution, depth and planes are fixed values; sizes come from the DC's target surface and
    // are 0 when it has none.
    switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY:
        return 96;
    case BITSPIXEL:
        return 32;
    case PLANES:
        return 1;
    case HORZRES: {
        Surface* s = dc->Target();
        return s ? s->width : 0;
    }
    case VERTRES: {
        Surface* s = dc->Target();
        return s ? s->height : 0;
    }
    default:
        return 0;
    }
}

int GetClipBox(HDC handle, RECT* rect) {
    std::lock_guard<std::recursive_mutex> lock(GdiLock());
    DeviceContext* dc = LookUpDC(handle);
    if (!dc || !rect)
        return ERROR;
    // The drawable device rectangle is mapped back to logical units and normalised; an empty one
    // still writes the mapped rectangle but reports NULLREGION.
    RECT d = DrawableRect(*dc);
    POINT a = ToLogical(dc->state, POINT{d.left, d.top});
    POINT b = ToLogical(dc->state, POINT{d.right, d.bottom});
    *rect = RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    return IsEmpty(d) ? NULLREGION : SIMPLEREGION;
}
