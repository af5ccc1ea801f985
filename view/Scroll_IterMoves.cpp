// Where the caret may rest and how it moves: units left and right, lines up
// and down, into and out of tables, and on to the next sound block.
#include "document/CharStyle.h"
#include "foundation/Requirement.h"
#include "view/ElementKinds.h"
#include "view/LineHelpers.h"
#include "view/ScrLine.h"
#include "view/Scroll_Iter.h"

using namespace ElementKinds;

namespace {

// The element just before a position: the element itself past its start,
// else the previous one in the chain.
BlQK* ElementBefore(const Scroll_Iter& it) {
    // Null when the position has no element, so callers can test the result with the kind helpers
    // directly.
    BlQK* e = it.Element();
    if (!e)
        return nullptr;
    // At offset 3 of a word this is the word itself; at offset 0 it is the element before the
    // word.
    return it.Offset() > 0 ? e : e->prev;
}

// Whether the element at the position is drawn under the style there: a
// sound block only when it starts a zoom group, tags never.
bool Shown(const Scroll_Iter& it) {
    BlQK* e = it.Element();
    return e && e->ApplyDisplayStyle(it.CurrentStyle());
}

// The caret steps over these sound blocks, because the style at the position does not draw them.
bool OnHiddenSound(const Scroll_Iter& it) { return AsSound(it.Element()) && !Shown(it); }

bool AtElementEnd(const Scroll_Iter& it) {
    BlQK* e = it.Element();
    // The offset-0 test keeps a zero-length element at offset 0 from counting as its own end.
    return e && it.Offset() != 0 && it.Offset() >= e->GetLength();
}

}  // namespace

void Scroll_Iter::NormalizeCaretPosition() {
    BlQK* e = Element();
    // Strictly inside an element the position is already valid.
    if (!e || InsideElement())
        return;
    if (IsParagraphEnd(e)) {
        if (Offset() == 0)
            return;
        // Past a paragraph end's start, go back to its start while the line still has a boundary
        // before it.
        if (inUse_->PrevBoundary())
            return;
        // The paragraph end starts its line.
        if (PrevLineEnd() && Offset() != 0)
            PrevElement();
        return;
    }
    // Table and paragraph tags are passed forward; a document whose layout offers no next boundary
    // here breaks the requirement.
    while (IsTableTag(Element()) || IsParagraphTag(Element())) {
        const bool moved = NextBoundary();
        Requirement(moved, "SLInFC");
        if (!moved)
            break;
    }
    // Style posts and other non-content elements just before the position are stepped back over,
    // so the caret sits right after the last content element.
    for (;;) {
        BlQK* before = ElementBefore(*this);
        if (!before || IsParagraphTag(before) || IsContent(before))
            break;
        if (!PrevElement())
            break;
    }
    // Away from a paragraph start only hidden sound blocks are skipped; at one, every non-content
    // element is skipped to the first content.
    if (!IsParagraphTag(Element()) && !IsParagraphTag(ElementBefore(*this))) {
        while (OnHiddenSound(*this))
            if (!NextElement())
                break;
    } else {
        while (Element() && !IsContent(Element()))
            if (!NextElement())
                break;
    }
}

bool Scroll_Iter::StepRight() {
    BlQK* e = Element();
    if (!e)
        return false;
    if (IsParagraphEnd(e)) {
        // A frame end after this paragraph end marks the document's last paragraph.
        if (Type(e->next) == BlQKType::kFrameEnd)
            return false;
        do {
            if (!NextElement())
                return false;
        } while (!Shown(*this));
        return true;
    }
    if (!StepForward())
        return false;
    if (InsideElement())
        return true;
    // A step landing on an element's end is moved to the next element's start.
    if (AtElementEnd(*this))
        NextElement();
    while (OnHiddenSound(*this))
        if (!NextElement())
            break;
    return true;
}

