/*
 * The two-frame strip of a top-menu title, drawn once. The constructor measures the title, sizes
 * each frame from it and, when the bitmap exists, draws both frames one above the other in the
 * strip's own context.
 */
#include "widgets/PixmapFastForTopMenuA.h"

#include "graphics/Selections.h"

// Example: text 50×16 gives h = 24, which stays 24 within 20..30, and a width of 62. The minimum
// is tested first, so it wins when minHeight exceeds maxHeight.
Dim2 PixmapFastForTopMenuA::FrameSize(const SIZE& text, i32 minHeight, i32 maxHeight) {
    i32 h = text.cy + 8;
    if (h < minHeight)
        h = minHeight;
    else if (h > maxHeight)
        h = maxHeight;
    return Dim2(text.cx + 2 * kTextLeft, h);
}

PixmapFastForTopMenuA::PixmapFastForTopMenuA(GrCont* gc, Pen* outlinePen, Pen* underlinePen, ColourPair* colours,
                                             SolidBrush* normalFill, SolidBrush* highlightFill, const StringA& title,
                                             u8 underlineIndex, i32 minHeight, i32 maxHeight)
    : StringAView(gc, title),
      PixmapFast(*gc, FrameSize(StringAView::Extent(), minHeight, maxHeight), 2),
      underlineIndex(underlineIndex),
      context(gc),
      outlinePen(outlinePen),
      underlinePen(underlinePen),
      colours(colours),
      normalFill(normalFill),
      highlightFill(highlightFill),
      textTop((FrameHeight() - StringAView::Extent().cy) / 2) {
    // Without a bitmap, the strip stays undrawn.
    if (Bitmap())
        DrawFrames();
}

void PixmapFastForTopMenuA::DrawFrames() {
    GrCont& mem = *this;
    HDC dc = mem.DC();
    const i32 w = Width(), h = FrameHeight();
    const i32 textHeight = StringAView::Extent().cy;
    // Without colours, the text is black.
    const COLORREF textColour = colours ? colours->first : 0;

    auto writeTitle = [&](i32 y, SolidBrush& fill) {
        GdiSelection font(mem);
        COLORREF oldBk = SetBkColor(dc, fill.colour);
        COLORREF oldText = SetTextColor(dc, textColour);
        mem.SetTextAlignLeftTop();
        mem.TextOut(kTextLeft, y, Text(), static_cast<int>(Length()));
        SetTextColor(dc, oldText);
        SetBkColor(dc, oldBk);
    };

    mem.FillRect(Rectl(0, 0, w, h), *normalFill);
    writeTitle(textTop, *normalFill);
    // Frame 1 occupies rows h to 2h - 1 of the strip, so its title is written at h + textTop.
    mem.FillRect(Rectl(0, h, w, 2 * h), *highlightFill);
    writeTitle(h + textTop, *highlightFill);
    // The underline goes into both frames after both fills, so that the
    // highlighted title keeps it too.
    if (underlineIndex != kNoUnderline && underlineIndex < Length()) {
        // The underline runs between the title widths TextWidth(underlineIndex) and
        // TextWidth(underlineIndex + 1), offset by the left margin.
        i32 x1 = kTextLeft + StringAView::TextWidth(underlineIndex);
        i32 x2 = kTextLeft + StringAView::TextWidth(underlineIndex + 1u);
        PenSelection pen(mem, *underlinePen);
        mem.DrawLine(x1, textTop + textHeight, x2, textTop + textHeight);
        mem.DrawLine(x1, h + textTop + textHeight, x2, h + textTop + textHeight);
    }
    // The outline surrounds frame 1 only. The last LineTo returns to (0, h) to close the
    // rectangle.
    PenSelection pen(mem, *outlinePen);
    mem.MoveTo(0, h);
    mem.LineTo(w - 1, h);
    mem.LineTo(w - 1, 2 * h - 1);
    mem.LineTo(0, 2 * h - 1);
    mem.LineTo(0, h);
}
