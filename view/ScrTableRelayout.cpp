// A table line brought up to date after its cells' contents or a column's
// width changed: the cells are laid out again and each row takes the height
// its tallest cell needs; and the repaints with which the table commands
// redraw exactly the cells that changed.
#include <algorithm>

#include "document/BlQKTagTable.h"
#include "document/DefaultStyles.h"
#include "foundation/CriticalSection.h"
#include "foundation/ProcessObjects.h"
#include "foundation/Requirement.h"
#include "view/ScrTable.h"
#include "view/ScreenCell.h"
#include "view/ViewList.h"

namespace {

// Reaches past the right edge of any view.
constexpr i32 kFarRight = 0x40000000;

bool Agrees(const ScrTable& t) {
    return t.table && t.grid && t.table->props.columns == t.columns && t.table->props.rows == t.rows;
}

// The start values of the search for a row's largest excess height
// (0xF0000000 for a block, 0xC0000000 after a width change) only mark that
// no entry of the row ends its row span: a row without a candidate keeps
// its height.
// The largest excess height among the entries of row r that end their row
// span, walking the row by spans; false when no entry does.
bool LargestExcess(const ScrTable& t, i16 r, i32* largest) {
    bool found = false;
    for (i16 c = 0; c < t.columns;) {
        ScreenCell* e = t.grid[r][c];
        const ScreenCell* m = e->Master();
        if (e->EndsRowSpan()) {
            const i32 excess = m->ExcessHeight();
            *largest = found ? std::max(*largest, excess) : excess;
            found = true;
        }
        c = std::max<i16>(i16(c + 1), i16(m->column + m->ExtraColumns() + 1));
    }
    return found;
}

// The row follows its cells; false when it has no candidate.
bool FollowContents(ScrTable& t, i16 r, bool* changed) {
    i32 excess = 0;
    if (!LargestExcess(t, r, &excess))
        return false;
    if (excess != 0) {
        t.table->AddToRowHeight(r, excess);
        *changed = true;
    }
    return true;
}

bool Covers(const ScreenCell* m, i16 column) {
    return m->column <= column && column <= m->column + m->ExtraColumns();
}

// Calls f(entry) for each entry of row r that ends its row span, walking the
// row by spans.
template <class F>
void ForRowSpanEnds(ScrTable& t, i16 r, F f) {
    for (i16 c = 0; c < t.columns;) {
        ScreenCell* e = t.grid[r][c];
        const ScreenCell* m = e->Master();
        if (e->EndsRowSpan())
            f(e);
        c = std::max<i16>(i16(c + 1), i16(m->column + m->ExtraColumns() + 1));
    }
}

void RelayoutCovering(ScrTable& t, i16 r, i16 column) {
    for (i16 c = 0; c < t.columns; ++c) {
        ScreenCell* e = t.grid[r][c];
        if (!e->IsPlaceholder() && Covers(e, column))
            e->Relayout();
    }
}

}  // namespace

void ScrTable::RelayoutCells(POINT p, ScreenCell* firstCell, i16 nColumns, i16 nRows) {
    Requirement(Agrees(*this), "STrMMFST");
    if (!table || !grid || !firstCell || columns <= 0 || rows <= 0)
        return;
    const i16 c0 = std::clamp<i16>(firstCell->column, 0, columns);
    const i16 r0 = std::clamp<i16>(firstCell->row, 0, rows);
    const i16 cEnd = i16(std::clamp<i32>(c0 + nColumns, c0, columns));
    const i16 rEnd = i16(std::clamp<i32>(r0 + nRows, r0, rows));
    bool changed = false;
    for (i16 r = r0; r < rEnd; ++r) {
        for (i16 c = c0; c < cEnd; ++c)
            if (!grid[r][c]->IsPlaceholder())
                grid[r][c]->Relayout();
        // A row in which only cells reaching further down stand keeps its
        // height.
        FollowContents(*this, r, &changed);
    }
    if (!viewList)
        return;
    const i32 top = p.y + TopMargin();
    viewList->InvalidateRect(Rectl(0, top + YAt(r0) - Gap(), kFarRight, top + YAt(rEnd)));
}

void ScrTable::RelayoutAllCells(POINT p) { RelayoutCells(p, At(0, 0), columns, rows); }

