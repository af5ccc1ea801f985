/*
 * Implements the paragraph tag and the paragraph end. The paragraph tag stores an index into the
 * global style-reference table, where each entry pairs a character-style index with a
 * paragraph-style index. Changing either half interns a new pair and swaps the index, so the
 * shared entry is never edited. The paragraph end is a fixed 10-pixel mark: it writes a CRLF side
 * text, takes highlight marks, fits when room remains or when it is first on a line, and closes
 * any span left open in HTML. SeekTableCell walks a table's tags through the queries the table
 * code installs.
 */
#include "document/BlQKTagParagr.h"

#include "document/BlQKStylePost.h"
#include "document/CharStyleStack.h"
#include "document/ElementPainting.h"
#include "document/HtmlText.h"
#include "document/StyleTables.h"
#include "foundation/ByteStreams.h"
#include "foundation/Requirement.h"
#include "graphics/ColourWithInverse.h"

namespace {

// Looks the index up with no range check; StyleRefInRange is where a check is made.
StyleRef& RefAt(u16 i) { return globalStyleTables->styleRefs.Get(i); }

}  // namespace

// ---- paragraph tag

BlQKTagParagr::BlQKTagParagr(const CharStyle& c, const StyleParagr& p) {
    StyleTables& t = *globalStyleTables;
    u16 pi = t.paragrStyles.FindOrAdd(p);
    u16 ci = t.charStyles.FindOrAdd(c);
    // Because of interning, tags with equal style pairs share one reference index.
    style = t.styleRefs.FindOrAdd(StyleRef(ci, pi));
}

bool BlQKTagParagr::StyleRefInRange() const {
    bool ok = style < globalStyleTables->styleRefs.Count();
    Requirement(ok, "DBFF_0");
    return ok;
}

u16 BlQKTagParagr::GetStyleIndex() const { return RefAt(style).charStyle; }

void BlQKTagParagr::SetStyleIndex(u16 c) {
    if (!StyleRefInRange())
        return;
    // A copy: other tags may share the entry, so the changed pair is interned as a new one.
    StyleRef ref = RefAt(style);
    ref.charStyle = c;
    style = globalStyleTables->styleRefs.FindOrAdd(ref);
}

BlQKTagParagr* BlQKTagParagr::SetCharStyle(u16 c) {
    SetStyleIndex(c);
    return this;
}

void BlQKTagParagr::SetCharStyleValue(const CharStyle& c) { SetStyleIndex(globalStyleTables->charStyles.FindOrAdd(c)); }

const CharStyle* BlQKTagParagr::GetCharStyleValue() const { return &RefAt(style).GetCharStyle(); }

const StyleParagr* BlQKTagParagr::GetParagrStyle() const {
    StyleRef& ref = RefAt(style);
    Requirement(ref.paragrStyle < globalStyleTables->paragrStyles.Count(), "DBFF_0");
    return &ref.GetParagrStyle();
}

void BlQKTagParagr::SetParagrStyle(const StyleParagr& p) {
    u16 pi = globalStyleTables->paragrStyles.FindOrAdd(p);
    // An out-of-range reference falls back to character style 0 after DBFF_0 is reported.
    u16 ci = StyleRefInRange() ? RefAt(style).charStyle : 0;
    style = globalStyleTables->styleRefs.FindOrAdd(StyleRef(ci, pi));
}

bool BlQKTagParagr::Write(IWrStream* s) {
    u8 rec[3] = {u8(BlQKType::kParagr), u8(style), u8(style >> 8)};
    return s->Write(rec, 1) && s->Write(rec + 1, 2);
}

bool BlQKTagParagr::ReadPayload(IRdStream* s) {
    u8 b[2];
    if (!s->Read(b, 2))
        return false;
    style = u16(b[0] | (b[1] << 8));
    return true;
}

void BlQKTagParagr::Fit(bool, u32 from, CharStyleStack* styles, const StyleParagr*, GrCont*, i32*, i32*, i32*,
                        u32* end) {
    Requirement(from == 0, "BTP");
    PushStyle(styles);
    *end = 1;
}

void BlQKTagParagr::PushStyle(CharStyleStack* styles) { styles->PushIfStylePost(this); }
void BlQKTagParagr::PopStyle(CharStyleStack* styles) { styles->PopIfStylePost(this); }

bool BlQKTagParagr::WriteHtml(IWrStream* s, HtmlWalk_Iter*) {
    return WriteHtmlLiteral(s, "\n<p class=p") && WriteHtmlIndexClose(s, style);
}

