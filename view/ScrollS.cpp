/*
 * Lays out and keeps a separate list of screen lines for an element chain, from the first element
 * after firstElement up to the first element of endKind or the chain's end. SetWidthAndRelayout
 * and SetWidthAndRelayoutDefault clear the list and rebuild it through RelayoutAll. RelayoutRange
 * and RelayoutRangeAndPaint rebuild only the lines from a given one up to a kept line through
 * ReplaceLines. BreakLines does all line building and adds each line's height to height, so after
 * a partial rebuild SumHeight recounts it from the list. The remaining methods only read the list
 * or forward drawing to the view list.
 */
#include "view/ScrollS.h"

#include "document/BlQK.h"
#include "document/BlQKTagParagr.h"
#include "document/CharStyle.h"
#include "document/DataQK.h"
#include "document/StyleParagr.h"
#include "foundation/Requirement.h"
#include "view/LineHelpers.h"
#include "view/ScrLine.h"
#include "view/ViewList.h"

// Nothing is laid out here; the list stays empty until a width is set through one of the relayout
// calls.
ScrollS::ScrollS(DataQK* doc, BlQK* first, i32 kind, GrCont* gc, ViewList* views)
    : document(doc), firstElement(first), endKind(kind), grCont(gc), viewList(views) {}

ScrollS::~ScrollS() {
    while (lines.DeleteLast()) {
    }
}

// Rebuilds only when the width really changes; SetWidthAndRelayoutDefault below always rebuilds
// and uses the layout's start style instead of a caller's.
void ScrollS::SetWidthAndRelayout(i32 w, CharStyle* running) {
    if (w == width)
        return;
    width = w;
    RelayoutAll(firstElement, running);
}

void ScrollS::SetWidthAndRelayoutDefault(i32 w) {
    width = w;
    CharStyle running = LayoutStartCharStyle();
    RelayoutAll(firstElement, &running);
}

// The layout starts at the element that document->Next reaches from first, not at first itself,
// and that element has to be a paragraph tag; if no step is possible, the list stays empty with
// height 0.
void ScrollS::RelayoutAll(BlQK* first, CharStyle* running) {
    while (lines.DeleteLast()) {
    }
    firstElement = first;
    endElement = nullptr;
    height = 0;
    secondWidth = width;
    Requirement(lines.IsEmpty(), "SAcAS");
    BlQK* e = first;
    const bool stepped = e && document && document->Next(&e);
    Requirement(stepped && e->GetTypeCode() == BlQKType::kParagr, "SScAS0");
    if (!stepped)
        return;
    ElemPos position(e, 0);
    BreakLines(&position, running, nullptr, nullptr, nullptr, nullptr, false);
}

// Stops at an element of endKind, at the chain's end, or once the ordinal reaches stop. paragraph
// follows each paragraph tag that is passed, so every line gets its own paragraph's style. Lines
// go in before `before`, which is the kept line in a partial rebuild. point moves down only when
// it is given, and paint has no effect without it.
void ScrollS::BreakLines(ElemPos* position, CharStyle* running, BlQKTagParagr* paragraph, const ElemPos* stop,
                         ScrLine* before, POINT* point, bool paint) {
    while (position->element && i32(position->element->GetTypeCode()) != endKind && !IsPastChainEnd(*position)) {
        if (stop && position->Ordinal() >= stop->Ordinal())
            break;
        BlQK* e = position->element;
        if (e->GetTypeCode() == BlQKType::kParagr)
            paragraph = static_cast<BlQKTagParagr*>(e);
        const StyleParagr* ps = paragraph ? paragraph->GetParagrStyle() : nullptr;
        const ElemPos was = *position;
        auto* line = new ScrLine(this, position, running, ps ? ps : &PlainParagraphStyle(), endKind, &endElement,
                                 document);
        lines.InsertBefore(line, before);
        height += line->Height();
        if (point) {
            if (paint)
                line->Paint(*point);
            point->y += line->Height();
        }
        // A line that took nothing would be made again forever.
        if (*position == was)
            break;
    }
}

