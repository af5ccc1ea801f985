// The table iterator's painting, its repaint up to an ordinal, the rows
// following a cell whose content changed height, and the geometry of its
// current cell.
#include <algorithm>

#include "document/BlQK.h"
#include "document/BlQKTagTable.h"
#include "document/BlQKTagTableCell.h"
#include "document/DefaultStyles.h"
#include "foundation/Requirement.h"
#include "graphics/GrCont.h"
#include "view/ScrTable.h"
#include "view/ScreenCell.h"
#include "view/Scroll.h"
#include "view/ScrollS.h"
#include "view/Table_Iter.h"
#include "view/ViewList.h"

namespace {

// An extent of 2^30 that reaches past any real coordinate: the table band in PaintPart has no
// right limit, the band invalidated below the table has no bottom, and shownBottom falls back to
// it when there is no view list.
constexpr i32 kFar = 1 << 30;

// When a and b do not meet, the result is inverted rather than empty, so every caller tests it
// with NonEmpty before drawing.
Rectl Intersect(const Rectl& a, const Rectl& b) {
    return Rectl(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                 std::min(a.bottom, b.bottom));
}

bool NonEmpty(const Rectl& r) { return r.left < r.right && r.top < r.bottom; }

}  // namespace

// A fresh CellContentIter paints the content, so the iterator's own cell_ and its position are
// left untouched. The frame is drawn even when the clip misses the content.
void Table_Iter::PaintCellTo(i16 c, i16 r, const Rectl& clip) {
    ScreenCell* m = table_->At(c, r);
    if (!m || m->IsPlaceholder())
        return;
    // A cell with no content, or content without lines, gets only its frame.
    if (m->content && m->content->lines.first) {
        Rectl content;
        table_->ContentRect(&content, origin_, c, r);
        const Rectl shown = Intersect(content, clip);
        if (NonEmpty(shown)) {
            CellContentIter it(gc_);
            it.Init(m->content, ContentOriginAt(c, r));
            it.PaintClipped(shown);
        }
    }
    table_->PaintCellFrameTo(c, r, origin_);
}

void Table_Iter::PaintPart(const Rectl& clip) {
    if (!table_ || !gc_)
        return;
    // The table's band runs from origin down by Height() and has no right limit. If the clip
    // misses it, nothing is drawn at all.
    const Rectl whole = Intersect(Rectl(origin_.x, origin_.y, origin_.x + kFar, origin_.y + table_->Height()), clip);
    if (!NonEmpty(whole))
        return;
    // gx and gy are the top-left of the cell grid, inset from the origin by the left offset and
    // the top margin.
    const i32 gx = origin_.x + table_->LeftOffset(), gy = origin_.y + table_->TopMargin();
    const Rectl grid = Intersect(Rectl(gx, gy, gx + table_->GridWidth(), gy + table_->GridHeight()), clip);
    // When the clip touches only the margins, or the grid has no rows or columns, the visible band
    // is filled with the background instead of cells.
    if (!NonEmpty(grid) || table_->Columns() <= 0 || table_->Rows() <= 0) {
        if (defaultStyles)
            gc_->FillRect(whole, defaultStyles->background);
        return;
    }
    const i16 rows = table_->Rows(), columns = table_->Columns();
    i16 r = 0;
    // Skips rows whose bottom lies above the clip; it never goes past the last row. Example: rows
    // at YAt 0, 20, 40, each 20 high, and grid.top = gy+25: row 0 ends at 20 < 25 and is skipped,
    // row 1 ends at 40 and stays, so r = 1.
    while (r < rows - 1 && gy + table_->YAt(r) + table_->RowHeight(r) < grid.top)
        ++r;
    // The first row drawn also draws the cells reaching into it from above,
    // once per run of the same master.
    const ScreenCell* last = nullptr;
    for (i16 c = 0; c < columns; ++c) {
        ScreenCell* e = table_->At(c, r);
        // The entry may belong to a cell spanning in from an earlier row or column. Painting at
        // its master's column and row draws the whole span, and consecutive columns with the same
        // master are painted once.
        ScreenCell* m = e->Master();
        if (m == last)
            continue;
        last = m;
        if (!m->IsPlaceholder())
            PaintCellTo(m->column, m->row, clip);
    }
    // The loop stops at the first row whose top is at or below the clip's bottom.
    for (++r; r < rows && gy + table_->YAt(r) < grid.bottom; ++r)
        for (i16 c = 0; c < columns; ++c)
            if (!table_->At(c, r)->IsPlaceholder())
                PaintCellTo(c, r, clip);
    // The outer margins are painted after all cells.
    table_->PaintOuterMarginsTo(origin_);
}