void ScrTable::RelayoutAfterColumnWidthChange(POINT p, i16 column) {
    if (!table || !grid)
        return;
    bool changed = false;
    i16 r = 0;
    for (; r < rows; ++r) {
        RelayoutCovering(*this, r, column);
        Requirement(FollowContents(*this, r, &changed), "STrMMFST");
        ForRowSpanEnds(*this, r, [&](ScreenCell* e) { PaintCellFrame(e->column, r, p); });
        if (changed)
            break;
    }
    if (!changed)
        return;
    // Everything below the first changed row moved.
    for (i16 k = r; k < rows; ++k) {
        if (k > r) {
            RelayoutCovering(*this, k, column);
            Requirement(FollowContents(*this, k, &changed), "STrMMFST");
        }
        ForRowSpanEnds(*this, k, [&](ScreenCell* e) {
            const ScreenCell* m = e->Master();
            if (Covers(m, column))
                RepaintCell(p, m->column, m->row);
            else
                RepaintCellContent(p, m->column, m->row);
        });
    }
    PaintOuterMargins(p);
}

// ---- repaints

void ScrTable::InvalidateCellContent(POINT p, i16 c, i16 r) {
    ScreenCell* e = At(c, r);
    if (!e || e->IsPlaceholder() || !viewList)
        return;
    Rectl content;
    ContentRect(&content, p, c, r);
    viewList->InvalidateRect(content);
}

void ScrTable::RepaintRowEndingCells(POINT p, i16 r) {
    for (i16 c = 0; Contains(c, r); ++c) {
        ScreenCell* e = grid[r][c];
        if (e->EndsColumnSpan())
            RepaintCell(p, e->Master()->column, e->Master()->row);
    }
}

void ScrTable::RepaintCellsFromRow(POINT p, i16 r) {
    for (i16 k = std::max<i16>(r, 0); k < rows; ++k)
        for (i16 c = 0; c < columns; ++c) {
            ScreenCell* e = grid[k][c];
            if (e->EndsRowSpan() && e->EndsColumnSpan())
                RepaintCell(p, e->Master()->column, e->Master()->row);
        }
}

void ScrTable::RepaintRowCellsEndingBefore(POINT p, i16 r, i16 limit) {
    for (i16 c = 0; Contains(c, r); ++c) {
        ScreenCell* e = grid[r][c];
        const ScreenCell* m = e->Master();
        if (e->EndsColumnSpan() && m->row + m->ExtraRows() < limit)
            RepaintCell(p, m->column, m->row);
    }
}

void ScrTable::RepaintRowCellsEndingAtOrAfter(POINT p, i16 r, i16 limit) {
    for (i16 c = 0; Contains(c, r); ++c) {
        ScreenCell* e = grid[r][c];
        const ScreenCell* m = e->Master();
        if (e->EndsColumnSpan() && m->row + m->ExtraRows() >= limit)
            RepaintCell(p, m->column, m->row);
    }
}

i16 ScrTable::RepaintRowsAfter(POINT p, i16 r) {
    for (i16 k = std::max<i16>(i16(r + 1), 0); k < rows; ++k)
        RepaintRowContents(p, k);
    return rows;
}

void ScrTable::RepaintRowContents(POINT p, i16 r) {
    for (i16 c = 0; Contains(c, r); ++c)
        if (!grid[r][c]->IsPlaceholder())
            RepaintCellContent(p, c, r);
}

void ScrTable::RepaintCellsBetweenRows(POINT p, i16 r1, i16 r2) {
    for (i16 k = std::max<i16>(i16(r1 + 1), 0); k < r2 && k < rows; ++k)
        for (i16 c = 0; c < columns; ++c) {
            ScreenCell* e = grid[k][c];
            if (!e->IsPlaceholder() && k + e->ExtraRows() < r2)
                RepaintCellContent(p, c, k);
        }
}

void ScrTable::RepaintCellsAfterRowThrough(POINT p, i16 r1, i16 r2) { RepaintCellsBetweenRows(p, r1, i16(r2 + 1)); }

void ScrTable::RepaintAllCellsAfterRowThrough(POINT p, i16 r1, i16 r2) {
    for (i16 k = std::max<i16>(i16(r1 + 1), 0); k <= r2 && k < rows; ++k)
        RepaintRowContents(p, k);
}

void ScrTable::PaintBottomMarginStrip(POINT p) {
    if (!table || !viewList || !defaultStyles)
        return;
    const RectMargins& m = table->props.GetOuterMargins();
    const i32 top = p.y + m.top + GridHeight();
    if (m.bottom <= 0)
        return;
    if (documentLock) {
        CriticalSectionGuard guard(*documentLock);
        viewList->FillRect(Rectl(p.x, top, p.x + kFarRight, top + m.bottom), defaultStyles->background);
    } else {
        viewList->FillRect(Rectl(p.x, top, p.x + kFarRight, top + m.bottom), defaultStyles->background);
    }
}
