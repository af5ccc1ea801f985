/*
 * A position in the laid-out document. cursor_ walks the chain of screen lines together with each
 * line's origin. One of two inner iterators, lineIter_ for text lines and tableIter_ for table
 * lines, is seated on the current line and moves within it; inUse_ points at the active one. Most
 * moves try inUse_ first and otherwise step cursor_ to a neighbouring line and reseat through
 * SeatOnLine. Positions can be set from a document point, an ordinal or a line. base_ is the
 * origin that MoveBasePoint shifts every coordinate by. The owner's lines must be built before the
 * iterator is placed.
 */
#include "view/Scroll_Iter.h"

#include "document/BlQK.h"
#include "document/BlQKTagParagr.h"
#include "document/ChainPositions.h"
#include "document/DataQK.h"
#include "document/DefaultStyles.h"
#include "document/StyleTables.h"
#include "foundation/Requirement.h"
#include "graphics/GrCont.h"
#include "view/LineHelpers.h"
#include "view/ScrLine.h"
#include "view/ScrTable.h"
#include "view/Scroll.h"

namespace {

// Height of a caret on a table position outside the cells.
constexpr i32 kTableCaretHeight = 14;

}  // namespace

Scroll_Iter::Scroll_Iter(Scroll* owner)
    : owner_(owner), lineIter_(owner ? owner->gc : nullptr), tableIter_(owner) {}

// inUse_ is pointed at this copy's own member. Copying the pointer would leave it aimed at the
// other object's iterator.
Scroll_Iter::Scroll_Iter(const Scroll_Iter& other)
    : owner_(other.owner_),
      base_(other.base_),
      cursor_(other.cursor_),
      lineIter_(other.lineIter_),
      tableIter_(other.tableIter_) {
    inUse_ = nullptr;
    if (other.inUse_ == &other.lineIter_)
        inUse_ = &lineIter_;
    else if (other.inUse_ == &other.tableIter_)
        inUse_ = &tableIter_;
}

Scroll_Iter& Scroll_Iter::operator=(const Scroll_Iter& other) {
    if (this == &other)
        return *this;
    owner_ = other.owner_;
    base_ = other.base_;
    cursor_ = other.cursor_;
    lineIter_ = other.lineIter_;
    // The copy walks with its own table iterator, never the other's.
    tableIter_ = other.tableIter_;
    // Same repointing as in the copy constructor, after every member has been copied.
    inUse_ = nullptr;
    if (other.inUse_ == &other.lineIter_)
        inUse_ = &lineIter_;
    else if (other.inUse_ == &other.tableIter_)
        inUse_ = &tableIter_;
    return *this;
}

void Scroll_Iter::SetToDocumentStart(Scroll* owner) {
    owner_ = owner;
    base_ = {0, 0};
    // The requirement reports an unbuilt scroll, and the check below returns so that the cursor is
    // not touched.
    Requirement(owner && owner->lines.first, "not built");
    if (!owner || !owner->lines.first)
        return;
    cursor_.Init(owner->lines.first, base_);
    SeatOnLine(cursor_.line, cursor_.origin);
}

void Scroll_Iter::SetToFirstLine(Scroll* owner, POINT base) {
    // The owner must be the one already held; only the base point changes.
    Requirement(owner == owner_, "SIiSI");
    base_ = base;
    Requirement(owner_ && owner_->lines.first, "not built");
    if (!owner_ || !owner_->lines.first)
        return;
    cursor_.Init(owner_->lines.first, base_);
    SeatOnLine(cursor_.line, cursor_.origin);
}

void Scroll_Iter::ResetToStartLike(const Scroll_Iter& other) { SetToFirstLine(other.owner_, other.base_); }

void Scroll_Iter::SeatOnLine(IScrLine* line, POINT origin) {
    // A null line leaves inUse_ as it was.
    if (!line)
        return;
    if (line->IsTable()) {
        tableIter_.Init(static_cast<ScrTable*>(line), origin);
        inUse_ = &tableIter_;
        return;
    }
    // Text lines are seated with their paragraph's style, or with null when no paragraph is found.
    BlQKTagParagr* paragraph = FindLineParagraph(line);
    lineIter_.Init(static_cast<ScrLine*>(line), origin, paragraph ? paragraph->GetParagrStyle() : nullptr);
    inUse_ = &lineIter_;
}

