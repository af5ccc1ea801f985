/*
 * Walks a table's document elements as a state machine. Its states are table tag, row tag, cell
 * tag, cell content, cell end, row end, table end and past the table. Advance and Retreat follow
 * the next and prev links between structure tags. When the grid holds a cell with content lines,
 * they hand the walk to the inner cell iterator cell_ until it reaches its content start or end.
 * column_ and row_ name the grid cell and are clamped to the grid. Every tag position gets a
 * screen point derived from origin_ through the ScrTable geometry. Init must run first; until then
 * table_ is null and most moves return false.
 */
#include "view/Table_Iter.h"

#include <algorithm>

#include "document/BlQK.h"
#include "document/BlQKTagParagr.h"
#include "document/BlQKTagTable.h"
#include "document/BlQKTagTableCell.h"
#include "document/BlQKTagTableRow.h"
#include "foundation/Requirement.h"
#include "view/ScrLine.h"
#include "view/ScrTable.h"
#include "view/ScreenCell.h"
#include "view/Scroll.h"
#include "view/ScrollS.h"

namespace {

bool IsType(const BlQK* e, u32 type) { return e && e->GetTypeCode() == type; }

}  // namespace

// A null owner gives a null graphics context.
Table_Iter::Table_Iter(Scroll* owner) : Table_IterPlace(owner ? owner->gc : nullptr), owner_(owner) {}

Table_Iter::Table_Iter(GrCont* gc) : Table_IterPlace(gc) {}

Table_Iter& Table_Iter::operator=(const Table_Iter& other) {
    if (this == &other)
        return *this;
    // Only iterators of the same owner may be assigned to each other.
    Requirement(owner_ == other.owner_, "TIo=");
    Table_IterPlace::operator=(other);
    return *this;
}

void Table_Iter::Init(ScrTable* table, POINT origin) {
    Requirement(table && table->startElement, "TIC_0");
    table_ = table;
    column_ = 0;
    row_ = 0;
    pos_ = ElemPos(table ? table->startElement : nullptr, 0);
    state_ = kTableTag;
    origin_ = origin;
    // The starting point is the origin of cell (0,0) as the table places it, not origin_ itself.
    point_ = table ? CellOriginAt(0, 0) : origin;
}

// ---- geometry helpers

POINT Table_Iter::CellOriginAt(i16 c, i16 r) const {
    // Every geometry helper starts from origin_ and lets the table add its offsets, so Shift
    // moving origin_ moves all the points derived later.
    POINT p = origin_;
    table_->CellOrigin(&p, c, r);
    return p;
}

POINT Table_Iter::ContentOriginAt(i16 c, i16 r) const {
    POINT p = origin_;
    table_->ContentOrigin(&p, c, r);
    return p;
}

POINT Table_Iter::ContentCornerAt(i16 c, i16 r) const {
    POINT p = origin_;
    table_->ContentCorner(&p, c, r);
    return p;
}

POINT Table_Iter::RowEndPoint(i16 r) const {
    POINT p = CellOriginAt(0, r);
    // A row end stands at the grid's right edge, level with the top of row r.
    p.x += table_->GridWidth();
    return p;
}

void Table_Iter::TakeCell(const BlQK* tag) {
    if (!IsType(tag, BlQKType::kCell))
        return;
    const auto* cell = static_cast<const BlQKTagTableCell*>(tag);
    // Out-of-range tag coordinates are clamped to the grid. For example, column 5 in a
    // three-column grid becomes 2, and with zero columns max(-1, 0) gives 0.
    column_ = std::clamp<i16>(cell->column, 0, std::max<i16>(i16(table_->Columns() - 1), 0));
    row_ = std::clamp<i16>(cell->row, 0, std::max<i16>(i16(table_->Rows() - 1), 0));
}

ScreenCell* Table_Iter::CurrentMaster() const {
    return table_ ? table_->MasterCellAt(nullptr, nullptr, column_, row_) : nullptr;
}

void Table_Iter::OnCellTag(BlQK* tag, const char* code) {
    TakeCell(tag);
    ScreenCell* e = table_->At(column_, row_);
    // The cell tag reached must be the one the grid holds at that column and row.
    Requirement(e && e->cell == tag, code);
    StandOn(tag, kCellTag, CellOriginAt(column_, row_));
}

