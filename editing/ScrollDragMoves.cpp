// The view model's builders for a selection dragged and dropped again in
// its own document: the move or copy command that the selection's kind,
// its ends and the drop point choose.
#include "editing/CommandCopyInterv.h"
#include "editing/CommandMoveAcrossTables.h"
#include "editing/CommandMoveInterv.h"
#include "editing/CommandMoveSubtable.h"
#include "editing/ICommandContext.h"
#include "foundation/Requirement.h"
#include "view/IScrSel.h"
#include "view/ScrTable.h"
#include "view/Scroll.h"

namespace {

// This is null for a place outside any table. It lets ChooseMove tell whether two places lie in
// the same table.
const BlQKTagTable* TableOf(const Scroll_Iter& at) {
    const Table_Iter* t = at.TableIter();
    return t && t->TableLine() ? t->TableLine()->Table() : nullptr;
}

// The selection and the drop point as the builders need them; null when no
// drop is allowed there.
const IScrSel* DroppableSelection(const SelectionTracker& t) {
    // No selection, an unseated drop point, a point where dropping is refused, or a point inside
    // the selection all give null.
    const IScrSel* current = t.selection.Current();
    if (!current || !t.dropPoint.IsSeated() || !t.CanDropAtDropPoint() || !t.DropPointOutsideSelection())
        return nullptr;
    return current;
}

// The command is chosen by the selection's kind and by whether its ends and the drop point lie in
// tables or cells. A null result means the drop is refused. The Requirement calls mark selection
// shapes that should never reach here.
ICommand* ChooseMove(const SelectionTracker& t, const IScrSel& s) {
    const Scroll_Iter& b = s.Begin();
    const Scroll_Iter& e = s.End();
    const Scroll_Iter& d = t.dropPoint;
    switch (s.Kind()) {
    // A block of cells dropped into a cell moves into that cell's table. Dropped on a table line
    // outside any cell it is refused, and anywhere else it moves to body text.
    case IScrSel::kCellBlock:
        if (d.InCell())
            return new CommandMoveSubtableToTable(t);
        return d.InTable() ? nullptr : new CommandMoveSubtableToTopLevel(t);
    case IScrSel::kCompound:
        // Rows never move into a cell.
        if (d.InTable())
            return nullptr;
        // When both ends are in tables, they must be in different tables, because a compound
        // selection does not stay inside one table.
        if (b.InTable() && e.InTable()) {
            if (TableOf(b) == TableOf(e)) {
                Requirement(false, "SmITPS0");
                return nullptr;
            }
            return new CommandMoveCompoundTableOtherTableInterv(t);
        }
        if (b.InTable())
            return new CommandMoveCompoundTableTopInterv(t);
        if (e.InTable())
            return new CommandMoveCompoundTopTableInterv(t);
        return new CommandMoveCompoundTopTopOrSimpleInterv(t);
    case IScrSel::kSimple:
        // A simple selection that starts in a table must start in a cell. It then moves to body
        // text, within the same cell, to another cell of the same table, or into another table,
        // depending on the drop point.
        if (b.InTable()) {
            if (!b.InCell()) {
                Requirement(false, d.InCell() ? "SmITPS0" : "SmITPS1");
                return nullptr;
            }
            if (!d.InCell())
                return new CommandMoveSimpleIntervFromCellToTopL(t);
            if (d.CellContent() == b.CellContent())
                return new CommandMoveSimpleIntervInTheSameCell(t);
            if (TableOf(d) == TableOf(b))
                return new CommandMoveSimpleIntervFromCellToCellSameTable(t);
            return new CommandMoveSimpleIntervFromCellToCellDiffTable(t);
        }
        // A simple selection from body text dropped into a cell gets its own command. Dropped in
        // body text, it shares the compound top-to-top command.
        if (d.InCell())
            return new CommandMoveSimpleIntervFromTopLToCell(t);
        return new CommandMoveCompoundTopTopOrSimpleInterv(t);
    default:
        Requirement(false, "SmITPS");
        return nullptr;
    }
}

}  // namespace

bool Scroll::DropMoveSelection() {
    ICommandContext* context = globalController;
    const IScrSel* current = DroppableSelection(selection);
    if (!context || !current)
        return false;
    ICommand* command = ChooseMove(selection, *current);
    // A refused drop (null command) returns false without reaching ExecuteCommand.
    return command && context->ExecuteCommand(command);
}

bool Scroll::DropCopySelection() {
    ICommandContext* context = globalController;
    const IScrSel* current = DroppableSelection(selection);
    if (!context || !current)
        return false;
    // A block of cells dropped outside any cell becomes a new table through DropCellBlockAsTable.
    // Dropped into a cell, it is copied into that table. Every other kind is copied by
    // CommandCopyInterv.
    if (current->Kind() == IScrSel::kCellBlock) {
        if (!selection.dropPoint.InCell())
            return DropCellBlockAsTable();
        return context->ExecuteCommand(new CommandCopySubtableToTable(selection));
    }
    return context->ExecuteCommand(new CommandCopyInterv(selection));
}
