// The paragraph dialog's preview: three paragraphs of sample text in the
// rectangle (120, 87)-(490, 247), the middle one (black) laid out with the
// values being edited, the ones before and after it (grey) with fixed
// margins. The lines are worked out apart from drawing them, so that where
// each lands can be checked without pixels.
#pragma once

#include <vector>

#include "foundation/Rectl.h"
#include "foundation/StringA.h"

class GrCont;
class FontFixedPitchArial;

struct ParagraphPreviewValues {
    i32 top = 0;
    i32 firstLine = 0;
    i32 left = 0;
    i32 right = 0;
    i32 spacing = 0;
    // 0 left, 1 centre, 2 right, 3 justify.
    i32 alignment = 0;
};

struct PreviewLine {
    enum Paragraph { kPrevious, kCurrent, kFollowing };
    Paragraph paragraph;
    // Sample text B (a continuation line) rather than A (a first line).
    bool continuation;
    i32 x1, x2, y;
    bool operator==(const PreviewLine&) const = default;
};

constexpr i32 kPreviewLeft = 120, kPreviewTop = 87, kPreviewRight = 490, kPreviewBottom = 247;

// The lines in drawing order, in the preview's coordinates (the sample-text
// painter's units).
std::vector<PreviewLine> LayOutPreview(const ParagraphPreviewValues& v);

// Draws sample text on a graphics context: 720 units to the inch, the
// coordinates scaled so that the window's client height makes one line
// scale, in a fixed-pitch face of the given size. The mapping is put back
// and the font deleted when the painter ends.
class SampleTextPainter {
public:
    SampleTextPainter(i32 fontSize, GrCont& gc, u32 lineScale);
    ~SampleTextPainter();
    SampleTextPainter(const SampleTextPainter&) = delete;
    SampleTextPainter& operator=(const SampleTextPainter&) = delete;

    // As many leading characters of text as reach the width x2 - x1, from
    // (x1, y).
    void DrawLine(const StringA& text, i32 x1, i32 x2, i32 y);

private:
    GrCont& gc_;
    FontFixedPitchArial* font_;
    void* previousFont_;
};
