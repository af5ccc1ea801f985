/*
 * Turns the flat chain of table tags into a rows-by-columns array of screen cells and answers
 * layout questions from it. BuildTableGrid walks the chain from the table tag and checks its
 * counts against the tag's geometry. It places a real cell at each cell tag's first free position,
 * with placeholders over the rest of its span, then fills any holes and fits the row heights. The
 * grid, rowTags and rowEndTags arrays are sized by rows and columns and freed here; the tags they
 * point to are not. Queries resolve placeholders through Master(), and geometry reads the table
 * tag's position arrays plus margins and padding.
 */
#include "view/ScrTable.h"

#include <algorithm>
#include <vector>

#include "document/BlQK.h"
#include "document/BlQKTagParagr.h"
#include "document/BlQKTagTable.h"
#include "document/BlQKTagTableCell.h"
#include "document/BlQKTagTableRow.h"
#include "document/CharStyleIndex.h"
#include "document/DataQK.h"
#include "document/DefaultStyles.h"
#include "foundation/ElWithSizes.h"
#include "foundation/Requirement.h"
#include "graphics/GrCont.h"
#include "view/ScreenCell.h"
#include "view/ScrollS.h"
#include "view/ViewList.h"

namespace {

// False for a null element, so the walks below can test a tag that may have run off the chain.
bool IsType(const BlQK* e, u32 type) { return e && e->GetTypeCode() == type; }

// Steps once; the Requirement names the place of the step.
bool Step(DataQK* document, BlQK** e, const char* code) {
    // With a document the step goes through its Next; without one it follows the raw next link and
    // fails when there is none. A failed step is reported under the caller's code.
    bool ok = false;
    if (*e && document) {
        ok = document->Next(e);
    } else if (*e && (*e)->next) {
        *e = (*e)->next;
        ok = true;
    }
    Requirement(ok, code);
    return ok;
}

// The end of the cell whose tag is e: the first cell end before any other
// tag of the table's structure; null when another tag comes first.
BlQK* CellEndAfter(BlQK* e) {
    // Tags other than the five structural kinds, such as the cell's paragraphs, are passed over.
    // Cell Paragr Paragr CellEnd answers the CellEnd; Cell Paragr Cell answers null.
    for (BlQK* p = e->next; p; p = p->next) {
        const u32 t = p->GetTypeCode();
        if (t == BlQKType::kCellEnd)
            return p;
        if (t == BlQKType::kCell || t == BlQKType::kRow || t == BlQKType::kRowEnd || t == BlQKType::kTableEnd)
            return nullptr;
    }
    return nullptr;
}

}  // namespace

// The span runs from the table tag at offset 0 to its end tag at offset 1; negative counts in the
// tag become 0, so the grid never gets a negative size.
ScrTable::ScrTable(ElWithH2W* o, BlQKTagTable* t) : owner(o), table(t) {
    startElement = t;
    startOffset = 0;
    tableEnd = t ? t->end : nullptr;
    endElement = tableEnd;
    endOffset = 1;
    if (t) {
        columns = std::max<i16>(t->props.columns, 0);
        rows = std::max<i16>(t->props.rows, 0);
    }
}

ScrTable::ScrTable(ElWithH2W* o, BlQKTagTable* t, DataQK* doc, CharStyle* running) : ScrTable(o, t) {
    document = doc;
    BuildTableGrid(doc, running);
    // Building must have found the table's end tag, and something must follow it in the chain.
    Requirement(tableEnd != nullptr, "STc");
    Requirement(tableEnd && endElement->next, "STc0");
}

ScrTable::~ScrTable() { FreeGrid(); }

// Each grid entry, real cell or placeholder, is a separate object and is deleted here. rows and
// columns must still give the sizes of the arrays being freed, so they may change only after this
// call; ReplaceRowArrays then drops the top-level arrays and keeps rows as is.
void ScrTable::FreeGrid() {
    if (grid) {
        for (i16 r = 0; r < rows; ++r) {
            for (i16 c = 0; c < columns; ++c)
                delete grid[r][c];
            delete[] grid[r];
        }
    }
    ReplaceRowArrays(nullptr, nullptr, nullptr, rows);
}

void ScrTable::ReplaceRowArrays(ScreenCell*** newGrid, BlQKTagTableRow** newRowTags,
                                BlQKTagTableRowEnd** newRowEndTags, i16 count) {
    delete[] grid;
    delete[] rowTags;
    delete[] rowEndTags;
    grid = newGrid;
    rowTags = newRowTags;
    rowEndTags = newRowEndTags;
    rows = count;
}

