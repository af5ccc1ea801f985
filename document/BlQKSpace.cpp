/*
 * The blank between words. Its record is the type byte alone, preceded by a single blank on the
 * plain-text side streams, and it counts one record byte and one plain character. Each Fit
 * re-measures the blank in the top style's font and keeps the extent in 16-bit fields. Caret
 * steps, widths, heights and painting all use those stored values until the next fit.
 */
#include "document/BlQKSpace.h"

#include "document/FontDescr.h"

#include "document/CharStyle.h"
#include "document/CharStyleStack.h"
#include "document/ElementPainting.h"
#include "document/HtmlText.h"
#include "foundation/Requirement.h"
#include "graphics/ColourWithInverse.h"
#include "graphics/GrCont.h"

bool BlQKTagSpace::Write(IWrStream* s) {
    static const WCHAR blank[1] = {0x20};
    // One blank goes to both side streams before the record.
    WriteSideText(s, " ", 1, blank, 1);
    return WriteTypeByte(s);
}

void BlQKTagSpace::AddPayloadSize(PayloadSizeCounters& c) const {
    // One record byte (the type byte) and one plain-text character.
    c[0] += 1;
    c[2] += 1;
}

void BlQKTagSpace::Fit(bool firstOnLine, u32 from, CharStyleStack* styles, const StyleParagr*, GrCont* gc,
                       i32* lineHeight, i32*, i32* remaining, u32* end) {
    Requirement(from == 0, "BTP");
    const CharStyle& style = styles->GetTop();
    // The font's stored metrics are used when they exist; otherwise the style's font is selected
    // into gc and a blank is measured.
    if (const FontMeasures* m = style.font.GetFontDescr().Measures(gc->DC())) {
        width = i16(m->advance[u32(' ')]);
        height = i16(m->height);
    } else {
        StyleFontSelection font(gc, style);
        i32 w = 0, h = 0;
        gc->TextExtent(" ", 1, &w, &h);
        width = i16(w);
        height = i16(h);
    }
    // Example: with 3 pixels left and a width of 4, a blank that is not first on its line gives
    // end 0 and goes to the next line.
    if (*remaining >= width || firstOnLine) {
        *remaining -= width;
        *end = 1;
        if (firstOnLine || height > *lineHeight)
            *lineHeight = height;
    } else {
        *end = 0;
    }
}

void BlQKTagSpace::StepOver(u32* offset, i32* x, CharStyleStack*, GrCont*) {
    // Only offset 0 moves, adding the width stored at the last fit.
    if (*offset == 0) {
        *offset = 1;
        *x += width;
    }
}

void BlQKTagSpace::StepBackOver(u32* offset, i32* x, CharStyleStack*, GrCont*) {
    if (*offset == 1) {
        *offset = 0;
        *x -= width;
    }
}

i32 BlQKTagSpace::GetWidthOfPart(u32 from, u32 to, const CharStyle*, GrCont*) {
    // Only the whole blank can be measured.
    Requirement(from == 0 && to == 1, "BTPEgW");
    return width;
}

void BlQKTagSpace::Paint(u32 from, u32 to, const POINT* origin, i32 lineHeight, i32 lineDescent,
                         const CharStyle* style, const StyleParagr*, GrCont* gc) {
    // Partial parts draw nothing; the blank is painted only as a whole.
    if (from != 0 || to != 1)
        return;
    DocumentLockScope lock;
    ColourWithInverse& bg = style->textBackground.GetColor();
    // The background is inverted while any mark is set.
    FillWithInverse(gc, origin->x, origin->y, origin->x + width, origin->y + lineHeight, bg, marks_ != compact_marks::kNone);
    // The underline runs one pixel past each side, so it joins the underlines of the neighbouring
    // words.
    DrawUnderline(gc, *style, lineDescent, origin->x - 1, origin->x + width + 1, origin->y + lineHeight,
                  ActiveColour(style->textColour.GetColor()));
}

bool BlQKTagSpace::WriteHtml(IWrStream* s, HtmlWalk_Iter*) {
    // In a run of spaces, every one but the last writes "&nbsp;", so HTML keeps the run's width
    // instead of collapsing it.
    bool beforeSpace = next && next->GetTypeCode() == BlQKType::kSpace;
    return WriteHtmlLiteral(s, beforeSpace ? "&nbsp;" : " ");
}
