/*
 * Cuts grid rows out of a table and puts them back. Cut has CutCells handle the cells, deletes
 * each emptied row tag with its end, renumbers the cells and row tags below the run, and has the
 * table tag drop the heights and keep them. Restore renumbers the standing row tags and inserts
 * fresh empty ones first, so RestoreCells finds a row tag for every grid row.
 */
#include "editing/TableRowsSave.h"

#include "document/BlQKTagTable.h"
#include "document/BlQKTagTableRow.h"
#include "document/DataQK.h"
#include "foundation/Requirement.h"
#include "view/ScrTable.h"

namespace {

const TableRunSave::Codes kRowCodes = {"TRScsR2", "TRScsR3", "TRSrC3", "TRSrC2",
                                       "TRSrC4",  "TRSrC5",  "TRSrC8", "TRSrC9"};

}  // namespace

void TableRowsSave::Cut(DataQK& document, ScrTable& line, i16 r1, i16 r2) {
    BlQKTagTable* table = line.Table();
    if (!table || r1 > r2 || r1 < 0 || r2 >= line.Rows())
        return;
    gridColumns = u16(line.Columns());
    CutCells(document, line, Axis::kRows, r1, r2, kRowCodes);
    const i16 n = i16(r2 - r1 + 1);
    for (i16 r = r1; r <= r2; ++r) {
        BlQKTagTableRow* row = line.RowTag(r);
        BlQK* rowEnd = row ? row->next : nullptr;
        // After CutCells each row of the run should hold no cell, its tag followed directly by its
        // end; a row still holding one is reported and kept.
        const bool empty = rowEnd && rowEnd->GetTypeCode() == BlQKType::kRowEnd;
        Requirement(empty, "TRScsR8");
        if (empty)
            document.DeleteRange(row, rowEnd->next);
    }
    CloseGap(*table, Axis::kRows);
    // CloseGap shifts only cell tags; row tags carry their own index, shifted here by the run's
    // length. Cutting rows 2..3 turns row 5 into row 3.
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
    const i16 oldRows = line.Rows();
    // The row tags in the numbering with the rows back; the new ones go
    // before the row now at r1, or before the table's end.
    std::vector<BlQKTagTableRow*> rowTags(size_t(oldRows + n), nullptr);
    for (i16 r = 0; r < oldRows; ++r) {
        BlQKTagTableRow* row = line.RowTag(r);
        // Rows from r1 on make room for the n new ones: with r1 = 1 and n = 2, old row 1 becomes
        // row 3.
        const i16 to = r < r1 ? r : i16(r + n);
        rowTags[size_t(to)] = row;
        if (row)
            row->index = to;
    }
    // When the cut rows were the table's last, r1 equals oldRows and the new rows go before the
    // table's end.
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
    TableOccupancy taken = TakeStanding(line, Axis::kRows);
    table->InsertRowsRestoring(r1, heights.data(), n, document);
    RestoreCells(document, line, Axis::kRows, rowTags, taken, kRowCodes);
    heights.clear();
}
