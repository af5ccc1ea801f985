/*
 * Moves a position through one cell's laid-out lines by pairing a line cursor (which line, and
 * where its top-left corner is) with a text-line iterator (where inside that line). Every change
 * of line goes through SeatLine, which restarts the inner iterator at the new line's start, so
 * both parts agree. Offsets move the base point, the cursor origin and the inner iterator
 * together. PaintClipped also moves the iterator while it draws.
 */
#include "view/CellContentIter.h"

#include "document/BlQK.h"
#include "document/BlQKTagParagr.h"
#include "document/DefaultStyles.h"
#include "document/ISndBlock.h"
#include "foundation/Requirement.h"
#include "graphics/GrCont.h"
#include "view/ScrLine.h"
#include "view/ScrollS.h"

CellContentIter::CellContentIter(GrCont* gc) : iter_(gc) {}

// Re-seats the inner iterator at the start of the current line, at the cursor's origin. It uses
// the style of the line's paragraph tag when there is one, and otherwise the line's own paragraph
// style. With no line it leaves the inner iterator as it was.
void CellContentIter::SeatLine() {
    ScrLine* l = CurrentLine();
    if (!l)
        return;
    BlQKTagParagr* p = ScrollS::ParagraphOfLine(l);
    iter_.Init(l, cursor_.origin, p ? p->GetParagrStyle() : l->ParagraphStyle());
}

void CellContentIter::Init(ScrollS* owner, POINT basePoint) {
    owner_ = owner;
    base_ = basePoint;
    IScrLine* first = owner ? owner->lines.first : nullptr;
    // When the requirement fails, the cursor is still initialised, but with no line; methods that
    // check cursor_.line then return early.
    Requirement(first && !first->IsTable(), "not built");
    cursor_.Init(first && !first->IsTable() ? first : nullptr, basePoint);
    SeatLine();
}

// All three positions shift together, so Offset never changes which line or element the iterator
// is on.
void CellContentIter::Offset(i32 dx, i32 dy) {
    base_.x += dx;
    base_.y += dy;
    cursor_.origin.x += dx;
    cursor_.origin.y += dy;
    iter_.Shift(POINT{dx, dy});
}

void CellContentIter::MoveBaseTo(POINT p) { Offset(p.x - base_.x, p.y - base_.y); }

ScrLine* CellContentIter::CurrentLine() const { return static_cast<ScrLine*>(cursor_.line); }

bool CellContentIter::NextLine() {
    if (!cursor_.Next())
        return false;
    SeatLine();
    return true;
}

bool CellContentIter::PrevLineStart() {
    if (!cursor_.Prev())
        return false;
    SeatLine();
    return true;
}

// Unlike PrevLineStart, this lands at the end of the previous line.
bool CellContentIter::PrevLine() {
    if (!PrevLineStart())
        return false;
    iter_.JumpToLineEnd();
    return true;
}

// When a step reaches the end of the line, it moves on to the next line's start. It still reports
// true if the step itself happened, even on the last line.
bool CellContentIter::StepForward() {
    const bool stepped = iter_.StepForward();
    if (stepped && !iter_.AtEnd())
        return true;
    return NextLine() || stepped;
}

// At a line start it crosses to the previous line's end and then steps back once inside it, so the
// line end is not a stop of its own.
bool CellContentIter::StepBack() {
    if (iter_.StepBack())
        return true;
    if (!PrevLine())
        return false;
    iter_.StepBack();
    return true;
}

bool CellContentIter::NextBoundary() { return iter_.NextBoundary() || NextLine(); }

bool CellContentIter::NextElement() { return iter_.NextElement() || NextLine(); }

// newLine stays null unless the step crossed into another line.
bool CellContentIter::NextElementReportingLine(ScrLine** newLine) {
    *newLine = nullptr;
    if (iter_.NextElement())
        return true;
    if (!NextLine())
        return false;
    *newLine = CurrentLine();
    return true;
}

bool CellContentIter::PrevBoundary() { return iter_.PrevElement() || PrevLine(); }