void ScrTable::Allocate() {
    // Every row pointer is assigned below. The tag arrays and each row of cells start zeroed, and
    // a null entry is what marks a free position while the grid is built.
    grid = new ScreenCell**[size_t(rows)];
    rowTags = new BlQKTagTableRow*[size_t(rows)]();
    rowEndTags = new BlQKTagTableRowEnd*[size_t(rows)]();
    for (i16 r = 0; r < rows; ++r)
        grid[r] = new ScreenCell*[size_t(columns)]();
}

void ScrTable::NumberByPlace() {
    for (i16 r = 0; r < rows; ++r) {
        if (rowTags[r])
            rowTags[r]->index = r;
        for (i16 c = 0; c < columns; ++c) {
            ScreenCell* e = grid[r][c];
            if (!e)
                continue;
            e->column = c;
            e->row = r;
            // Placeholders keep their own place; only a real cell passes it on to its tag.
            if (!e->IsPlaceholder() && e->cell) {
                e->cell->column = c;
                e->cell->row = r;
            }
        }
    }
}

void ScrTable::BuildTableGrid(DataQK* doc, CharStyle* running) {
    document = doc;
    // Freed with the old sizes, before columns and rows are reset.
    FreeGrid();
    if (!table)
        return;
    BlQK* e = table;
    // e moves to the first tag after the table tag; every walk below starts there.
    if (!Step(doc, &e, "BTTsi00"))
        return;

    // Count the columns of the first row and the row tags up to the end.
    i16 counted = 0;
    i32 countedRows = 0;
    BlQK* end = nullptr;
    // Counts by raw next links up to the end tag. Only the cells of the first row add columns,
    // each 1 plus its extra columns: cells with 0, 2 and 0 extra columns give 5.
    for (BlQK* p = e; p; p = p->next) {
        const u32 t = p->GetTypeCode();
        if (t == BlQKType::kTableEnd) {
            end = p;
            break;
        }
        if (t == BlQKType::kRow)
            ++countedRows;
        else if (t == BlQKType::kCell && countedRows == 1)
            counted = i16(counted + 1 + std::max<i16>(static_cast<BlQKTagTableCell*>(p)->extraColumns, 0));
    }
    Requirement(countedRows > 0, "BTTsi1");
    // Without an end tag, the ones set by the constructor stay.
    if (end) {
        tableEnd = static_cast<BlQKTagTableEnd*>(end);
        endElement = end;
    }
    // The grid follows the table tag's geometry; what the chain holds beyond
    // it is reported and left out.
    columns = std::max<i16>(table->props.columns, 0);
    Requirement(counted == columns, "BTTsi15");
    // A chain with more rows than the tag is reported and its extra rows are not built. One with
    // fewer lowers the tag's row count, say from 4 to 3, and rebuilds the row positions to match.
    if (countedRows != table->props.rows) {
        Requirement(countedRows < table->props.rows, "BTTsi16");
        if (countedRows < table->props.rows) {
            table->props.rows = i16(countedRows);
            table->BuildRowPositions();
        }
    }
    rows = std::max<i16>(table->props.rows, 0);
    // The geometry arrays must hold every column and row before any is read
    // or written.
    if (table->widths.size() < size_t(columns) || table->x.size() < size_t(columns) + 1)
        table->BuildColumnPositions();
    // As with x, y needs one entry more than there are rows, for the far edge.
    if (table->heights.size() < size_t(rows) || table->y.size() < size_t(rows) + 1)
        table->BuildRowPositions();
    Allocate();

    bool clipped = false, surplus = false;
    for (i16 r = 0; r < rows; ++r) {
        // Tags before the next row tag are skipped. Running out of chain or meeting the end tag
        // leaves the remaining rows without tags and empty, for FillUncovered.
        while (e && !IsType(e, BlQKType::kRow) && !IsType(e, BlQKType::kTableEnd))
            if (!Step(doc, &e, "BTTsi7"))
                break;
        Requirement(IsType(e, BlQKType::kRow), "BTTsi6");
        if (!IsType(e, BlQKType::kRow))
            break;
        rowTags[r] = static_cast<BlQKTagTableRow*>(e);
        rowTags[r]->index = r;
        Step(doc, &e, "BTTsi2");
        i16 c = 0;
        while (e && !IsType(e, BlQKType::kRowEnd) && !IsType(e, BlQKType::kRow) && !IsType(e, BlQKType::kTableEnd)) {
            // Anything in the row that is not a cell tag is stepped over.
            if (!IsType(e, BlQKType::kCell)) {
                if (!Step(doc, &e, "BTTsi3"))
                    break;
                continue;
            }
            auto* tag = static_cast<BlQKTagTableCell*>(e);
            BlQK* cellEnd = CellEndAfter(e);
            Requirement(cellEnd != nullptr, "BTTsi10");
            if (!cellEnd) {
                // A cell without its end is not entered; the walk goes on at
                // the next tag.
                while (e->next && !IsType(e->next, BlQKType::kCell) && !IsType(e->next, BlQKType::kRowEnd) &&
                       !IsType(e->next, BlQKType::kRow) && !IsType(e->next, BlQKType::kTableEnd))
                    e = e->next;
                // This lands e on that next structural tag.
                Step(doc, &e, "BTTsi12");
                continue;
            }
            // Positions already taken by a span from an earlier cell are skipped, so each cell
            // goes to the first free column of its row.
            while (c < columns && grid[r][c])
                ++c;
            if (c >= columns) {
                // More cell tags than the row has room for: not entered.
                surplus = true;
                e = cellEnd;
                Step(doc, &e, "BTTsi12");
                continue;
            }
            tag->column = c;
            tag->row = r;
            // Spans stop at the grid's edge and at positions already taken.
            i16 ex = std::max<i16>(tag->extraColumns, 0), fy = std::max<i16>(tag->extraRows, 0);
            i16 e2 = 0;
            // e2 and f2 are the spans actually kept. A cell at column 3 of 5 with 2 extra columns
            // keeps only 1, since column 5 is outside the grid. Rows are added only while every
            // column of the kept width is free in the next row.
            while (e2 < ex && c + e2 + 1 < columns && !grid[r][c + e2 + 1])
                ++e2;
            i16 f2 = 0;
            while (f2 < fy && r + f2 + 1 < rows) {
                bool free = true;
                for (i16 k = 0; k <= e2 && free; ++k)
                    free = grid[r + f2 + 1][c + k] == nullptr;
                if (!free)
                    break;
                ++f2;
            }
            // A negative span in the tag also counts as clipped and is written back as 0.
            if (e2 != tag->extraColumns || f2 != tag->extraRows) {
                clipped = true;
                tag->extraColumns = e2;
                tag->extraRows = f2;
            }
            // The real cell takes the running style; every other position of its block gets a
            // placeholder pointing at it.
            auto* real = new ScreenCell(running, c, r, table, tag, doc, viewList, sharedGrCont);
            grid[r][c] = real;
            for (i16 rr = r; rr <= r + f2; ++rr)
                for (i16 cc = c; cc <= c + e2; ++cc)
                    if (rr != r || cc != c)
                        grid[rr][cc] = new ScreenCell(cc, rr, real);
            // The next cell is looked for after the block, and the walk resumes past this cell's
            // end tag.
            c = i16(c + e2 + 1);
            e = cellEnd;
            if (!Step(doc, &e, "BTTsi12"))
                break;
        }
        // A row in which no cell starts (every place covered by a cell from
        // above, as deleting columns can leave it) is kept; it has no height
        // of its own (FitRowHeights).
        Requirement(IsType(e, BlQKType::kRowEnd), "BTTsi11");
        // A row closed by a row tag or the table end instead of its row end keeps a null end tag.
        if (IsType(e, BlQKType::kRowEnd)) {
            rowEndTags[r] = static_cast<BlQKTagTableRowEnd*>(e);
            Step(doc, &e, "BTTsi14");
        }
    }
    // Clipping and surplus cells are reported only after the whole grid is built, and that grid is
    // still used.
    Requirement(!clipped, "BTTsi17");
    Requirement(!surplus, "BTTsi18");
    // FillUncovered must come first: FitRowHeights and the queries below read grid[r][c] at every
    // position, and most dereference it without a null test.
    FillUncovered();
    FitRowHeights();
}

