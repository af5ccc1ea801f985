#include "app/ParagraphPreview.h"

#include "graphics/Fonts.h"
#include "graphics/GrCont.h"

namespace {

constexpr i32 kLineStep = 10;
// The current paragraph's lines end this far above the bottom.
constexpr i32 kBottomRoom = 22;
// Lines 1 and 3 of the current paragraph are short by this much on the
// side the alignment leaves ragged.
constexpr i32 kRaggedShift = 30;

}  // namespace

std::vector<PreviewLine> LayOutPreview(const ParagraphPreviewValues& v) {
    const i32 L = kPreviewLeft, T = kPreviewTop, R = kPreviewRight, B = kPreviewBottom;
    std::vector<PreviewLine> out;
    // The end of the previous paragraph: its first line, then two more.
    i32 y = T - v.top + 15;
    if (y > T)
        out.push_back({PreviewLine::kPrevious, false, L + 15, R - 15, y});
    for (int i = 0; i < 2; ++i) {
        y += kLineStep;
        if (y > T)
            out.push_back({PreviewLine::kPrevious, true, L - 5, R - 15, y});
    }
    // The paragraph being edited: at most four lines above the limit.
    const i32 limit = B - kBottomRoom;
    y += v.top + kLineStep;
    if (y < limit)
        out.push_back({PreviewLine::kCurrent, false, L + v.left + v.firstLine - 5, R - v.right - 15, y});
    for (int n = 1; n <= 3 && y + v.spacing + kLineStep < limit; ++n) {
        y += v.spacing + kLineStep;
        i32 startShift = 0, endShift = 0;
        if (n != 2) {
            if (v.alignment == 1 || v.alignment == 2)
                startShift = kRaggedShift;
            if (v.alignment == 0 || v.alignment == 1)
                endShift = kRaggedShift;
        }
        out.push_back({PreviewLine::kCurrent, true, L + v.left - 5 + startShift, R - v.right - 15 - endShift, y});
    }
    // The next paragraph.
    if (y + kLineStep < limit)
        out.push_back({PreviewLine::kFollowing, false, L + 15, R - 15, y + kLineStep});
    y += 2 * kLineStep;
    for (int i = 0; i < 2 && y < limit; ++i) {
        out.push_back({PreviewLine::kFollowing, true, L - 5, R - 15, y});
        y += kLineStep;
    }
    return out;
}

SampleTextPainter::SampleTextPainter(i32 fontSize, GrCont& gc, u32 lineScale) : gc_(gc) {
    gc_.SetUnitsPerInch(720);
    gc_.SetScaleForLines(lineScale);
    font_ = gc_.NewFontFixedPitchArial(fontSize);
    previousFont_ = SelectObject(gc_.DC(), font_->GetHandle());
}

SampleTextPainter::~SampleTextPainter() {
    gc_.SetMapModeText();
    SelectObject(gc_.DC(), static_cast<HGDIOBJ>(previousFont_));
    delete font_;
}

void SampleTextPainter::DrawLine(const StringA& text, i32 x1, i32 x2, i32 y) {
    i32 width = 0, n = 0;
    gc_.CountCharsReachingWidth(text, gc_.PixelsToUnitsX(x2 - x1), &width, &n);
    if (n > 0)
        gc_.TextOutScaled(text.Text(), x1, y, n);
}
