// Pictures of the edit commands: undo, redo, cut, copy, paste, delete.
#pragma once

#include "tools/images/Pieces.h"

namespace art {

// A curved arrow over the top of a circle around (cx, cy) of radius r,
// ending in a head pointing down: at the left end (undo) or, mirrored, at
// the right end (redo).
inline void TurnArrow(Canvas& c, double cx, double cy, double r, double width, bool redo) {
    double head = width * 1.55;
    if (!redo) {
        c.Fill(Arc(cx, cy, r, width, -40, 180), kBlue);
        Triangle(c, cx - r - head, cy - 0.2, cx - r + head, cy - 0.2, cx - r, cy + head * 1.3, kBlue);
    } else {
        c.Fill(Arc(cx, cy, r, width, 0, 220), kBlue);
        Triangle(c, cx + r - head, cy - 0.2, cx + r + head, cy - 0.2, cx + r, cy + head * 1.3, kBlue);
    }
}

inline void Scissors(Canvas& c) {
    c.Fill(Segment(6.5, 1.5, 15.2, 14.2, 2.2, true), 0x707880);
    c.Fill(Segment(15.5, 1.5, 6.8, 14.2, 2.2, true), 0x9098A0);
    c.Fill(Ellipse(11, 8.3, 1.1, 1.1), kInk);
    c.Fill(Arc(6.3, 17, 3.3, 1.9, 0, 360), kRed);
    c.Fill(Arc(15.7, 17, 3.3, 1.9, 0, 360), kRed);
}

// Two sheets, the front one with lines of text.
inline void CopyPages(Canvas& c) {
    Page(c, 2, 1, 13, 15, 3);
    for (double y = 6; y < 13; y += 3)
        Box(c, 4, y, 10, y + 1, kTextLine);
    Page(c, 8, 6, 20, 21, 3);
    for (double y = 11; y < 20; y += 3)
        Box(c, 10, y, 18, y + 1, kBlue);
}

// A clipboard with a sheet being put on it.
inline void PasteBoard(Canvas& c) {
    FramedBox(c, 2, 3, 16, 21, kBrown, 0x603810);
    FramedBox(c, 6, 1, 12, 5, kSilver, kEdge);
    Box(c, 4, 6, 14, 19, 0xEFE3C8);
    Page(c, 9, 8, 20, 21, 3);
    for (double y = 13; y < 20; y += 3)
        Box(c, 11, y, 18, y + 1, kBlue);
}

// A red cross over the whole canvas.
inline void Cross(Canvas& c, double inset, double width) {
    double w = c.W(), h = c.H(), s = std::min(w, h) - 2 * inset;
    double x0 = (w - s) / 2, y0 = (h - s) / 2;
    c.Fill(Segment(x0, y0, x0 + s, y0 + s, width), kRed);
    c.Fill(Segment(x0 + s, y0, x0, y0 + s, width), kRed);
}

}  // namespace art