i16 ScrTable::FitRowHeights() {
    // Without a grid the row count is answered, as when nothing changed.
    if (!table || !grid || rows <= 0)
        return rows;
    const i64 padH = table->props.GetCellPaddingHeight();
    const i64 gap = table->props.cellGap;
    const i64 least = table->MinRowHeight();
    std::vector<i32> heights(size_t(rows), 0);
    // below[r]: the rows from r to the last with the gap under each.
    std::vector<i64> below(size_t(rows) + 1, 0);
    for (i16 r = i16(rows - 1); r >= 0; --r) {
        bool starts = false;
        i64 need = 0;
        for (i16 c = 0; c < columns; ++c) {
            const ScreenCell* e = grid[r][c];
            if (!e || e->IsPlaceholder() || !e->cell)
                continue;
            const i16 last = std::min<i16>(i16(r + e->ExtraRows()), i16(rows - 1));
            // A cell spanning rows r to last asks only for what the rows below r that it covers do
            // not already give. With content 100, padding 10, row 3 at 40 and a gap of 2, a cell
            // over rows 2 and 3 asks 110 - 42 = 68 of row 2. Working bottom up makes below[r + 1]
            // final here.
            const i64 n = e->ContentHeight() + padH - (below[size_t(r) + 1] - below[size_t(last) + 1]);
            // The first cell sets need even when negative; the clamp below lifts it to the least
            // row height.
            need = starts ? std::max(need, n) : n;
            starts = true;
        }
        heights[size_t(r)] = starts ? i32(std::clamp<i64>(need, least, BlQKTagTable::kMaxStoredHeight)) : 0;
        below[size_t(r)] = below[size_t(r) + 1] + heights[size_t(r)] + gap;
    }
    i16 first = rows;
    // first is the topmost row whose new height differs from the stored one, or whose stored entry
    // is missing.
    for (i16 r = 0; r < rows && first == rows; ++r)
        if (size_t(r) >= table->heights.size() || table->heights[size_t(r)] != heights[size_t(r)])
            first = r;
    // Nothing is written when every height matches and y is long enough. Otherwise all heights are
    // stored and positions rebuilt, even when first stays equal to rows because only y was short.
    if (first == rows && table->y.size() >= size_t(rows) + 1)
        return rows;
    table->heights = heights;
    table->BuildRowPositions();
    return first;
}