// If the step back leaves the iterator at the very end of an element, a second step moves it
// further back. The result of that second step is ignored.
bool CellContentIter::PrevBoundaryToStart() {
    if (!PrevBoundary())
        return false;
    BlQK* e = iter_.Element();
    if (e && iter_.Offset() == e->GetLength())
        PrevBoundary();
    return true;
}

bool CellContentIter::StepLine(bool forward) { return forward ? NextLine() : PrevLineStart(); }

void CellContentIter::MoveToY(i32 y) {
    if (!cursor_.line)
        return;
    bool moved = false;
    while (y < cursor_.origin.y && cursor_.Prev())
        moved = true;
    while (!moved && cursor_.origin.y + cursor_.line->Height() <= y && cursor_.Next()) {
    }
    SeatLine();
}

void CellContentIter::MoveToPoint(i32 x, i32 y) {
    MoveToY(y);
    iter_.MoveToPoint(x, y);
}

// Finds the line the same way as MoveToY, then clamps n into that line's ordinal range. Example:
// on a last line covering 10 to 20, an n of 25 becomes 20.
void CellContentIter::MoveToOrdinal(u32 n) {
    if (!cursor_.line)
        return;
    bool moved = false;
    while (n < cursor_.line->StartOrdinal() && cursor_.Prev())
        moved = true;
    if (n < cursor_.line->StartOrdinal())
        n = cursor_.line->StartOrdinal();
    while (!moved && cursor_.line->EndOrdinal() <= n && cursor_.Next()) {
    }
    if (n > cursor_.line->EndOrdinal())
        n = cursor_.line->EndOrdinal();
    SeatLine();
    iter_.MoveToOrdinal(n);
}

// Goes to the last line, then steps by boundaries to that line's end.
void CellContentIter::ToEnd() {
    while (cursor_.Next()) {
    }
    SeatLine();
    while (!iter_.AtLineEnd() && iter_.NextBoundary()) {
    }
}

// Moves back to the nearest line whose first element is a paragraph tag, or to the first line.
void CellContentIter::ToParagraphStartLine() {
    while (cursor_.line && !(cursor_.line->startElement &&
                             cursor_.line->startElement->GetTypeCode() == BlQKType::kParagr) &&
           cursor_.Prev()) {
    }
    SeatLine();
}

void CellContentIter::RestartLine() { iter_.ToLineStart(); }

// On a line that ends with a paragraph end, it backs off before that end and before any
// non-content elements just before it. It stops where the element before is content, the paragraph
// tag, or nothing.
void CellContentIter::ToLineEndBeforeParagraphEnd() {
    iter_.ToLineStart();
    iter_.JumpToLineEnd();
    BlQK* e = iter_.Element();
    if (!e || e->GetTypeCode() != BlQKType::kParagrEnd)
        return;
    iter_.PrevElement();
    for (;;) {
        BlQK* before = iter_.Element() ? iter_.Element()->prev : nullptr;
        if (!before || before->GetTypeCode() == BlQKType::kParagr || before->IsContent())
            break;
        if (!iter_.PrevElement())
            break;
    }
}

// Draws the current line, then walks element by element, drawing each line it enters. It stops
// once the current element covers n or the ordinal has reached n. It returns false when the
// content ends first.
bool CellContentIter::AdvanceOverTo(u32 n) {
    ScrLine* line = CurrentLine();
    if (!line)
        return false;
    line->DrawLine(cursor_.origin, nullptr);
    for (;;) {
        BlQK* e = iter_.Element();
        // An element covers ordinals from position up to, but not including, position plus length.
        if (e && n < e->position + e->GetLength()) {
            Requirement(iter_.Ordinal() <= n, "SSIpIU");
            return true;
        }
        if (iter_.Ordinal() >= n)
            return true;
        ScrLine* entered = nullptr;
        if (!NextElementReportingLine(&entered))
            return false;
        if (entered)
            entered->DrawLine(cursor_.origin, nullptr);
    }
}

