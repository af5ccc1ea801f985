// Pictures of the file commands: new page, folder, disk, printer, envelope,
// web page, exit.
#pragma once

#include "tools/images/Pieces.h"

namespace art {

inline double Round(double v) { return std::floor(v + 0.5); }

// A floppy disk over the n x n pixels at (x, y): metal shutter at the top,
// paper label at the bottom.
inline void Floppy(Canvas& c, double x, double y, double n) {
    double cut = Round(n / 8);
    c.Fill(Polygon({{x, y}, {x + n - cut, y}, {x + n, y + cut}, {x + n, y + n}, {x, y + n}}), kBlue);
    c.Fill(Polyline({{x + 0.5, y + 0.5},
                     {x + n - cut - 0.5, y + 0.5},
                     {x + n - 0.5, y + cut + 0.5},
                     {x + n - 0.5, y + n - 0.5},
                     {x + 0.5, y + n - 0.5},
                     {x + 0.5, y + 0.5}},
                    1),
           kDarkBlue);
    double s0 = x + Round(n * 0.28), s1 = x + Round(n * 0.74), sb = y + Round(n * 0.40);
    FramedBox(c, s0, y, s1, sb, kSilver, kDarkBlue);
    if (n >= 12)
        Box(c, s1 - Round(n * 0.2), y + 2, s1 - Round(n * 0.2) + Round(n / 9), sb - 1, kDarkBlue);
    double l0 = x + Round(n * 0.18), l1 = x + n - Round(n * 0.18), lt = y + Round(n * 0.56);
    Box(c, l0, lt, l1, y + n - 1, kPaper);
    if (n >= 12)
        for (double ly = lt + 2; ly < y + n - 2; ly += 3)
            Box(c, l0 + 2, ly, l1 - 2, ly + 1, kTextLine);
}

// An open folder over the pixels [x0, x1) x [y0, y1).
inline void Folder(Canvas& c, double x0, double y0, double x1, double y1) {
    double w = x1 - x0, h = y1 - y0;
    double tab = Round(w * 0.3), tabH = std::max(1.0, Round(h * 0.15));
    double backRight = x1 - Round(w * 0.1);
    c.Fill(Polygon({{x0, y0},
                    {x0 + tab, y0},
                    {x0 + tab + tabH, y0 + tabH},
                    {backRight, y0 + tabH},
                    {backRight, y1},
                    {x0, y1}}),
           kDarkYellow);
    c.Fill(Polyline({{x0 + 0.5, y1 - 0.5},
                     {x0 + 0.5, y0 + 0.5},
                     {x0 + tab - 0.5, y0 + 0.5},
                     {x0 + tab + tabH - 0.5, y0 + tabH + 0.5},
                     {backRight - 0.5, y0 + tabH + 0.5},
                     {backRight - 0.5, y1 - 0.5}},
                    1),
           kFolderEdge);
    double ft = y0 + Round(h * 0.42), slant = Round(w * 0.15);
    c.Fill(Polygon({{x0 + slant, ft}, {x1, ft}, {x1 - slant, y1}, {x0, y1}}), kYellow);
    c.Fill(Polyline({{x0 + slant + 0.5, ft + 0.5},
                     {x1 - 0.5, ft + 0.5},
                     {x1 - slant - 0.5, y1 - 0.5},
                     {x0 + 0.5, y1 - 0.5},
                     {x0 + slant + 0.5, ft + 0.5}},
                    1),
           kFolderEdge);
}

// An arrow of the width along a vertical line at x from y0 to its head at
// y1 (up when y1 < y0).
inline void VerticalArrow(Canvas& c, double x, double y0, double y1, double width, double head, Rgb colour) {
    double dir = y1 > y0 ? 1 : -1;
    Box(c, x - width / 2, std::min(y0, y1 - dir * head), x + width / 2, std::max(y0, y1 - dir * head), colour);
    Triangle(c, x - head, y1 - dir * head, x + head, y1 - dir * head, x, y1, colour);
}

// A printer over the pixels [x0, x1) x [y0, y1): paper going in at the top,
// the body, printed paper coming out in front.
inline void Printer(Canvas& c, double x0, double y0, double x1, double y1) {
    double w = x1 - x0, h = y1 - y0;
    double bt = y0 + Round(h * 0.36), bb = y0 + Round(h * 0.76);
    FramedBox(c, x0 + Round(w * 0.22), y0, x1 - Round(w * 0.22), bt + 1, kPaper, kEdge);
    FramedBox(c, x0, bt, x1, bb, kPrinter, kEdge);
    Box(c, x0 + 1, bt + 1, x1 - 1, bt + 2, 0xDADADA);
    double led = std::max(1.0, Round(w / 12));
    Box(c, x1 - 2 - 2 * led, bt + 2 + led, x1 - 2 - led, bt + 2 + 2 * led, kGreen);
    double ot = bb - Round(h * 0.14);
    FramedBox(c, x0 + Round(w * 0.16), ot, x1 - Round(w * 0.16), y1, kPaper, kEdge);
    if (h >= 20)
        for (double ly = ot + 3; ly < y1 - 2; ly += 2)
            Box(c, x0 + Round(w * 0.16) + 3, ly, x1 - Round(w * 0.16) - 3, ly + 1, kTextLine);
    Box(c, x0 + Round(w * 0.16) + 1, ot, x1 - Round(w * 0.16) - 1, ot + 1, kDarkShadow);
}

// A closed envelope over the pixels [x0, x1) x [y0, y1).
inline void Envelope(Canvas& c, double x0, double y0, double x1, double y1) {
    double mid = (x0 + x1) / 2, fy = y0 + (y1 - y0) * 0.58;
    FramedBox(c, x0, y0, x1, y1, 0xFFFBEF, kEdge);
    c.Fill(Polyline({{x0 + 0.5, y1 - 0.5}, {mid - 1.5, fy - 0.5}}, 0.9), kShadow);
    c.Fill(Polyline({{x1 - 0.5, y1 - 0.5}, {mid + 1.5, fy - 0.5}}, 0.9), kShadow);
    c.Fill(Polygon({{x0 + 1, y0 + 1}, {x1 - 1, y0 + 1}, {mid, fy}}), 0xF4EAD0);
    c.Fill(Polyline({{x0 + 0.5, y0 + 0.5}, {mid, fy}, {x1 - 0.5, y0 + 0.5}}, 1), kEdge);
}

// A spark of four points centred on (x, y), radius r.
inline void Spark(Canvas& c, double x, double y, double r, Rgb colour) {
    double q = r * 0.28;
    c.Fill(Polygon({{x, y - r}, {x + q, y - q}, {x + r, y}, {x + q, y + q}, {x, y + r}, {x - q, y + q}, {x - r, y},
                    {x - q, y - q}}),
           colour);
}

// The web-page mark "</>" over the whole canvas.
inline void HtmlTag(Canvas& c) {
    double w = c.W(), h = c.H(), m = h / 2;
    c.Fill(Polyline({{w * 0.30, 1.5}, {1.5, m}, {w * 0.30, h - 1.5}}, 1.7), kBlue);
    c.Fill(Polyline({{w * 0.70, 1.5}, {w - 1.5, m}, {w * 0.70, h - 1.5}}, 1.7), kBlue);
    c.Fill(Segment(w * 0.58, 0.8, w * 0.42, h - 0.8, 1.7), 0xE07020);
}

// Leaving: an open door with an arrow going out to the right.
inline void ExitDoor(Canvas& c) {
    double w = c.W(), h = c.H();
    FramedBox(c, 1, 1, Round(w * 0.55), h - 1, 0x303030, kEdge);
    c.Fill(Polygon({{1, 1}, {Round(w * 0.42), 3}, {Round(w * 0.42), h - 1}, {1, h - 1}}), kBrown);
    c.Fill(Polyline({{1.5, 1.5}, {Round(w * 0.42) - 0.5, 3.5}, {Round(w * 0.42) - 0.5, h - 1.5}}, 1), kFolderEdge);
    Box(c, Round(w * 0.32), Round(h * 0.5), Round(w * 0.32) + 2, Round(h * 0.5) + 2, kYellow);
    double ay = Round(h * 0.5) + 0.5;
    c.Fill(Segment(Round(w * 0.5), ay, w - 4, ay, 2.4), kGreen);
    Triangle(c, w - 6, ay - 4, w - 6, ay + 4, w, ay, kGreen);
}

}  // namespace art
