/*
 * Reads the grid area a table command acts on, either from a block-of-cells selection or from one
 * position: the table line, the begin cell's column and row, and the last column and row the end
 * cell spans, as given by CellSpanEnd.
 */
#include "editing/CellBlockRange.h"

#include "view/IScrSel.h"
#include "view/Scroll.h"

bool SelectedCellBlock(const Scroll& model, CellBlockRange* out) {
    const IScrSel* current = model.selection.selection.Current();
    if (!model.selection.IsActive() || !current || current->Kind() != IScrSel::kCellBlock)
        return false;
    const Table_Iter* begin = current->Begin().TableIter();
    const Table_Iter* end = current->End().TableIter();
    if (!begin || !end || !begin->TableLine() || begin->TableLine() != end->TableLine())
        return false;
    out->line = begin->TableLine();
    out->firstColumn = begin->Column();
    out->firstRow = begin->Row();
    end->CellSpanEnd(&out->lastColumn, &out->lastRow);
    // An end cell lying left of or above the begin cell gives false, though out has already been
    // written.
    return out->firstColumn <= out->lastColumn && out->firstRow <= out->lastRow;
}

bool CellRangeAt(const Scroll_Iter& at, CellBlockRange* out) {
    const Table_Iter* t = at.TableIter();
    if (!t || !t->InCell() || !t->TableLine())
        return false;
    out->line = t->TableLine();
    out->firstColumn = t->Column();
    out->firstRow = t->Row();
    t->CellSpanEnd(&out->lastColumn, &out->lastRow);
    return true;
}
