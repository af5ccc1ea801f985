/*
 * Walks a position across one screen line, keeping its pixel point and the character style stack
 * in step with the document position. Init seats the iterator on a line, and ToLineStart resets
 * the point, the position and the styles from that line. The stepping methods move the position
 * and shift point_.x by what the current element measures on the graphics context, passing the
 * style stack along to the element. The line's start element and offset and its end element and
 * offset bound every move. MoveToPoint and MoveToOrdinal are built on StepForward and StepBack,
 * and PaintPart uses them to find the first part to paint before walking boundaries to the clip's
 * right edge.
 */
#include "view/ScrLine_Iter.h"

#include "document/BlQK.h"
#include "document/DefaultStyles.h"
#include "foundation/Rectl.h"
#include "foundation/Requirement.h"
#include "graphics/GrCont.h"
#include "view/ScrLine.h"

ScrLine_Iter::ScrLine_Iter(GrCont* gc) : gc_(gc) {}

// The context itself is never copied, so the requirement checks that both iterators share one gc_.
// The place base and the style stack are then copied separately.
ScrLine_Iter& ScrLine_Iter::operator=(const ScrLine_Iter& other) {
    if (this == &other)
        return *this;
    Requirement(gc_ == other.gc_, "SLIo=");
    ScrLine_IterPlace::operator=(other);
    styles_.Assign(other.styles_);
    return *this;
}

void ScrLine_Iter::Init(ScrLine* line, POINT origin, const StyleParagr* paragraphStyle) {
    Requirement(line != nullptr, "SLIiSLI_0");
    // On a null line nothing changes, so line_ keeps whatever it held before.
    if (!line)
        return;
    line_ = line;
    origin_ = origin;
    paragraphStyle_ = paragraphStyle;
    ToLineStart();
}

void ScrLine_Iter::ToLineStart() {
    if (!line_)
        return;
    // The point starts at the line's x plus the origin, below its spaceAbove: origin (10,200), x 4
    // and spaceAbove 3 give (14,203).
    point_ = {origin_.x + line_->x, origin_.y + line_->spaceAbove};
    pos_ = ElemPos(line_->startElement, line_->startOffset);
    startStyle_ = line_->StartStyle();
    // The style stack is reset to the line's start index so that it matches the styles in effect
    // at startElement/startOffset.
    styles_.ResetIndex(line_->startStyle);
}

bool ScrLine_Iter::OnEndElement() const { return line_ && pos_.element == line_->endElement; }
bool ScrLine_Iter::OnStartElement() const { return line_ && pos_.element == line_->startElement; }

// Moves point_.x right over the characters from..to of the current element. The element measures
// them with the current styles and may update the stack.
void ScrLine_Iter::Advance(u32 from, u32 to) {
    i32 x = point_.x;
    pos_.element->AdvanceXOverPart(from, to, &x, &styles_, gc_);
    point_.x = x;
}

void ScrLine_Iter::Retreat(u32 from, u32 to) {
    i32 x = point_.x;
    pos_.element->RetreatXOverPart(from, to, &x, &styles_, gc_);
    point_.x = x;
}

// This must start at the line start. Rather than stepping, it replays the line's styles into the
// stack and adds ContentWidth in one move.
void ScrLine_Iter::JumpToLineEnd() {
    if (!line_)
        return;
    Requirement(AtLineStart(), "SLIjF");
    pos_ = ElemPos(line_->endElement, line_->endOffset);
    line_->ReplayStyles(styles_);
    point_.x += line_->ContentWidth();
}

// On the line's end element the line stops inside it at endOffset. Any other element runs to its
// full length.
u32 ScrLine_Iter::ElementEndOffset() const {
    if (!pos_.element)
        return 0;
    return OnEndElement() ? line_->endOffset : pos_.element->GetLength();
}

// The ordinal is the element's position plus the offset: position 120 with offset 5 gives 125.
u32 ScrLine_Iter::Ordinal() const { return pos_.element ? pos_.element->position + pos_.offset : 0; }

