// Whole columns and rows inserted into a table line and removed again. New
// cells are complete at once: a cell tag, one empty paragraph in the style
// of the neighbouring cell's first paragraph, and a laid-out screen cell.
// Combined cells that the insertion point falls inside grow over the new
// columns or rows; removal shrinks them back. The table tag keeps the
// geometry and the document's size account.
#include <algorithm>
#include <vector>

#include "document/BlQKTagParagr.h"
#include "document/BlQKTagTable.h"
#include "document/BlQKTagTableCell.h"
#include "document/BlQKTagTableRow.h"
#include "document/CharStyle.h"
#include "document/DataQK.h"
#include "document/DefaultStyles.h"
#include "foundation/ProcessObjects.h"
#include "foundation/Requirement.h"
#include "graphics/GrCont.h"
#include "view/ScrTable.h"
#include "view/ScreenCell.h"
#include "view/ViewList.h"

namespace {

// New rows are never lower than this.
constexpr i32 kMinNewRowHeight = 10;

// A null paragraph falls back to the default style's index, or to 0 when no default styles exist.
u16 StyleRefOf(const BlQKTagParagr* p) {
    return p ? p->style : (defaultStyles ? defaultStyles->styleRef.index : u16(0));
}

// This is the starting value of the running character style that every new cell of one insertion
// is laid out from. It is default-constructed when no default styles exist.
CharStyle DefaultCharStyle() {
    return defaultStyles ? CharStyle(defaultStyles->styleRef.GetCharStyle()) : CharStyle();
}

// The place before which a new cell at (c, r) goes: the tag of the first
// real cell right of c, or the row's end; positions not filled yet are
// passed over.
BlQK* NextCellPlace(const ScrTable& t, i16 c, i16 r) {
    // Scans only the columns right of c in row r. Null entries and placeholders have no tag of
    // their own and are passed over. For example, with 5 columns and c = 1, it checks 2, 3 and 4.
    for (i16 k = i16(c + 1); k < t.columns; ++k) {
        const ScreenCell* e = t.grid[r][k];
        if (e && !e->IsPlaceholder() && e->cell)
            return e->cell;
    }
    // With no real cell to the right, the new cell becomes the last one in its row.
    return t.rowEndTags[r];
}

// Links a cell with one empty paragraph of the given style before `place`
// and makes its screen cell, laid out from *running.
ScreenCell* NewCell(ScrTable& t, DataQK* doc, i16 c, i16 r, u16 styleRef, BlQK* place, CharStyle* running) {
    // A new cell covers one position, with no extra columns or rows. All four tags go before the
    // same place, so they end up in this order: cell tag, paragraph, paragraph end, cell end.
    auto* cell = new BlQKTagTableCell(0, 0, c, r);
    doc->InsertBefore(cell, place);
    doc->InsertBefore(new BlQKTagParagr(styleRef), place);
    doc->InsertBefore(new BlQKTagParagrEnd, place);
    doc->InsertBefore(new BlQKTagTableCellEnd(cell), place);
    cell->UpdatePositionsUpTo(place);
    return new ScreenCell(running, c, r, t.table, cell, doc, viewList, sharedGrCont);
}

// Reallocates the row arrays of t for `count` rows: row r of the new arrays
// takes old row from(r), or is new (empty) when from(r) < 0.
template <class From>
void ReshapeRows(ScrTable& t, i16 count, From from) {
    // Existing row arrays are moved, not copied. The tag and end arrays start zeroed, and each new
    // row gets a column array of nulls for the caller to fill.
    auto** grid = new ScreenCell**[size_t(count)];
    auto** tags = new BlQKTagTableRow*[size_t(count)]();
    auto** ends = new BlQKTagTableRowEnd*[size_t(count)]();
    // For example, at = 2 and n = 1 over 4 old rows gives from = 0, 1, -1, 2, 3.
    for (i16 r = 0; r < count; ++r) {
        const i16 old = from(r);
        if (old >= 0) {
            grid[r] = t.grid[old];
            tags[r] = t.rowTags[old];
            ends[r] = t.rowEndTags[old];
        } else {
            grid[r] = new ScreenCell*[size_t(t.columns)]();
        }
    }
    t.ReplaceRowArrays(grid, tags, ends, count);
}

// Every public operation below needs the table tag, the grid and a document.
bool Usable(const ScrTable& t, const DataQK* doc) { return t.table && t.grid && doc; }

}  // namespace

