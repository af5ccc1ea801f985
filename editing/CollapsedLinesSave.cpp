/*
 * Finds the grid columns and rows that a combined block would leave covered in every row or
 * column. It removes them from the table, recording each one's index and size, and restores them
 * for Undo. CoveredColumns and CoveredRows read the screen grid, and MergedWidthsFit checks widths
 * ahead of a collapse. CollapseCovered fills the columns and rows lists; RestoreAll empties them
 * in reverse, rows before columns, which is the opposite of the order they went.
 */
#include "editing/CollapsedLinesSave.h"

#include "document/BlQKTagTable.h"
#include "document/BlQKTagTableCell.h"
#include "document/BlQKTagTableRow.h"
#include "document/DataQK.h"
#include "editing/TableChain.h"
#include "foundation/Requirement.h"
#include "view/ScrTable.h"
#include "view/ScreenCell.h"

namespace {

// Half-open block: c1 <= c < c2 and r1 <= r < r2.
bool InBlock(i16 c, i16 r, i16 c1, i16 r1, i16 c2, i16 r2) { return c >= c1 && c < c2 && r >= r1 && r < r2; }

}  // namespace

std::vector<i16> CollapsedLinesSave::CoveredColumns(const ScrTable& line, i16 c1, i16 r1, i16 c2, i16 r2) {
    std::vector<i16> covered;
    // Runs from c2 - 1 down to c1 + 1, so the block's first column is never a candidate.
    for (i16 c = i16(c2 - 1); c > c1; --c) {
        bool all = true;
        for (i16 r = 0; r < line.Rows() && all; ++r) {
            const ScreenCell* e = line.At(c, r);
            // A position counts as covered if the block takes it or the grid shows a placeholder
            // there; one uncovered row keeps the column.
            all = InBlock(c, r, c1, r1, c2, r2) || (e && e->IsPlaceholder());
        }
        if (all)
            covered.push_back(c);
    }
    return covered;
}

std::vector<i16> CollapsedLinesSave::CoveredRows(const ScrTable& line, i16 c1, i16 r1, i16 c2, i16 r2) {
    std::vector<i16> covered;
    for (i16 r = i16(r2 - 1); r > r1; --r) {
        bool all = true;
        for (i16 c = 0; c < line.Columns() && all; ++c) {
            const ScreenCell* e = line.At(c, r);
            all = InBlock(c, r, c1, r1, c2, r2) || (e && e->IsPlaceholder());
        }
        if (all)
            covered.push_back(r);
    }
    return covered;
}

bool CollapsedLinesSave::MergedWidthsFit(const BlQKTagTable& table, const std::vector<i16>& columns) {
    std::vector<i64> widths(table.widths.begin(), table.widths.end());
    for (i16 c : columns) {
        // Out-of-range indexes are skipped, and so is column 0, which has no left neighbour.
        if (c < 1 || size_t(c) >= widths.size())
            continue;
        // Widths {100, 50, 30}, gap 5, columns {2, 1}: column 2 gives {100, 85}, then column 1
        // gives {190}.
        widths[size_t(c - 1)] += table.props.cellGap + widths[size_t(c)];
        widths.erase(widths.begin() + c);
    }
    for (i64 w : widths)
        if (w > BlQKTagTable::kMaxStoredWidth)
            return false;
    return true;
}

void CollapsedLinesSave::CollapseCovered(DataQK& document, const ScrTable& line, i16 c1, i16 r1, i16 c2, i16 r2) {
    BlQKTagTable& table = *line.Table();
    const std::vector<i16> coveredColumns = CoveredColumns(line, c1, r1, c2, r2);
    const std::vector<i16> coveredRows = CoveredRows(line, c1, r1, c2, r2);
    // From the last down, so that the numbers of those still to go stay.
    for (i16 c : coveredColumns) {
        // The width is saved before the merge changes it.
        columns.AppendItem(new ColOrRowInfo{u16(c), u32(table.widths[size_t(c)])});
        TableChain::ForEachCell(table, [c](BlQKTagTableCell* cell) {
            // A cell spanning across c loses one extra column; a cell to the right of c moves one
            // column left.
            if (cell->column < c && c <= cell->column + cell->extraColumns)
                --cell->extraColumns;
            else if (cell->column > c)
                --cell->column;
        });
        table.MergeColumnIntoLeft(c, document);
    }
    for (i16 r : coveredRows) {
        rows.AppendItem(new ColOrRowInfo{u16(r), u32(table.heights[size_t(r)])});
        TableChain::ForEachCell(table, [r](BlQKTagTableCell* cell) {
            if (cell->row < r && r <= cell->row + cell->extraRows)
                --cell->extraRows;
            else if (cell->row > r)
                --cell->row;
        });
        table.MergeRowIntoPrevious(r, document);
        table.DeleteEmptyRow(r, document);
    }
}

void CollapsedLinesSave::RestoreAll(DataQK& document, BlQKTagTable& table) {
    // Every position of a collapsed row was covered by a cell reaching down
    // from above, which also covers the row before it: those cells grow
    // over the row again. Columns likewise.
    while (!rows.IsEmpty()) {
        // The last saved entry, the lowest index taken, comes back first, so every later index is
        // correct again when it is restored.
        const ColOrRowInfo info = *rows.last->item;
        rows.RemoveLast();
        const i16 r = i16(info.index);
        TableChain::ForEachCell(table, [r](BlQKTagTableCell* cell) {
            // With r = 3, a cell at row 1 spanning rows 1 to 2 after the collapse grows to cover
            // row 3, and a cell at row 3 or below moves down one.
            if (cell->row < r && r - 1 <= cell->row + cell->extraRows)
                ++cell->extraRows;
            else if (cell->row >= r)
                ++cell->row;
        });
        table.InsertRowTag(r, document);
        BlQKTagTableRow* row = TableChain::RowWithIndex(table, r);
        Requirement(row != nullptr, "TRCRuR1");
        if (row)
            document.InsertAfter(row, new BlQKTagTableRowEnd);
        // The new row, a tag followed by its end, gets back its saved height.
        table.SplitRow(r, i32(info.size), document);
    }
    while (!columns.IsEmpty()) {
        const ColOrRowInfo info = *columns.last->item;
        columns.RemoveLast();
        const i16 c = i16(info.index);
        TableChain::ForEachCell(table, [c](BlQKTagTableCell* cell) {
            if (cell->column < c && c - 1 <= cell->column + cell->extraColumns)
                ++cell->extraColumns;
            else if (cell->column >= c)
                ++cell->column;
        });
        table.SplitColumn(c, i32(info.size), document);
    }
    Requirement(IsEmpty(), "TRCRuR0");
}