bool Scroll_Iter::NextLine() {
    // At the chain's end this returns false and the iterator stays where it was.
    if (!cursor_.Next())
        return false;
    SeatOnLine(cursor_.line, cursor_.origin);
    return true;
}

bool Scroll_Iter::PrevLine() {
    if (!cursor_.Prev())
        return false;
    SeatOnLine(cursor_.line, cursor_.origin);
    return true;
}

bool Scroll_Iter::PrevLineEnd() {
    // Lands on the end of the previous line rather than its start, for moves backward.
    if (!PrevLine())
        return false;
    if (inUse_)
        inUse_->JumpToLineEnd();
    return true;
}

bool Scroll_Iter::PrevLineInCell() { return PrevLine(); }

bool Scroll_Iter::NextBoundary() {
    if (inUse_ && inUse_->NextBoundary())
        return true;
    return NextLine();
}

bool Scroll_Iter::NextElement() {
    if (inUse_ && inUse_->NextElement())
        return true;
    return NextLine();
}

// *line is set only when a line was crossed; a move within the current line leaves it null.
bool Scroll_Iter::NextBoundaryReportLine(ScrLine** line) {
    *line = nullptr;
    if (inUse_ && inUse_->NextBoundary())
        return true;
    if (!NextLine())
        return false;
    *line = CurrentScrLine();
    return true;
}

bool Scroll_Iter::NextElementReportLine(ScrLine** line) {
    *line = nullptr;
    if (inUse_ && inUse_->NextElement())
        return true;
    if (!NextLine())
        return false;
    *line = CurrentScrLine();
    return true;
}

bool Scroll_Iter::PrevElement() {
    if (inUse_ && inUse_->PrevElement())
        return true;
    return PrevLineEnd();
}

// After landing at the previous line's end, a nonzero offset means that point is inside an
// element, so one more step back reaches the element's start.
bool Scroll_Iter::PrevElementStart() {
    if (inUse_ && inUse_->PrevBoundary())
        return true;
    if (!PrevLineEnd())
        return false;
    if (Offset() != 0)
        PrevElement();
    return true;
}

bool Scroll_Iter::StepForward() {
    // A step that reaches the line's end counts as leaving the line, so the position moves to the
    // next line's start instead.
    if (inUse_ && inUse_->StepForward() && !inUse_->AtEnd())
        return true;
    return NextLine();
}

bool Scroll_Iter::StepBack() {
    if (inUse_ && inUse_->StepBack())
        return true;
    if (!PrevLineEnd())
        return false;
    // A text line's end is the boundary just left, so one unit further; a
    // table's end is its end tag, already one unit before that boundary.
    if (inUse_ && inUse_ != &tableIter_)
        inUse_->StepBack();
    return true;
}

void Scroll_Iter::ToLineStart() { SeatOnLine(cursor_.line, cursor_.origin); }

void Scroll_Iter::ToLineEnd() {
    SeatOnLine(cursor_.line, cursor_.origin);
    if (!inUse_)
        return;
    // Goes to the line's end, then before a paragraph end there, if any.
    inUse_->JumpToLineEnd();
    inUse_->BeforeParagraphEnd();
}

void Scroll_Iter::ToDocumentStart() {
    // Rewinds to the first line, then passes the leading elements that are not content.
    while (cursor_.Prev()) {
    }
    ToLineStart();
    while (Element() && !Element()->IsContent())
        if (!NextBoundary())
            break;
}

void Scroll_Iter::ToDocumentEnd() {
    while (cursor_.Next()) {
    }
    ToLineEnd();
}

POINT Scroll_Iter::Point() const { return inUse_ ? inUse_->Point() : cursor_.origin; }

// x is not used. The walk goes up or down from the current line until y falls within [origin.y,
// origin.y + height), and stops at the first or last line when y is out of range.
void Scroll_Iter::SetToLineAt(i32, i32 y) {
    Requirement(inUse_ != nullptr, "check");
    if (!inUse_ || !cursor_.line)
        return;
    if (y < cursor_.origin.y) {
        while (y < cursor_.origin.y && cursor_.Prev()) {
        }
    } else {
        while (cursor_.origin.y + cursor_.line->Height() <= y && cursor_.Next()) {
        }
    }
    SeatOnLine(cursor_.line, cursor_.origin);
}