void BlQKTagParagr::SeekTableCell(TableCellCursor& cursor, i16 targetColumn, i16 targetRow) {
    // A row tag sets the row and resets the column to 0; a cell end moves the column past its
    // cell's whole span.
    auto pass = [&cursor](const BlQK* e) {
        if (e->GetTypeCode() == BlQKType::kRow) {
            cursor.row = tableTagQueries.rowIndex(e);
            cursor.column = 0;
        } else if (e->GetTypeCode() == BlQKType::kCellEnd) {
            cursor.column = tableTagQueries.cellEndNextColumn(e);
        }
    };
    // When the cursor already stands on the target row just after a cell end, the column is raised
    // to that cell end's next column if it lies further right.
    if (cursor.row == targetRow && cursor.element && cursor.element->prev &&
        cursor.element->prev->GetTypeCode() == BlQKType::kCellEnd) {
        i16 c = tableTagQueries.cellEndNextColumn(cursor.element->prev);
        if (c > cursor.column)
            cursor.column = c;
    }
    while (cursor.row < targetRow && cursor.element) {
        pass(cursor.element);
        cursor.element = cursor.element->next;
    }
    // If the chain ends before the row, BRfPFC is reported, and the column walk below stops at
    // once on the null element.
    Requirement(cursor.row == targetRow, "BRfPFC");
    // Stopping at the row end keeps a short row from carrying the cursor into the next row.
    while (cursor.column < targetColumn && cursor.element &&
           cursor.element->GetTypeCode() != BlQKType::kRowEnd) {
        pass(cursor.element);
        cursor.element = cursor.element->next;
    }
}

// ---- paragraph end

bool BlQKTagParagrEnd::Write(IWrStream* s) {
    static const WCHAR crlf[2] = {0x0D, 0x0A};
    WriteSideText(s, "\r\n", 2, crlf, 2);
    return WriteTypeByte(s);
}

void BlQKTagParagrEnd::AddPayloadSize(PayloadSizeCounters& c) const {
    c[0] += 1;
    c[2] += 2;
}

void BlQKTagParagrEnd::Fit(bool firstOnLine, u32 from, CharStyleStack* styles, const StyleParagr*, GrCont* gc,
                           i32* lineHeight, i32* lineDescent, i32* remaining, u32* end) {
    Requirement(from == 0, "BTP");
    // The mark fits when 10 pixels remain, or always when it is first on the line so an over-full
    // line still ends; for example, remaining 6 and not first gives *end 0.
    if (*remaining >= kWidth || firstOnLine) {
        *remaining -= kWidth;
        *end = 1;
        if (firstOnLine) {
            // Alone on its line (an empty paragraph or cell): the line is as
            // high as a character typed there, so that the caret stands as
            // tall as one and typing it moves nothing.
            i32 descent = 0;
            // Without a style stack or a graphics context the text height is 0, and the line falls
            // back to 10.
            const i32 text = styles && gc ? StyleTextHeight(gc, styles->GetTop(), &descent) : 0;
            *lineHeight = text > kWidth ? text : kWidth;
            // Descent is taken only when the text sets the height: text 14 gives height 14 with
            // its descent, while text 8 gives height 10 and leaves the descent as it was.
            if (text > kWidth)
                *lineDescent = descent;
        } else if (*lineHeight < kWidth) {
            *lineHeight = kWidth;
        }
    } else {
        *end = 0;
    }
}

void BlQKTagParagrEnd::StepOver(u32* offset, i32* x, CharStyleStack*, GrCont*) {
    if (*offset == 0) {
        *offset = 1;
        *x += kWidth;
    }
}

void BlQKTagParagrEnd::StepBackOver(u32* offset, i32* x, CharStyleStack*, GrCont*) {
    if (*offset == 1) {
        *offset = 0;
        *x -= kWidth;
    }
}

i32 BlQKTagParagrEnd::GetWidthOfPart(u32 from, u32 to, const CharStyle*, GrCont*) {
    Requirement(from == 0 && to == 1, "BTPEgW");
    return kWidth;
}

void BlQKTagParagrEnd::Paint(u32 from, u32 to, const POINT* origin, i32 lineHeight, i32, const CharStyle*,
                             const StyleParagr*, GrCont* gc) {
    // An empty range paints nothing; otherwise the whole 10-pixel box is filled, inverted while it
    // is highlighted.
    if (from == to)
        return;
    FillWithInverse(gc, origin->x, origin->y, origin->x + kWidth, origin->y + lineHeight, PageBackground(),
                    IsHighlighted());
}

bool BlQKTagParagrEnd::WriteHtml(IWrStream* s, HtmlWalk_Iter*) {
    if (htmlSpanOpen) {
        // The flag is cleared even if writing the end tag then fails.
        htmlSpanOpen = false;
        if (!WriteHtmlLiteral(s, "</span>"))
            return false;
    }
    return WriteHtmlLiteral(s, "</p>");
}
