// The caption strip of a top-menu title: two frames drawn once, at
// construction, with the title in the default GUI font: frame 0 normal on
// the normal fill, frame 1 highlighted on the highlight fill with an
// outline. One character may be underlined in both frames.
#pragma once

#include "graphics/ColourWithInverse.h"
#include "graphics/Pens.h"
#include "graphics/Pixmaps.h"
#include "graphics/StringAView.h"

class PixmapFastForTopMenuA : public StringAView, public PixmapFast {
public:
    static constexpr u8 kNoUnderline = 255;
    // Text margin left of the title; the frame is the text width plus two.
    static constexpr i32 kTextLeft = 6;

    // Frame width = text width + 12; frame height = text height + 8,
    // clamped to minHeight..maxHeight (the minimum wins a conflict); the
    // text centred vertically.
    PixmapFastForTopMenuA(GrCont* gc, Pen* outlinePen, Pen* underlinePen, ColourPair* colours, SolidBrush* normalFill,
                          SolidBrush* highlightFill, const StringA& title, u8 underlineIndex, i32 minHeight,
                          i32 maxHeight);
    ~PixmapFastForTopMenuA() override = default;

    u8 underlineIndex;
    GrCont* context;
    Pen* outlinePen;
    Pen* underlinePen;
    ColourPair* colours;
    SolidBrush* normalFill;
    SolidBrush* highlightFill;
    i32 textTop;

private:
    static Dim2 FrameSize(const SIZE& text, i32 minHeight, i32 maxHeight);
    void DrawFrames();
};