void Table_Iter::StandOn(BlQK* tag, i32 state, POINT point) {
    pos_ = ElemPos(tag, 0);
    point_ = point;
    state_ = state;
}

bool Table_Iter::BackOnCellEnd(BlQK* cellEnd) {
    // The cell end takes its column and row from its cell and stands at the content corner.
    TakeCell(static_cast<BlQKTagTableCellEnd*>(cellEnd)->cell);
    StandOn(cellEnd, kCellEnd, ContentCornerAt(column_, row_));
    return true;
}

bool Table_Iter::SeatCell() {
    ScreenCell* m = CurrentMaster();
    // Seating fails when there is no master cell, no content, or content with no lines. On
    // success, column_ and row_ become the master's own, which can differ for a covered position.
    if (!m || !m->content || !m->content->lines.first)
        return false;
    column_ = m->column;
    row_ = m->row;
    cell_.Init(m->content, ContentOriginAt(column_, row_));
    return true;
}

bool Table_Iter::CellAtContentEnd() const {
    // A cell without a current line counts as both at its content start and its content end, so
    // the walk passes straight through it.
    return !cell_.CurrentLine() || (cell_.OnLastLine() && cell_.LineIter().AtLineEnd());
}

bool Table_Iter::CellAtContentStart() const {
    return !cell_.CurrentLine() || (cell_.OnFirstLine() && cell_.LineIter().AtLineStart());
}

// ---- the state machine

bool Table_Iter::Advance() {
    if (!table_)
        return false;
    BlQK* e = pos_.element;
    switch (state_) {
        case kTableTag:
            Requirement(IsType(e, BlQKType::kTable), "TIaR0");
            // A table tag with nothing after it ends the walk.
            if (!e || !e->next)
                return false;
            e = e->next;
            Requirement(IsType(e, BlQKType::kRow), "TIaR1");
            column_ = row_ = 0;
            StandOn(e, kRowTag, CellOriginAt(0, 0));
            return true;
        case kRowTag:
        case kCellEnd:
            Requirement(IsType(e, state_ == kRowTag ? BlQKType::kRow : BlQKType::kCellEnd),
                        state_ == kRowTag ? "TIaR2" : "TIaR8");
            if (!e || !e->next)
                return false;
            e = e->next;
            // After a row tag or a cell end comes either another cell tag or the row end.
            if (IsType(e, BlQKType::kCell)) {
                OnCellTag(e, state_ == kRowTag ? "TIaR4" : "TIaR9");
                return true;
            }
            Requirement(IsType(e, BlQKType::kRowEnd), state_ == kRowTag ? "TIaR3" : "TIaR10");
            StandOn(e, kRowEnd, RowEndPoint(row_));
            return true;
        case kCellTag: {
            Requirement(IsType(e, BlQKType::kCell), "TIaR5");
            ScreenCell* entry = table_->At(column_, row_);
            // The walk enters content only when the grid holds this exact tag at column_ and row_,
            // and the cell has lines.
            if (entry && entry->cell == e && SeatCell()) {
                point_ = ContentOriginAt(column_, row_);
                state_ = kInCell;
                return true;
            }
            // A cell the grid does not hold: over it to its end, or, without
            // one, on to the next tag of the table's structure.
            auto* tag = static_cast<BlQKTagTableCell*>(e);
            BlQK* end = IsType(e, BlQKType::kCell) ? tag->end : nullptr;
            if (end) {
                StandOn(end, kCellEnd, ContentCornerAt(column_, row_));
                return true;
            }
            BlQK* p = e ? e->next : nullptr;
            // The scan stops at the first structure tag after the skipped cell.
            while (p && !IsType(p, BlQKType::kCell) && !IsType(p, BlQKType::kRowEnd) && !IsType(p, BlQKType::kRow) &&
                   !IsType(p, BlQKType::kTableEnd))
                p = p->next;
            if (IsType(p, BlQKType::kCell)) {
                OnCellTag(p, "TIaR9");
                return true;
            }
            // Reaching a row tag, a table end or the end of the list here stops the walk with
            // false.
            if (!IsType(p, BlQKType::kRowEnd))
                return false;
            StandOn(p, kRowEnd, RowEndPoint(row_));
            return true;
        }
        case kInCell: {
            // Inside content, the walk moves boundary by boundary until the last line's end.
            if (!CellAtContentEnd())
                return cell_.NextBoundary();
            ScreenCell* m = CurrentMaster();
            BlQK* end = m && m->cell ? m->cell->end : nullptr;
            BlQK* at = cell_.LineIter().Element();
            // The content's last element must be followed directly by the cell end.
            Requirement(end && at && at->next == end, "TIaR51");
            if (!end)
                return false;
            StandOn(end, kCellEnd, ContentCornerAt(column_, row_));
            return true;
        }
        case kRowEnd:
            Requirement(IsType(e, BlQKType::kRowEnd), "TIaR11");
            if (!e || !e->next)
                return false;
            e = e->next;
            if (IsType(e, BlQKType::kRow)) {
                // row_ never passes the last grid row; the row tag's own index is checked against
                // it.
                if (row_ + 1 < table_->Rows())
                    ++row_;
                column_ = 0;
                StandOn(e, kRowTag, CellOriginAt(0, row_));
                Requirement(static_cast<BlQKTagTableRow*>(e)->index == row_, "TIaR14");
                return true;
            }
            Requirement(IsType(e, BlQKType::kTableEnd), "TIaR12");
            StandOn(e, kTableEnd, RowEndPoint(row_));
            return true;
        case kTableEnd:
            Requirement(IsType(e, BlQKType::kTableEnd), "TIaR13");
            if (!e || !e->next)
                return false;
            // Past the table, the iterator stands at offset 0 of the element after the table end.
            pos_ = ElemPos(e->next, 0);
            state_ = kPast;
            return true;
        case kPast:
            return false;
        default:
            Requirement(false, "TIaR16");
            return false;
    }
}

