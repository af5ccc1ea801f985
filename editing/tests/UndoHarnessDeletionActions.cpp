// The deletion and caret actions of the undo property harness: Backspace
// and Delete at random places, random selections of every kind made
// through the selection tracker (ordinal ranges, and Shift with the caret
// keys) deleted with Backspace or Delete, the caret's table deleted, and
// caret moves between edits.
#include "UndoHarnessDeletionActions.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "document/BlQK.h"
#include "editing/SelectionCase.h"
#include "platform/headless/Headless.h"
#include "view/IScrSel.h"
#include "view/Scroll.h"
#include "win/user.h"

namespace {

std::array<int, 7> selectionCases{};

// The cells of every table, in document order.
std::vector<std::vector<const BlQK*>> Tables(UndoHarness& h) {
    std::vector<std::vector<const BlQK*>> tables;
    for (const BlQK* e = h.Document().first; e; e = e->next) {
        if (e->GetTypeCode() == BlQKType::kTable)
            tables.emplace_back();
        else if (e->GetTypeCode() == BlQKType::kCell && !tables.empty())
            tables.back().push_back(e);
    }
    return tables;
}

// The caret put at a place it may take near the ordinal, the selection
// restarted there as a click restarts it; the caret's ordinal.
u32 PlaceNear(UndoHarness& h, u32 ordinal) {
    Scroll& m = h.Model();
    m.HideCaret();
    m.SetCaretToOrdinalNormalized(ordinal);
    m.ShowCaret();
    m.selection.Reset(m.caret);
    return m.caret.Ordinal();
}

// A random place inside the cell.
u32 PlaceInCell(UndoHarness& h, const BlQK* cell) {
    const BlQK* end = cell;
    while (end->next && end->GetTypeCode() != BlQKType::kCellEnd)
        end = end->next;
    const u32 first = cell->position + 2;
    const u32 span = end->position > first ? end->position - first + 1 : 1;
    return PlaceNear(h, first + h.Uniform(span));
}

// A random place the caret may take, inside a random cell half of the time
// when the document has tables.
u32 RandomPlace(UndoHarness& h) {
    const auto tables = Tables(h);
    if (tables.empty() || h.Chance(50)) {
        h.PlaceCaretAtRandom();
        return PlaceNear(h, h.Model().caret.Ordinal());
    }
    const auto& cells = tables[h.Uniform(u32(tables.size()))];
    return PlaceInCell(h, cells[h.Uniform(u32(cells.size()))]);
}

// Two ends for a selection, of a kind chosen at random: anywhere; in one
// cell; in two cells of one table; a cell and body text; cells of two
// tables.
std::pair<u32, u32> RandomEnds(UndoHarness& h) {
    const auto tables = Tables(h);
    const u32 kind = tables.empty() ? 0 : h.Uniform(5);
    const auto& t = tables.empty() ? std::vector<const BlQK*>() : tables[h.Uniform(u32(tables.size()))];
    auto anyCell = [&](const std::vector<const BlQK*>& cells) { return cells[h.Uniform(u32(cells.size()))]; };
    switch (kind) {
    case 1: {
        const BlQK* cell = anyCell(t);
        return {PlaceInCell(h, cell), PlaceInCell(h, cell)};
    }
    case 2:
        return {PlaceInCell(h, anyCell(t)), PlaceInCell(h, anyCell(t))};
    case 3: {
        h.PlaceCaretAtRandom();
        return {PlaceInCell(h, anyCell(t)), PlaceNear(h, h.Model().caret.Ordinal())};
    }
    case 4:
        if (tables.size() > 1)
            return {PlaceInCell(h, anyCell(t)), PlaceInCell(h, anyCell(tables[h.Uniform(u32(tables.size()))]))};
        [[fallthrough]];
    default:
        return {RandomPlace(h), RandomPlace(h)};
    }
}

void Shift(bool down) { pel::headless::SetKeyState(VK_SHIFT, down); }

// A caret key, with or without Shift.
void RandomKey(UndoHarness& h) {
    Scroll& m = h.Model();
    const u32 key = h.Uniform(8);
    if (std::getenv("PELMARET_HARNESS_TRACE"))
        std::fprintf(stderr, "  key %u from %u\n", key, m.caret.Ordinal());
    switch (key) {
    case 0:
        m.MoveCaretBy(-1);
        break;
    case 1:
        m.MoveCaretBy(1);
        break;
    case 2:
        m.MoveCaretBy(h.Chance(50) ? 16 : -16);
        break;
    case 3:
        m.MoveCaretVertically(-1);
        break;
    case 4:
        m.MoveCaretVertically(1);
        break;
    case 5:
        m.MoveCaretToLineStart();
        break;
    case 6:
        m.MoveCaretToLineEnd();
        break;
    default:
        if (h.Chance(50))
            m.MoveCaretToDocumentStart();
        else
            m.MoveCaretToDocumentEnd();
        break;
    }
}

bool Backspace(UndoHarness& h) {
    h.Model().ClearSelection();
    RandomPlace(h);
    h.Model().DeleteBackward();
    return true;
}

bool Delete(UndoHarness& h) {
    h.Model().ClearSelection();
    RandomPlace(h);
    h.Model().DeleteForward();
    return true;
}

}  // namespace