// On the end element this moves only to endOffset. Elsewhere it measures the rest of the element
// and lands at offset 0 of the next one. With no next element it stays at the element's end, and
// it reports true only if it measured something.
bool ScrLine_Iter::NextBoundary() {
    if (!pos_.element)
        return false;
    if (OnEndElement()) {
        if (pos_.offset >= line_->endOffset)
            return false;
        Advance(pos_.offset, line_->endOffset);
        pos_.offset = line_->endOffset;
        return true;
    }
    const u32 len = pos_.element->GetLength();
    bool stepped = false;
    if (pos_.offset < len) {
        Advance(pos_.offset, len);
        stepped = true;
    }
    if (pos_.element->next) {
        pos_ = ElemPos(pos_.element->next, 0);
        return true;
    }
    if (!stepped)
        return false;
    pos_.offset = len;
    return true;
}

// Unlike NextBoundary, this never moves within the end element or past the last element.
bool ScrLine_Iter::NextElement() {
    if (!pos_.element || OnEndElement() || !pos_.element->next)
        return false;
    const u32 len = pos_.element->GetLength();
    if (pos_.offset < len)
        Advance(pos_.offset, len);
    pos_ = ElemPos(pos_.element->next, 0);
    return true;
}

// On the start element this retreats only as far as startOffset. Elsewhere it goes first to offset
// 0 of the current element. From there it goes to the start of the previous element, or to
// startOffset if that element is the line's start, measuring back over the whole part.
bool ScrLine_Iter::PrevBoundary() {
    if (!pos_.element)
        return false;
    if (OnStartElement()) {
        if (line_->startOffset < pos_.offset) {
            Retreat(line_->startOffset, pos_.offset);
            pos_.offset = line_->startOffset;
            return true;
        }
        return false;
    }
    if (pos_.offset > 0) {
        Retreat(0, pos_.offset);
        pos_.offset = 0;
        return true;
    }
    BlQK* p = pos_.element->prev;
    if (!p)
        return false;
    const u32 from = p == line_->startElement ? line_->startOffset : 0;
    pos_ = ElemPos(p, from);
    Retreat(from, p->GetLength());
    return true;
}

// Each StepOver moves the offset and x by one step. Elements of length 0 or 1 are crossed whole.
// After the last step of a longer element the position moves to offset 0 of the next one, so it
// rests at an element's end only when no next element exists.
bool ScrLine_Iter::StepForward() {
    BlQK* e = pos_.element;
    if (!e)
        return false;
    const u32 len = e->GetLength();
    i32 x = point_.x;
    if (OnEndElement()) {
        if (pos_.offset >= line_->endOffset)
            return false;
        e->StepOver(&pos_.offset, &x, &styles_, gc_);
        point_.x = x;
        return true;
    }
    if (len <= 1) {
        if (e->next) {
            // At offset 1 the element has already been crossed, so the position just moves on to
            // the next element.
            if (pos_.offset == 0)
                e->StepOver(&pos_.offset, &x, &styles_, gc_);
            point_.x = x;
            pos_ = ElemPos(e->next, 0);
            return true;
        }
        if (pos_.offset == len)
            return false;
        e->StepOver(&pos_.offset, &x, &styles_, gc_);
        point_.x = x;
        pos_.offset = len;
        return true;
    }
    if (pos_.offset >= len) {
        if (!e->next)
            return false;
        pos_ = ElemPos(e->next, 0);
        return true;
    }
    e->StepOver(&pos_.offset, &x, &styles_, gc_);
    point_.x = x;
    if (pos_.offset >= len && e->next)
        pos_ = ElemPos(e->next, 0);
    return true;
}

// At offset 0 of an element that is not the line's start, it tries one step back from the end of
// the previous element. It does this by recursion, which also passes over empty elements. On
// failure the saved position is restored, so a false return leaves the position unchanged.
bool ScrLine_Iter::StepBack() {
    BlQK* e = pos_.element;
    if (!e)
        return false;
    i32 x = point_.x;
    if (OnStartElement()) {
        if (pos_.offset <= line_->startOffset)
            return false;
        e->StepBackOver(&pos_.offset, &x, &styles_, gc_);
        point_.x = x;
        return true;
    }
    if (pos_.offset > 0) {
        e->StepBackOver(&pos_.offset, &x, &styles_, gc_);
        point_.x = x;
        return true;
    }
    if (!e->prev)
        return false;
    const ElemPos here = pos_;
    pos_ = ElemPos(e->prev, e->prev->GetLength());
    if (StepBack())
        return true;
    pos_ = here;
    return false;
}

