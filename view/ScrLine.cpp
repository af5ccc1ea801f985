/*
 * Breaks one screen line by fitting elements from a position until the width runs out, a paragraph
 * ends, a table follows or the end kind is met. It then places the line by its alignment,
 * spreading what is left over the spaces of a justified line. Drawing replays the elements from
 * the start position with a style stack. The style methods carry a running style across the line
 * by its stored start and end style indexes.
 */
#include "view/ScrLine.h"

#include <climits>

#include "document/BlQK.h"
#include "document/BlQKSpace.h"
#include "document/CharStyleIndex.h"
#include "document/CharStyleStack.h"
#include "document/DataQK.h"
#include "document/DefaultStyles.h"
#include "foundation/ElWithSizes.h"
#include "foundation/Requirement.h"
#include "graphics/GrCont.h"
#include "view/ParagraphPixels.h"
#include "view/ViewList.h"

namespace {

constexpr u8 kAlignLeft = 0;
constexpr u8 kAlignCentre = 1;
constexpr u8 kAlignRight = 2;
constexpr u8 kAlignJustify = 3;

// The page background is filled only when default styles exist.
void FillPage(GrCont* gc, i32 l, i32 t, i32 r, i32 b) {
    if (defaultStyles)
        gc->FillRect(Rectl(l, t, r, b), defaultStyles->background);
}

}  // namespace

// True only for a last element with a nonzero length whose offset reached that length; an empty
// last element never counts.
bool IsPastChainEnd(const ElemPos& p) {
    return p.element && !p.element->next && p.offset >= p.element->GetLength() && p.element->GetLength() > 0;
}

ScrLine::ScrLine(ElWithH2W* owner, ElemPos* pos, CharStyle* running, const StyleParagr* paragraphStyle, i32 endKind,
                 BlQK** endFound, DataQK* document)
    : owner(owner), paragraphStyle(paragraphStyle) {
    startElement = pos->element;
    startOffset = pos->offset;
    // Both indexes start at the running style; endStyle is set again once the line is broken.
    startStyle = endStyle = CharStyleIndex().Set(*running);

    CharStyleStack styles(*running);
    GrCont* gc = sharedGrCont;
    const StyleParagr& ps = *paragraphStyle;
    const bool startsParagraph = startElement && startElement->GetTypeCode() == BlQKType::kParagr;
    x = MarginLeftPixels(ps);
    // A centred line takes no first-line indent; other alignments indent only a line that starts
    // on a paragraph element.
    const i32 indent = (Alignment(ps) != kAlignCentre && startsParagraph) ? FirstLineIndentPixels(ps) : 0;
    const i32 right = MarginRightPixels(ps);
    spaceAbove = startsParagraph ? MarginTopPixels(ps) : LineMarginPixels(ps);

    // The width left for elements, e.g. owner width 600, margins 20 and 10 and indent 30 leave
    // 540.
    i32 remaining = owner->width - x - indent - right;
    const i32 initial = remaining;

    Requirement(pos->element == startElement && pos->offset == startOffset, "SLcSL_0");
    // force goes to Fit while no width has been used yet, and it keeps the loop going even when
    // remaining is not positive; it drops once remaining moves from its starting value.
    bool force = true;
    while (pos->element) {
        BlQK* e = pos->element;
        u32 placed = pos->offset;
        e->Fit(force, pos->offset, &styles, paragraphStyle, gc, &tallest, &descent, &remaining, &placed);
        pos->offset = placed;
        // The cut position stays in *pos and is where the next line starts.
        if (placed < e->GetLength())
            break;  // cut: the line ends inside e, or before it
        if (remaining != initial)
            force = false;
        BlQK* n = e;
        if (!document->Next(&n)) {
            // The chain ended before the end kind: the line, and the layout,
            // end after its last element.
            Requirement(false, "FScSL");
            break;
        }
        pos->element = n;
        pos->offset = 0;
        // The end-kind element is not part of this line: *pos is left on it at offset 0.
        if (i32(n->GetTypeCode()) == endKind) {
            *endFound = n;
            break;
        }
        // A paragraph end closes the line after it, and a table always starts a line of its own.
        if (e->GetTypeCode() == BlQKType::kParagrEnd || n->GetTypeCode() == BlQKType::kTable)
            break;
        if (remaining > 0 || force)
            continue;
        // Full: what is not shown under the current style still joins it.
        if (!n->ApplyDisplayStyle(&styles.GetTop()))
            continue;
        break;
    }

    endElement = pos->element;
    endOffset = pos->offset;
    // An end at offset 0 is stored as the end of the element before, so endElement is the last
    // element the line holds: (n, 0) becomes (n->prev, its length).
    if (endOffset == 0 && endElement && endElement->prev) {
        endElement = endElement->prev;
        endOffset = endElement->GetLength();
    }
    // usedWidth includes the margins and indent, contentWidth does not: with width 600 and 40
    // left, used is 560 and content is 560 - 20 - 30 - 10 = 500.
    usedWidth = owner->width - remaining;
    contentWidth = usedWidth - x - indent - right;
    Requirement(tallest != 0, "SLcSL0");
    height = spaceAbove + tallest;

    *running = styles.GetTop();
    endStyle = CharStyleIndex().Set(*running);

    switch (Alignment(ps)) {
    case kAlignLeft: x += indent; break;
    case kAlignCentre:
        // Half the leftover: with 41 left, x moves by 20. An overfull line stays at the margin.
        if (remaining > 0)
            x += remaining >> 1;
        break;
    case kAlignRight:
        if (remaining > 0)
            x += remaining;
        break;
    case kAlignJustify:
        x += indent;
        // A line ending on its paragraph end is not justified; a justified line's content reaches
        // the right margin.
        if (!endElement || endElement->GetTypeCode() != BlQKType::kParagrEnd) {
            JustifyLine(&remaining);
            contentWidth = owner->width - x - right;
        }
        break;
    default: break;
    }
}

