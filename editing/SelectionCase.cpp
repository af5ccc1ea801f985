/*
 * Maps the view model's current selection to a SelectionCase, first by its kind and then by which
 * of its ends walk a table line. No current selection counts as simple body text.
 */
#include "editing/SelectionCase.h"

#include "foundation/Requirement.h"
#include "view/IScrSel.h"
#include "view/ScrTable.h"
#include "view/Scroll.h"

namespace {

// The table behind an iterator's table line, or null when the iterator walks none.
const BlQKTagTable* TableOf(const Scroll_Iter& at) {
    const Table_Iter* t = at.TableIter();
    return t && t->TableLine() ? t->TableLine()->Table() : nullptr;
}

}  // namespace

SelectionCase ChooseSelectionCase(const Scroll& model) {
    const IScrSel* current = model.selection.selection.Current();
    if (!current)
        return SelectionCase::kCompoundTopTopOrSimple;
    const Scroll_Iter& begin = current->Begin();
    const Scroll_Iter& end = current->End();
    switch (current->Kind()) {
    case IScrSel::kCellBlock:
        return SelectionCase::kSubtableData;
    case IScrSel::kCompound:
        if (begin.InTable() && end.InTable()) {
            // The same table object at both ends means the compound selection never left one
            // table, which is the inconsistent case.
            if (TableOf(begin) == TableOf(end)) {
                Requirement(false, "SsED0");
                return SelectionCase::kNone;
            }
            return SelectionCase::kCompoundTableOtherTable;
        }
        if (begin.InTable())
            return SelectionCase::kCompoundTableTop;
        if (end.InTable())
            return SelectionCase::kCompoundTopTable;
        return SelectionCase::kCompoundTopTopOrSimple;
    case IScrSel::kSimple:
        break;
    default:
        Requirement(false, "SsED1");
        break;
    }
    // A simple selection lands here, and so does one of a kind that has already been reported as
    // SsED1. It is a cell case when its begin walks a table.
    return begin.InTable() ? SelectionCase::kSimpleInACell : SelectionCase::kCompoundTopTopOrSimple;
}