bool SelectAtRandom(UndoHarness& h) {
    Scroll& m = h.Model();
    m.ClearSelection();
    if (h.Chance(70)) {
        const auto [a, b] = RandomEnds(h);
        if (a == b)
            return false;
        // From the first end to the second, as a drag or Shift and a click
        // would select it.
        PlaceNear(h, a);
        Shift(true);
        Scroll_Iter to(m.caret);
        to.SetToOrdinal(b);
        m.selection.MouseDown(to);
        m.selection.MouseUp(to);
        Shift(false);
    } else {
        RandomPlace(h);
        Shift(true);
        for (u32 n = 1 + h.Uniform(6); n > 0; --n)
            RandomKey(h);
        Shift(false);
    }
    if (!m.selection.IsActive())
        return false;
    if (std::getenv("PELMARET_HARNESS_TRACE")) {
        u32 begin = 0, end = 0;
        m.selection.selection.RangeOrdinals(begin, end);
        std::fprintf(stderr, "  selection [%u, %u) of kind %d, class %d\n", begin, end,
                     m.selection.selection.Current() ? m.selection.selection.Current()->Kind() : -1,
                     int(ChooseSelectionCase(m)));
    }
    return true;
}

u32 PlaceAtRandomForEditing(UndoHarness& h) { return RandomPlace(h); }

namespace {

// A selection made at random, then Backspace or Delete.
bool DeleteSelection(UndoHarness& h) {
    Scroll& m = h.Model();
    if (!SelectAtRandom(h))
        return false;
    ++selectionCases[std::min<size_t>(size_t(ChooseSelectionCase(m)), selectionCases.size() - 1)];
    if (h.Chance(50))
        m.DeleteBackward();
    else
        m.DeleteForward();
    m.ClearSelection();
    return true;
}

bool DeleteTable(UndoHarness& h) {
    h.Model().ClearSelection();
    RandomPlace(h);
    if (!h.Model().caret.InCell())
        return false;
    h.Model().DeleteTableAtCaret();
    return true;
}

// Delete Columns or Delete Rows at a random cell, or over a block of cells
// selected between two cells of one table.
bool DeleteColumnsOrRows(UndoHarness& h) {
    Scroll& m = h.Model();
    m.ClearSelection();
    const auto tables = Tables(h);
    if (tables.empty())
        return false;
    const auto& cells = tables[h.Uniform(u32(tables.size()))];
    const u32 at = PlaceInCell(h, cells[h.Uniform(u32(cells.size()))]);
    if (h.Chance(50)) {
        const u32 to = PlaceInCell(h, cells[h.Uniform(u32(cells.size()))]);
        PlaceNear(h, at);
        Shift(true);
        Scroll_Iter end(m.caret);
        end.SetToOrdinal(to);
        m.selection.MouseDown(end);
        m.selection.MouseUp(end);
        Shift(false);
    }
    if (!m.caret.InTable())
        return false;
    if (h.Chance(50))
        m.DeleteTableColumns();
    else
        m.DeleteTableRows();
    m.ClearSelection();
    return true;
}

// Caret moves between edits, with or without Shift; the selection made
// is dropped again.
bool MoveCaret(UndoHarness& h) {
    const bool shift = h.Chance(30);
    Shift(shift);
    for (u32 n = 1 + h.Uniform(4); n > 0; --n)
        RandomKey(h);
    Shift(false);
    h.Model().ClearSelection();
    return true;
}

const std::vector<HarnessAction> deletionActions{{"backspace", 8, Backspace},
                                                 {"delete", 6, Delete},
                                                 {"delete a selection", 8, DeleteSelection},
                                                 {"delete the caret's table", 1, DeleteTable},
                                                 {"delete columns or rows", 2, DeleteColumnsOrRows},
                                                 {"move the caret", 4, MoveCaret}};

const HarnessActionRegistrar deletion{deletionActions[0], deletionActions[1], deletionActions[2],
                                      deletionActions[3], deletionActions[4], deletionActions[5]};

}  // namespace

const std::vector<HarnessAction>& DeletionHarnessActions() { return deletionActions; }

const std::array<int, 7>& DeletedSelectionCases() { return selectionCases; }
