// The view model's deletion entry points: Backspace and Delete, deleting
// the selection by the class its kind and ends choose, deleting table
// columns and rows, and deleting the caret's whole table.
#include "document/BlQKTagTable.h"
#include "document/BlQKTagTableRow.h"
#include "editing/CommandCaretDeletion.h"
#include "editing/CommandDeleteAcrossTables.h"
#include "editing/CommandDeleteInterv.h"
#include "editing/CellBlockRange.h"
#include "editing/CommandDeleteSubtableData.h"
#include "editing/CommandDeleteTableColumns.h"
#include "editing/CommandDeleteTableRows.h"
#include "editing/ICommandContext.h"
#include "editing/SelectionCase.h"
#include "editing/StyleDisplay.h"
#include "foundation/Requirement.h"
#include "view/ScrTable.h"
#include "view/Scroll.h"

namespace {

// Backspace and Delete share this path. With an active selection, either key deletes the selection
// through DeleteSelection, and `make` is never called. Without one, the command that `make` builds
// runs at the caret. The result is whether that command was kept, and false when there is no
// controller.
bool DeleteAtCaret(Scroll& model, ICommand* (*make)()) {
    ICommandContext* context = globalController;
    if (!context)
        return false;
    context->StopTransport();
    const bool kept = model.selection.IsActive() ? model.DeleteSelection() : context->ExecuteCommand(make());
    // The style indicator is refreshed whether or not anything was deleted, so it matches the
    // caret or selection as they are afterwards.
    ShowStyleOfCaretOrSelection(model);
    return kept;
}

// The columns or rows of the selected block of cells, else of the caret's
// cell; all of them take the whole table with them.
template <class Command>
bool DeleteTablePart(Scroll& model, bool columns) {
    ICommandContext* context = globalController;
    CellBlockRange r;
    // A selected block of cells wins. The caret's own cell gives the range only when there is no
    // such block, and with neither nothing is deleted.
    if (!context || !(SelectedCellBlock(model, &r) || CellRangeAt(model.caret, &r)))
        return false;
    // The same range gives columns or rows. For example, a block over columns 1..2 and rows 0..3
    // gives first 1 and last 2 when deleting columns, and 0 and 3 when deleting rows.
    const i16 first = columns ? r.firstColumn : r.firstRow;
    const i16 last = columns ? r.lastColumn : r.lastRow;
    const i16 count = columns ? r.line->Columns() : r.line->Rows();
    // A range from index 0 through the last index would leave the table empty, so the whole table
    // is deleted instead. With 4 columns, columns 0..3 take this branch, while columns 1..3 reach
    // the command below.
    if (first == 0 && last >= count - 1)
        return model.DeleteTableAtCaret();
    const BlQKTagTable* table = r.line->Table();
    // The command is given the ordinal just past the table tag (its position plus its length)
    // together with the index range.
    return context->ExecuteCommand(new Command(table->position + table->GetLength(), first, last));
}

}  // namespace

// `true` makes DeleteTablePart read the range's columns. DeleteTableRows passes `false` to read
// its rows.
bool Scroll::DeleteTableColumns() { return DeleteTablePart<CommandDeleteTableColumns>(*this, true); }

bool Scroll::DeleteTableRows() { return DeleteTablePart<CommandDeleteTableRows>(*this, false); }

bool Scroll::DeleteBackward() {
    return DeleteAtCaret(*this, [] { return static_cast<ICommand*>(new CommandBackspace); });
}

bool Scroll::DeleteForward() {
    return DeleteAtCaret(*this, [] { return static_cast<ICommand*>(new CommandDelete); });
}

// ChooseSelectionCase sorts the selection into one case, and each case builds its own deletion
// command from the selection. kNone returns false with nothing built. Every other case returns
// what ExecuteCommand reports.
bool Scroll::DeleteSelection() {
    ICommandContext* context = globalController;
    if (!context || !selection.IsActive())
        return false;
    ICommand* command = nullptr;
    switch (ChooseSelectionCase(*this)) {
    case SelectionCase::kNone:
        return false;
    case SelectionCase::kSubtableData:
        command = new CommandDeleteSubtableData(selection);
        break;
    case SelectionCase::kCompoundTableOtherTable:
        command = new CommandDeleteCompoundTableOtherTableInterv(selection);
        break;
    case SelectionCase::kCompoundTableTop:
        command = new CommandDeleteCompoundTableTopInterv(selection);
        break;
    case SelectionCase::kCompoundTopTable:
        command = new CommandDeleteCompoundTopTableInterv(selection);
        break;
    case SelectionCase::kCompoundTopTopOrSimple:
        command = new CommandDeleteCompoundTopTopOrSimpleInterv(selection);
        break;
    case SelectionCase::kSimpleInACell:
        command = new CommandDeleteSimpleIntervInACell(selection);
        break;
    }
    return context->ExecuteCommand(command);
}

// The selection is cleared and the caret hidden before the shape of the table is checked. A failed
// check shows the caret again and returns false.
bool Scroll::DeleteTableAtCaret() {
    ICommandContext* context = globalController;
    if (!context || !caret.IsSeated())
        return false;
    ClearSelection();
    HideCaret();
    // The table line and the tags around the table: the paragraph end
    // before it and the paragraph tag after it go with it.
    const Table_Iter* t = caret.TableIter();
    ScrTable* line = t ? t->TableLine() : nullptr;
    BlQKTagTable* table = line ? line->Table() : nullptr;
    // Each of the three checks reports through Requirement with its own tag. They require that the
    // table, its end tag and the line before the table line exist, that the element before the
    // table is a paragraph end, and that the element after the table's end is a paragraph tag.
    const bool ok = [&] {
        if (!table || !table->end || !line->prev) {
            Requirement(false, "SdT_0");
            return false;
        }
        if (!table->prev || table->prev->GetTypeCode() != BlQKType::kParagrEnd) {
            Requirement(false, "SdT_1");
            return false;
        }
        if (!table->end->next || table->end->next->GetTypeCode() != BlQKType::kParagr) {
            Requirement(false, "SdT_2");
            return false;
        }
        return true;
    }();
    if (!ok) {
        ShowCaret();
        return false;
    }
    // The range begins at the paragraph end before the table. It ends at the following paragraph
    // tag's position plus one, so that tag is covered too. For example, a paragraph end at 10 and
    // a tag at 57 give 10..58.
    const u32 begin = table->prev->position;
    const u32 end = table->end->next->position + 1;
    return context->ExecuteCommand(new CommandDeleteCompoundTopTopOrSimpleInterv(begin, end));
}
