// Pictures of the formatting commands: the style letters, the colours, the
// paragraph alignments, paragraph properties.
#pragma once

#include "tools/images/Pieces.h"
#include "tools/images/Text.h"

namespace art {

constexpr const char* kSerif = "Liberation Serif";
constexpr const char* kSans = "Liberation Sans";

inline void BoldLetter(Canvas& c) { CentredText(c, "B", {kSerif, 19, true}, c.W() / 2.0, c.H() / 2.0, kInk); }

inline void ItalicLetter(Canvas& c) {
    CentredText(c, "I", {kSerif, 19, true, true}, c.W() / 2.0, c.H() / 2.0, kInk);
}

inline void UnderlinedLetter(Canvas& c) {
    CentredText(c, "U", {kSerif, 17, true}, c.W() / 2.0, 9.5, kInk);
    Box(c, 5, 18, 17, 20, kInk);
}

// Red, green, blue and yellow in a framed bar of the pixels [x0, x1) x
// [y0, y1).
inline void PaletteBar(Canvas& c, double x0, double y0, double x1, double y1) {
    const Rgb colours[] = {kRed, kGreen, kBlue, 0xF0D020};
    double step = (x1 - x0 - 2) / 4;
    for (int i = 0; i < 4; ++i)
        Box(c, x0 + 1 + i * step, y0 + 1, x0 + 1 + (i + 1) * step, y1 - 1, colours[i]);
    Outline(c, x0, y0, x1, y1, kEdge);
}

// The text colour: a letter over the palette.
inline void TextColour(Canvas& c) {
    CentredText(c, "A", {kSans, 17, true}, 11, 8, kInk);
    PaletteBar(c, 2, 16, 20, 21);
}

// The text background colour: letters on a marked ground over the palette.
inline void BackgroundColour(Canvas& c) {
    FramedBox(c, 2, 1, 20, 15, kHighlight, 0xA08820);
    CentredText(c, "ab", {kSans, 13, true}, 11, 8, kInk);
    PaletteBar(c, 2, 16, 20, 21);
}

enum class Align { Left, Centre, Right, Justify };

// Five lines of text, long and short in turn, set as the alignment says.
inline void AlignedLines(Canvas& c, Align a) {
    const double left = 3, right = 19, shortWidth = 10;
    for (int i = 0; i < 5; ++i) {
        double y = 3 + 4 * i;
        bool isShort = a == Align::Justify ? i == 4 : i % 2 == 1;
        double x0 = left, x1 = right;
        if (isShort) {
            if (a == Align::Left || a == Align::Justify)
                x1 = left + shortWidth;
            else if (a == Align::Right)
                x0 = right - shortWidth;
            else
                x0 = left + (right - left - shortWidth) / 2, x1 = x0 + shortWidth;
        }
        Box(c, x0, y, x1, y + 2, kInk);
    }
}

// A paragraph of four lines whose first line is indented, with a mark at
// the indent.
inline void ParagraphLines(Canvas& c) {
    Triangle(c, 1, 0, 1, 5, 5, 2.5, kBlue);
    Box(c, 7, 1, 21, 3, kInk);
    Box(c, 1, 5, 21, 7, kInk);
    Box(c, 1, 9, 21, 11, kInk);
    Box(c, 1, 13, 14, 15, kInk);
}

}  // namespace art
