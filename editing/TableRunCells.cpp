#include "editing/TableRunCells.h"

#include "document/BlQKTagTableCell.h"
#include "document/DataQK.h"
#include "editing/TableChain.h"
#include "editing/TableOccupancy.h"
#include "foundation/Requirement.h"
#include "view/ScrTable.h"
#include "view/ScreenCell.h"

BlQKTagTableCell* TableRunCells::MasterAt(const ScrTable& line, i16 c, i16 r) {
    const ScreenCell* e = line.At(c, r);
    return e ? e->Master()->cell : nullptr;
}

void TableRunCells::CutWhole(DataQK& document, BlQKTagTableCell* cell, ListATOwn<SubtableSaveEl>& cells) {
    auto* whole = new DataQK;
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
    if (cell && place) {
        cell->column = c;
        cell->row = r;
        taken.TakeBlock(c, r, i16(c + cell->extraColumns), i16(r + cell->extraRows));
        document.TakeOver(whole, place);
    }
}