// Right columns go in before left ones, and bottom rows before top ones, so leftAt and topAt still
// name the same old column or row. Style sources are the neighbour inside the block: rightAfter
// for the right side, leftAt for the left.
void ScrTable::InsertColumnsAndRows(DataQK* doc, i16 nLeft, i16 leftAt, i16 rightAfter, i16 nRight, i16 nTop,
                                    i16 topAt, i16 bottomAfter, i16 nBottom) {
    if (nRight > 0)
        InsertTableColumns(doc, i16(rightAfter + 1), nRight, rightAfter);
    if (nLeft > 0)
        InsertTableColumns(doc, leftAt, nLeft, leftAt);
    if (nBottom > 0)
        InsertTableRows(doc, i16(bottomAfter + 1), nBottom, bottomAfter);
    if (nTop > 0)
        InsertTableRows(doc, topAt, nTop, topAt);
}

// This runs in the reverse order of the insertion. The left and top ranges are the n positions
// just before leftAt and topAt. For example, nLeft = 2 and leftAt = 5 removes columns 3 to 4.
void ScrTable::RemoveInsertedColumnsAndRows(DataQK* doc, i16 nLeft, i16 leftAt, i16 rightAfter, i16 nRight,
                                            i16 nTop, i16 topAt, i16 bottomAfter, i16 nBottom) {
    if (nBottom > 0)
        RemoveTableRows(doc, i16(bottomAfter + 1), i16(bottomAfter + nBottom));
    if (nRight > 0)
        RemoveTableColumns(doc, i16(rightAfter + 1), i16(rightAfter + nRight));
    if (nTop > 0)
        RemoveTableRows(doc, i16(topAt - nTop), i16(topAt - 1));
    if (nLeft > 0)
        RemoveTableColumns(doc, i16(leftAt - nLeft), i16(leftAt - 1));
}

void ScrTable::InsertTableColumns(DataQK* doc, i16 at, i16 n, i16 styleColumn) {
    // at may equal columns, which appends at the right edge.
    if (!Usable(*this, doc) || n <= 0 || at < 0 || at > columns)
        return;
    CharStyle running = DefaultCharStyle();
    // Styles are read before the grid changes, so styleColumn uses the old column numbering.
    std::vector<u16> rowStyles(static_cast<size_t>(rows));
    for (i16 r = 0; r < rows; ++r)
        rowStyles[size_t(r)] = StyleRefOf(FirstParagraphOfCell(styleColumn, r));

    const i16 oldColumns = columns;
    columns = i16(columns + n);
    for (i16 r = 0; r < rows; ++r) {
        auto** row = new ScreenCell*[size_t(columns)]();
        // Old columns before at keep their index and the rest move right by n. For example, at = 1
        // and n = 2 over 3 columns maps 0→0, 1→3, 2→4, leaving slots 1 and 2 null.
        for (i16 c = 0; c < oldColumns; ++c)
            row[c < at ? c : c + n] = grid[r][c];
        // Only the old pointer array is freed; its screen cells now live in the new row.
        delete[] grid[r];
        grid[r] = row;
    }
    NumberByPlace();
    table->InsertColumns(at, n, *doc);

    // Grown cells are laid out again only after every new cell exists.
    std::vector<ScreenCell*> widened;
    for (i16 r = 0; r < rows; ++r) {
        for (i16 c = 0; c < at; ++c) {
            ScreenCell* e = grid[r][c];
            // Only real cells left of at that also cover old column at straddle the insertion. For
            // example, c = 1 and extraColumns = 2 cover 1 to 3, and with at = 3 the cell grows. A
            // cell ending at at − 1 stays as it is.
            if (!e || e->IsPlaceholder() || !e->cell || e->cell->extraColumns <= 0 || c + e->cell->extraColumns < at)
                continue;
            e->cell->extraColumns = i16(e->cell->extraColumns + n);
            widened.push_back(e);
            // The new positions become placeholders of the grown cell in every row of its span,
            // clamped to the table's rows.
            for (i16 rr = r; rr <= r + e->cell->extraRows && rr < rows; ++rr)
                for (i16 cc = at; cc < at + n; ++cc) {
                    Requirement(grid[rr][cc] == nullptr, "STiCB0");
                    if (!grid[rr][cc])
                        grid[rr][cc] = new ScreenCell(cc, rr, e);
                }
        }
        // The rest of the new positions in this row get fresh cells. Each one is placed before the
        // next real cell to the right, so the new cells land left to right.
        for (i16 c = at; c < at + n; ++c)
            if (!grid[r][c])
                grid[r][c] = NewCell(*this, doc, c, r, rowStyles[size_t(r)], NextCellPlace(*this, c, r), &running);
    }
    for (ScreenCell* e : widened)
        e->Relayout();
    table->UpdatePositionsFrom();
}

