/*
 * Finds a table again from a position ordinal, answers the cell under it, and lays the table out
 * again after a change. FindTable fills line, table and origin from the position's table iterator.
 * Relayout unlinks the table line and the lines of the paragraph after it, has the model lay them
 * out again from the table tag at origin, and repaints everything from origin down.
 */
#include "editing/TablePlace.h"

#include "document/BlQKTagTable.h"
#include "document/BlQKTagTableCell.h"
#include "document/CharStyle.h"
#include "document/DefaultStyles.h"
#include "editing/CommandFrame.h"
#include "editing/RelayoutWindow.h"
#include "view/IScrLine.h"
#include "view/ScrTable.h"
#include "view/ScreenCell.h"
#include "view/Scroll.h"
#include "view/Table_Iter.h"

namespace {

// Reaches past the bottom and the right edge of any view.
constexpr i32 kFar = 0x40000000;

}  // namespace

ScreenCell* TablePlace::Cell() const {
    const Table_Iter* t = at.TableIter();
    if (!line || !t)
        return nullptr;
    ScreenCell* e = line->At(t->Column(), t->Row());
    if (!e)
        return nullptr;
    // A grid place covered by a combined cell answers its master, so every place inside it gives
    // the same cell.
    e = e->Master();
    return e->cell ? e : nullptr;
}

BlQKTagTableCell* TablePlace::CellTag() const {
    const ScreenCell* e = Cell();
    return e ? e->cell : nullptr;
}

BlQKTagTableCell* TablePlace::RequireCell(const char* code) const {
    BlQKTagTableCell* cell = Found() && at.InCell() ? CellTag() : nullptr;
    CommandFrame::Require(cell != nullptr, code);
    return cell;
}

TablePlace FindTable(const CommandFrame& f, u32 ordinal) {
    TablePlace p(f.At(ordinal));
    if (const Table_Iter* t = p.at.TableIter()) {
        p.line = t->TableLine();
        p.table = p.line ? p.line->Table() : nullptr;
        p.origin = t->TableOrigin();
    }
    return p;
}

TablePlace FindTableAfterTag(const CommandFrame& f, u32 ordinal, const char* code) {
    TablePlace p = FindTable(f, ordinal);
    const BlQK* e = CommandFrame::ElementAt(p.at, nullptr);
    // Clearing line makes Found() false for the caller.
    if (!f.Require(p.Found() && e && e->prev == p.table, code))
        p.line = nullptr;
    return p;
}

void TablePlace::RenewAndPlaceCaret(CommandFrame& f, u32 caret) const {
    table->UpdatePositionsFrom();
    Relayout(f.model);
    f.PlaceCaret(caret);
}

void TablePlace::Relayout(Scroll* model) const {
    if (!model || !line || !line->Table())
        return;
    BlQKTagTable* tag = line->Table();
    // The character style the layout carries into the table: the one after
    // the line before it.
    IScrLine* before = line->prev;
    // With no line before, the layout starts in the default character style, or in a default-built
    // one when there are no default styles.
    CharStyle running = before ? *before->StartCharStyle()
                               : (defaultStyles ? CharStyle(defaultStyles->styleRef.GetCharStyle()) : CharStyle());
    if (before)
        before->AdvanceStyle(running);
    // The lines renewed: the table and the paragraph right after it.
    POINT keptOrigin = origin;
    keptOrigin.y += line->Height();
    IScrLine* kept = line->next;
    // A table right after is kept as it is. Otherwise every line up to the next paragraph start is
    // relaid, and each height is added, so keptOrigin ends at the top of the first kept line.
    if (kept && !kept->IsTable()) {
        do {
            keptOrigin.y += kept->Height();
            kept = kept->next;
        } while (kept && !RelayoutWindow::StartsParagraph(kept));
    }
    for (IScrLine* l = line; l && l != kept;) {
        IScrLine* following = l->next;
        model->UnlinkLine(l);
        l = following;
    }
    ElemPos pos(tag, 0);
    POINT point = origin;
    model->RelayoutRange(&pos, &point, kept, kept ? &keptOrigin : nullptr, &running);
    model->RecomputeExtent();
    model->InvalidateInViews(Rectl(0, origin.y, kFar, origin.y + kFar));
}