bool Table_Iter::Retreat() {
    if (!table_)
        return false;
    BlQK* e = pos_.element;
    switch (state_) {
        case kTableTag:
            Requirement(IsType(e, BlQKType::kTable), "TIrR0");
            // Nothing within the table lies before the table tag.
            return false;
        case kRowTag: {
            Requirement(IsType(e, BlQKType::kRow), "TIrR2");
            BlQK* p = e ? e->prev : nullptr;
            // Rows without cell tags (covered from above) are passed over.
            while (IsType(p, BlQKType::kRowEnd) && IsType(p->prev, BlQKType::kRow)) {
                // A row end directly preceded by its row tag belongs to an empty row, so the walk
                // jumps two elements back. In the sequence RowEnd0, Row1, RowEnd1, Row2, going
                // back from Row2 lands on RowEnd0.
                p = p->prev->prev;
                Requirement(IsType(p, BlQKType::kRowEnd) || IsType(p, BlQKType::kTable), "TIrR1");
            }
            if (IsType(p, BlQKType::kTable)) {
                Requirement(p == table_->startElement, "TIrR4");
                column_ = row_ = 0;
                StandOn(p, kTableTag, CellOriginAt(0, 0));
                return true;
            }
            if (!IsType(p, BlQKType::kRowEnd))
                return false;
            // The cell end just before the row end gives the row end its row.
            BlQK* cellEnd = p->prev;
            Requirement(IsType(cellEnd, BlQKType::kCellEnd), "TIrR3");
            if (IsType(cellEnd, BlQKType::kCellEnd))
                TakeCell(static_cast<BlQKTagTableCellEnd*>(cellEnd)->cell);
            StandOn(p, kRowEnd, RowEndPoint(row_));
            return true;
        }
        case kCellTag: {
            Requirement(IsType(e, BlQKType::kCell), "TIrR5");
            BlQK* p = e ? e->prev : nullptr;
            if (!p)
                return false;
            // Before a cell tag lies either the previous cell's end or the row tag.
            if (IsType(p, BlQKType::kCellEnd))
                return BackOnCellEnd(p);
            Requirement(IsType(p, BlQKType::kRow), "TIrR18");
            // The row comes from the row tag's index, clamped; the column is kept.
            if (IsType(p, BlQKType::kRow))
                row_ = std::clamp<i16>(static_cast<BlQKTagTableRow*>(p)->index, 0,
                                       std::max<i16>(i16(table_->Rows() - 1), 0));
            StandOn(p, kRowTag, CellOriginAt(column_, row_));
            return true;
        }
        case kInCell: {
            // Going back inside content stops at the content start; from there the step goes to
            // the cell tag.
            if (!CellAtContentStart())
                return cell_.PrevBoundary();
            ScreenCell* m = CurrentMaster();
            if (!m || !m->cell)
                return false;
            StandOn(m->cell, kCellTag, CellOriginAt(column_, row_));
            return true;
        }
        case kCellEnd: {
            Requirement(IsType(e, BlQKType::kCellEnd), "TIrR8");
            BlQKTagTableCell* tag = IsType(e, BlQKType::kCellEnd) ? static_cast<BlQKTagTableCellEnd*>(e)->cell : nullptr;
            if (!tag)
                return false;
            TakeCell(tag);
            ScreenCell* entry = table_->At(column_, row_);
            // Stepping back into a seated cell starts at its content end; otherwise the walk
            // stands on the cell tag.
            if (entry && entry->cell == tag && SeatCell()) {
                cell_.ToEnd();
                point_ = ContentOriginAt(column_, row_);
                state_ = kInCell;
                return true;
            }
            StandOn(tag, kCellTag, CellOriginAt(column_, row_));
            return true;
        }
        case kRowEnd: {
            Requirement(IsType(e, BlQKType::kRowEnd), "TIrR11");
            BlQK* p = e ? e->prev : nullptr;
            // Before a row end lies the last cell end, or, for an empty row, its row tag.
            if (IsType(p, BlQKType::kCellEnd))
                return BackOnCellEnd(p);
            Requirement(IsType(p, BlQKType::kRow), "TIrR18");
            if (!p)
                return false;
            StandOn(p, kRowTag, CellOriginAt(0, row_));
            return true;
        }
        case kTableEnd: {
            Requirement(IsType(e, BlQKType::kTableEnd), "TIrR12");
            BlQK* p = e ? e->prev : nullptr;
            Requirement(IsType(p, BlQKType::kRowEnd), "TIrR9");
            if (!p)
                return false;
            StandOn(p, kRowEnd, RowEndPoint(row_));
            return true;
        }
        case kPast: {
            // From past the table, the only step back is onto the table end.
            BlQK* p = e ? e->prev : nullptr;
            Requirement(IsType(p, BlQKType::kTableEnd), "TIrR16");
            if (!p)
                return false;
            StandOn(p, kTableEnd, RowEndPoint(row_));
            return true;
        }
        default:
            Requirement(false, "TIrR13");
            return false;
    }
}