void ScrTable::InsertTableRows(DataQK* doc, i16 at, i16 n, i16 styleRow) {
    Requirement(n > 0, "STiRB0");
    if (!Usable(*this, doc) || n <= 0 || at < 0 || at > rows)
        return;
    CharStyle running = DefaultCharStyle();
    // The styles come from styleRow in the old row numbering.
    std::vector<u16> columnStyles(static_cast<size_t>(columns));
    for (i16 c = 0; c < columns; ++c)
        columnStyles[size_t(c)] = StyleRefOf(FirstParagraphOfCell(c, styleRow));

    const i16 oldRows = rows;
    // Where the new rows go: before the row now at `at`, or the table end.
    BlQK* place = at < oldRows ? static_cast<BlQK*>(rowTags[at]) : static_cast<BlQK*>(tableEnd);
    // The tag in front of the insertion must carry its own index.
    Requirement(at < oldRows ? rowTags[at] && rowTags[at]->index == at : tableEnd != nullptr, "STiRB1");
    if (!place)
        return;
    // For example, at = 1 and n = 2 over 3 old rows gives 0, -1, -1, 1, 2.
    ReshapeRows(*this, i16(oldRows + n), [at, n](i16 r) { return r < at ? r : r < at + n ? i16(-1) : i16(r - n); });
    NumberByPlace();
    table->InsertRows(at, n, *doc);

    // Cells reaching from above into the new rows grow over them.
    for (i16 r = 0; r < at; ++r)
        for (i16 c = 0; c < columns; ++c) {
            ScreenCell* e = grid[r][c];
            // A real cell above at grows when its last row, r + extraRows, reaches at or lies
            // below it.
            if (e->IsPlaceholder() || !e->cell || r + e->cell->extraRows < at)
                continue;
            e->cell->extraRows = i16(e->cell->extraRows + n);
            for (i16 rr = at; rr < at + n; ++rr)
                for (i16 cc = c; cc <= c + e->cell->extraColumns && cc < columns; ++cc)
                    if (!grid[rr][cc])
                        grid[rr][cc] = new ScreenCell(cc, rr, e);
        }

    // Each new row's height is the tallest new cell's content plus padding, and at least
    // kMinNewRowHeight. For example, content 14 and padding 4 gives 18.
    const i32 padH = table->props.GetCellPaddingHeight();
    for (i16 r = at; r < at + n; ++r) {
        auto* rowTag = new BlQKTagTableRow(r);
        // The row tag and row end go before place in order. New cells are then inserted before the
        // row end, so they sit inside the row.
        doc->InsertBefore(rowTag, place);
        auto* rowEnd = new BlQKTagTableRowEnd;
        doc->InsertBefore(rowEnd, place);
        rowTags[r] = rowTag;
        rowEndTags[r] = rowEnd;
        i32 height = kMinNewRowHeight;
        for (i16 c = 0; c < columns; ++c) {
            // Positions already covered by a grown span keep their placeholder.
            if (grid[r][c])
                continue;
            grid[r][c] = NewCell(*this, doc, c, r, columnStyles[size_t(c)], rowEnd, &running);
            height = std::max(height, grid[r][c]->ContentHeight() + padH);
        }
        table->SetRowHeight(r, height);
    }
    table->UpdatePositionsFrom();
}

