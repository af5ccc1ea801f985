/*
 * Cuts grid columns out of a table and puts them back. The cell work goes to TableRunSave's
 * CutCells, CloseGap, TakeStanding and RestoreCells, and the widths go to the table tag. Cut
 * records the row count that CanRestore demands. Restore empties widths, so a second Restore fails
 * CanRestore.
 */
#include "editing/TableColumnsSave.h"

#include "document/BlQKTagTable.h"
#include "foundation/Requirement.h"
#include "view/ScrTable.h"

namespace {

const TableRunSave::Codes kColumnCodes = {"TCScsC0", "TCScsC2", "TCSrC3", "TCSrC2",
                                          "TCSrC4",  "TCSrC5",  "TCSrC8", "TCSrC9"};

}  // namespace

void TableColumnsSave::Cut(DataQK& document, ScrTable& line, i16 c1, i16 c2) {
    BlQKTagTable* table = line.Table();
    if (!table || c1 > c2 || c1 < 0 || c2 >= line.Columns())
        return;
    // Taken before anything changes, so Restore refuses a table whose row count has changed since.
    gridRows = u16(line.Rows());
    CutCells(document, line, Axis::kColumns, c1, c2, kColumnCodes);
    Requirement(CloseGap(*table, Axis::kColumns), "TCScsC7");
    widths.assign(size_t(c2 - c1 + 1), 0);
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
    // Reads the line's grid as it stands, without the cut columns, and numbers it as if they were
    // back.
    TableOccupancy taken = TakeStanding(line, Axis::kColumns);
    table->InsertColumnsRestoring(i16(first), widths.data(), i16(last - first + 1), document);
    std::vector<BlQKTagTableRow*> rowTags(size_t(line.Rows()), nullptr);
    for (i16 r = 0; r < line.Rows(); ++r)
        rowTags[size_t(r)] = line.RowTag(r);
    RestoreCells(document, line, Axis::kColumns, rowTags, taken, kColumnCodes);
    widths.clear();
}
