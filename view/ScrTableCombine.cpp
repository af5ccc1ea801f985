// Combining a block of cells into one and splitting a combined cell, each
// with its exact reverse. The chain and the grid change together: absorbed
// cells hand their content to the combined cell and leave the chain, split
// cells come back as new tags around one empty paragraph.
#include <algorithm>

#include "document/BlQKTagParagr.h"
#include "document/BlQKTagTable.h"
#include "document/BlQKTagTableCell.h"
#include "document/DataQK.h"
#include "document/DefaultStyles.h"
#include "foundation/ListAT.h"
#include "foundation/ProcessObjects.h"
#include "foundation/Requirement.h"
#include "graphics/GrCont.h"
#include "view/BlQKTagTableCellInfo.h"
#include "view/ScrTable.h"
#include "view/ScreenCell.h"
#include "view/ViewList.h"

namespace {

bool IsType(const BlQK* e, u32 type) { return e && e->GetTypeCode() == type; }

// Positions from after the cell tag up to its cell end.
u32 ContentLength(const BlQKTagTableCell* cell) {
    u32 n = 0;
    for (const BlQK* e = cell->next; e && e != cell->end; e = e->next)
        n += e->GetLength();
    return n;
}

// The element `length` positions after e (whole elements), stopping at stop.
BlQK* Skip(BlQK* e, u32 length, const BlQK* stop) {
    while (e && e != stop && length > 0) {
        length -= std::min(length, e->GetLength());
        e = e->next;
    }
    return e;
}

bool ValidBlock(const ScrTable& t, i16 c1, i16 r1, i16 c2, i16 r2) {
    return c1 < c2 && r1 < r2 && (c2 - c1) * (r2 - r1) >= 2 && t.grid && t.Contains(c1, r1) &&
           c2 <= t.columns && r2 <= t.rows;
}

// Whether every cell standing in the block lies wholly inside it.
bool WholeCells(const ScrTable& t, i16 c1, i16 r1, i16 c2, i16 r2) {
    for (i16 r = r1; r < r2; ++r)
        for (i16 c = c1; c < c2; ++c) {
            const ScreenCell* m = t.grid[r][c]->Master();
            if (m->column < c1 || m->row < r1 || m->column + m->ExtraColumns() >= c2 ||
                m->row + m->ExtraRows() >= r2)
                return false;
        }
    return true;
}

// The real cell standing at (c, r) of t, or null.
ScreenCell* RealAt(const ScrTable& t, i16 c, i16 r) {
    ScreenCell* e = t.At(c, r);
    return e && !e->IsPlaceholder() && e->cell ? e : nullptr;
}

// Replaces the entry at (c, r) by a real cell over tag (not laid out yet)
// and points every other position of its span at it.
ScreenCell* MakeReal(ScrTable& t, i16 c, i16 r, BlQKTagTableCell* tag, DataQK* document) {
    auto* cell = new ScreenCell(c, r, t.table, tag, document, viewList, sharedGrCont);
    delete t.grid[r][c];
    t.grid[r][c] = cell;
    for (i16 rr = r; rr <= r + tag->extraRows && rr < t.rows; ++rr)
        for (i16 cc = c; cc <= c + tag->extraColumns && cc < t.columns; ++cc)
            if (rr != r || cc != c)
                t.grid[rr][cc]->MakePlaceholderOf(cell);
    return cell;
}

// Calls f(c, r) for every position of [c1, c2) x [r1, r2) but the first, in
// rows from left to right.
template <class F>
void ForBlockAfterFirst(i16 c1, i16 r1, i16 c2, i16 r2, F f) {
    for (i16 r = r1; r < r2; ++r)
        for (i16 c = c1; c < c2; ++c)
            if (r != r1 || c != c1)
                f(c, r);
}

}  // namespace

void ScrTable::CombineCells(ListATOwn<BlQKTagTableCellInfo>* records, i16 c1, i16 r1, i16 c2, i16 r2,
                            DataQK* doc) {
    const bool valid = ValidBlock(*this, c1, r1, c2, r2) && RealAt(*this, c1, r1) && records && doc &&
                       WholeCells(*this, c1, r1, c2, r2);
    Requirement(valid, "DQKcS0");
    if (!valid)
        return;
    ScreenCell* master = grid[r1][c1];
    BlQKTagTableCell* tag = master->cell;
    auto record = [records](const BlQKTagTableCell* cell) {
        records->AppendItem(new BlQKTagTableCellInfo{ContentLength(cell), cell->column, cell->row,
                                                     cell->extraColumns, cell->extraRows});
    };
    record(tag);
    tag->extraColumns = i16(c2 - c1 - 1);
    tag->extraRows = i16(r2 - r1 - 1);
    ForBlockAfterFirst(c1, r1, c2, r2, [&](i16 c, i16 r) {
        ScreenCell* e = grid[r][c];
        if (e->IsPlaceholder() || !e->cell) {
            e->MakePlaceholderOf(master);
            return;
        }
        BlQKTagTableCell* cell = e->cell;
        BlQK* cellEnd = cell->end;
        record(cell);
        if (cell->next != cellEnd)
            tag->end->SpliceBefore(cell->next, cellEnd);
        doc->UnlinkAndDelete(cell);
        doc->UnlinkAndDelete(cellEnd);
        e->MakePlaceholderOf(master);
    });
    table->UpdatePositionsFrom();
}

