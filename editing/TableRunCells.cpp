/*
 * Does the cell work shared by column and row cuts. GridAxis reads a grid place along or across
 * the run, so one path serves both. CutCells visits each distinct cell of the run once and appends
 * one SubtableSaveEl for it: either a whole fragment, or a former index and extent for a cell it
 * shrinks or moves. CloseGap then renumbers the cells after the run. On restore, TakeStanding
 * marks the standing places in the widened grid, and RestoreCells walks the run again in the same
 * order, undoing one saved element at each free place.
 */
#include "editing/TableRunCells.h"

#include <algorithm>
#include <unordered_set>

#include "document/BlQKTagTable.h"
#include "document/BlQKTagTableCell.h"
#include "document/DataQK.h"
#include "editing/TableChain.h"
#include "editing/TableOccupancy.h"
#include "foundation/Requirement.h"
#include "view/ScrTable.h"
#include "view/ScreenCell.h"

BlQKTagTableCell* TableRunCells::MasterAt(const ScrTable& line, i16 c, i16 r) {
    const ScreenCell* e = line.At(c, r);
    // Null where the grid has no screen cell; a placeholder answers the cell that covers it.
    return e ? e->Master()->cell : nullptr;
}

void TableRunCells::CutWhole(DataQK& document, BlQKTagTableCell* cell, ListATOwn<SubtableSaveEl>& cells) {
    auto* whole = new DataQK;
    // The cell tag, its content and its end move into the fresh document, which the saved element
    // holds.
    document.MoveRunTo(*whole, cell, cell->end->next);
    cells.AppendItem(new SubtableSaveEl(whole, 0, 0));
}

void TableRunCells::PutWholeBack(DataQK& document, DataQK& whole, BlQKTagTableRow* row, i16 c, i16 r,
                                 TableOccupancy& taken, const char* code) {
    auto* cell = whole.first && whole.first->GetTypeCode() == BlQKType::kCell
                     ? static_cast<BlQKTagTableCell*>(whole.first)
                     : nullptr;
    Requirement(cell != nullptr, code);
    BlQK* place = TableChain::PlaceInRow(row, c);
    // The cell takes the free place it fills, and every place its extent covers is marked, so the
    // walk skips them.
    if (cell && place) {
        cell->column = c;
        cell->row = r;
        taken.TakeBlock(c, r, i16(c + cell->extraColumns), i16(r + cell->extraRows));
        document.TakeOver(whole, place);
    }
}

namespace {

// A grid place read along a run (the index the run counts) and across it.
struct GridAxis {
    bool rows;
    i16 Along(i16 c, i16 r) const { return rows ? r : c; }
    i16 Across(i16 c, i16 r) const { return rows ? c : r; }
    // The column and row of the place `along` the run, `across` it.
    i16 C(i16 along, i16 across) const { return rows ? across : along; }
    i16 R(i16 along, i16 across) const { return rows ? along : across; }
    i16& Index(BlQKTagTableCell* cell) const { return rows ? cell->row : cell->column; }
    i16 CrossIndex(const BlQKTagTableCell* cell) const { return rows ? cell->column : cell->row; }
    i16& Extent(BlQKTagTableCell* cell) const { return rows ? cell->extraRows : cell->extraColumns; }
    i16 CrossExtent(const BlQKTagTableCell* cell) const { return rows ? cell->extraColumns : cell->extraRows; }
};

}  // namespace

void TableRunSave::CutCells(DataQK& document, ScrTable& line, Axis axis, i16 lo, i16 hi, const Codes& codes) {
    const GridAxis g{axis == Axis::kRows};
    first = u16(lo);
    last = u16(hi);
    const i16 r1 = g.rows ? lo : 0, r2 = g.rows ? hi : i16(line.Rows() - 1);
    const i16 c1 = g.rows ? 0 : lo, c2 = g.rows ? i16(line.Columns() - 1) : hi;
    std::unordered_set<const BlQKTagTableCell*> met;
    for (i16 r = r1; r <= r2; ++r) {
        for (i16 c = c1; c <= c2; ++c) {
            const ScreenCell* e = line.At(c, r);
            BlQKTagTableCell* cell = e ? e->Master()->cell : nullptr;
            // A combined cell spans several places of the run; only the first place met handles
            // it.
            if (!cell || !met.insert(cell).second)
                continue;
            const i16 at = g.Along(c, r), across = g.Across(c, r);
            const i16 extra = g.Extent(cell);
            if (e->IsPlaceholder()) {
                // A cell reaching into the run, met where the run starts.
                Requirement(g.Index(cell) < lo && at == lo && g.CrossIndex(cell) == across, codes.reachingIn);
                // The saved index lies before lo, which RestoreCells reads as a cell that reaches
                // in.
                cells.AppendItem(new SubtableSaveEl(nullptr, u16(g.Index(cell)), u16(extra)));
                // Example: a cell at column 1 with extent 3 covers 1..4. Cutting 3..5 takes
                // min(4,5) - 3 + 1 = 2 places, leaving extent 1.
                const i16 lastCovered = i16(g.Index(cell) + extra);
                g.Extent(cell) = i16(extra - (std::min(lastCovered, hi) - lo + 1));
            } else if (at + extra > hi) {
                // Reaching past the run: it moves to just after it.
                const i16 to = i16(hi + 1);
                const ScreenCell* there = line.At(g.C(to, across), g.R(to, across));
                Requirement(there && there->IsPlaceholder(), codes.reachingPast);
                // The saved index hi + 1 exceeds hi, which RestoreCells reads as a moved cell. The
                // saved extent is the one before the cut.
                cells.AppendItem(new SubtableSaveEl(nullptr, u16(to), u16(extra)));
                // Example: a cell at column 2 with extent 3 covers 2..5. Cutting 1..3 gives extent
                // 3 - (3 - 2 + 1) = 1 at column 4, and CloseGap then shifts it to column 1.
                g.Extent(cell) = i16(extra - (hi - at + 1));
                g.Index(cell) = to;
                // The tag moves in the chain to the row and column it now starts at, keeping chain
                // order in grid order.
                TableChain::MoveCellTo(cell,
                                       TableChain::PlaceInRow(line.RowTag(g.R(to, across)), g.C(to, across)));
            } else {
                TableRunCells::CutWhole(document, cell, cells);
            }
        }
    }
}