// Steps the iterator forward and paints as it goes. It returns true once the ordinal reaches n,
// and false when NextElement fails first.
bool Table_Iter::RepaintUpTo(u32 n) {
    if (!table_ || !gc_)
        return false;
    for (;;) {
        if (Ordinal() >= n)
            return true;
        if (InCell()) {
            ScreenCell* m = CurrentMaster();
            Requirement(m && !m->IsPlaceholder(), "TIpIU0");
            Rectl content;
            table_->ContentRect(&content, origin_, column_, row_);
            {
                // The clip is confined to the cell's content rect only inside this block. If the
                // content iterator reaches n there, nothing more is needed; otherwise, or when the
                // cell is not visible, the rest of the cell is walked element by element.
                GrContClipGuard guard(*gc_, content);
                if (guard.IsVisible() && cell_.AdvanceOverTo(n))
                    return true;
            }
            while (InCell()) {
                if (!NextElement())
                    return false;
                // When n falls inside the cell, it returns here. When leaving the cell, control
                // goes back to the loop's top, which checks the ordinal on the cell end tag.
                if (Ordinal() >= n && InCell())
                    return true;
            }
            Requirement(!InCell(), "TIpIU01");
            continue;
        }
        if (!NextElement())
            return false;
    }
}

void Table_Iter::CellTopLeft(POINT* p) const { *p = CellOriginAt(column_, row_); }

void Table_Iter::CellBottomRight(POINT* p) const {
    POINT q = origin_;
    table_->CellCorner(&q, column_, row_);
    *p = q;
}

void Table_Iter::CellContentRect(Rectl* r) const { table_->ContentRect(r, origin_, column_, row_); }

bool Table_Iter::OnRightBorder(i32 x) const {
    if (!table_)
        return false;
    ScreenCell* m = CurrentMaster();
    const i16 c = m ? m->column : column_;
    const i32 e = origin_.x + table_->LeftOffset() + table_->XAt(c) + (m ? m->Width() : 0);
    // There is a 2-pixel tolerance on each side, and the gap counts as border. Example: edge e =
    // 100 and gap 4 accepts x from 98 to 106. Without a master, the width is 0, so the edge is the
    // column's left side.
    return e - 2 <= x && x <= e + table_->Gap() + 2;
}

void Table_Iter::RepaintCell() {
    if (!table_ || !table_->Table())
        return;
    // With cell alignment 0 only the frame is repainted; otherwise the cell's content is
    // repainted.
    if (table_->Table()->props.CellAlignment() == 0)
        table_->PaintCellFrame(column_, row_, origin_);
    else
        table_->RepaintCellContent(origin_, column_, row_);
}

void Table_Iter::CellHeightChanged(i32 oldHeight) { HeightChanged(oldHeight, true); }

void Table_Iter::CellHeightChangedNoInvalidate(i32 oldHeight) { HeightChanged(oldHeight, false); }

// FitRowHeights returns the first row whose height changed. A result of Rows() or more means no
// row moved, so only this cell is redrawn: with alignment 0 the area under a shrunk content is
// cleared; with other alignments the content is repainted.
void Table_Iter::HeightChanged(i32 oldHeight, bool invalidate) {
    if (!table_ || !table_->Table())
        return;
    ScreenCell* m = CurrentMaster();
    if (!m)
        return;
    const i32 h = m->ContentHeight();
    BlQKTagTable* tag = table_->Table();
    const i32 gridBefore = table_->GridHeight();
    // The rows follow the cells as a fresh layout fits them.
    const i16 changed = table_->FitRowHeights();
    if (changed >= table_->Rows()) {
        if (tag->props.CellAlignment() == 0) {
            if (h < oldHeight)
                table_->ClearBelowCellContent(origin_, m->column, m->row);
        } else {
            table_->RepaintCellContent(origin_, m->column, m->row);
        }
        return;
    }
    const i32 d = table_->GridHeight() - gridBefore;
    // The owner's views are used, or the global list when there is no owner.
    ViewList* views = owner_ ? owner_->views : viewList;
    const i32 shownBottom = views ? views->VisibleBottom() : kFar;
    // Cells starting in the first changed row or above and ending in it or
    // below have their frames (and, unless placed at the top, their
    // content) repainted; the rows below are repainted as one band, which
    // every view clips to what it shows.
    for (i16 r = changed; r < table_->Rows(); ++r) {
        for (i16 c = 0; c < table_->Columns(); ++c) {
            ScreenCell* e = table_->At(c, r);
            // Only the entry at the bottom-right corner of a span is taken, so each cell is seen
            // once. Cells starting below the changed row are skipped because the row band below
            // covers them, and cells whose top is below every view's visible bottom are not
            // repainted.
            if (!e->EndsRowSpan() || !e->EndsColumnSpan())
                continue;
            ScreenCell* master = e->Master();
            if (master->IsPlaceholder() || master->row > changed)
                continue;
            POINT top = origin_;
            table_->CellOrigin(&top, master->column, master->row);
            if (top.y < shownBottom)
                table_->RepaintCell(origin_, master->column, master->row);
        }
    }
    table_->RepaintRowsFrom(origin_, i16(changed + 1));
    table_->PaintOuterMargins(origin_);
    // The owner's height follows the grid by d, the signed change in grid height.
    if (owner_ && d != 0)
        owner_->SetHeight(owner_->height + d);
    if (invalidate && views) {
        // Everything below the table moved by d, so a full-width band from the table's bottom down
        // is invalidated in every view.
        const i32 bottom = origin_.y + table_->Height();
        const i32 width = owner_ ? owner_->secondWidth : table_->Width();
        views->InvalidateRect(Rectl(0, bottom, width, bottom + kFar));
    }
}