bool ScrLine_Iter::AtLineEnd() const {
    return line_ && pos_.element == line_->endElement && pos_.offset == line_->endOffset;
}

// Requires the line's endOffset to be nonzero.
bool ScrLine_Iter::AtEnd() const {
    if (line_)
        Requirement(line_->endOffset != 0, "SLIaE");
    return AtLineEnd();
}

bool ScrLine_Iter::AtLineStart() const {
    return line_ && pos_.element == line_->startElement && pos_.offset == line_->startOffset;
}

// Measures from the point over the rest of the element in the current style. With no element it
// gives an empty rectangle at the point.
bool ScrLine_Iter::ElementRestRect(Rectl& r) {
    if (!pos_.element) {
        r.Set(point_.x, point_.y, point_.x, point_.y);
        return false;
    }
    const u32 len = pos_.element->GetLength();
    const CharStyle* s = Style();
    const i32 w = pos_.element->GetWidthOfPart(pos_.offset, len, s, gc_);
    const i32 h = pos_.element->GetHeightOfPart(pos_.offset, len, s, gc_);
    r.Set(point_.x, point_.y, point_.x + w, point_.y + h);
    return true;
}

// The y coordinate is ignored. Going right, it oversteps and then backs off once, so it rests on
// the step whose left edge is at or before x. With steps at 0, 8 and 16 and x 12, it reaches 16
// and then returns to 8.
void ScrLine_Iter::MoveToPoint(i32 x, i32) {
    if (x < point_.x) {
        while (x < point_.x && StepBack()) {
        }
        return;
    }
    while (point_.x < x && StepForward()) {
    }
    if (point_.x > x)
        StepBack();
}

// A step can cover several ordinals. Moving back, the position stops at the first ordinal at or
// below the target; moving forward, at the first at or above it.
void ScrLine_Iter::MoveToOrdinal(u32 ordinal) {
    if (ordinal < Ordinal()) {
        while (StepBack() && ordinal < Ordinal()) {
        }
        return;
    }
    while (Ordinal() < ordinal && StepForward()) {
    }
}

bool ScrLine_Iter::InsideElement() const {
    return pos_.element && pos_.offset != 0 && pos_.offset != pos_.element->GetLength();
}

// The line metrics are read before the position is reset. The background is filled left of the
// first part, and each part is painted from the offset to ElementEndOffset. Past the line end, the
// band is filled up to clip.right.
void ScrLine_Iter::PaintPart(const Rectl& clip) {
    if (!line_)
        return;
    const i32 total = line_->Height();
    const i32 tallest = line_->ContentHeight();
    const i32 descent = line_->Descent();
    ToLineStart();
    MoveToPoint(clip.left, clip.top);
    if (!pos_.element)
        return;
    const i32 top = origin_.y;
    // The fill starts at origin_.y and uses the full Height, so it covers spaceAbove as well.
    if (clip.left < point_.x && defaultStyles)
        gc_->FillRect(Rectl(clip.left, top, point_.x, top + total), defaultStyles->background);
    while (point_.x < clip.right) {
        if (AtLineEnd()) {
            if (defaultStyles)
                gc_->FillRect(Rectl(point_.x, top, clip.right, top + total), defaultStyles->background);
            return;
        }
        pos_.element->Paint(pos_.offset, ElementEndOffset(), &point_, tallest, descent, Style(), paragraphStyle_, gc_);
        if (!NextBoundary())
            return;
    }
}

// Origin and point move together, so the position within the line is kept.
void ScrLine_Iter::Shift(POINT d) {
    origin_.x += d.x;
    origin_.y += d.y;
    point_.x += d.x;
    point_.y += d.y;
}

// From a paragraph end, which must sit at offset 1, this moves back past that element. It then
// keeps moving back past elements that are neither content nor a paragraph tag. It stops at offset
// 0 of the first element after such an element, or at the line start.
void ScrLine_Iter::BeforeParagraphEnd() {
    if (!pos_.element || pos_.element->GetTypeCode() != BlQKType::kParagrEnd)
        return;
    Requirement(pos_.offset == 1, "SLImEPR");
    if (!PrevElement())
        return;
    for (;;) {
        BlQK* before = pos_.element->prev;
        if (!before || before->GetTypeCode() == BlQKType::kParagr || before->IsContent())
            return;
        if (!PrevElement())
            return;
    }
}