// Adds up the heights of the current line and the lines after it until a line starting with a
// paragraph tag. Example: with heights 20 and 18 followed by such a line, *at is 38 below the
// origin and that line is returned.
ScrLine* CellContentIter::ParagraphEndLine(POINT* at) const {
    Requirement(cursor_.line != nullptr, "SIgSLU");
    POINT p = cursor_.origin;
    IScrLine* l = cursor_.line;
    while (l) {
        p.y += l->Height();
        l = l->next;
        if (l && l->startElement && l->startElement->GetTypeCode() == BlQKType::kParagr)
            break;
    }
    if (at)
        *at = p;
    return static_cast<ScrLine*>(l);
}

// A hit counts only at offset 0, so a sound block entered in the middle is passed over.
bool CellContentIter::ToNextSoundBlock() {
    while (NextElement()) {
        BlQK* e = iter_.Element();
        if (e && iter_.Offset() == 0 && dynamic_cast<ISndBlock*>(e))
            return true;
    }
    // The content ended: back to the start of its last paragraph end.
    while (!iter_.AtLineEnd() && iter_.NextBoundary()) {
    }
    iter_.PrevElement();
    BlQK* e = iter_.Element();
    Requirement(e && e->GetTypeCode() == BlQKType::kParagrEnd, "SSIaTN");
    return false;
}

// An empty clip, or a missing owner or context, paints nothing. Content with no lines gets only
// the background. Otherwise it fills above the first drawn line and draws lines until one starts
// at or below the clip's bottom. It fills below the last line only when it ran out of lines.
void CellContentIter::PaintClipped(const Rectl& clip) {
    GrCont* gc = owner_ ? owner_->grCont : nullptr;
    if (!gc || clip.left >= clip.right || clip.top >= clip.bottom)
        return;
    GrContClipGuard guard(*gc, clip);
    if (!cursor_.line) {
        if (defaultStyles)
            gc->FillRect(clip, defaultStyles->background);
        return;
    }
    MoveToY(clip.top);
    if (clip.top < cursor_.origin.y && defaultStyles)
        gc->FillRect(Rectl(clip.left, clip.top, clip.right, cursor_.origin.y), defaultStyles->background);
    for (;;) {
        if (cursor_.origin.y >= clip.bottom)
            return;
        static_cast<ScrLine*>(cursor_.line)->DrawLine(cursor_.origin, nullptr);
        if (!cursor_.Next())
            break;
    }
    // The loop moved the cursor without re-seating, so SeatLine must run before the last line's
    // height is used.
    SeatLine();
    const i32 bottom = cursor_.origin.y + cursor_.line->Height();
    if (bottom < clip.bottom && defaultStyles)
        gc->FillRect(Rectl(clip.left, bottom, clip.right, clip.bottom), defaultStyles->background);
}

// These report 0 when there is no owner or no line.
i32 CellContentIter::WrapWidth() const { return owner_ ? owner_->width : 0; }
i32 CellContentIter::SecondWidth() const { return owner_ ? owner_->secondWidth : 0; }
i32 CellContentIter::LineHeight() const { return cursor_.line ? cursor_.line->Height() : 0; }

u32 CellContentIter::ElementStoredSize() const {
    BlQK* e = iter_.Element();
    return e ? e->GetStoredSize() : 0;
}

ScrLine* CellContentIter::ParagraphStartLine() const { return ScrollS::ParagraphStartLine(CurrentLine()); }

BlQKTagParagr* CellContentIter::Paragraph() const { return ScrollS::ParagraphOfLine(CurrentLine()); }

// Both comparisons use only the inner iterator's ordinal; lines and base points are not compared.
bool CellContentIter::Before(const CellContentIter& a, const CellContentIter& b) {
    return a.iter_.Ordinal() < b.iter_.Ordinal();
}

bool CellContentIter::BeforeOrAt(const CellContentIter& a, const CellContentIter& b) {
    return a.iter_.Ordinal() <= b.iter_.Ordinal();
}