// ---- IScrLine_Iter

void Table_Iter::JumpToLineEnd() {
    // Jumping to the end is allowed only from the table tag. It lands on the table end, with
    // column and row from the master of the bottom-right cell and the point at the grid's
    // bottom-right corner.
    Requirement(AtLineStart(), "TLIjF");
    if (!table_)
        return;
    pos_ = ElemPos(table_->endElement, 0);
    table_->MasterCellAt(&column_, &row_, i16(table_->Columns() - 1), i16(table_->Rows() - 1));
    point_ = CellOriginAt(0, 0);
    point_.x += table_->GridWidth();
    point_.y += table_->GridHeight();
    state_ = kTableEnd;
}

// Inside content, position queries defer to the cell's line iterator. A tag has offset 0 and
// element-end offset 0.
const ElemPos& Table_Iter::Position() const { return InCell() ? cell_.LineIter().Position() : pos_; }
BlQK* Table_Iter::Element() const { return InCell() ? cell_.LineIter().Element() : pos_.element; }
u32 Table_Iter::Offset() const { return InCell() ? cell_.LineIter().Offset() : 0; }
u32 Table_Iter::ElementEndOffset() const { return InCell() ? cell_.LineIter().ElementEndOffset() : 0; }

u32 Table_Iter::Ordinal() const {
    if (InCell())
        return cell_.LineIter().Ordinal();
    // A tag's ordinal is its element's position; without an element it is 0.
    return pos_.element ? pos_.element->position : 0;
}

