/*
 * Cuts a run of table columns or rows out of a table, keeping what undo needs, and puts them back.
 * One template serves both axes: the cell steps (CutCells and RestoreCells) and the gap closing
 * are shared. kTraits supplies the grid counts and requirement codes, and only CutLines and
 * PutLinesBack are specialised per axis. Cut stores the grid count across the run and the extents.
 * Restore needs that count unchanged and clears the extents when done.
 */
#include "editing/TableAxisSave.h"

#include "document/BlQKTagTable.h"
#include "document/BlQKTagTableRow.h"
#include "document/DataQK.h"
#include "foundation/Requirement.h"
#include "view/ScrTable.h"

namespace {

using Axis = TableRunSave::Axis;

// What differs between the two directions besides the cut's own steps:
// the grid count along the run and across it, and the requirement codes.
struct AxisTraits {
    // Member function pointers to ScrTable's grid counts, so the axis picks Columns or Rows
    // through the table entry.
    i16 (ScrTable::*along)() const;
    i16 (ScrTable::*across)() const;
    TableRunSave::Codes codes;
    const char* gridChanged;
};

// Indexed by the axis.
constexpr AxisTraits kTraits[] = {
    {&ScrTable::Columns, &ScrTable::Rows,
     {"TCScsC0", "TCScsC2", "TCSrC3", "TCSrC2", "TCSrC4", "TCSrC5", "TCSrC8", "TCSrC9"}, "TCSrC0"},
    {&ScrTable::Rows, &ScrTable::Columns,
     {"TRScsR2", "TRScsR3", "TRSrC3", "TRSrC2", "TRSrC4", "TRSrC5", "TRSrC8", "TRSrC9"}, "TRSrR0"},
};
// The array order must match the enum values used as its indexes.
static_assert(u8(Axis::kColumns) == 0 && u8(Axis::kRows) == 1);

}  // namespace

template <Axis A>
void TableAxisSave<A>::Cut(DataQK& document, ScrTable& line, i16 lo, i16 hi) {
    constexpr const AxisTraits& traits = kTraits[u8(A)];
    BlQKTagTable* table = line.Table();
    // A line without a table, or a run that is reversed or out of range, cuts nothing and saves
    // nothing.
    if (!table || lo > hi || lo < 0 || hi >= (line.*traits.along)())
        return;
    // The grid count across the run, compared again by CanRestore.
    across = u16((line.*traits.across)());
    CutCells(document, line, A, lo, hi, traits.codes);
    // One extent slot per cut line, filled by the table's removal; for example, lo 2 and hi 4 give
    // three slots.
    extents.assign(size_t(hi - lo + 1), 0);
    CutLines(document, line, *table, lo, hi);
}

template <>
void TableColumnsSave::CutLines(DataQK& document, ScrTable&, BlQKTagTable& table, i16 lo, i16 hi) {
    // For columns, the gap is closed before the table removes the columns.
    Requirement(CloseGap(table, Axis::kColumns), "TCScsC7");
    table.RemoveColumnsSaving(extents.data(), lo, hi, document);
}

template <>
void TableRowsSave::CutLines(DataQK& document, ScrTable& line, BlQKTagTable& table, i16 lo, i16 hi) {
    // After CutCells each cut row should be empty, a row tag followed directly by its row end;
    // that pair is deleted.
    for (i16 r = lo; r <= hi; ++r) {
        BlQKTagTableRow* row = line.RowTag(r);
        BlQK* rowEnd = row ? row->next : nullptr;
        const bool empty = rowEnd && rowEnd->GetTypeCode() == BlQKType::kRowEnd;
        Requirement(empty, "TRScsR8");
        if (empty)
            document.DeleteRange(row, rowEnd->next);
    }
    CloseGap(table, Axis::kRows);
    // Rows after the cut shift down by its length; cutting rows 2 to 3 turns row 5 into row 3.
    const i16 n = i16(hi - lo + 1);
    for (BlQK* e = table.next; e && e != table.end; e = e->next)
        if (e->GetTypeCode() == BlQKType::kRow) {
            auto* row = static_cast<BlQKTagTableRow*>(e);
            if (row->index > hi)
                row->index = i16(row->index - n);
        }
    table.RemoveRowsSaving(extents.data(), lo, hi, document);
}

template <Axis A>
bool TableAxisSave<A>::CanRestore(const ScrTable& line) const {
    // Restoring needs saved extents, a table, and the same count across.
    return line.Table() && !extents.empty() && (line.*kTraits[u8(A)].across)() == i16(across);
}

template <>
std::optional<TableOccupancy> TableColumnsSave::PutLinesBack(DataQK& document, ScrTable& line,
                                                             std::vector<BlQKTagTableRow*>& rowTags) {
    TableOccupancy taken = TakeStanding(line, Axis::kColumns);
    line.Table()->InsertColumnsRestoring(i16(first), extents.data(), i16(last - first + 1), document);
    // For columns the row tags stay in place, so they are collected after the insert for
    // RestoreCells.
    rowTags.assign(size_t(line.Rows()), nullptr);
    for (i16 r = 0; r < line.Rows(); ++r)
        rowTags[size_t(r)] = line.RowTag(r);
    return taken;
}

template <>
std::optional<TableOccupancy> TableRowsSave::PutLinesBack(DataQK& document, ScrTable& line,
                                                          std::vector<BlQKTagTableRow*>& rowTags) {
    BlQKTagTable* table = line.Table();
    const i16 r1 = i16(first), r2 = i16(last), n = i16(r2 - r1 + 1);
    const i16 oldRows = line.Rows();
    // The row tags in the numbering with the rows back; the new ones go
    // before the row now at r1, or before the table's end.
    rowTags.assign(size_t(oldRows + n), nullptr);
    // Existing rows from r1 on are renumbered up by n. For example, r1 2 and n 2 turn row 2 into
    // row 4, leaving slots 2 and 3 for the new tags.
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
        return std::nullopt;
    for (i16 r = r1; r <= r2; ++r) {
        auto* row = new BlQKTagTableRow(r);
        document.InsertBefore(row, place);
        document.InsertBefore(new BlQKTagTableRowEnd, place);
        rowTags[size_t(r)] = row;
    }
    // Unlike columns, the standing occupancy is taken only after the empty rows are back in the
    // chain.
    TableOccupancy taken = TakeStanding(line, Axis::kRows);
    table->InsertRowsRestoring(r1, extents.data(), n, document);
    return taken;
}

template <Axis A>
void TableAxisSave<A>::Restore(DataQK& document, ScrTable& line) {
    Requirement(CanRestore(line), kTraits[u8(A)].gridChanged);
    if (!CanRestore(line))
        return;
    std::vector<BlQKTagTableRow*> rowTags;
    std::optional<TableOccupancy> taken = PutLinesBack(document, line, rowTags);
    // A failed put-back returns before the extents are cleared.
    if (!taken)
        return;
    RestoreCells(document, line, A, rowTags, *taken, kTraits[u8(A)].codes);
    // Cleared so that CanRestore refuses a second restore.
    extents.clear();
}

// Both axes are instantiated here, since the member templates are defined only in this file.
template class TableAxisSave<Axis::kColumns>;
template class TableAxisSave<Axis::kRows>;