void ScrTable::FillUncovered() {
    // any is the master of the first entry found, the fallback for a hole at (0, 0).
    ScreenCell* any = nullptr;
    for (i16 r = 0; r < rows && !any; ++r)
        for (i16 c = 0; c < columns && !any; ++c)
            if (grid[r][c])
                any = grid[r][c]->Master();
    bool holes = false;
    for (i16 r = 0; r < rows; ++r) {
        for (i16 c = 0; c < columns; ++c) {
            if (grid[r][c])
                continue;
            holes = true;
            // The scan runs left to right and top to bottom, so the left and upper neighbours are
            // already filled when read. A hole joins the cell of its left neighbour, else that of
            // the one above.
            ScreenCell* m = c > 0 ? grid[r][c - 1]->Master() : r > 0 ? grid[r - 1][c]->Master() : any;
            if (!m) {
                // No cell anywhere: an empty real entry stands in.
                grid[r][c] = new ScreenCell(c, r, nullptr);
                any = grid[r][c];
            } else {
                grid[r][c] = new ScreenCell(c, r, m);
            }
        }
    }
    // Holes are reported only after they are filled.
    Requirement(!holes, "BTTsi8");
}

// ---- IScrLine


i32 ScrTable::Width() const {
    if (!table)
        return 0;
    const RectMargins& m = table->props.GetOuterMargins();
    // Outer margins are added on both sides; ContentWidth leaves them out.
    return GridWidth() + m.left + m.right;
}

i32 ScrTable::ContentWidth() const { return GridWidth(); }

i32 ScrTable::Height() const {
    if (!table)
        return 0;
    const RectMargins& m = table->props.GetOuterMargins();
    return GridHeight() + m.top + m.bottom;
}

i32 ScrTable::ContentHeight() const { return GridHeight(); }

const CharStyle* ScrTable::StartCharStyle() const {
    // Falls back to the style at index 0 when no default styles are set.
    return defaultStyles ? &defaultStyles->styleRef.GetCharStyle() : &CharStyleIndex(0).Get();
}

