// Pictures of the table commands and of the table dialog's alignments.
#pragma once

#include "tools/images/Pieces.h"

namespace art {

// Cells being joined: two cells with arrows meeting at their dotted border;
// or split: a solid border with arrows pointing away from it.
inline void CellsJoinOrSplit(Canvas& c, bool join) {
    double w = c.W(), h = c.H(), mid = std::floor(w / 2);
    FramedBox(c, 0, 1, w, h - 1, kPaper, kEdge);
    for (double y = 2; y < h - 2; y += join ? 2 : 1)
        Box(c, mid, y, mid + 1, y + 1, join ? kShadow : kEdge);
    double y = std::floor(h / 2) + 0.5;
    if (join) {
        c.Fill(Segment(2, y, mid - 3, y, 1.6), kBlue);
        Triangle(c, mid - 4, y - 3, mid - 4, y + 3, mid - 0.5, y, kBlue);
        c.Fill(Segment(w - 2, y, mid + 4, y, 1.6), kBlue);
        Triangle(c, mid + 5, y - 3, mid + 5, y + 3, mid + 1.5, y, kBlue);
    } else {
        c.Fill(Segment(mid - 1.5, y, 5, y, 1.6), kBlue);
        Triangle(c, 5.5, y - 3, 5.5, y + 3, 1.5, y, kBlue);
        c.Fill(Segment(mid + 2.5, y, w - 5, y, 1.6), kBlue);
        Triangle(c, w - 5.5, y - 3, w - 5.5, y + 3, w - 1.5, y, kBlue);
    }
}

// A table whose marked column or row is crossed out.
inline void DeletedPart(Canvas& c, const std::vector<double>& xs, const std::vector<double>& ys, int column,
                        int row) {
    GridLook look;
    look.header = kPaper;
    look.mark = kPink;
    look.markColumn = column;
    look.markRow = row;
    Grid(c, xs, ys, look);
    double x0 = column >= 0 ? xs[static_cast<size_t>(column)] : xs.front();
    double x1 = column >= 0 ? xs[static_cast<size_t>(column) + 1] + 1 : xs.back() + 1;
    double y0 = row >= 0 ? ys[static_cast<size_t>(row)] : ys.front();
    double y1 = row >= 0 ? ys[static_cast<size_t>(row) + 1] + 1 : ys.back() + 1;
    c.Fill(Segment(x0 + 0.5, y0 + 0.5, x1 - 0.5, y1 - 0.5, 1.6), kRed);
    c.Fill(Segment(x1 - 0.5, y0 + 0.5, x0 + 0.5, y1 - 0.5, 1.6), kRed);
}

// A table among lines of text, placed at the left, in the middle or at the
// right of the 40 x 32 frame.
inline void TableInText(Canvas& c, int place) {
    for (double y : {4.0, 7.0, 24.0, 27.0})
        Box(c, 4, y, 36, y + 1, kTextLine);
    double left = place == 0 ? 4 : place == 1 ? 12 : 20;
    Grid(c, {left, left + 5, left + 10, left + 15}, {10, 14, 17, 20});
}

// A cell with two lines of text at its top, middle or bottom, in the
// 40 x 32 frame.
inline void TextInCell(Canvas& c, int place) {
    FramedBox(c, 7, 3, 33, 29, kPaper, kEdge);
    double y = place == 0 ? 6 : place == 1 ? 13 : 21;
    Box(c, 10, y, 30, y + 2, kInk);
    Box(c, 10, y + 4, 24, y + 6, kInk);
}

}  // namespace art