bool Table_Iter::NextElement() {
    if (InCell()) {
        // When the cell has no further element, the walk runs to the content end and then Advance
        // leaves for the cell end.
        if (cell_.NextElement())
            return true;
        while (!CellAtContentEnd() && cell_.NextBoundary()) {
        }
        return Advance();
    }
    // At or past the table end there is nothing further inside the table.
    if (state_ == kTableEnd || state_ == kPast)
        return false;
    const bool moved = Advance();
    Requirement(moved, "TIaRB");
    return moved;
}

bool Table_Iter::StepForward() {
    // The step stays inside content while the cell iterator can move, and otherwise leaves through
    // Advance.
    if (InCell() && cell_.StepForward())
        return true;
    return Advance();
}

bool Table_Iter::StepBack() {
    if (InCell() && !CellAtContentStart())
        return cell_.StepBack();
    return Retreat();
}

// The whole table counts as one line that starts at the table tag.
bool Table_Iter::AtLineStart() const { return table_ && pos_.element == table_->startElement && !InCell(); }

bool Table_Iter::ElementRestRect(Rectl& r) {
    if (InCell())
        return cell_.ElementRestRect(r);
    // Outside content the rectangle has zero size at the current point, and the result is false.
    r.Set(point_.x, point_.y, point_.x, point_.y);
    return false;
}

void Table_Iter::MoveToPoint(i32 x, i32 y) {
    if (!table_)
        return;
    // The grid starts at origin_ offset by the table's left offset and top margin. CellAtPoint
    // takes grid-relative coordinates, while the cell iterator takes the absolute ones.
    const i32 gx = origin_.x + table_->LeftOffset(), gy = origin_.y + table_->TopMargin();
    ScreenCell* m = table_->CellAtPoint(x - gx, y - gy);
    // A point outside every cell, or in a cell without lines, leaves the iterator where it was.
    if (!m)
        return;
    column_ = m->column;
    row_ = m->row;
    if (!SeatCell())
        return;
    cell_.MoveToPoint(x, y);
    state_ = kInCell;
}

void Table_Iter::MoveToOrdinal(u32 n) {
    if (!table_)
        return;
    if (InCell()) {
        ScreenCell* m = CurrentMaster();
        // The fast path applies when n lies inside the current cell: strictly after its tag and up
        // to its end.
        if (m && m->cell && m->cell->end && n > m->cell->position && n <= m->cell->end->position) {
            cell_.MoveToOrdinal(n);
            return;
        }
    }
    BlQK* tableTag = table_->startElement;
    BlQK* tableEnd = table_->endElement;
    // n must lie between the table tag and one past the table end.
    Requirement(tableTag && tableEnd && n >= tableTag->position && n <= tableEnd->position + 1, "1");
    const i16 rows = table_->Rows();
    row_ = std::clamp<i16>(row_, 0, std::max<i16>(i16(rows - 1), 0));
    // The scan moves row_ up or down from where it is; the guard allows at most rows + 1 steps.
    for (i32 guard = 0; guard <= rows; ++guard) {
        BlQK* rowTag = table_->RowTag(row_);
        BlQK* rowEnd = table_->RowEndTag(row_);
        // When n lies before this row's tag, the scan steps up. At row 0, n must be the table tag
        // itself.
        if (rows <= 0 || (rowTag && n < rowTag->position)) {
            if (row_ == 0 || rows <= 0) {
                Requirement(tableTag && tableTag->position == n, "2");
                StandOn(tableTag, kTableTag, CellOriginAt(column_, 0));
                return;
            }
            --row_;
            continue;
        }
        // When n lies after this row's end, the scan steps down. At the last row, n is either the
        // element after the table end or the table end itself.
        if (rowEnd && n > rowEnd->position) {
            if (row_ == rows - 1) {
                if (tableEnd && n > tableEnd->position && tableEnd->next) {
                    StandOn(tableEnd->next, kPast, RowEndPoint(row_));
                    return;
                }
                Requirement(tableEnd && tableEnd->position == n, "3");
                StandOn(tableEnd, kTableEnd, RowEndPoint(row_));
                return;
            }
            ++row_;
            continue;
        }
        break;
    }
    BlQK* rowTag = table_->RowTag(row_);
    BlQK* rowEnd = table_->RowEndTag(row_);
    if (rowTag && n == rowTag->position) {
        StandOn(rowTag, kRowTag, CellOriginAt(column_, row_));
        return;
    }
    if (rowEnd && n == rowEnd->position) {
        StandOn(rowEnd, kRowEnd, RowEndPoint(row_));
        return;
    }
    // The first non-placeholder cell in the row whose end is at or after n holds n. With cells
    // spanning 10..20 and 21..30 and n = 25, the first is skipped and the second is seated at 25.
    for (i16 c = 0; c < table_->Columns(); ++c) {
        ScreenCell* e = table_->At(c, row_);
        if (!e || e->IsPlaceholder() || !e->cell || !e->cell->end || e->cell->end->position < n)
            continue;
        Requirement(e->cell->position <= n, "4");
        column_ = c;
        if (n == e->cell->position) {
            StandOn(e->cell, kCellTag, CellOriginAt(c, row_));
        } else if (n == e->cell->end->position) {
            StandOn(e->cell->end, kCellEnd, ContentCornerAt(c, row_));
        } else if (SeatCell()) {
            cell_.MoveToOrdinal(n);
            state_ = kInCell;
        }
        return;
    }
    Requirement(false, "nocell");
}