u32 ScrTable::Signature() const {
    // Adds the owner's widths, the table's geometry checksum, the counts weighted by 512 and 2048
    // (3 columns and 2 rows add 5632) and every entry's checksum; the u32 sum wraps on overflow.
    u32 s = IScrLine::Signature();
    if (owner)
        s += u32(owner->width) + u32(owner->secondWidth);
    if (table)
        s += u32(table->GeometryChecksum());
    s += u32(columns) * 512 + u32(rows) * 2048;
    if (grid)
        for (i16 r = 0; r < rows; ++r)
            for (i16 c = 0; c < columns; ++c)
                s += grid[r][c]->Checksum();
    return s;
}

// ---- grid queries

ScreenCell* ScrTable::At(i16 c, i16 r) const { return grid && Contains(c, r) ? grid[r][c] : nullptr; }

// A placeholder resolves to its master, and the coordinates written are the master's, only through
// non-null pointers. Outside the grid nothing is written and null comes back, which callers that
// preset them to (c, r) rely on.
ScreenCell* ScrTable::MasterCellAt(i16* column, i16* row, i16 c, i16 r) const {
    ScreenCell* e = At(c, r);
    if (!e)
        return nullptr;
    ScreenCell* m = e->Master();
    if (column)
        *column = m->column;
    if (row)
        *row = m->row;
    return m;
}

ScreenCell* ScrTable::CellAtPoint(i32 x, i32 y) const {
    if (!table || columns <= 0 || rows <= 0)
        return nullptr;
    // Points outside the table clamp to the nearest edge column or row, so any point yields a cell
    // while the grid is not empty.
    const i16 c = std::clamp<i16>(table->ColumnAtX(x), 0, i16(columns - 1));
    const i16 r = std::clamp<i16>(table->RowAtY(y), 0, i16(rows - 1));
    return MasterCellAt(nullptr, nullptr, c, r);
}

i32 ScrTable::CellExcessHeight(i16 c, i16 r) const {
    ScreenCell* e = At(c, r);
    // A placeholder is reported, yet its master's excess is still answered; outside the grid the
    // answer is 0.
    Requirement(e && !e->IsPlaceholder(), "STgSCDH");
    return e ? e->Master()->ExcessHeight() : 0;
}

i32 ScrTable::RowSlack(i16 r) const {
    // Slack is the least of the negated excess heights of the masters covering the row: excesses
    // -5 and 3 give -3. The large start value comes back unchanged for a row outside the grid.
    i32 slack = 0x40000000;
    if (!grid || !Contains(0, r))
        return slack;
    for (i16 c = 0; c < columns; ++c)
        slack = std::min(slack, -grid[r][c]->Master()->ExcessHeight());
    return slack;
}

i16 ScrTable::FindCleanRowBreakAbove(i16 r) const {
    Requirement(table && table->props.columns == columns && table->props.rows == rows, "STgBRA");
    // Searches from r, capped at the last row, up to row 1. A row qualifies when none of its
    // entries continues a cell from above; 0 when none does or r < 1.
    if (r < 1 || !grid)
        return 0;
    r = std::min<i16>(r, i16(rows - 1));
    for (; r >= 1; --r) {
        bool clean = true;
        for (i16 c = 0; c < columns && clean; ++c)
            clean = !grid[r][c]->IsRowContinuation();
        if (clean)
            return r;
    }
    return 0;
}

i16 ScrTable::FindCleanRowBreakBelow(i16 r) const {
    Requirement(table && table->props.columns == columns && table->props.rows == rows, "STgBRB");
    if (columns <= 0 || !grid)
        return r;
    // k runs from r (at least 0) to the second last row; the last row always qualifies, so it is
    // the fallback.
    for (i16 k = std::max<i16>(r, 0); k < rows - 1; ++k) {
        // No combined cell may cross the line below row k: every entry's
        // master ends in row k or above.
        bool clean = true;
        for (i16 c = 0; c < columns && clean; ++c) {
            const ScreenCell* m = grid[k][c]->Master();
            clean = m->row + m->ExtraRows() <= k;
        }
        if (clean)
            return k;
    }
    return i16(rows - 1);
}