// The rebuild continues the running style of the first replaced line. When position is not on a
// paragraph tag, the paragraph is taken from the line before, so that line must exist.
void ScrollS::ReplaceLines(ElemPos* position, ScrLine* firstLine, POINT* point, ScrLine* keptLine, bool paint) {
    CharStyle running = *firstLine->StartCharStyle();
    BlQKTagParagr* paragraph = nullptr;
    if (!position->element || position->element->GetTypeCode() != BlQKType::kParagr) {
        Requirement(firstLine->prev != nullptr, "SSrASS0");
        if (firstLine->prev)
            paragraph = ParagraphOfLine(static_cast<ScrLine*>(firstLine->prev));
    }
    ElemPos keptStart;
    // The kept line's start is where BreakLines stops, so the new lines end exactly where the kept
    // ones begin.
    if (keptLine)
        keptStart = ElemPos(keptLine->startElement, keptLine->startOffset);
    lines.DeleteRange(firstLine, keptLine);
    BreakLines(position, &running, paragraph, keptLine ? &keptStart : nullptr, keptLine, point, paint);
    // BreakLines added the new heights on top of the old total, which still counted the deleted
    // lines, so the total is summed again from the list.
    SumHeight();
}

// Only plain lines may lie between firstLine and keptLine; nothing is painted, so the caller has
// to repaint.
void ScrollS::RelayoutRange(ElemPos* position, ScrLine* firstLine, POINT* point, ScrLine* keptLine) {
    if (!firstLine)
        return;
    for (IScrLine* l = firstLine->next; l && l != keptLine; l = l->next)
        Requirement(!l->IsTable(), "SSras1");
    ReplaceLines(position, firstLine, point, keptLine, false);
}

void ScrollS::RelayoutRangeAndPaint(ElemPos* position, ScrLine* firstLine, POINT* point, ScrLine* keptLine,
                                    POINT oldKeptOrigin) {
    if (!firstLine)
        return;
    ReplaceLines(position, firstLine, point, keptLine, true);
    // If the new lines end where the kept line used to start, nothing below has moved. Otherwise
    // every line from the kept one to the end is painted at its new place: for example, new lines
    // that are 20 pixels taller shift all the rest 20 pixels down.
    if (!keptLine || (point->x == oldKeptOrigin.x && point->y == oldKeptOrigin.y))
        return;
    POINT p = *point;
    for (IScrLine* l = keptLine; l; l = l->next) {
        l->Paint(p);
        p.y += l->Height();
    }
}

void ScrollS::SumHeight() {
    i32 h = 0;
    for (IScrLine* l = lines.first; l; l = l->next)
        h += l->Height();
    height = h;
}

void ScrollS::InvalidateRect(const Rectl& r) {
    if (viewList)
        viewList->InvalidateRect(r);
}

void ScrollS::FillRect(const Rectl& r, const ColourWithInverse& c) {
    if (viewList)
        viewList->FillRect(r, c);
}

// Checks that each line ends where the next one starts; an empty list fails the check.
void ScrollS::CheckLineChain() const {
    bool ok = lines.first != nullptr;
    for (IScrLine* l = lines.first; ok && l && l->next; l = l->next)
        ok = ElemPos(l->endElement, l->endOffset).Matches(ElemPos(l->next->startElement, l->next->startOffset));
    Requirement(ok, "SScSL");
}

// Walks back to the nearest plain line that starts on a paragraph tag, skipping table entries;
// returns null if there is none.
ScrLine* ScrollS::ParagraphStartLine(ScrLine* line) {
    for (IScrLine* l = line; l; l = l->prev)
        if (!l->IsTable() && l->startElement && l->startElement->GetTypeCode() == BlQKType::kParagr)
            return static_cast<ScrLine*>(l);
    return nullptr;
}

BlQKTagParagr* ScrollS::ParagraphOfLine(ScrLine* line) {
    ScrLine* l = ParagraphStartLine(line);
    return l ? static_cast<BlQKTagParagr*>(l->startElement) : nullptr;
}

// The sum of the lines' signatures, wrapping modulo 2^32, so a change in any line usually changes
// the result.
u32 ScrollS::Signature() const {
    u32 s = 0;
    for (IScrLine* l = lines.first; l; l = l->next)
        s += l->Signature();
    return s;
}

ScrLine* ScrollS::FirstLine() const { return static_cast<ScrLine*>(lines.first); }
ScrLine* ScrollS::LastLine() const { return static_cast<ScrLine*>(lines.last); }

// Counted by walking the list, since no count is stored.
i32 ScrollS::LineCount() const {
    i32 n = 0;
    for (IScrLine* l = lines.first; l; l = l->next)
        ++n;
    return n;
}