const CharStyle* Table_Iter::Style() const {
    if (InCell())
        return cell_.LineIter().Style();
    return table_ ? table_->StartCharStyle() : nullptr;
}

bool Table_Iter::InsideElement() const { return InCell() && cell_.LineIter().InsideElement(); }

const POINT& Table_Iter::Point() const { return InCell() ? cell_.LineIter().Point() : point_; }

void Table_Iter::Shift(POINT d) {
    // Shift moves the cell content, the origin and the current point by the same amount.
    cell_.Offset(d.x, d.y);
    origin_.x += d.x;
    origin_.y += d.y;
    point_.x += d.x;
    point_.y += d.y;
}

// ---- moves between cells

bool Table_Iter::MoveVertically(bool down) {
    // Going down uses NextElement and going up uses Retreat, until content is reached.
    while (!InCell())
        if (!(down ? NextElement() : Retreat()))
            return false;
    if (cell_.StepLine(down)) {
        // Moving up lands at the start of the new line.
        if (!down)
            cell_.RestartLine();
        return true;
    }
    // When there is no further line in the cell, the walk leaves the cell and continues to the
    // next content in that direction.
    while (InCell()) {
        const bool moved = down ? NextElement() : Retreat();
        Requirement(moved, down ? "TImVBL0" : "TImVBL1");
        if (!moved)
            return false;
    }
    while (!InCell())
        if (!(down ? NextElement() : Retreat()))
            return false;
    return true;
}

i16 Table_Iter::CellExtraRows() const {
    ScreenCell* e = table_ ? table_->At(column_, row_) : nullptr;
    return e ? e->ExtraRows() : 0;
}

i16 Table_Iter::CellLastColumn() const {
    ScreenCell* e = table_ ? table_->At(column_, row_) : nullptr;
    // The last column is the current column plus the span of the entry at the current position.
    return i16(column_ + (e ? e->ExtraColumns() : 0));
}

i16 Table_Iter::CellLastRow() const { return i16(row_ + CellExtraRows()); }

void Table_Iter::CellSpanEnd(i16* lastColumn, i16* lastRow) const {
    *lastColumn = CellLastColumn();
    *lastRow = CellLastRow();
}

void Table_Iter::ToCellTag(i16 c, i16 r) {
    // column_ and row_ become those of the master cell covering (c, r).
    ScreenCell* m = table_ ? table_->MasterCellAt(&column_, &row_, c, r) : nullptr;
    if (!m || !m->cell)
        return;
    StandOn(m->cell, kCellTag, CellOriginAt(column_, row_));
}