// Edge spaces are zeroed and their widths join the leftover. The leftover is split over the spaces
// between first and last, with the remainder given one pixel at a time to the first ones: 10 over
// 4 spaces gives 3, 3, 2, 2.
void ScrLine::JustifyLine(i32* remaining) {
    BlQK* first = startElement;
    BlQK* last = endElement;
    if (!first || !last)
        return;
    BlQKTagSpace* leading = nullptr;
    BlQKTagSpace* trailing = nullptr;
    if (first->GetTypeCode() == BlQKType::kSpace) {
        if (first == last)
            return;
        leading = static_cast<BlQKTagSpace*>(first);
        first = first->next;
    }
    if (last->GetTypeCode() == BlQKType::kSpace) {
        if (first == last)
            return;
        trailing = static_cast<BlQKTagSpace*>(last);
    }
    i32 n = 0;
    // Spaces are counted before any width changes, so a line without inner spaces keeps its edge
    // spaces.
    for (BlQK* e = first; e && e != last; e = e->next)
        n += e->GetTypeCode() == BlQKType::kSpace;
    if (n == 0)
        return;
    for (BlQKTagSpace* s : {leading, trailing}) {
        if (s) {
            *remaining += s->width;
            s->width = 0;
        }
    }
    const i32 q = *remaining / n;
    i32 r = *remaining % n;
    for (BlQK* e = first; e && e != last; e = e->next) {
        if (e->GetTypeCode() != BlQKType::kSpace)
            continue;
        static_cast<BlQKTagSpace*>(e)->width += q + (r > 0 ? 1 : 0);
        if (r > 0)
            --r;
    }
}

void ScrLine::Paint(POINT origin) {
    if (viewList)
        viewList->RepaintLineInViews(this, origin);
}