void ScrTable::UncombineCells(ListATOwn<BlQKTagTableCellInfo>* records, i16 c1, i16 r1, i16 c2, i16 r2,
                              DataQK* doc) {
    const bool valid = ValidBlock(*this, c1, r1, c2, r2) && RealAt(*this, c1, r1) && records && doc &&
                       !records->IsEmpty();
    Requirement(valid, "DQKuS0");
    if (!valid)
        return;
    ScreenCell* master = grid[r1][c1];
    BlQKTagTableCell* tag = master->cell;
    const BlQKTagTableCellInfo* own = records->first->item;
    tag->extraColumns = own->extraColumns;
    tag->extraRows = own->extraRows;
    BlQK* at = Skip(tag->next, own->length, tag->end);
    records->RemoveFirst();
    while (!records->IsEmpty()) {
        const BlQKTagTableCellInfo info = *records->first->item;
        records->RemoveFirst();
        Requirement(IsType(at, BlQKType::kParagr), "DQKuS1");
        BlQK* contentEnd = Skip(at, info.length, tag->end);
        Requirement(contentEnd && IsType(contentEnd->prev, BlQKType::kParagrEnd), "DQKuS2");
        if (!Contains(info.column, info.row) || !contentEnd)
            continue;
        // Every cell right of it in its row is still covered by the master
        // or lies outside the block, so the next real cell is its follower.
        BlQK* place = NextCellElementAfter(info.column, info.row);
        auto* cell = new BlQKTagTableCell(info.extraColumns, info.extraRows, info.column, info.row);
        auto* cellEnd = new BlQKTagTableCellEnd(cell);
        doc->InsertBefore(cell, place);
        doc->InsertBefore(cellEnd, place);
        if (at != contentEnd)
            cellEnd->SpliceBefore(at, contentEnd);
        MakeReal(*this, info.column, info.row, cell, doc);
        at = contentEnd;
    }
    table->UpdatePositionsFrom();
}

void ScrTable::SplitCell(i16 c, i16 r, DataQK* doc) {
    ScreenCell* e = RealAt(*this, c, r);
    if (!e || !doc || (e->cell->extraColumns <= 0 && e->cell->extraRows <= 0))
        return;
    BlQKTagTableCell* tag = e->cell;
    const i16 lastColumn = std::min<i16>(i16(c + tag->extraColumns), i16(columns - 1));
    const i16 lastRow = std::min<i16>(i16(r + tag->extraRows), i16(rows - 1));
    tag->extraColumns = 0;
    tag->extraRows = 0;
    BlQKTagParagr* paragraph = FirstParagraphOfCell(c, r);
    ForBlockAfterFirst(c, r, i16(lastColumn + 1), i16(lastRow + 1), [&](i16 cc, i16 rr) {
        BlQK* place = NextCellElementAfter(cc, rr);
        auto* cell = new BlQKTagTableCell(0, 0, cc, rr);
        doc->InsertBefore(cell, place);
        doc->InsertBefore(paragraph ? paragraph->Clone() : new BlQKTagParagr(defaultStyles ? defaultStyles->styleRef.index : u16(0)), place);
        doc->InsertBefore(new BlQKTagParagrEnd, place);
        doc->InsertBefore(new BlQKTagTableCellEnd(cell), place);
        MakeReal(*this, cc, rr, cell, doc);
    });
    table->UpdatePositionsFrom();
}

void ScrTable::RecombineSplitCell(i16 c1, i16 r1, i16 c2, i16 r2, DataQK* doc) {
    const bool valid = ValidBlock(*this, c1, r1, c2, r2) && RealAt(*this, c1, r1) && doc;
    Requirement(valid, "DQKusC0");
    if (!valid)
        return;
    ScreenCell* master = grid[r1][c1];
    master->cell->extraColumns = i16(c2 - c1 - 1);
    master->cell->extraRows = i16(r2 - r1 - 1);
    ForBlockAfterFirst(c1, r1, c2, r2, [&](i16 c, i16 r) {
        ScreenCell* e = grid[r][c];
        if (!e->IsPlaceholder() && e->cell)
            doc->DeleteRange(e->cell, e->cell->end->next);
        e->MakePlaceholderOf(master);
    });
    table->UpdatePositionsFrom();
}
