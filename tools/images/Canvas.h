// A small vector painter for the generated button and menu pictures. Shapes
// are regions of the plane given by a membership test; a canvas paints them
// into one frame of a pixel surface with 5 x 5 samples per pixel, so curves
// and diagonals come out smooth while rectangles on whole pixels stay sharp.
//
// Coordinates are pixels of the frame: pixel (x, y) covers [x, x+1) x
// [y, y+1), so a one-pixel line through the pixel centres of column x is a
// stroke at x + 0.5.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "platform/core/Surface.h"

namespace art {

// 0x00RRGGBB, the surface's own order.
using Rgb = u32;

struct Box {
    double x0, y0, x1, y1;
};

struct Shape {
    std::function<bool(double, double)> inside;
    Box box;
};

using Points = std::vector<std::pair<double, double>>;

inline Shape Rect(double x0, double y0, double x1, double y1) {
    return {[=](double x, double y) { return x >= x0 && x < x1 && y >= y0 && y < y1; }, {x0, y0, x1, y1}};
}

inline Shape Ellipse(double cx, double cy, double rx, double ry) {
    return {[=](double x, double y) {
                double u = (x - cx) / rx, v = (y - cy) / ry;
                return u * u + v * v <= 1.0;
            },
            {cx - rx, cy - ry, cx + rx, cy + ry}};
}

// Even-odd filled polygon.
inline Shape Polygon(Points p) {
    Box b{1e9, 1e9, -1e9, -1e9};
    for (auto& [x, y] : p) {
        b.x0 = std::min(b.x0, x);
        b.y0 = std::min(b.y0, y);
        b.x1 = std::max(b.x1, x);
        b.y1 = std::max(b.y1, y);
    }
    return {[p](double x, double y) {
                bool in = false;
                for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
                    auto [xi, yi] = p[i];
                    auto [xj, yj] = p[j];
                    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
                        in = !in;
                }
                return in;
            },
            b};
}

// A straight stroke of the width with square ends cut at the end points
// (round ends when round is set).
inline Shape Segment(double x0, double y0, double x1, double y1, double width, bool round = false) {
    double dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy, h = width / 2;
    return {[=](double x, double y) {
                double t = len2 > 0 ? ((x - x0) * dx + (y - y0) * dy) / len2 : 0;
                if (!round && (t < 0 || t > 1))
                    return false;
                t = std::clamp(t, 0.0, 1.0);
                double px = x0 + t * dx - x, py = y0 + t * dy - y;
                return px * px + py * py <= h * h;
            },
            {std::min(x0, x1) - h, std::min(y0, y1) - h, std::max(x0, x1) + h, std::max(y0, y1) + h}};
}

// Part of a ring around (cx, cy): radius r, stroke width w, from angle a0 to
// a1 in degrees counter-clockwise as seen on the screen (0 = right, 90 = up).
inline Shape Arc(double cx, double cy, double r, double w, double a0, double a1) {
    const double pi = 3.14159265358979323846;
    return {[=](double x, double y) {
                double dx = x - cx, dy = cy - y, d = std::sqrt(dx * dx + dy * dy);
                if (d < r - w / 2 || d > r + w / 2)
                    return false;
                double a = std::atan2(dy, dx) * 180 / pi;
                while (a < a0)
                    a += 360;
                return a <= a1;
            },
            {cx - r - w, cy - r - w, cx + r + w, cy + r + w}};
}

// A polyline of strokes through the points.
inline Shape Polyline(const Points& p, double width) {
    std::vector<Shape> parts;
    Box b{1e9, 1e9, -1e9, -1e9};
    for (size_t i = 0; i + 1 < p.size(); ++i) {
        parts.push_back(Segment(p[i].first, p[i].second, p[i + 1].first, p[i + 1].second, width, true));
        b.x0 = std::min(b.x0, parts.back().box.x0);
        b.y0 = std::min(b.y0, parts.back().box.y0);
        b.x1 = std::max(b.x1, parts.back().box.x1);
        b.y1 = std::max(b.y1, parts.back().box.y1);
    }
    return {[parts](double x, double y) {
                for (auto& s : parts)
                    if (s.inside(x, y))
                        return true;
                return false;
            },
            b};
}