void ScrTable::GrowCellRectOverCombinedCells(i16* c1, i16* r1, i16* c2, i16* r2) const {
    // Rows must come in order; columns may come in either and are written back left to right. A
    // rectangle reaching outside the grid is left untouched, order included.
    if (*r1 > *r2) {
        Requirement(false, "STrST");
        return;
    }
    const bool swapped = *c2 < *c1;
    i16 left = swapped ? *c2 : *c1, right = swapped ? *c1 : *c2;
    i16 top = *r1, bottom = *r2;
    if (!grid || !Contains(left, top) || !Contains(right, bottom))
        return;
    // Each pass moves each edge at most one step, then starts over until a full pass moves
    // nothing; edges only grow and stay in the grid, so the loop ends. For (2, 2) to (2, 2) inside
    // a cell whose master at (1, 1) spans two columns and two rows, left becomes 1, then top
    // becomes 1.
    for (bool changed = true; changed;) {
        changed = false;
        for (i16 r = top; r <= bottom; ++r) {
            ScreenCell* e = grid[r][left];
            if (e->IsColumnContinuation()) {
                left = e->master->column;
                changed = true;
                break;
            }
        }
        for (i16 c = left; c <= right; ++c) {
            const ScreenCell* m = grid[bottom][c]->Master();
            // Spans are capped at the grid edge, so a stored span cannot push an edge out of the
            // grid.
            const i16 last = std::min<i16>(i16(m->row + m->ExtraRows()), i16(rows - 1));
            if (bottom < last) {
                bottom = last;
                changed = true;
                break;
            }
        }
        for (i16 r = top; r <= bottom; ++r) {
            const ScreenCell* m = grid[r][right]->Master();
            const i16 last = std::min<i16>(i16(m->column + m->ExtraColumns()), i16(columns - 1));
            if (right < last) {
                right = last;
                changed = true;
                break;
            }
        }
        for (i16 c = left; c <= right; ++c) {
            ScreenCell* e = grid[top][c];
            if (e->IsRowContinuation()) {
                top = e->master->row;
                changed = true;
                break;
            }
        }
    }
    *r1 = top;
    *r2 = bottom;
    *c1 = left;
    *c2 = right;
}

BlQK* ScrTable::NextCellElementAfter(i16 c, i16 r) const {
    // c may be -1 to search from column 0. With no real cell after c, the row's end tag is
    // answered, which may be null.
    if (!Contains(0, r))
        return nullptr;
    for (i16 k = i16(c + 1); k < columns; ++k)
        if (!grid[r][k]->IsPlaceholder() && grid[r][k]->cell)
            return grid[r][k]->cell;
    return rowEndTags[r];
}

BlQKTagParagr* ScrTable::FirstParagraphOfCell(i16 c, i16 r) const {
    ScreenCell* m = MasterCellAt(nullptr, nullptr, c, r);
    // A cell's content must begin with a paragraph right after its tag; anything else is reported
    // and answers null.
    BlQK* e = m && m->cell ? m->cell->next : nullptr;
    Requirement(IsType(e, BlQKType::kParagr), "STgTP_0");
    return IsType(e, BlQKType::kParagr) ? static_cast<BlQKTagParagr*>(e) : nullptr;
}

void ScrTable::SetRowTags(i16 r, BlQKTagTableRow* rowTag, BlQKTagTableRowEnd* rowEndTag) {
    // Rows out of range are ignored, as RowTag and RowEndTag answer null for them.
    if (!rowTags || r < 0 || r >= rows)
        return;
    rowTags[r] = rowTag;
    rowEndTags[r] = rowEndTag;
}

BlQKTagTableRow* ScrTable::RowTag(i16 r) const { return rowTags && r >= 0 && r < rows ? rowTags[r] : nullptr; }

BlQKTagTableRowEnd* ScrTable::RowEndTag(i16 r) const {
    return rowEndTags && r >= 0 && r < rows ? rowEndTags[r] : nullptr;
}

void ScrTable::HighlightCellBlock(i16 c1, i16 r1, i16 c2, i16 r2) {
    // Bounds are inclusive here, unlike in CellRectsOverlap, and clamped to the grid, so a block
    // partly outside touches only its inside.
    for (i16 r = std::max<i16>(r1, 0); r <= r2 && r < rows; ++r)
        for (i16 c = std::max<i16>(c1, 0); c <= c2 && c < columns; ++c)
            grid[r][c]->HighlightSoundBlocks();
}

void ScrTable::ClearCellBlockHighlight(i16 c1, i16 r1, i16 c2, i16 r2) {
    for (i16 r = std::max<i16>(r1, 0); r <= r2 && r < rows; ++r)
        for (i16 c = std::max<i16>(c1, 0); c <= c2 && c < columns; ++c)
            grid[r][c]->ClearSoundHighlight();
}