void ScrTable::RemoveTableColumns(DataQK* doc, i16 first, i16 last) {
    if (!Usable(*this, doc) || first < 0 || last < first || last >= columns)
        return;
    // This is the number of removed columns. For example, first = 2 and last = 3 gives k = 2.
    const i16 k = i16(last - first + 1);
    const i16 newColumns = i16(columns - k);
    std::vector<ScreenCell*> narrowed;
    // The real cells first: spans shrink, cells move, whole cells go.
    for (i16 r = 0; r < rows; ++r)
        for (i16 c = 0; c < columns; ++c) {
            ScreenCell* e = grid[r][c];
            if (e->IsPlaceholder() || !e->cell)
                continue;
            BlQKTagTableCell* tag = e->cell;
            const i16 end = i16(c + tag->extraColumns);
            if (end < first)
                continue;
            if (c < first) {
                // A cell starting left of the range shrinks by k if it reaches past last;
                // otherwise it is clipped to end at first − 1. For example, c = 1, end = 4, first
                // = 2 and last = 3 gives extraColumns 1. With end = 2 instead, it gives 0.
                tag->extraColumns = end > last ? i16(tag->extraColumns - k) : i16(first - c - 1);
                narrowed.push_back(e);
            } else if (c <= last && end > last) {
                // A cell starting inside the range and reaching past it keeps only its right part.
                // For example, end = 5 and last = 3 gives extraColumns 1. The second pass moves it
                // to column first.
                tag->extraColumns = i16(end - last - 1);
                narrowed.push_back(e);
            } else if (c <= last) {
                // A cell wholly inside the range loses its tags through its cell end. Clearing the
                // cell makes the second pass delete its screen cell.
                doc->DeleteRange(tag, tag->end->next);
                e->cell = nullptr;
            }
        }
    for (i16 r = 0; r < rows; ++r) {
        auto** row = new ScreenCell*[size_t(std::max<i16>(newColumns, 0))]();
        for (i16 c = 0; c < columns; ++c) {
            ScreenCell* e = grid[r][c];
            if (c < first) {
                row[c] = e;
            } else if (c > last) {
                ScreenCell*& target = row[c - k];
                // Columns are visited left to right, so a cell moved to first is already set when
                // its old placeholder at last + 1 maps onto the same slot. The placeholder is then
                // dropped.
                if (target) {
                    // A cell moved out of the removed columns stands where
                    // its own placeholder comes.
                    Requirement(e->master == target, "a331");
                    delete e;
                } else {
                    target = e;
                }
            } else if (!e->IsPlaceholder() && e->cell) {
                row[first] = e;
            } else {
                delete e;
            }
        }
        delete[] grid[r];
        grid[r] = row;
    }
    columns = newColumns;
    // After the move, every position must be filled again.
    bool holes = false;
    for (i16 r = 0; r < rows; ++r)
        for (i16 c = 0; c < columns; ++c)
            holes = holes || !grid[r][c];
    Requirement(!holes, "a332");
    NumberByPlace();
    table->RemoveColumns(first, last, *doc);
    for (ScreenCell* e : narrowed)
        e->Relayout();
    table->UpdatePositionsFrom();
}

