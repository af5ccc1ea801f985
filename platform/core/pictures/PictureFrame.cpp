/*
 * Maps IPicture::Render's arguments to a device frame and paints 0xAARRGGBB pixels into it,
 * nearest pixel. ComputePictureFrame maps the picture's HIMETRIC edges to logical and then device
 * coordinates, and clips the destination rectangle by the DC's drawable area. DrawPicturePixels
 * builds an index table for the columns and one for the rows over that clip, then copies or blends
 * each covered pixel. In every path, the pixels it writes have a top byte of zero.
 */
#include "platform/core/pictures/PictureFrame.h"

#include <algorithm>
#include <vector>

#include "platform/core/GdiMapping.h"

namespace pel {

namespace {

// Clamps to ±0x40000000 before narrowing, so an extreme Render argument cannot wrap around in the
// i32 result.
i32 Clamp32(i64 v) { return static_cast<i32>(std::clamp<i64>(v, -0x40000000, 0x40000000)); }

// base + (v - from) * num / den, rounded to the nearest.
i64 MapLinear(i64 base, i64 v, i64 from, i64 num, i64 den) {
    // The sign of den is moved onto p, so the division below always has a positive divisor.
    i64 p = (v - from) * num;
    if (den < 0) {
        den = -den;
        p = -p;
    }
    // Rounds half away from zero. For example, p = 7 and den = 2 gives (7 + 1) / 2 = 4, and p = -7
    // gives -4.
    i64 q = p >= 0 ? (p + den / 2) / den : -((-p + den / 2) / den);
    return base + q;
}

// For each device position of [from, to) the picture index that covers its
// centre, or -1 outside the picture (n pixels over the frame a0 .. a1).
void IndexTable(i64 a0, i64 a1, i32 from, i32 to, i32 n, std::vector<i32>* out) {
    // One entry for each device position of [from, to). For example, with from = 5 and to = 9,
    // entry 0 belongs to position 5.
    out->resize(static_cast<size_t>(to - from));
    bool mirror = a1 < a0;
    i64 lo = std::min(a0, a1), span = mirror ? a0 - a1 : a1 - a0;
    for (i32 d = from; d < to; ++d) {
        i64 i = d - lo;
        // Device pixel i has its centre at i + 0.5, so this is floor((i + 0.5) * n / span). For
        // example, n = 4 over span 8 gives the indices 0,0,1,1,2,2,3,3 for i = 0..7. When
        // mirrored, n - 1 - k reverses them to 3,3,2,2,1,1,0,0.
        i64 k = (2 * i + 1) * n / (2 * span);
        // i < 0 lies before the picture's low edge and k >= n lies past its high edge; both give
        // -1, which the drawing loops skip.
        if (i < 0 || k >= n)
            k = -1;
        else if (mirror)
            k = n - 1 - k;
        (*out)[static_cast<size_t>(d - from)] = static_cast<i32>(k);
    }
}

// Draws src over dst channel by channel, with rounding. For example, alpha 128 over a channel of
// 255 on 0 gives (32640 + 127) / 255 = 128. The result's top byte is always 0, and dst's alpha is
// ignored.
u32 Blend(u32 src, u32 dst) {
    u32 a = src >> 24;
    if (a == 255)
        return src & 0xFFFFFF;
    u32 r = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        u32 s = (src >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
        r |= ((s * a + d * (255 - a) + 127) / 255) << shift;
    }
    return r;
}

}  // namespace

bool ComputePictureFrame(DeviceContext& dc, LONG x, LONG y, LONG cx, LONG cy, LONG xSrc, LONG ySrc, LONG cxSrc,
                         LONG cySrc, LONG hmWidth, LONG hmHeight, PictureFrame* frame) {
    // Zero extents are refused here, which also keeps the cxSrc and cySrc divisors of MapLinear
    // non-zero.
    if (cx == 0 || cy == 0 || cxSrc == 0 || cySrc == 0 || hmWidth <= 0 || hmHeight <= 0)
        return false;
    // The picture's edges in the DC's logical units: HIMETRIC x runs right
    // from the left edge, y up from the bottom edge.
    i32 left = Clamp32(MapLinear(x, 0, xSrc, cx, cxSrc));
    i32 right = Clamp32(MapLinear(x, hmWidth, xSrc, cx, cxSrc));
    // Example: OleSavePictureAsPng passes y = 0, ySrc = h and cySrc = -h. Here top = 0 + (h - h) *
    // cy / -h = 0, and bottom = (0 - h) * cy / -h = cy, so the picture lands upright.
    i32 top = Clamp32(MapLinear(y, hmHeight, ySrc, cy, cySrc));
    i32 bottom = Clamp32(MapLinear(y, 0, ySrc, cy, cySrc));
    // ToDevice applies the DC's mapping. A mapping that flips an axis leaves a.x > b.x or a.y >
    // b.y, which is the mirrored frame that IndexTable reverses.
    POINT a = ToDevice(dc.state, POINT{left, top}), b = ToDevice(dc.state, POINT{right, bottom});
    if (a.x == b.x || a.y == b.y)
        return false;
    frame->x0 = a.x;
    frame->x1 = b.x;
    frame->y0 = a.y;
    frame->y1 = b.y;
    // The clip is the Render destination, not the picture's edges, so a source window smaller than
    // the picture crops it to that rectangle.
    RECT destination = RectToDevice(dc.state, RECT{x, y, Clamp32(i64{x} + cx), Clamp32(i64{y} + cy)});
    frame->clip = Intersect(destination, DrawableRect(dc));
    return !IsEmpty(frame->clip);
}

// An empty picture counts as opaque, since no pixel is checked.
bool AllOpaque(const Surface& picture) {
    for (u32 p : picture.pixels)
        if ((p >> 24) != 0xFF)
            return false;
    return true;
}

void DrawPicturePixels(Surface& target, const PictureFrame& f, const Surface& picture, bool opaque) {
    std::vector<i32> columns, rows;
    IndexTable(f.x0, f.x1, f.clip.left, f.clip.right, picture.width, &columns);
    IndexTable(f.y0, f.y1, f.clip.top, f.clip.bottom, picture.height, &rows);
    // At pixel size, unmirrored, an opaque picture's rows are copied whole.
    bool straight = opaque && f.x1 - f.x0 == picture.width && f.clip.left >= f.x0 && f.clip.right <= f.x1;
    for (i32 y = f.clip.top; y < f.clip.bottom; ++y) {
        // A row index of -1 means the device row lies outside the picture, so it is left
        // untouched.
        i32 row = rows[static_cast<size_t>(y - f.clip.top)];
        if (row < 0)
            continue;
        const u32* src = picture.Row(row);
        u32* dst = target.Row(y) + f.clip.left;
        if (straight) {
            const u32* from = src + (f.clip.left - f.x0);
            for (size_t k = 0; k < columns.size(); ++k)
                dst[k] = from[k] & 0xFFFFFF;
            continue;
        }
        if (opaque) {
            for (size_t k = 0; k < columns.size(); ++k)
                if (columns[k] >= 0)
                    dst[k] = src[columns[k]] & 0xFFFFFF;
            continue;
        }
        for (size_t k = 0; k < columns.size(); ++k) {
            i32 c = columns[k];
            if (c < 0)
                continue;
            u32 p = src[c];
            // Fully transparent pixels leave the target as it is; every other pixel goes through
            // Blend.
            if (p >> 24)
                dst[k] = Blend(p, dst[k]);
        }
    }
}

}  // namespace pel
