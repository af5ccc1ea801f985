// What the deletions that cut tables between rows ask of a position: the
// table it walks, the row tag it stands on, and the elements around it.
#pragma once

#include "win/types.h"

class BlQK;
class BlQKTagTable;
class BlQKTagTableRow;
class DataQK;
class IScrLine;
class Scroll_Iter;

namespace TableCutHelpers {

// The table tag of the table line a position walks; null in body text.
BlQKTagTable* TableAt(const Scroll_Iter& at);
// The row tag a position stands on when a row end precedes it; null
// otherwise.
BlQKTagTableRow* RowTagAfterRowEnd(const Scroll_Iter& at);
// What the two ends of a run from rows of one table into rows of a later
// one stand in: each end's table and the row tag it stands on after a row
// end (null where there is none).
struct TwoTables {
    BlQKTagTable* first = nullptr;
    BlQKTagTable* second = nullptr;
    BlQKTagTableRow* firstRow = nullptr;
    BlQKTagTableRow* secondRow = nullptr;
};
TwoTables TwoTablesAt(const Scroll_Iter& begin, const Scroll_Iter& end);
// The rows of a table from row on split off into a table of their own,
// which is answered.
BlQKTagTable* SplitOffFrom(DataQK& document, BlQKTagTable* table, BlQKTagTableRow* row);
// The rows of a table above row split off into a table of their own, which
// is answered; the table keeps the rows from row on.
BlQKTagTable* SplitOffAbove(DataQK& document, BlQKTagTable* table, BlQKTagTableRow* row);
// What Undo of a cut made between the rows of a table reads from the place
// just before the cut: the element there (the row end the cut left), the
// table whose end follows it (null when no table end does), and the element
// after that end.
struct CutTable {
    BlQK* rowEnd = nullptr;
    BlQKTagTable* table = nullptr;
    BlQK* after = nullptr;
};
CutTable TableCutBefore(const Scroll_Iter& at);
// The table line of `table` at or after `from`; null when there is none.
IScrLine* TableLineFrom(IScrLine* from, const BlQKTagTable* table);

}  // namespace TableCutHelpers
