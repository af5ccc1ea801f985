// Where the ends of a formatting command lie, read from the element chain,
// and the small walks the character and paragraph commands share. Each
// check that guards what a command is about to use reports its code and
// answers false (or null), so that the command refuses before any change.
#pragma once

#include <vector>

#include "document/CharStyle.h"
#include "win/types.h"

class BlQK;
class BlQKTagParagr;
class BlQKTagTable;
class BlQKTagTableCell;
class BlQKTagTableRow;
class Scroll_Iter;

namespace FormattingEnds {

// The style in effect just before e: that of the nearest style post or
// paragraph tag before it, the document's default style when none.
CharStyle StyleBefore(const BlQK* e);
// Renumbers from `from` through `to`, each from its predecessor.
void RenumberThrough(BlQK* from, BlQK* to);
// The paragraph tag of the paragraph holding e (e itself when it is one);
// null when a table or frame tag comes first.
BlQKTagParagr* ParagraphHolding(BlQK* e);
// The cell tag of the cell holding e (e itself when it is one; a cell end's
// cell); null outside cells.
BlQKTagTableCell* CellHolding(BlQK* e);
// The table of a position on a table line; null elsewhere.
BlQKTagTable* TableAt(const Scroll_Iter& at);

// A begin on the tag of a row whose first cell starts with a paragraph
// ("CMCITTr0" off a table line, "CMCITTr01" not a row tag, "CMCITTr14" no
// cell after it, "CMCITTr24" no paragraph after that); null when it is not.
// What stands before the row (a row end, or the table tag before the first
// row) is not used.
BlQKTagTableRow* BeginRow(const Scroll_Iter& at);
// An end on the tag of a row after a row end whose last cell (rows in which
// no cell starts passed over) ends with a paragraph end ("CMCITTr01", "CMCITTr02", "CMCITTr03"), in a table whose
// first row begins with a cell ("CMCITTr34"); `tableCode` is reported off a
// table line. The row tag, with the last paragraph end before it; null
// when it is not.
BlQKTagTableRow* EndRow(const Scroll_Iter& at, const char* tableCode, BlQK** lastParagraphEnd);

// A block of cells: the cell holding the begin, the cell holding the end,
// the grid rectangle from the first's corner to the last's far corner
// (spans included), and every cell tag of the table standing in it, in
// chain order.
struct CellBlock {
    BlQKTagTableCell* first = nullptr;
    BlQKTagTableCell* last = nullptr;
    i16 column = 0;
    i16 row = 0;
    i16 columns = 0;
    i16 rows = 0;
    std::vector<BlQKTagTableCell*> cells;
};
// False, reported with `code`, when the ends are not in cells of one table,
// the block is empty, or a cell of it does not end with a paragraph end.
bool FindCellBlock(const Scroll_Iter& begin, const Scroll_Iter& end, const char* code, CellBlock* block);

}  // namespace FormattingEnds
