/*
 * Answers questions about a line's ends and its paragraph, compares line starts, and carries style
 * state over runs of lines. After the element chain splits or joins an element, it moves line
 * starts and ends so that a line never ends at offset 0 and each line starts where the one before
 * it ends.
 */
#include "view/LineHelpers.h"

#include "document/BlQK.h"
#include "document/BlQKTagParagr.h"
#include "document/CharStyleIndex.h"
#include "document/DefaultStyles.h"
#include "document/StyleParagr.h"
#include "foundation/Requirement.h"
#include "view/IScrLine.h"
#include "view/ScrLine.h"

namespace {

u32 Type(const BlQK* e) { return e ? e->GetTypeCode() : 0; }

// Where a run that ends at (e, offset) continues: the next element's start
// when the offset is at e's end and e has a successor.
void Continue(BlQK*& e, u32& offset) {
    // Only at e's end with a successor; at any other offset, or without a next element, the place
    // stays.
    if (e && offset == e->GetLength() && e->next) {
        e = e->next;
        offset = 0;
    }
}

}  // namespace

CharStyle LayoutStartCharStyle() {
    return defaultStyles ? defaultStyles->styleRef.GetCharStyle() : CharStyleIndex(0).Get();
}

const StyleParagr& PlainParagraphStyle() {
    static const StyleParagr plain;
    return plain;
}

bool StartsParagraph(const IScrLine* line) { return Type(line->startElement) == BlQKType::kParagr; }
bool EndsParagraph(const IScrLine* line) { return Type(line->endElement) == BlQKType::kParagrEnd; }
bool EndsWithoutParagraphEnd(const IScrLine* line) { return !EndsParagraph(line); }
bool IsNotFrameEndLine(const IScrLine* line) {
    return line->startElement && Type(line->startElement) != BlQKType::kFrameEnd;
}

// Table lines are passed over; every other line is taken to be a ScrLine for the cast.
ScrLine* FindParagraphStartLine(IScrLine* line) {
    for (IScrLine* l = line; l; l = l->prev)
        if (!l->IsTable() && StartsParagraph(l))
            return static_cast<ScrLine*>(l);
    return nullptr;
}

BlQKTagParagr* FindLineParagraph(IScrLine* line) {
    ScrLine* l = FindParagraphStartLine(line);
    return l ? static_cast<BlQKTagParagr*>(l->startElement) : nullptr;
}

bool StartPositionLess(const IScrLine* a, const IScrLine* b) { return a->StartOrdinal() < b->StartOrdinal(); }
bool StartPositionLessOrEqual(const IScrLine* a, const IScrLine* b) {
    return a->StartOrdinal() <= b->StartOrdinal();
}
// Compares element and offset, not ordinals: a start at one element's end and one at the next
// element's start are not equal.
bool StartPositionEqual(const IScrLine* a, const IScrLine* b) {
    return a->startElement == b->startElement && a->startOffset == b->startOffset;
}

// last is included; when last is null or never reached, the run goes on to the list end.
void ApplyToElementRun(CharStyle& style, IScrLine* first, IScrLine* last) {
    for (IScrLine* l = first; l; l = l->next) {
        l->AdvanceStyle(style);
        if (l == last)
            break;
    }
}

void ReplayStylesOverRun(CharStyleStack& stack, IScrLine* first, IScrLine* last) {
    for (IScrLine* l = first; l; l = l->next) {
        l->ReplayStyles(stack);
        if (l == last)
            break;
    }
}

void AdvanceStyleIndexOverRun(CharStyleIndex& index, IScrLine* first, IScrLine* last) {
    for (IScrLine* l = first; l; l = l->next) {
        l->AdvanceStyleIndex(index);
        if (l == last)
            break;
    }
}

void ReplaceAfterSplit(IScrLine* line, BlQK* e) {
    if (!line || !e)
        return;
    // A start left at its element's end moves to the next element's start.
    if (line->startElement && line->startOffset == line->startElement->GetLength() && line->startElement->next) {
        line->startElement = line->startElement->next;
        line->startOffset = 0;
    }
    const u32 n = e->GetLength();
    BlQK* tail = e->next;
    // For each line from here that ends in e, an end beyond e's new length n moves into the tail,
    // at the old offset minus n. With e cut from 10 positions to 6, an end at 9 becomes offset 3
    // of the tail.
    for (IScrLine* l = line; l && l->endElement == e; l = l->next) {
        Requirement(l->endOffset >= n, "a106");
        if (l->endOffset < n || !tail)
            break;
        BlQK* at = tail;
        u32 offset = l->endOffset - n;
        if (l->next) {
            Continue(at, offset);
            l->next->startElement = at;
            l->next->startOffset = offset;
        }
        l->endElement = at;
        l->endOffset = offset;
        // An end at exactly n lands on offset 0 of the tail, so it is put back as the end of e at
        // n.
        if (l->endOffset == 0 && l->endElement->prev) {
            l->endElement = l->endElement->prev;
            l->endOffset = l->endElement->GetLength();
        }
    }
}

void ReplaceAfterJoin(IScrLine* line, BlQK* p, BlQK* e, u32 shift) {
    if (!line)
        return;
    // e's positions come after p's shift positions: with p at 4 positions before the join, offset
    // 2 of e becomes offset 6 of p.
    if (line->startElement == e) {
        line->startElement = p;
        line->startOffset += shift;
    }
    for (IScrLine* l = line; l; l = l->next) {
        if (l->endElement == e) {
            l->endElement = p;
            l->endOffset += shift;
        }
        // Every following line, up to the list end, restarts where the line before it now ends.
        if (l->next) {
            BlQK* at = l->endElement;
            u32 offset = l->endOffset;
            Continue(at, offset);
            l->next->startElement = at;
            l->next->startOffset = offset;
        }
    }
}
