// The caret keys: Left and Right (by 16 with Ctrl), Up and Down, Home and
// End, and the start and the end of the document. Each moves the caret
// iterator under documentLock and drops the caret mover's pending samples,
// so that a catch-up after a stopped playback never moves it on; the
// selection tracker then extends the selection (Shift held) or cancels it.
// Nothing of the document or the history changes.
#include "document/BlQK.h"
#include "document/ElementPainting.h"
#include "editing/StyleDisplay.h"
#include "view/Scroll.h"
#include "view/ViewList.h"

namespace {

// The frame the line and position moves share: hide, move, hand the
// caret to the selection tracker, show unless a selection is active,
// scroll the first view to it, refresh the style display.
template <class Move>
void MoveCaretByKey(Scroll& model, Move move) {
    if (!model.caret.IsSeated())
        return;
    model.HideCaret();
    {
        DocumentLockScope lock;
        Scroll_Iter& c = model.caret.position;
        move(c);
        // A step into a cell from the one after it, or up into a table,
        // ends past that cell's paragraph end, where the caret does not
        // rest (and which a selection would read as the cell's end tag): it
        // goes before it.
        if (c.Element() && c.Element()->GetTypeCode() == BlQKType::kParagrEnd && c.Offset() != 0)
            c.NormalizeCaretPosition();
        model.caret.DropPendingMoves();
    }
    model.selection.MoveCaretByKey(model.caret);
    if (!model.selection.IsActive())
        model.ShowCaret();
    if (model.views)
        model.views->ScrollToPosition(model.caret);
    ShowStyleOfCaretOrSelection(model);
}

// The start and the end of the document: the tracker is told as by a
// press and a release there; the first view scrolls to the caret, as for
// every other caret key, and the style display follows.
template <class Move>
void MoveCaretToEnd(Scroll& model, Move move) {
    if (!model.caret.IsSeated())
        return;
    model.HideCaret();
    {
        DocumentLockScope lock;
        move(model.caret.position);
        model.caret.DropPendingMoves();
    }
    model.selection.MouseDown(model.caret);
    model.selection.MouseUp(model.caret);
    if (!model.selection.IsActive())
        model.ShowCaret();
    if (model.views)
        model.views->ScrollToPosition(model.caret);
    ShowStyleOfCaretOrSelection(model);
}

}  // namespace

void Scroll::MoveCaretBy(i32 n) {
    MoveCaretByKey(*this, [n](Scroll_Iter& c) {
        for (i32 k = n < 0 ? -n : n; k > 0; --k)
            if (!(n < 0 ? c.StepLeft() : c.StepRight()))
                break;
    });
}

void Scroll::MoveCaretVertically(i32 n) {
    MoveCaretByKey(*this, [n](Scroll_Iter& c) { c.MoveByLines(n); });
}

void Scroll::MoveCaretToLineStart() {
    MoveCaretByKey(*this, [](Scroll_Iter& c) {
        if (Table_Iter* t = c.TableIter(); t && c.InCell())
            t->ToLineStartInCell();
        else
            c.ToLineStart();
        if (c.Element() && c.Element()->GetTypeCode() == BlQKType::kParagr)
            c.NextBoundary();
        c.NormalizeCaretPosition();
    });
}

void Scroll::MoveCaretToLineEnd() {
    MoveCaretByKey(*this, [](Scroll_Iter& c) {
        if (Table_Iter* t = c.TableIter(); t && c.InCell())
            t->ToLineEndInCell();
        else
            c.ToLineEnd();
    });
}

void Scroll::MoveCaretToDocumentStart() {
    MoveCaretToEnd(*this, [](Scroll_Iter& c) { c.ToDocumentStart(); });
}

void Scroll::MoveCaretToDocumentEnd() {
    MoveCaretToEnd(*this, [](Scroll_Iter& c) { c.ToDocumentEnd(); });
}