void Table_Iter::ToCellEnd(i16 c, i16 r) {
    ScreenCell* m = table_ ? table_->MasterCellAt(&column_, &row_, c, r) : nullptr;
    if (!m || !m->cell || !m->cell->end)
        return;
    pos_ = ElemPos(m->cell->end, 0);
    POINT p = origin_;
    // Unlike other cell-end placements, the point here is the cell corner, not the content corner.
    table_->CellCorner(&p, column_, row_);
    point_ = p;
    state_ = kCellEnd;
}

void Table_Iter::ToRowBlockStart() {
    if (!table_)
        return;
    // The walk moves up to the nearest row where the table can be broken cleanly.
    row_ = table_->FindCleanRowBreakAbove(row_);
    column_ = 0;
    if (BlQK* tag = table_->RowTag(row_)) {
        StandOn(tag, kRowTag, CellOriginAt(0, row_));
    }
}

void Table_Iter::ToRowBlockStartOrTable() {
    ToRowBlockStart();
    // A block that starts at the first row begins at the table tag instead.
    if (state_ == kRowTag && IsType(pos_.element->prev, BlQKType::kTable)) {
        const bool moved = Retreat();
        Requirement(moved && state_ == kTableTag, "1");
    }
}

void Table_Iter::ToRowBlockEndAndOn() {
    if (!table_)
        return;
    row_ = table_->FindCleanRowBreakBelow(row_);
    // column_ stays -1 when the row has no end tag. Otherwise the walk goes to the row end and
    // then on to the following row tag or the table end.
    column_ = -1;
    if (BlQK* tag = table_->RowEndTag(row_)) {
        StandOn(tag, kRowEnd, RowEndPoint(row_));
        column_ = 0;
        NextElement();
    }
}

// ---- in-cell delegates

ScrLine* Table_Iter::CurrentScrLine() const { return InCell() ? cell_.CurrentLine() : nullptr; }
// Outside content, the table's origin stands in for the line origin and the scroll target.
POINT Table_Iter::LineOrigin() const { return InCell() ? cell_.Cursor().origin : origin_; }
i32 Table_Iter::ScrollTargetY() const { return InCell() ? cell_.Cursor().origin.y : origin_.y; }
bool Table_Iter::PrevLineInCell() { return InCell() && cell_.PrevLineStart(); }

void Table_Iter::ToLineStartInCell() {
    if (InCell())
        cell_.RestartLine();
}

void Table_Iter::ToLineEndInCell() {
    if (InCell())
        cell_.ToLineEndBeforeParagraphEnd();
}

void Table_Iter::ToParagraphFirstLineInCell() {
    if (!InCell())
        return;
    cell_.ToParagraphStartLine();
    ScrLine* l = cell_.CurrentLine();
    // The paragraph's first line must start with a paragraph tag.
    Requirement(l && l->startElement && l->startElement->GetTypeCode() == BlQKType::kParagr, "TItPSL_0");
}

void Table_Iter::CellToLastLine() {
    if (!InCell())
        return;
    // The loop moves forward until no line follows, leaving the cell on its last line.
    while (cell_.NextLine()) {
    }
}

ScrLine* Table_Iter::NextParagraphLineInCell(POINT* at) const {
    if (InCell())
        return cell_.ParagraphEndLine(at);
    // Outside content there is no line, and at is set to the table's origin.
    if (at)
        *at = origin_;
    return nullptr;
}

ScrollS* Table_Iter::CellContent() const {
    ScreenCell* m = CurrentMaster();
    return m ? m->content : nullptr;
}

i32 Table_Iter::CellWrapWidth() const {
    ScrollS* s = CellContent();
    // A wrap width of 0 means the current cell has no content.
    return s ? s->width : 0;
}

BlQKTagParagr* Table_Iter::CurrentParagraph() const {
    if (InCell())
        return cell_.Paragraph();
    // Outside content, the paragraph is taken from the nearest line before the table that starts
    // with a paragraph tag, passing over other tables.
    for (IScrLine* l = table_ ? table_->prev : nullptr; l; l = l->prev)
        if (!l->IsTable() && l->startElement && l->startElement->GetTypeCode() == BlQKType::kParagr)
            return static_cast<BlQKTagParagr*>(l->startElement);
    return nullptr;
}
