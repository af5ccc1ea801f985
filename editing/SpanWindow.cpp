/*
 * Chooses, before a move or copy, the screen lines it must lay out again, and lays them out after
 * the change. Note picks either a cell window or a body-text window and hands its start iterator,
 * starting ordinal and line counts to the RelayoutWindow. Relayout later passes the window a
 * position taken from the cell tag, or 0 for body text.
 */
#include "editing/SpanWindow.h"

#include <vector>

#include "document/BlQKTagTable.h"
#include "editing/CommandFrame.h"
#include "editing/DeletionHelpers.h"
#include "editing/TableCutHelpers.h"
#include "foundation/Requirement.h"
#include "view/Scroll.h"

using namespace DeletionHelpers;

namespace {

// Where a window that must renew the element before a place (it may be
// joined with the element at the place) starts looking.
u32 JoinableFrom(const Scroll_Iter& at, u32 ordinal) {
    // An element entered part-way (k > 0) starts the window at its own position. At an element's
    // start the window begins at the previous element, which may be joined with it.
    u32 k = 0;
    const BlQK* e = CommandFrame::ElementAt(at, &k);
    if (!e)
        return ordinal;
    if (k > 0)
        return e->position;
    return e->prev ? e->prev->position : e->position;
}

BlQK* CellTagOf(const Scroll_Iter& at) {
    BlQK* e = CommandFrame::ElementAt(at, nullptr);
    while (e && TypeOf(e) != BlQKType::kCell)
        e = e->prev;
    return e;
}

}  // namespace

void SpanWindow::Note(const CommandFrame& f, std::initializer_list<u32> places, bool allowCell) {
    std::vector<Scroll_Iter> at;
    at.reserve(places.size());
    size_t left = 0, right = 0;
    for (u32 p : places) {
        at.push_back(f.At(p));
        const size_t i = at.size() - 1;
        // left and right hold the indexes of the smallest and largest ordinal, and on a tie the
        // first one seen stays. For example, places {9, 4, 12} give left 1 and right 2.
        if (p < *(places.begin() + left))
            left = i;
        if (p > *(places.begin() + right))
            right = i;
    }
    cell_ = nullptr;
    const Scroll_Iter& l = at[left];
    const Scroll_Iter& r = at[right];
    // A cell window needs every place to lie in the same cell content as the leftmost one, and a
    // non-null content.
    bool oneCell = allowCell && l.InCell() && l.CellContent() != nullptr;
    for (const Scroll_Iter& it : at)
        oneCell = oneCell && it.InCell() && it.CellContent() == l.CellContent();
    if (oneCell) {
        cell_ = CellTagOf(l);
        Requirement(cell_ != nullptr, "SWn0");
        window_.Note(l, JoinableFrom(l, *(places.begin() + left)), 1,
                     ParagraphStartsBetween(LineOf(l), LineOf(r)) + 1);
        return;
    }
    // In body text: a place in a table counts from the paragraph end before
    // its table, and reaches past the table's line.
    u32 fromOrdinal = *(places.begin() + left);
    int linesBefore = 1;
    if (l.InTable()) {
        const BlQKTagTable* table = TableCutHelpers::TableAt(l);
        Requirement(table && table->prev, "SWn1");
        // A place in a table starts the window at the element before the table tag, with no line
        // counted before it.
        fromOrdinal = table && table->prev ? table->prev->position : 0;
        linesBefore = 0;
    } else {
        fromOrdinal = JoinableFrom(l, fromOrdinal);
    }
    // Only a table place needs a fresh iterator at the moved-back ordinal; a body-text window
    // starts at the leftmost place itself.
    const Scroll_Iter from = l.InTable() ? f.At(fromOrdinal) : l;
    window_.Note(from, fromOrdinal, linesBefore, ParagraphStartsBetween(from.Line(), r.Line()) + 1);
}

void SpanWindow::Relayout(const CommandFrame& f) {
    window_.Relayout(f.model, cell_ ? cell_->position + 2 : 0);
}
