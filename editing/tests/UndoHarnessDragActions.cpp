// The drag actions of the undo property harness: a random selection of any
// kind, made as a click and a Shift-click make it, dropped again in its own
// document at a random place, moved there or copied with Ctrl. The drop
// builders decide whether a drop is allowed there (outside the selection,
// in a table only inside a cell, rows never into a cell).
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "UndoHarness.h"
#include "document/BlQK.h"
#include "platform/headless/Headless.h"
#include "view/IScrSel.h"
#include "view/Scroll.h"
#include "win/user.h"

namespace {

std::vector<const BlQK*> Cells(UndoHarness& h) {
    std::vector<const BlQK*> cells;
    for (const BlQK* e = h.Document().first; e; e = e->next)
        if (e->GetTypeCode() == BlQKType::kCell)
            cells.push_back(e);
    return cells;
}

u32 PlaceNear(UndoHarness& h, u32 ordinal) {
    Scroll& m = h.Model();
    m.HideCaret();
    m.SetCaretToOrdinalNormalized(ordinal);
    m.ShowCaret();
    m.selection.Reset(m.caret);
    return m.caret.Ordinal();
}

// A random place: in body text, or inside a random cell a third of the
// time when the document has tables.
u32 RandomPlace(UndoHarness& h) {
    const std::vector<const BlQK*> cells = Cells(h);
    if (cells.empty() || h.Uniform(3) != 0) {
        h.PlaceCaretAtRandom();
        return PlaceNear(h, h.Model().caret.Ordinal());
    }
    const BlQK* cell = cells[h.Uniform(u32(cells.size()))];
    const BlQK* end = cell;
    while (end->next && end->GetTypeCode() != BlQKType::kCellEnd)
        end = end->next;
    const u32 first = cell->position + 2;
    return PlaceNear(h, first + h.Uniform(end->position > first ? end->position - first + 1 : 1));
}

bool Drag(UndoHarness& h, bool copy) {
    Scroll& m = h.Model();
    m.ClearSelection();
    const u32 drop = RandomPlace(h);
    const u32 a = RandomPlace(h);
    // Mostly short runs near the first end: most drags move a few words.
    const u32 b = h.Chance(60) ? PlaceNear(h, a + 1 + h.Uniform(12)) : RandomPlace(h);
    if (a == b)
        return false;
    PlaceNear(h, a);
    pel::headless::SetKeyState(VK_SHIFT, true);
    Scroll_Iter to(m.caret);
    to.SetToOrdinal(b);
    m.selection.MouseDown(to);
    m.selection.MouseUp(to);
    pel::headless::SetKeyState(VK_SHIFT, false);
    if (!m.selection.IsActive())
        return false;
    Scroll_Iter d(m.caret);
    d.SetToOrdinal(drop);
    m.selection.dropPoint = d;
    m.selection.droppedHere = 1;
    if (std::getenv("PELMARET_HARNESS_TRACE")) {
        u32 begin = 0, end = 0;
        m.selection.selection.RangeOrdinals(begin, end);
        std::fprintf(stderr, "  %s [%u, %u) of kind %d to %u\n", copy ? "copy" : "move", begin, end,
                     m.selection.selection.Current() ? m.selection.selection.Current()->Kind() : -1, drop);
    }
    const bool kept = copy ? m.DropCopySelection() : m.DropMoveSelection();
    if (std::getenv("PELMARET_HARNESS_TRACE"))
        std::fprintf(stderr, "  %s\n", kept ? "kept" : "nothing");
    m.selection.droppedHere = 0;
    m.ClearSelection();
    return true;
}

const HarnessActionRegistrar drags{{"drag a selection elsewhere", 4, [](UndoHarness& h) { return Drag(h, false); }},
                                   {"drag a copy elsewhere", 2, [](UndoHarness& h) { return Drag(h, true); }}};

}  // namespace