void ScrTable::RemoveTableRows(DataQK* doc, i16 first, i16 last) {
    if (!Usable(*this, doc) || first < 0 || last < first || last >= rows)
        return;
    // Spans above the removed rows shrink in the same way as columns: by k, or clipped to end at
    // first − 1.
    const i16 k = i16(last - first + 1);
    // Cells reaching from above into the removed rows lose them.
    for (i16 r = 0; r < first; ++r)
        for (i16 c = 0; c < columns; ++c) {
            ScreenCell* e = grid[r][c];
            if (e->IsPlaceholder() || !e->cell)
                continue;
            const i16 end = i16(r + e->cell->extraRows);
            if (end >= first)
                e->cell->extraRows = end > last ? i16(e->cell->extraRows - k) : i16(first - r - 1);
        }
    // A cell starting in the removed rows and reaching below them keeps its
    // lower part: it moves to the first row after them.
    const i16 below = i16(last + 1);
    for (i16 r = first; r <= last; ++r)
        for (i16 c = 0; c < columns; ++c) {
            ScreenCell* e = grid[r][c];
            // This handles a real cell that starts in the removed rows and reaches below them, but
            // only when a row exists after last.
            if (e->IsPlaceholder() || !e->cell || r + e->cell->extraRows <= last || below >= rows)
                continue;
            BlQKTagTableCell* tag = e->cell;
            // The span is counted again from below. For example, r = 2, extraRows = 3 and below =
            // 5 gives 0. The cell's tags are spliced into the row below, before the next real cell
            // to the right, and replace the placeholder there.
            tag->extraRows = i16(r + tag->extraRows - below);
            NextCellPlace(*this, c, below)->SpliceBefore(tag, tag->end->next);
            delete grid[below][c];
            grid[below][c] = e;
            grid[r][c] = nullptr;
        }
    for (i16 r = first; r <= last; ++r) {
        if (rowTags[r] && rowEndTags[r])
            doc->DeleteRange(rowTags[r], rowEndTags[r]->next);
        for (i16 c = 0; c < columns; ++c)
            delete grid[r][c];
        delete[] grid[r];
    }
    // For example, first = 1 and k = 2 over 5 rows keeps old rows 0, 3 and 4.
    ReshapeRows(*this, i16(rows - k), [first, k](i16 r) { return r < first ? r : i16(r + k); });
    NumberByPlace();
    table->RemoveRows(first, last, *doc);
    table->UpdatePositionsFrom();
}

// Only the row tag arrays and the chain change here. The grid and rows stay as they are.
void ScrTable::InsertEmptyRowTags(DataQK* doc, i16 first, i16 last) {
    if (!table || !doc || first < 0 || last < first)
        return;
    const i16 count = i16(last - first + 1);
    BlQK* place = first < rows && rowTags ? static_cast<BlQK*>(rowTags[first]) : static_cast<BlQK*>(tableEnd);
    if (!place)
        return;
    // A first beyond the last row is clamped, so the new tags are appended at the end of the
    // arrays.
    const i16 at = std::min(first, rows);
    auto** tags = new BlQKTagTableRow*[size_t(rows + count)]();
    auto** ends = new BlQKTagTableRowEnd*[size_t(rows + count)]();
    for (i16 r = 0; r < rows; ++r) {
        // Existing tags from at on move down by count and take their new index. For example, rows
        // = 3, first = 1 and count = 2 maps 0→0, 1→3, 2→4.
        const i16 to = r < at ? r : i16(r + count);
        tags[to] = rowTags ? rowTags[r] : nullptr;
        ends[to] = rowEndTags ? rowEndTags[r] : nullptr;
        if (tags[to])
            tags[to]->index = to;
    }
    for (i16 i = 0; i < count; ++i) {
        auto* tag = new BlQKTagTableRow(i16(first + i));
        auto* end = new BlQKTagTableRowEnd;
        doc->InsertBefore(tag, place);
        doc->InsertBefore(end, place);
        tags[at + i] = tag;
        ends[at + i] = end;
    }
    // The old arrays are freed only after their tags have been copied into the new ones.
    delete[] rowTags;
    delete[] rowEndTags;
    rowTags = tags;
    rowEndTags = ends;
    table->UpdatePositionsFrom();
}
