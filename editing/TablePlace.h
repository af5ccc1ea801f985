// What every table command works on: the table found again from an ordinal
// on each Do and Undo (its tag, its screen line and where that line stands),
// the cell at that ordinal, and the table laid out again once its structure
// or geometry changed.
//
// After a change the table is laid out afresh from its origin: the grid is
// built again from the chain, each row takes the height its cells need,
// and the paragraph after the table follows (its first line starts in the
// character style the table's last cell leaves). The views are repainted
// from the table's top down and the content extent follows. A fresh layout
// of the whole document gives exactly these lines, so Undo gives back the
// very row heights that the table tag stores.
#pragma once

#include "view/Scroll_Iter.h"
#include "win/types.h"

class BlQKTagTable;
class BlQKTagTableCell;
class CommandFrame;
class Scroll;
class ScrTable;
class ScreenCell;

struct TablePlace {
    explicit TablePlace(const Scroll_Iter& at) : at(at) {}

    // Whether `at` stands on a table line (any of its tags or in a cell).
    bool Found() const { return line != nullptr && table != nullptr; }
    // The real cell at the iterator's grid place (the master of a combined
    // cell), or null.
    ScreenCell* Cell() const;
    BlQKTagTableCell* CellTag() const;
    // The cell tag `at` stands in, when the table is found and `at` lies
    // inside a cell; null otherwise, reported as `code`.
    BlQKTagTableCell* RequireCell(const char* code) const;

    // Lays the table line out again from its table tag (see above).
    void Relayout(Scroll* model) const;
    // After a change to the table's chain: the positions renumbered from the
    // table tag on, the table laid out again, and the caret put at `caret`.
    void RenewAndPlaceCaret(CommandFrame& f, u32 caret) const;

    Scroll_Iter at;
    ScrTable* line = nullptr;
    BlQKTagTable* table = nullptr;
    // The table line's top-left corner in document coordinates.
    POINT origin{0, 0};
};

// The table at `ordinal`; Found() is false when the ordinal lies outside
// every table.
TablePlace FindTable(const CommandFrame& f, u32 ordinal);

// The table whose tag stands just before the ordinal (the ordinal of its
// first row tag); reports `code` and answers a place not Found() otherwise.
TablePlace FindTableAfterTag(const CommandFrame& f, u32 ordinal, const char* code);
