/*
 * Walks one table's tags in the chain by following next links. It finds a row tag by its index,
 * finds where a cell of a given column belongs in a row, and splices a cell, through its end tag,
 * to such a place.
 */
#include "editing/TableChain.h"

#include "document/BlQKTagTableRow.h"

namespace TableChain {

BlQKTagTableRow* RowWithIndex(BlQKTagTable& table, i16 r) {
    // Stops at the table's end tag, so rows of later tables are never matched.
    for (BlQK* e = table.next; e && e != table.end; e = e->next)
        if (e->GetTypeCode() == BlQKType::kRow && static_cast<BlQKTagTableRow*>(e)->index == r)
            return static_cast<BlQKTagTableRow*>(e);
    return nullptr;
}

BlQK* PlaceInRow(BlQKTagTableRow* row, i16 c) {
    if (!row)
        return nullptr;
    for (BlQK* e = row->next; e; e = e->next) {
        const u32 t = e->GetTypeCode();
        if (t == BlQKType::kRowEnd)
            return e;
        if (t == BlQKType::kRow || t == BlQKType::kTableEnd)
            return nullptr;
        if (t == BlQKType::kCell) {
            auto* cell = static_cast<BlQKTagTableCell*>(e);
            if (cell->column > c)
                return e;
            // Jumps to the cell's end, so tags inside the cell's content are never read as the
            // row's own.
            if (cell->end)
                e = cell->end;
        }
    }
    return nullptr;
}

void MoveCellTo(BlQKTagTableCell* cell, BlQK* place) {
    if (!cell || !cell->end || !place)
        return;
    BlQK* after = cell->end->next;
    if (place == cell || place == after)
        return;
    place->SpliceBefore(cell, after);
}

}  // namespace TableChain