// Draws the part of the start element, then the whole elements between, then the part of the end
// element. The margins and the stretch right of the pen are then filled with the page background.
void ScrLine::DrawLine(POINT o, const RECT* clip) const {
    GrCont* gc = sharedGrCont;
    if (!gc || !startElement || !endElement)
        return;
    POINT pen{o.x + x, o.y + spaceAbove};
    const i32 clipLeft = clip ? clip->left : 0;
    const i32 clipRight = clip ? clip->right : INT_MAX;
    const CharStyle* start = StartCharStyle();
    if (startElement == endElement) {
        if (endOffset > startOffset) {
            startElement->Paint(startOffset, endOffset, &pen, tallest, descent, start, paragraphStyle, gc);
            i32 px = pen.x;
            startElement->AddWidthOfPart(startOffset, endOffset, &px, start, gc);
            pen.x = px;
        }
    } else {
        BlQK* p = startElement;
        if (startOffset != 0) {
            if (startOffset < p->GetLength()) {
                p->Paint(startOffset, p->GetLength(), &pen, tallest, descent, start, paragraphStyle, gc);
                i32 px = pen.x;
                p->AddWidthOfPart(startOffset, p->GetLength(), &px, start, gc);
                pen.x = px;
            }
            p = p->next;
        }
        CharStyleStack styles(*start);
        for (; p && p != endElement; p = p->next) {
            // Once the pen passes the clip's right edge the rest, the end element included, is not
            // drawn.
            if (clipRight <= pen.x)
                break;
            const CharStyle& top = styles.GetTop();
            // An element left of the clip is not painted, but the pen still advances over it.
            if (clipLeft < pen.x + p->GetWidth(&top, gc))
                p->Paint(0, p->GetLength(), &pen, tallest, descent, &top, paragraphStyle, gc);
            i32 px = pen.x;
            // AdvanceX also pushes the element's style changes, so the following elements are
            // painted in the right style.
            p->AdvanceX(&px, &styles, gc);
            pen.x = px;
        }
        if (p == endElement && endOffset != 0) {
            const CharStyle& top = styles.GetTop();
            p->Paint(0, endOffset, &pen, tallest, descent, &top, paragraphStyle, gc);
            i32 px = pen.x;
            p->AddWidthOfPart(0, endOffset, &px, &top, gc);
            pen.x = px;
        }
    }
    const i32 width = owner->secondWidth;
    if (spaceAbove != 0)
        FillPage(gc, o.x, o.y, o.x + width, o.y + spaceAbove);
    if (x != 0)
        FillPage(gc, o.x, o.y, o.x + x, o.y + height);
    // The fill runs one secondWidth beyond the pen, covering the line's empty right part.
    FillPage(gc, pen.x, o.y, pen.x + width, o.y + height);
}

const CharStyle* ScrLine::StartCharStyle() const { return &CharStyleIndex(startStyle).Get(); }

const CharStyle* ScrLine::EndCharStyle() const { return &CharStyleIndex(endStyle).Get(); }

// The style given must equal the line's start style; it leaves as the end style.
void ScrLine::AdvanceStyle(CharStyle& style) const {
    Requirement(CharStyleIndex(startStyle).Equals(style), "SLaSE_0");
    style = CharStyleIndex(endStyle).Get();
}

void ScrLine::AdvanceStyleIndex(CharStyleIndex& index) const {
    Requirement(index.index == startStyle, "SLaSE_2");
    index.index = endStyle;
}

// The stack is rebuilt from the start style, pushing the style posts of the elements the line
// holds whole. A partial start element is skipped, and the end element counts only when endOffset
// is nonzero.
void ScrLine::ReplayStyles(CharStyleStack& stack) const {
    Requirement(stack.TopIndex() == startStyle, "SLaSE_0");
    stack.Reset(*StartCharStyle());
    BlQK* e = startElement;
    if (e && startOffset != 0)
        e = e->next;
    for (; e; e = e->next) {
        if (e == endElement) {
            if (endOffset != 0)
                stack.PushIfStylePost(e);
            break;
        }
        stack.PushIfStylePost(e);
    }
}

void ScrLine::RewindStyles(CharStyleStack& stack) const {
    Requirement(stack.TopIndex() == endStyle, "SLaSE_1");
    stack.Reset(*StartCharStyle());
}

// The geometry fields and style indexes are added to the base signature with wrap-around, so two
// lines that differ in one of them alone give different sums.
u32 ScrLine::Signature() const {
    u32 s = IScrLine::Signature();
    s += u32(x) + u32(contentWidth) + u32(usedWidth) + u32(spaceAbove) + u32(tallest) + u32(descent) + u32(height);
    s += startStyle + endStyle;
    return s;
}
