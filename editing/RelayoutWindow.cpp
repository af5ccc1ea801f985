#include "editing/RelayoutWindow.h"

#include "document/BlQK.h"
#include "document/BlQKTagTable.h"
#include "foundation/Requirement.h"
#include "view/IScrLine.h"
#include "view/ScrLine.h"
#include "view/ScrTable.h"
#include "view/Scroll.h"
#include "view/ScrollS.h"
#include "view/Scroll_Iter.h"
#include "view/Table_Iter.h"

void RelayoutWindow::Note(const Scroll_Iter& at, u32 fromOrdinal, int linesBefore, int moreParagraphs) {
    IScrLine* line = nullptr;
    POINT origin = at.LineOrigin();
    cell_ = nullptr;
    if (at.InCell()) {
        cell_ = at.CellContent();
        cellHeight_ = cell_ ? cell_->height : 0;
        const Table_Iter* t = at.TableIter();
        const BlQKTagTable* table = t && t->TableLine() ? t->TableLine()->Table() : nullptr;
        cellTopAligned_ = !table || table->props.CellAlignment() == 0;
        line = at.CurrentScrLine();
    } else {
        line = at.Line();
    }
    Requirement(line != nullptr && !line->IsTable(), "RWn0");
    // The kept line: the first line starting a paragraph (or a table) after
    // the position's paragraph and as many more.
    NoteKeptAfter(line, origin, moreParagraphs);
    // The first line: back over lines of the same paragraph to the one
    // holding fromOrdinal, then as many more as asked.
    auto stepBack = [&] {
        if (!line || StartsParagraph(line) || !line->prev || line->prev->IsTable())
            return false;
        line = line->prev;
        origin.y -= line->Height();
        return true;
    };
    while (line && line->StartOrdinal() > fromOrdinal && stepBack()) {
    }
    for (int n = linesBefore; n > 0 && stepBack(); --n) {
    }
    NoteFirst(line, origin);
}

void RelayoutWindow::NoteInsertion(const Scroll_Iter& at, bool flowBack, bool splits) {
    const BlQK* e = at.Element();
    if (splits && e && at.InsideElement())
        Note(at, e->position, 1);
    else
        // What is inserted at a line's first position comes before the
        // element the line starts with: the window starts a line earlier.
        Note(at, at.Ordinal(), flowBack || at.AtLineStartOrdinal() ? 1 : 0);
}

void RelayoutWindow::NoteInsertionAndSplit(Scroll_Iter& at, bool flowBack) {
    const bool splits = at.InsideElement();
    NoteInsertion(at, flowBack, splits);
    if (splits)
        at.SplitElementAtPosition();
}

void RelayoutWindow::Relayout(Scroll* model, u32 ordinal) {
    if (!first_ || !model)
        return;
    if (!cell_) {
        ReplaceLines(model);
        return;
    }
    ElemPos pos = StartAfterChange();
    auto* first = static_cast<ScrLine*>(first_);
    auto* kept = static_cast<ScrLine*>(kept_);
    POINT point = origin_;
    if (cellTopAligned_)
        cell_->RelayoutRangeAndPaint(&pos, first, &point, kept, keptOrigin_);
    else
        cell_->RelayoutRange(&pos, first, &point, kept);
    Scroll_Iter it(model);
    it.SetToDocumentStart(model);
    it.SetToOrdinal(ordinal);
    Table_Iter* table = it.TableIter();
    Requirement(table && it.InCell() && it.CellContent() == cell_, "RWr0");
    if (table && it.CellContent() == cell_)
        table->CellHeightChanged(cellHeight_);
}
