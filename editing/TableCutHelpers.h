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
// The table line of `table` at or after `from`; null when there is none.
IScrLine* TableLineFrom(IScrLine* from, const BlQKTagTable* table);

}  // namespace TableCutHelpers
