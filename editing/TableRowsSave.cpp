#include "editing/TableRowsSave.h"

#include <algorithm>
#include <unordered_set>

#include "document/BlQKTagTable.h"
#include "document/BlQKTagTableCell.h"
#include "document/BlQKTagTableRow.h"
#include "document/DataQK.h"
#include "editing/TableChain.h"
#include "editing/TableOccupancy.h"
#include "editing/TableRunCells.h"
#include "foundation/Requirement.h"
#include "view/ScrTable.h"
#include "view/ScreenCell.h"

using TableRunCells::MasterAt;

void TableRowsSave::Cut(DataQK& document, ScrTable& line, i16 r1, i16 r2) {
    BlQKTagTable* table = line.Table();
    if (!table || r1 > r2 || r1 < 0 || r2 >= line.Rows())
        return;
    const i16 columns = line.Columns();
    gridColumns = u16(columns);
    first = u16(r1);
    last = u16(r2);
    std::unordered_set<const BlQKTagTableCell*> met;
    for (i16 r = r1; r <= r2; ++r) {
        for (i16 c = 0; c < columns; ++c) {
            const ScreenCell* e = line.At(c, r);
            BlQKTagTableCell* cell = e ? e->Master()->cell : nullptr;
            if (!cell || !met.insert(cell).second)
                continue;
            const i16 extra = cell->extraRows;
            if (e->IsPlaceholder()) {
                // A cell reaching in from above, met in the first cut row.
                Requirement(cell->row < r1 && r == r1 && cell->column == c, "TRScsR2");
                cells.AppendItem(new SubtableSaveEl(nullptr, u16(cell->row), u16(extra)));
                const i16 lastCovered = i16(cell->row + extra);
                cell->extraRows = i16(extra - (std::min(lastCovered, r2) - r1 + 1));
            } else if (r + extra > r2) {
                // Reaching below the cut: it moves down to the row after it.
                Requirement(line.At(c, i16(r2 + 1)) && line.At(c, i16(r2 + 1))->IsPlaceholder(), "TRScsR3");
                cells.AppendItem(new SubtableSaveEl(nullptr, u16(r2 + 1), u16(extra)));
                cell->extraRows = i16(extra - (r2 - r + 1));
                cell->row = i16(r2 + 1);
                TableChain::MoveCellTo(cell, TableChain::PlaceInRow(line.RowTag(i16(r2 + 1)), c));
            } else {
                TableRunCells::CutWhole(document, cell, cells);
            }
        }
    }
    const i16 n = i16(r2 - r1 + 1);
    for (i16 r = r1; r <= r2; ++r) {
        BlQKTagTableRow* row = line.RowTag(r);
        BlQK* rowEnd = row ? row->next : nullptr;
        const bool empty = rowEnd && rowEnd->GetTypeCode() == BlQKType::kRowEnd;
        Requirement(empty, "TRScsR8");
        if (empty)
            document.DeleteRange(row, rowEnd->next);
    }
    TableChain::ForEachCell(*table, [&](BlQKTagTableCell* cell) {
        if (cell->row > r2)
            cell->row = i16(cell->row - n);
    });
    for (BlQK* e = table->next; e && e != table->end; e = e->next)
        if (e->GetTypeCode() == BlQKType::kRow) {
            auto* row = static_cast<BlQKTagTableRow*>(e);
            if (row->index > r2)
                row->index = i16(row->index - n);
        }
    heights.assign(size_t(n), 0);
    table->RemoveRowsSaving(heights.data(), r1, r2, document);
}

bool TableRowsSave::CanRestore(const ScrTable& line) const {
    return line.Table() && !heights.empty() && line.Columns() == i16(gridColumns);
}

void TableRowsSave::Restore(DataQK& document, ScrTable& line) {
    BlQKTagTable* table = line.Table();
    Requirement(CanRestore(line), "TRSrR0");
    if (!CanRestore(line))
        return;
    const i16 r1 = i16(first), r2 = i16(last), n = i16(r2 - r1 + 1);
    const i16 columns = line.Columns();
    const i16 oldRows = line.Rows();
    const i16 rows = i16(oldRows + n);
    // The row tags in the numbering with the rows back; the new ones go
    // before the row now at r1, or before the table's end.
    std::vector<BlQKTagTableRow*> rowTags(size_t(rows), nullptr);
    for (i16 r = 0; r < oldRows; ++r) {
        BlQKTagTableRow* row = line.RowTag(r);
        const i16 to = r < r1 ? r : i16(r + n);
        rowTags[size_t(to)] = row;
        if (row)
            row->index = to;
    }
    BlQK* place = r1 < oldRows ? static_cast<BlQK*>(line.RowTag(r1)) : static_cast<BlQK*>(table->end);
    Requirement(place != nullptr, "TRSrR1");
    if (!place)
        return;
    for (i16 r = r1; r <= r2; ++r) {
        auto* row = new BlQKTagTableRow(r);
        document.InsertBefore(row, place);
        document.InsertBefore(new BlQKTagTableRowEnd, place);
        rowTags[size_t(r)] = row;
    }
    TableOccupancy taken(columns, rows);
    auto restored = [r1, n](i16 r) { return r < r1 ? r : i16(r + n); };
    for (i16 r = 0; r < oldRows; ++r)
        for (i16 c = 0; c < columns; ++c) {
            taken.Take(c, restored(r));
            const ScreenCell* e = line.At(c, r);
            if (e && !e->IsPlaceholder() && e->cell)
                e->cell->row = restored(r);
        }
    table->InsertRowsRestoring(r1, heights.data(), n, document);
    for (i16 r = r1; r <= r2; ++r) {
        for (i16 c = 0; c < columns; ++c) {
            if (taken.Taken(c, r))
                continue;
            Requirement(!cells.IsEmpty(), "TRSrC8");
            if (cells.IsEmpty())
                break;
            const SubtableSaveEl& el = *cells.first->item;
            if (el.cell) {
                TableRunCells::PutWholeBack(document, *el.cell, rowTags[size_t(r)], c, r, taken, "TRSrC3");
            } else if (el.gridIndex > u16(r2)) {
                // The cell moved down comes back and grows over the rows.
                BlQKTagTableCell* cell = MasterAt(line, c, r1);
                Requirement(cell && cell->column == c && cell->row == i16(el.gridIndex), "TRSrC2");
                if (cell) {
                    cell->extraRows = i16(cell->extraRows + el.gridIndex - r);
                    cell->row = r;
                    taken.TakeBlock(c, r, i16(c + cell->extraColumns), i16(r + cell->extraRows));
                    TableChain::MoveCellTo(cell, TableChain::PlaceInRow(rowTags[size_t(r)], c));
                }
            } else {
                // A cell reaching in from above gets its rows back.
                BlQKTagTableCell* cell = MasterAt(line, c, i16(el.gridIndex));
                Requirement(cell && cell->column == c && cell->row == i16(el.gridIndex), "TRSrC4");
                if (cell) {
                    cell->extraRows = i16(el.formerExtent);
                    taken.TakeBlock(c, r, i16(c + cell->extraColumns), i16(cell->row + cell->extraRows));
                }
            }
            cells.RemoveFirst();
        }
        Requirement(TableChain::PlaceInRow(rowTags[size_t(r)], 0x7FFF) != nullptr, "TRSrC5");
    }
    Requirement(cells.IsEmpty(), "TRSrC9");
    heights.clear();
}
