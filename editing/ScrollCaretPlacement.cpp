// The view model's caret members that the commands use to put the caret
// back after Do and Undo.
#include "document/ElementPainting.h"
#include "view/Scroll.h"

void Scroll::ReseatCaretAtStart() {
    DocumentLockScope lock;
    if (!lines.first)
        return;
    caret.SetToDocumentStart(this);
    caret.DropPendingMoves();
    selection.Reset(caret);
    hitPosition.ResetToStartLike(caret);
}

void Scroll::SetCaretToOrdinal(u32 ordinal) {
    DocumentLockScope lock;
    if (!caret.IsSeated() && lines.first)
        caret.SetToDocumentStart(this);
    caret.SetToOrdinal(ordinal);
    caret.DropPendingMoves();
    ShowStyleOfCaretOrSelection();
}

void Scroll::SetCaretToOrdinalNormalized(u32 ordinal) {
    DocumentLockScope lock;
    if (!caret.IsSeated() && lines.first)
        caret.SetToDocumentStart(this);
    caret.SetToOrdinal(ordinal);
    caret.NormalizeCaretPosition();
    caret.DropPendingMoves();
    ShowStyleOfCaretOrSelection();
}
