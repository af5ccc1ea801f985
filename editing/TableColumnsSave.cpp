#include "editing/TableColumnsSave.h"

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

void TableColumnsSave::Cut(DataQK& document, ScrTable& line, i16 c1, i16 c2) {
    BlQKTagTable* table = line.Table();
    if (!table || c1 > c2 || c1 < 0 || c2 >= line.Columns())
        return;
    const i16 rows = line.Rows();
    gridRows = u16(rows);
    first = u16(c1);
    last = u16(c2);
    std::unordered_set<const BlQKTagTableCell*> met;
    for (i16 r = 0; r < rows; ++r) {
        for (i16 c = c1; c <= c2; ++c) {
            const ScreenCell* e = line.At(c, r);
            BlQKTagTableCell* cell = e ? e->Master()->cell : nullptr;
            if (!cell || !met.insert(cell).second)
                continue;
            const i16 extra = cell->extraColumns;
            if (e->IsPlaceholder()) {
                // A cell reaching in from the left, met in its own first row.
                Requirement(cell->row == r && cell->column < c1 && c == c1, "TCScsC0");
                cells.AppendItem(new SubtableSaveEl(nullptr, u16(cell->column), u16(extra)));
                const i16 lastCovered = i16(cell->column + extra);
                cell->extraColumns = i16(extra - (std::min(lastCovered, c2) - c1 + 1));
            } else if (c + extra > c2) {
                // Reaching past the cut on the right: it moves there.
                Requirement(line.At(i16(c2 + 1), r) && line.At(i16(c2 + 1), r)->IsPlaceholder(), "TCScsC2");
                cells.AppendItem(new SubtableSaveEl(nullptr, u16(c2 + 1), u16(extra)));
                cell->extraColumns = i16(extra - (c2 - c + 1));
                cell->column = i16(c2 + 1);
                TableChain::MoveCellTo(cell, TableChain::PlaceInRow(line.RowTag(r), cell->column));
            } else {
                TableRunCells::CutWhole(document, cell, cells);
            }
        }
    }
    const i16 n = i16(c2 - c1 + 1);
    bool emptied = true;
    TableChain::ForEachCell(*table, [&](BlQKTagTableCell* cell) {
        emptied = emptied && (cell->column < c1 || cell->column > c2);
        if (cell->column > c2)
            cell->column = i16(cell->column - n);
    });
    Requirement(emptied, "TCScsC7");
    widths.assign(size_t(n), 0);
    table->RemoveColumnsSaving(widths.data(), c1, c2, document);
}

bool TableColumnsSave::CanRestore(const ScrTable& line) const {
    return line.Table() && !widths.empty() && line.Rows() == i16(gridRows);
}

void TableColumnsSave::Restore(DataQK& document, ScrTable& line) {
    BlQKTagTable* table = line.Table();
    Requirement(CanRestore(line), "TCSrC0");
    if (!CanRestore(line))
        return;
    const i16 c1 = i16(first), c2 = i16(last), n = i16(c2 - c1 + 1);
    const i16 rows = line.Rows();
    const i16 columns = i16(line.Columns() + n);
    // The cells standing now, in the numbering with the columns back.
    TableOccupancy taken(columns, rows);
    auto restored = [c1, n](i16 c) { return c < c1 ? c : i16(c + n); };
    for (i16 r = 0; r < rows; ++r)
        for (i16 c = 0; c < line.Columns(); ++c) {
            taken.Take(restored(c), r);
            const ScreenCell* e = line.At(c, r);
            if (e && !e->IsPlaceholder() && e->cell)
                e->cell->column = restored(c);
        }
    table->InsertColumnsRestoring(c1, widths.data(), n, document);
    for (i16 r = 0; r < rows; ++r) {
        for (i16 c = c1; c <= c2; ++c) {
            if (taken.Taken(c, r))
                continue;
            Requirement(!cells.IsEmpty(), "TCSrC8");
            if (cells.IsEmpty())
                break;
            const SubtableSaveEl& el = *cells.first->item;
            if (el.cell) {
                TableRunCells::PutWholeBack(document, *el.cell, line.RowTag(r), c, r, taken, "TCSrC3");
            } else if (el.gridIndex > u16(c2)) {
                // The cell moved right comes back and grows over the columns.
                BlQKTagTableCell* cell = MasterAt(line, c1, r);
                Requirement(cell && cell->row == r && cell->column == i16(el.gridIndex), "TCSrC2");
                if (cell) {
                    cell->extraColumns = i16(cell->extraColumns + el.gridIndex - c);
                    cell->column = c;
                    taken.TakeBlock(c, r, i16(c + cell->extraColumns), i16(r + cell->extraRows));
                    TableChain::MoveCellTo(cell, TableChain::PlaceInRow(line.RowTag(r), c));
                }
            } else {
                // A cell reaching in from the left gets its columns back.
                BlQKTagTableCell* cell = MasterAt(line, i16(el.gridIndex), r);
                Requirement(cell && cell->row == r && cell->column == i16(el.gridIndex), "TCSrC4");
                if (cell) {
                    cell->extraColumns = i16(el.formerExtent);
                    taken.TakeBlock(c, r, i16(cell->column + cell->extraColumns), i16(r + cell->extraRows));
                }
            }
            cells.RemoveFirst();
        }
        Requirement(TableChain::PlaceInRow(line.RowTag(r), 0x7FFF) != nullptr, "TCSrC5");
    }
    Requirement(cells.IsEmpty(), "TCSrC9");
    widths.clear();
}
