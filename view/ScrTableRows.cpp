// Rows moving between table lines: rows taken out of a table line, a table
// line split by rows into two, and a table line taking over the rows of its
// neighbour after the chain merged their table tags.
#include "view/ScrTableRows.h"

#include <algorithm>
#include <vector>

#include "document/BlQKTagTable.h"
#include "document/BlQKTagTableCell.h"
#include "document/BlQKTagTableRow.h"
#include "foundation/Requirement.h"
#include "view/ScrLineList.h"
#include "view/ScrTable.h"
#include "view/ScreenCell.h"

ScrTableRows::~ScrTableRows() {
    for (ScreenCell** row : cells) {
        for (i16 c = 0; c < columns; ++c)
            delete row[c];
        delete[] row;
    }
}

namespace {

// A table line's rows as plain vectors, to be reassembled.
struct RowArrays {
    std::vector<ScreenCell**> cells;
    std::vector<BlQKTagTableRow*> tags;
    std::vector<BlQKTagTableRowEnd*> ends;
};

// Takes every row out of t, leaving it without a grid.
RowArrays TakeAll(ScrTable& t) {
    RowArrays a;
    for (i16 r = 0; r < t.rows; ++r) {
        a.cells.push_back(t.grid ? t.grid[r] : new ScreenCell*[size_t(t.columns)]());
        a.tags.push_back(t.rowTags ? t.rowTags[r] : nullptr);
        a.ends.push_back(t.rowEndTags ? t.rowEndTags[r] : nullptr);
    }
    t.ReplaceRowArrays(nullptr, nullptr, nullptr, 0);
    return a;
}

// Puts the rows of below after those of a.
void Append(RowArrays& a, const RowArrays& below) {
    a.cells.insert(a.cells.end(), below.cells.begin(), below.cells.end());
    a.tags.insert(a.tags.end(), below.tags.begin(), below.tags.end());
    a.ends.insert(a.ends.end(), below.ends.begin(), below.ends.end());
}

// Gives t the rows, numbering every entry (and real cell's tag) by its new
// place and pointing it at t's table tag.
void Install(ScrTable& t, const RowArrays& a) {
    const i16 n = i16(a.cells.size());
    t.ReplaceRowArrays(new ScreenCell**[size_t(n)], new BlQKTagTableRow*[size_t(n)], new BlQKTagTableRowEnd*[size_t(n)],
                       n);
    for (i16 r = 0; r < n; ++r) {
        t.grid[r] = a.cells[size_t(r)];
        t.rowTags[r] = a.tags[size_t(r)];
        t.rowEndTags[r] = a.ends[size_t(r)];
        for (i16 c = 0; c < t.columns; ++c) {
            ScreenCell* e = t.grid[r][c];
            if (e && !e->IsPlaceholder())
                e->table = t.table;
        }
    }
    t.NumberByPlace();
}

bool ValidRowRange(const ScrTable& t, i16 first, i16 end) {
    return t.grid && 0 <= first && first < end && end <= t.rows && !(first == 0 && end == t.rows);
}

// Whether no combined cell crosses the lines above row first and below row
// end - 1: rows taken out must not leave placeholders behind whose master
// goes with them, nor take placeholders whose master stays.
bool CleanCut(const ScrTable& t, i16 first, i16 end) {
    for (i16 r = 0; r < t.rows; ++r)
        for (i16 c = 0; c < t.columns; ++c) {
            const ScreenCell* m = t.grid[r][c]->Master();
            const bool inside = r >= first && r < end;
            if ((m->row >= first && m->row < end) != inside)
                return false;
        }
    return true;
}

// Both checks before rows [first, end) are taken out, each reported when it
// fails; the second is not made when the first fails.
bool RowsCanBeCut(const ScrTable& t, i16 first, i16 end) {
    const bool valid = ValidRowRange(t, first, end);
    Requirement(valid, "STcS00");
    if (!valid)
        return false;
    const bool clean = CleanCut(t, first, end);
    Requirement(clean, "STcS2");
    return clean;
}

// Takes rows [first, end) out of t.
RowArrays Cut(ScrTable& t, i16 first, i16 end) {
    RowArrays all = TakeAll(t);
    RowArrays cut, kept;
    for (size_t r = 0; r < all.cells.size(); ++r) {
        RowArrays& to = (i16(r) >= first && i16(r) < end) ? cut : kept;
        to.cells.push_back(all.cells[r]);
        to.tags.push_back(all.tags[r]);
        to.ends.push_back(all.ends[r]);
    }
    Install(t, kept);
    return cut;
}

// Takes over the rows of the table line `neighbour` (above t when
// neighbourAbove, else below it) and deletes that line; its cells are t's
// now, so it frees none of them. The codes are those of a neighbour that is
// not a table line and of one with another grid.
void AbsorbNeighbour(ScrTable& t, IScrLine* neighbour, bool neighbourAbove, ScrLineList* lines,
                     const char* notTableCode, const char* otherGridCode) {
    Requirement(neighbour && neighbour->IsTable(), notTableCode);
    if (!neighbour || !neighbour->IsTable() || !lines)
        return;
    auto* other = static_cast<ScrTable*>(neighbour);
    Requirement(other->columns == t.columns, otherGridCode);
    if (other->columns != t.columns)
        return;
    RowArrays upper = TakeAll(neighbourAbove ? *other : t);
    RowArrays lower = TakeAll(neighbourAbove ? t : *other);
    Append(upper, lower);
    Install(t, upper);
    lines->Delete(other);
}

}  // namespace

std::unique_ptr<ScrTableRows> ScrTable::RemoveRows(i16 first, i16 end) {
    if (!RowsCanBeCut(*this, first, end))
        return nullptr;
    RowArrays cut = Cut(*this, first, end);
    auto removed = std::make_unique<ScrTableRows>(columns);
    removed->cells = std::move(cut.cells);
    removed->rowTags = std::move(cut.tags);
    removed->rowEndTags = std::move(cut.ends);
    return removed;
}

ScrTable* ScrTable::SplitRowsIntoNewTable(i16 first, i16 end, BlQKTagTable* newTableTag) {
    if (!RowsCanBeCut(*this, first, end))
        return nullptr;
    auto* moved = new ScrTable(owner, newTableTag);
    Requirement(moved->columns == columns && moved->rows == end - first, "STcS1");
    moved->document = document;
    // The grid is this table's: its rows keep their width.
    moved->columns = columns;
    Install(*moved, Cut(*this, first, end));
    return moved;
}

void ScrTable::AbsorbPreviousTable(ScrLineList* lines) { AbsorbNeighbour(*this, prev, true, lines, "STaPT", "STaPT0"); }

void ScrTable::AbsorbNextTable(ScrLineList* lines) { AbsorbNeighbour(*this, next, false, lines, "STaNT", "STaNT0"); }