bool Scroll_Iter::StepLeft() {
    if (InsideElement()) {
        const bool moved = StepBack();
        Requirement(moved, "SImB1A");
        return true;
    }
    BlQK* before = ElementBefore(*this);
    // Just after a paragraph tag, a frame before it means the first paragraph; otherwise walk back
    // to the previous paragraph end.
    if (IsParagraphTag(before)) {
        if (Type(before->prev) == BlQKType::kFrame)
            return false;
        do {
            if (!PrevElementStart())
                return false;
        } while (!IsParagraphEnd(Element()));
        return true;
    }
    if (!StepBack())
        return false;
    if (InsideElement())
        return true;
    // Landing on an element's end means the step crossed into the previous element; one more step
    // enters it.
    if (AtElementEnd(*this)) {
        const bool moved = StepBack();
        Requirement(moved, "SImB1A0");
    }
    while (OnHiddenSound(*this))
        if (!PrevElementStart())
            break;
    return true;
}

bool Scroll_Iter::MoveLine(bool down) {
    // Inside a table, the table iterator moves between its rows first; the line changes only when
    // that fails.
    if (Table_Iter* t = TableIter())
        if (t->MoveVertically(down))
            return true;
    if (!(down ? NextLine() : PrevLine()))
        return false;
    if (Table_Iter* t = TableIter()) {
        if (down) {
            // Entering a table going down stops at its first cell, going up at its last.
            while (!t->InCell())
                if (!t->NextBoundary())
                    break;
        } else {
            t->JumpToLineEnd();
            while (!t->InCell())
                if (!t->Retreat())
                    break;
        }
    }
    return true;
}

void Scroll_Iter::MoveByLines(i32 n) {
    const bool down = n > 0;
    // Failed moves at the document's ends are ignored, so there are always |n| attempts; n = -3
    // gives three moves up.
    for (i32 k = down ? n : -n; k > 0; --k)
        MoveLine(down);
    while (IsParagraphTag(Element()) || Type(Element()) == BlQKType::kStylePost)
        if (!NextBoundary())
            break;
}

bool Scroll_Iter::ToNextParagraph() {
    for (;;) {
        // Returning false, lines may already have been passed.
        if (!MoveLine(true))
            return false;
        ScrLine* line = CurrentScrLine();
        Requirement(line != nullptr, "SImTNP0");
        if (line && StartsParagraph(line))
            break;
    }
    Requirement(IsParagraphTag(Element()), "SImTNP1");
    return true;
}

void Scroll_Iter::ToNextTableRow() {
    Table_Iter* t = TableIter();
    Requirement(t != nullptr, "SIgNTTB0");
    if (!t)
        return;
    t->ToRowBlockEndAndOn();
    if (t->State() != Table_Iter::kTableEnd && t->State() != Table_Iter::kPast)
        return;
    // When the row move leaves the table, go on to the next content element.
    while (!IsContent(Element()))
        if (!NextBoundary())
            break;
    Requirement(!InTable() || TableIter()->State() == Table_Iter::kPast, "SIgNTTB1");
}

void Scroll_Iter::ToTableRowStart() {
    Table_Iter* t = TableIter();
    if (!t)
        return;
    t->ToRowBlockStartOrTable();
    if (t->State() != Table_Iter::kTableTag)
        return;
    // When the table tag is reached, step back to an element start, which must be the paragraph
    // end before the table.
    do {
        if (!PrevElement())
            break;
    } while (Offset() != 0);
    Requirement(IsParagraphEnd(Element()), "SIgTBTR");
}

bool Scroll_Iter::ToNextSoundBlock() {
    for (;;) {
        // At the last line's end no further boundary exists, so the walk ends there.
        if (cursor_.line && !cursor_.line->next && inUse_ && inUse_->AtLineEnd())
            break;
        if (!NextBoundary())
            break;
        if (Offset() != 0)
            continue;
        if (AsSound(Element()))
            return true;
    }
    // Failing, back off unshown elements and onto an element start, which must be the last
    // paragraph end.
    while (Element() && !Shown(*this))
        if (!PrevElement())
            break;
    while (Offset() != 0)
        if (!PrevElement())
            break;
    Requirement(IsParagraphEnd(Element()), "SIaTN");
    return false;
}