void Scroll_Iter::SetToPoint(i32 x, i32 y) {
    Requirement(inUse_ != nullptr, "check");
    if (!inUse_ || !cursor_.line)
        return;
    if (y < cursor_.origin.y) {
        while (y < cursor_.origin.y && cursor_.Prev()) {
        }
        if (y < cursor_.origin.y)
            y = cursor_.origin.y;
    } else {
        while (cursor_.origin.y + cursor_.line->Height() <= y && cursor_.Next()) {
        }
        // A y below the last line becomes that line's last row. Example: origin 500, height 20, y
        // 600 gives y = 519. A y above the first line becomes its top.
        if (cursor_.origin.y + cursor_.line->Height() <= y)
            y = cursor_.origin.y + cursor_.line->Height() - 1;
    }
    SeatOnLine(cursor_.line, cursor_.origin);
    if (inUse_)
        inUse_->MoveToPoint(x, y);
}

u32 Scroll_Iter::Ordinal() const { return inUse_ ? inUse_->Ordinal() : 0; }

void Scroll_Iter::SetToOrdinal(u32 n) {
    if (!cursor_.line) {
        Requirement(false, "check");
        return;
    }
    // An ordinal before the first line clamps to that line's start.
    if (n < cursor_.line->StartOrdinal()) {
        while (n < cursor_.line->StartOrdinal() && cursor_.Prev()) {
        }
        if (n < cursor_.line->StartOrdinal())
            n = cursor_.line->StartOrdinal();
    } else {
        // Far ahead, whole groups of lines are passed at once while the
        // positions are exact (then the lines' ordinals only grow).
        const ChainPositions* blocks = owner_ && owner_->document ? owner_->document->Positions() : nullptr;
        if (blocks && blocks->Exact() && cursor_.line->lineGroup)
            owner_->SkipLinesTowards(n, cursor_);
        // A line is passed when its EndOrdinal is at most n, so an n equal to a line's end lands
        // on the next line. Past the last line, n clamps to that line's end.
        while (cursor_.line->EndOrdinal() <= n && cursor_.Next()) {
        }
        if (cursor_.line->EndOrdinal() < n)
            n = cursor_.line->EndOrdinal();
    }
    SeatOnLine(cursor_.line, cursor_.origin);
    Requirement(inUse_ != nullptr, "check");
    if (inUse_)
        inUse_->MoveToOrdinal(n);
}

void Scroll_Iter::MoveBasePoint(POINT base) {
    // Every coordinate moves by the difference of the bases. Example: base (0,0) to (10,40) moves
    // the line origin and the inner iterator by (10,40).
    const POINT d{base.x - base_.x, base.y - base_.y};
    cursor_.origin.x += d.x;
    cursor_.origin.y += d.y;
    if (inUse_)
        inUse_->Shift(d);
    base_ = base;
}

ScrLine* Scroll_Iter::CurrentScrLine() const {
    // Inside a table the text line is the cell's line; a table line with no cell line gives null.
    if (inUse_ == &tableIter_)
        return tableIter_.CurrentScrLine();
    if (!cursor_.line || cursor_.line->IsTable())
        return nullptr;
    return static_cast<ScrLine*>(cursor_.line);
}

i32 Scroll_Iter::ScrollTargetY() const { return InTable() ? tableIter_.ScrollTargetY() : cursor_.origin.y; }

i32 Scroll_Iter::ScrollTargetBottom() const {
    ScrLine* l = CurrentScrLine();
    // A text line gives the point plus the line's content height; otherwise the table target plus
    // 14.
    return l ? Point().y + l->ContentHeight() : ScrollTargetY() + kTableCaretHeight;
}

i32 Scroll_Iter::CaretHeight() const {
    ScrLine* l = CurrentScrLine();
    Requirement(l != nullptr, "SIgCH");
    // Without a text line the height of the table caret, 14, is used.
    return l ? l->ContentHeight() : kTableCaretHeight;
}

i32 Scroll_Iter::SpaceAbove() const {
    ScrLine* l = CurrentScrLine();
    return l ? l->SpaceAbove() : 0;
}

i32 Scroll_Iter::LineHeight() const {
    ScrLine* l = CurrentScrLine();
    return l ? l->Height() : 0;
}

i32 Scroll_Iter::TallestHeight() const {
    ScrLine* l = CurrentScrLine();
    return l ? l->ContentHeight() : 0;
}

i32 Scroll_Iter::WrapWidth() const { return owner_ ? owner_->width : 0; }

// Looks up the first line of the paragraph from the current line.
ScrLine* Scroll_Iter::CurrentParagraphFirstLine() const { return FindParagraphStartLine(cursor_.line); }