inline Shape Union(Shape a, Shape b) {
    Box box{std::min(a.box.x0, b.box.x0), std::min(a.box.y0, b.box.y0), std::max(a.box.x1, b.box.x1),
            std::max(a.box.y1, b.box.y1)};
    return {[a, b](double x, double y) { return a.inside(x, y) || b.inside(x, y); }, box};
}

inline Shape Minus(Shape a, Shape b) {
    return {[a, b](double x, double y) { return a.inside(x, y) && !b.inside(x, y); }, a.box};
}

// The coverage (0 to 255) of a rendered text or other mask.
struct Mask {
    int width = 0, height = 0;
    std::vector<u8> alpha;
};

inline Rgb Mix(Rgb a, Rgb b, int t) {  // t of 255 towards b
    Rgb out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        int ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
        out |= static_cast<Rgb>((ca * (255 - t) + cb * t + 127) / 255) << shift;
    }
    return out;
}

// How colours are shown: as drawn, or greyed for a disabled command (a
// light neutral grey of the colour's brightness).
enum class Tone { Plain, Disabled };

inline Rgb Toned(Rgb c, Tone tone) {
    if (tone == Tone::Plain)
        return c;
    int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
    int lum = (299 * r + 587 * g + 114 * b) / 1000;
    int v = 136 + lum * 100 / 255;
    return static_cast<Rgb>(v << 16 | v << 8 | v);
}

// One frame of a strip: the rectangle (x, y, w, h) of the surface. What is
// painted is clipped to the frame, moved by the shift and coloured by the
// tone.
class Canvas {
public:
    Canvas(pel::Surface& s, int x, int y, int w, int h) : s_(&s), x_(x), y_(y), w_(w), h_(h) {}

    int W() const { return w_; }
    int H() const { return h_; }

    double dx = 0, dy = 0;
    Tone tone = Tone::Plain;

    void Fill(const Shape& shape, Rgb colour) {
        constexpr int n = 5;
        int xa = std::max(0, static_cast<int>(std::floor(shape.box.x0 + dx)) - 1);
        int ya = std::max(0, static_cast<int>(std::floor(shape.box.y0 + dy)) - 1);
        int xb = std::min(w_, static_cast<int>(std::ceil(shape.box.x1 + dx)) + 1);
        int yb = std::min(h_, static_cast<int>(std::ceil(shape.box.y1 + dy)) + 1);
        for (int y = ya; y < yb; ++y)
            for (int x = xa; x < xb; ++x) {
                int hits = 0;
                for (int j = 0; j < n; ++j)
                    for (int i = 0; i < n; ++i)
                        hits += shape.inside(x - dx + (i + 0.5) / n, y - dy + (j + 0.5) / n);
                if (hits)
                    Blend(x, y, colour, hits * 255 / (n * n));
            }
    }

    // A rectangle of whole pixels, not shifted or toned (frame grounds and
    // edges).
    void Ground(int x0, int y0, int x1, int y1, Rgb colour) {
        for (int y = std::max(0, y0); y < std::min(h_, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(w_, x1); ++x)
                s_->Row(y_ + y)[x_ + x] = colour;
    }

    // The mask with its top-left corner at (x, y), in the colour.
    void Paint(const Mask& m, double x, double y, Rgb colour) {
        int ox = static_cast<int>(std::lround(x + dx)), oy = static_cast<int>(std::lround(y + dy));
        for (int j = 0; j < m.height; ++j)
            for (int i = 0; i < m.width; ++i)
                if (u8 a = m.alpha[static_cast<size_t>(j * m.width + i)])
                    Blend(ox + i, oy + j, colour, a);
    }

private:
    void Blend(int x, int y, Rgb colour, int alpha) {
        if (x < 0 || y < 0 || x >= w_ || y >= h_)
            return;
        u32& p = s_->Row(y_ + y)[x_ + x];
        p = Mix(p, Toned(colour, tone), alpha);
    }

    pel::Surface* s_;
    int x_, y_, w_, h_;
};

}  // namespace art
