// A table line brought up to date after its cells' contents or a column's
// width changed, and the repaints with which the table commands redraw
// exactly the cells that changed.
#include "document/BlQKTagTable.h"
#include "view/ScrTable.h"
#include "view/ScreenCell.h"

void ScrTable::RepaintCell(POINT p, i16 c, i16 r) {
    ScreenCell* e = At(c, r);
    if (!e || e->IsPlaceholder() || !table)
        return;
    if (table->props.CellAlignment() != 0)
        RepaintCellContent(p, c, r);
    else
        PaintCellFrame(c, r, p);
}