bool TableRunSave::CloseGap(BlQKTagTable& table, Axis axis) const {
    const GridAxis g{axis == Axis::kRows};
    const i16 lo = i16(first), hi = i16(last), n = i16(hi - lo + 1);
    bool emptied = true;
    TableChain::ForEachCell(table, [&](BlQKTagTableCell* cell) {
        i16& index = g.Index(cell);
        // Any cell still indexed inside the run makes the answer false.
        emptied = emptied && (index < lo || index > hi);
        if (index > hi)
            index = i16(index - n);
    });
    return emptied;
}

TableOccupancy TableRunSave::TakeStanding(const ScrTable& line, Axis axis) const {
    const GridAxis g{axis == Axis::kRows};
    const i16 lo = i16(first), n = i16(last - first + 1);
    TableOccupancy taken(i16(line.Columns() + (g.rows ? 0 : n)), i16(line.Rows() + (g.rows ? n : 0)));
    for (i16 r = 0; r < line.Rows(); ++r)
        for (i16 c = 0; c < line.Columns(); ++c) {
            const i16 along = g.Along(c, r), across = g.Across(c, r);
            // Every standing place, placeholders included, is marked at its index with the run
            // back, so only the run's places stay free.
            const i16 to = along < lo ? along : i16(along + n);
            taken.Take(g.C(to, across), g.R(to, across));
            const ScreenCell* e = line.At(c, r);
            if (e && !e->IsPlaceholder() && e->cell)
                g.Index(e->cell) = to;
        }
    return taken;
}

void TableRunSave::RestoreCells(DataQK& document, const ScrTable& line, Axis axis,
                                const std::vector<BlQKTagTableRow*>& rowTags, TableOccupancy& taken,
                                const Codes& codes) {
    using TableRunCells::MasterAt;
    const GridAxis g{axis == Axis::kRows};
    const i16 lo = i16(first), hi = i16(last);
    const i16 r1 = g.rows ? lo : 0, r2 = g.rows ? hi : i16(line.Rows() - 1);
    const i16 c1 = g.rows ? 0 : lo, c2 = g.rows ? i16(line.Columns() - 1) : hi;
    for (i16 r = r1; r <= r2; ++r) {
        BlQKTagTableRow* row = rowTags[size_t(r)];
        for (i16 c = c1; c <= c2; ++c) {
            // Places already taken, by standing cells or by cells just put back, are skipped; each
            // free place undoes the next saved element in cut order.
            if (taken.Taken(c, r))
                continue;
            Requirement(!cells.IsEmpty(), codes.tooFew);
            if (cells.IsEmpty())
                break;
            const SubtableSaveEl& el = *cells.first->item;
            const i16 at = g.Along(c, r), across = g.Across(c, r);
            if (el.cell) {
                TableRunCells::PutWholeBack(document, *el.cell, row, c, r, taken, codes.wholeBack);
            } else if (el.gridIndex > u16(hi)) {
                // The cell moved past the run comes back and grows over it.
                BlQKTagTableCell* cell = MasterAt(line, g.C(lo, across), g.R(lo, across));
                Requirement(cell && g.CrossIndex(cell) == across && g.Index(cell) == i16(el.gridIndex),
                            codes.movedBack);
                if (cell) {
                    g.Extent(cell) = i16(g.Extent(cell) + el.gridIndex - at);
                    g.Index(cell) = at;
                    taken.TakeBlock(c, r, i16(c + cell->extraColumns), i16(r + cell->extraRows));
                    TableChain::MoveCellTo(cell, TableChain::PlaceInRow(row, c));
                }
            } else {
                // A cell reaching into the run gets its places back.
                const i16 from = i16(el.gridIndex);
                // The saved index lies before the run, so its number is unchanged, and the saved
                // extent is put back whole.
                BlQKTagTableCell* cell = MasterAt(line, g.C(from, across), g.R(from, across));
                Requirement(cell && g.CrossIndex(cell) == across && g.Index(cell) == from, codes.reachingInBack);
                if (cell) {
                    g.Extent(cell) = i16(el.formerExtent);
                    const i16 alongEnd = i16(g.Index(cell) + g.Extent(cell));
                    const i16 acrossEnd = i16(across + g.CrossExtent(cell));
                    taken.TakeBlock(c, r, g.C(alongEnd, acrossEnd), g.R(alongEnd, acrossEnd));
                }
            }
            cells.RemoveFirst();
        }
        // Each row walked must still reach its end tag: a column past any real one makes
        // PlaceInRow stop at the row end.
        Requirement(TableChain::PlaceInRow(row, 0x7FFF) != nullptr, codes.rowOpen);
    }
    Requirement(cells.IsEmpty(), codes.leftOver);
}
