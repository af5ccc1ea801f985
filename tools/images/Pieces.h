// The palette of the generated pictures and the small pieces that several
// pictures share: pages, boxes, lines, table grids.
#pragma once

#include <cmath>
#include <vector>

#include "tools/images/Canvas.h"

namespace art {

// The ground of the tool bar and of the drop-down menus: the look set's
// sunken face (COLORREF 0xD0D6DC).
constexpr Rgb kBar = 0xDCD6D0;
// Faces of raised, lit and pressed buttons.
constexpr Rgb kFace = 0xECE6E0;
constexpr Rgb kLightFace = 0xF6F3F0;
constexpr Rgb kPressedFace = 0xC8C2BA;
// Faces of buttons that are on: a pale blue, paler under the pointer.
constexpr Rgb kOnFace = 0xDCE8F8;
constexpr Rgb kOnOverFace = 0xF0F6FF;
constexpr Rgb kWhite = 0xFFFFFF;
constexpr Rgb kShadow = 0x808080;
constexpr Rgb kDarkShadow = 0x404040;

constexpr Rgb kInk = 0x202020;
constexpr Rgb kEdge = 0x505050;
constexpr Rgb kPaper = 0xFFFFFF;
constexpr Rgb kFold = 0xD4D4D4;
constexpr Rgb kTextLine = 0x8890A0;
constexpr Rgb kBlue = 0x2468C8;
constexpr Rgb kDarkBlue = 0x1A3F7A;
constexpr Rgb kLightBlue = 0xA8C8F0;
constexpr Rgb kRed = 0xD42020;
constexpr Rgb kDarkRed = 0x8A1010;
constexpr Rgb kPink = 0xF4B4B4;
constexpr Rgb kGreen = 0x1E9E3C;
constexpr Rgb kDarkGreen = 0x106020;
constexpr Rgb kLightGreen = 0xA8E0A0;
constexpr Rgb kYellow = 0xF2C94C;
constexpr Rgb kDarkYellow = 0xD6A532;
constexpr Rgb kFolderEdge = 0x7A5410;
constexpr Rgb kHighlight = 0xFFE860;
constexpr Rgb kSilver = 0xC4C8CC;
constexpr Rgb kPrinter = 0xB4B4B4;
constexpr Rgb kBrown = 0xA8682C;
constexpr Rgb kTransport = 0x2A3A5A;

// A filled rectangle of whole pixels [x0, x1) x [y0, y1).
inline void Box(Canvas& c, double x0, double y0, double x1, double y1, Rgb colour) {
    c.Fill(Rect(x0, y0, x1, y1), colour);
}

// A one-pixel outline of the pixels [x0, x1) x [y0, y1).
inline void Outline(Canvas& c, double x0, double y0, double x1, double y1, Rgb colour) {
    Box(c, x0, y0, x1, y0 + 1, colour);
    Box(c, x0, y1 - 1, x1, y1, colour);
    Box(c, x0, y0, x0 + 1, y1, colour);
    Box(c, x1 - 1, y0, x1, y1, colour);
}

inline void FramedBox(Canvas& c, double x0, double y0, double x1, double y1, Rgb fill, Rgb edge) {
    Box(c, x0, y0, x1, y1, fill);
    Outline(c, x0, y0, x1, y1, edge);
}

// A sheet of paper over the pixels [x0, x1) x [y0, y1) with its top-right
// corner folded down by fold pixels.
inline void Page(Canvas& c, double x0, double y0, double x1, double y1, double fold) {
    c.Fill(Polygon({{x0, y0}, {x1 - fold, y0}, {x1, y0 + fold}, {x1, y1}, {x0, y1}}), kPaper);
    c.Fill(Polygon({{x1 - fold, y0}, {x1 - fold, y0 + fold}, {x1, y0 + fold}}), kFold);
    c.Fill(Polyline({{x0 + 0.5, y0 + 0.5},
                     {x1 - fold - 0.5, y0 + 0.5},
                     {x1 - 0.5, y0 + fold + 0.5},
                     {x1 - 0.5, y1 - 0.5},
                     {x0 + 0.5, y1 - 0.5},
                     {x0 + 0.5, y0 + 0.5}},
                    1),
           kEdge);
    c.Fill(Polyline({{x1 - fold - 0.5, y0 + 0.5}, {x1 - fold - 0.5, y0 + fold + 0.5}, {x1 - 0.5, y0 + fold + 0.5}},
                    1),
           kEdge);
}

// A table: vertical lines at the xs, horizontal lines at the ys (one pixel
// each), white cells, the first row in the header colour, and the cells of
// the marked column or row (-1 for none) in the mark colour.
struct GridLook {
    Rgb header = kBlue;
    Rgb mark = kLightGreen;
    int markColumn = -1;
    int markRow = -1;
};

inline void Grid(Canvas& c, const std::vector<double>& xs, const std::vector<double>& ys, const GridLook& look = {}) {
    for (size_t j = 0; j + 1 < ys.size(); ++j)
        for (size_t i = 0; i + 1 < xs.size(); ++i) {
            Rgb fill = j == 0 ? look.header : kPaper;
            if (static_cast<int>(i) == look.markColumn || static_cast<int>(j) == look.markRow)
                fill = look.mark;
            Box(c, xs[i] + 1, ys[j] + 1, xs[i + 1], ys[j + 1], fill);
        }
    for (double x : xs)
        Box(c, x, ys.front(), x + 1, ys.back() + 1, kEdge);
    for (double y : ys)
        Box(c, xs.front(), y, xs.back() + 1, y + 1, kEdge);
}

// A closed triangle.
inline void Triangle(Canvas& c, double x0, double y0, double x1, double y1, double x2, double y2, Rgb colour) {
    c.Fill(Polygon({{x0, y0}, {x1, y1}, {x2, y2}}), colour);
}

// A pencil lying from its tip (tx, ty) towards (ex, ey), width w.
inline void Pencil(Canvas& c, double tx, double ty, double ex, double ey, double w) {
    double dx = ex - tx, dy = ey - ty, len = std::sqrt(dx * dx + dy * dy);
    double ux = dx / len, uy = dy / len, nx = -uy * w / 2, ny = ux * w / 2;
    double tip = w * 1.3;
    double bx = tx + ux * tip, by = ty + uy * tip;
    double rx = ex - ux * w * 0.9, ry = ey - uy * w * 0.9;
    c.Fill(Polygon({{bx + nx, by + ny}, {rx + nx, ry + ny}, {rx - nx, ry - ny}, {bx - nx, by - ny}}), kYellow);
    c.Fill(Polygon({{rx + nx, ry + ny}, {ex + nx, ey + ny}, {ex - nx, ey - ny}, {rx - nx, ry - ny}}), kPink);
    c.Fill(Polygon({{tx, ty}, {bx + nx, by + ny}, {bx - nx, by - ny}}), 0xE8C8A0);
    c.Fill(Polygon({{tx, ty}, {tx + ux * tip * 0.45 + nx * 0.45, ty + uy * tip * 0.45 + ny * 0.45},
                    {tx + ux * tip * 0.45 - nx * 0.45, ty + uy * tip * 0.45 - ny * 0.45}}),
           kInk);
    c.Fill(Segment(bx + nx, by + ny, ex + nx, ey + ny, 0.8), kFolderEdge);
    c.Fill(Segment(bx - nx, by - ny, ex - nx, ey - ny, 0.8), kFolderEdge);
}

}  // namespace art