bool CellRectsOverlap(i16 l1, i16 t1, i16 r1, i16 b1, i16 l2, i16 t2, i16 r2, i16 b2) {
    // Right and bottom are exclusive, so blocks that only share an edge do not overlap: [0, 2) and
    // [2, 4) give false.
    if (r1 <= l2 || r2 <= l1)
        return false;
    return b1 > t2 && b2 > t1;
}

// ---- geometry

i32 ScrTable::XAt(i32 i) const { return table ? TableArrayEntry(table->x, i) : 0; }
// Each of these accessors answers 0 without a table tag.
i32 ScrTable::YAt(i32 i) const { return table ? TableArrayEntry(table->y, i) : 0; }
i32 ScrTable::ColumnWidth(i32 i) const { return table ? TableArrayEntry(table->widths, i) : 0; }
i32 ScrTable::RowHeight(i32 i) const { return table ? TableArrayEntry(table->heights, i) : 0; }
i32 ScrTable::Gap() const { return table ? i32(table->props.cellGap) : 0; }

i32 ScrTable::LeftOffset() const {
    // The table tag computes the offset from the owner's width, using 0 without an owner.
    return table ? static_cast<i32>(table->GetLeftOffset(owner ? owner->width : 0)) : 0;
}

i32 ScrTable::TopMargin() const { return table ? i32(table->props.GetOuterMargins().top) : 0; }

void ScrTable::CellOrigin(POINT* p, i16 c, i16 r) const {
    // Offsets are added to p, so the caller passes in the table's origin.
    p->x += LeftOffset() + XAt(c);
    p->y += TopMargin() + YAt(r);
}

void ScrTable::CellCorner(POINT* p, i16 c, i16 r) const {
    CellOrigin(p, c, r);
    // The corner uses the size of the entry at (c, r) itself, not of its master; with no entry
    // only the origin is added.
    if (ScreenCell* e = At(c, r)) {
        p->x += e->Width();
        p->y += e->Height();
    }
}

void ScrTable::ContentOrigin(POINT* p, i16 c, i16 r) const {
    CellOrigin(p, c, r);
    if (!table)
        return;
    const RectMargins& pad = table->props.GetCellPadding();
    p->x += pad.left;
    p->y += pad.top;
    ScreenCell* e = At(c, r);
    if (!e)
        return;
    // Alignment 1 centres the content and 2 sets it at the bottom; any other value keeps it at the
    // top. With an area of 100 and content of 60, diff is 40, so 20 or 40 is added.
    const i32 diff = e->ContentAreaHeight() - e->ContentHeight();
    switch (table->props.CellAlignment()) {
        case 1: p->y += diff >> 1; break;
        case 2: p->y += diff; break;
        default: break;
    }
}

void ScrTable::ContentCorner(POINT* p, i16 c, i16 r) const {
    i16 mc = c, mr = r;
    // mc and mr start at (c, r), so a position outside the grid still gets an origin.
    ScreenCell* m = MasterCellAt(&mc, &mr, c, r);
    ContentOrigin(p, mc, mr);
    if (m) {
        p->x += m->ContentWidth();
        p->y += m->ContentHeight();
    }
}

void ScrTable::CellRect(Rectl* rect, POINT p, i16 c, i16 r) const {
    i16 mc = c, mr = r;
    ScreenCell* m = MasterCellAt(&mc, &mr, c, r);
    // p is taken by value, and the rectangle spans the master's whole block; outside the grid it
    // collapses to a point.
    const i32 left = p.x + LeftOffset() + XAt(mc);
    const i32 top = p.y + TopMargin() + YAt(mr);
    rect->SetLeft(left);
    rect->SetTop(top);
    rect->SetRight(left + (m ? m->Width() : 0));
    rect->SetBottom(top + (m ? m->Height() : 0));
}

void ScrTable::ContentRect(Rectl* rect, POINT p, i16 c, i16 r) const {
    i16 mc = c, mr = r;
    ScreenCell* m = MasterCellAt(&mc, &mr, c, r);
    POINT o = p;
    // Built from the master's content origin, so padding and alignment apply, and sized by the
    // master's content.
    ContentOrigin(&o, mc, mr);
    rect->SetLeft(o.x);
    rect->SetTop(o.y);
    rect->SetRight(o.x + (m ? m->ContentWidth() : 0));
    rect->SetBottom(o.y + (m ? m->ContentHeight() : 0));
}