BlQKTagParagr* Scroll_Iter::CurrentParagraph() const {
    if (InCell())
        return tableIter_.CurrentParagraph();
    return FindLineParagraph(cursor_.line);
}

const StyleParagr* Scroll_Iter::CurrentParagraphStyle() const {
    BlQKTagParagr* p = CurrentParagraph();
    return p ? p->GetParagrStyle() : nullptr;
}

void Scroll_Iter::ToParagraphFirstLine() {
    ScrLine* target = CurrentParagraphFirstLine();
    if (!target)
        return;
    // Walks back to the paragraph's first line, stopping at the chain's first line if that is
    // reached first.
    while (cursor_.line != target && cursor_.Prev()) {
    }
    SeatOnLine(cursor_.line, cursor_.origin);
}

const CharStyle* Scroll_Iter::CurrentStyle() const { return inUse_ ? inUse_->Style() : nullptr; }

u16 Scroll_Iter::CurrentStyleIndex() const {
    const CharStyle* s = CurrentStyle();
    // FindOrAdd can add the style to the global table when it is not there yet.
    return s ? globalStyleTables->charStyles.FindOrAdd(*s) : 0;
}

bool Scroll_Iter::ElementRestRect(Rectl& r) { return inUse_ ? inUse_->ElementRestRect(r) : false; }

i32 Scroll_Iter::PointYPlusSpaceAbove() const { return Point().y + SpaceAbove(); }

bool Scroll_Iter::AtLineStartOrdinal() const {
    ScrLine* l = CurrentScrLine();
    return l && Ordinal() == l->StartOrdinal();
}

u32 Scroll_Iter::PositionSignature() const {
    BlQK* e = Element();
    // Sums the ordinal, twice the offset and four times the element's type code. Example: ordinal
    // 10, offset 3, type code 5 gives 10 + 6 + 20 = 36.
    return Ordinal() + 2 * Offset() + 4 * (e ? e->GetTypeCode() : 0);
}

u32 Scroll_Iter::ElementStoredSize() const {
    BlQK* e = Element();
    return e ? e->GetStoredSize() : 0;
}

IScrLine* Scroll_Iter::NextParagraphLine(POINT* at) const {
    Requirement(CurrentScrLine() != nullptr, "SIgSLU");
    POINT p = cursor_.origin;
    IScrLine* l = cursor_.line;
    // Adds up line heights going forward until a line starts with a paragraph or table element.
    // *at gets that line's origin; with no such line the result is null and *at lies below the
    // last line.
    while (l) {
        p.y += l->Height();
        l = l->next;
        if (!l)
            break;
        const u32 t = l->startElement ? l->startElement->GetTypeCode() : 0;
        if (t == BlQKType::kParagr || t == BlQKType::kTable)
            break;
    }
    if (at)
        *at = p;
    return l;
}

void Scroll_Iter::PaintArea(const Rectl& rect) {
    GrCont* gc = owner_ ? owner_->gc : nullptr;
    if (!gc || !cursor_.line)
        return;
    SetToLineAt(rect.left, rect.top);
    // Space above the first line reached is filled with the default background.
    if (rect.top < cursor_.origin.y && defaultStyles)
        gc->FillRect(Rectl(rect.left, rect.top, rect.right, cursor_.origin.y), defaultStyles->background);
    for (;;) {
        if (cursor_.origin.y >= rect.bottom)
            return;
        IScrLine* l = cursor_.line;
        // Table lines are painted with a separate Table_Iter, so tableIter_ keeps its place.
        if (l->IsTable()) {
            Table_Iter table(owner_);
            table.Init(static_cast<ScrTable*>(l), cursor_.origin);
            table.PaintPart(rect);
        } else {
            static_cast<ScrLine*>(l)->DrawLine(cursor_.origin, nullptr);
        }
        // At the last line the loop breaks. An early return, when the next line starts at or below
        // rect.bottom, skips the reseat and the fill below.
        if (!cursor_.Next())
            break;
    }
    SeatOnLine(cursor_.line, cursor_.origin);
    const i32 bottom = cursor_.origin.y + cursor_.line->Height();
    // Space below the last line, down to rect.bottom, is filled with the default background.
    if (bottom < rect.bottom && defaultStyles)
        gc->FillRect(Rectl(rect.left, bottom, rect.right, rect.bottom), defaultStyles->background);
}
