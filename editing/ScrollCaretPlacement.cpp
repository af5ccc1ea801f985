// The view model's caret members that the commands use to put the caret
// back after Do and Undo.
#include "document/BlQK.h"
#include "document/ElementPainting.h"
#include "view/IViewModelHost.h"
#include "view/Scroll.h"

namespace {

// The tool bar shows the style at the caret, or, with a selection, at its
// begin stepped forward to the first content element.
void ShowStyleAtCaretOrSelection(Scroll& model) {
    if (!model.host || !model.caret.IsSeated())
        return;
    const IScrSel* current = model.selection.selection.Current();
    if (!model.selection.IsActive() || !current) {
        model.host->ShowStyle(model.caret.Element(), model.caret.CurrentStyle(), model.caret.CurrentParagraphStyle());
        return;
    }
    Scroll_Iter at(current->Begin());
    while (at.Element() && !at.Element()->IsContent())
        if (!at.NextElement())
            break;
    model.host->ShowStyle(at.Element(), at.CurrentStyle(), at.CurrentParagraphStyle());
}

}  // namespace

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
    ShowStyleAtCaretOrSelection(*this);
}

void Scroll::SetCaretToOrdinalNormalized(u32 ordinal) {
    DocumentLockScope lock;
    if (!caret.IsSeated() && lines.first)
        caret.SetToDocumentStart(this);
    caret.SetToOrdinal(ordinal);
    caret.NormalizeCaretPosition();
    caret.DropPendingMoves();
    ShowStyleAtCaretOrSelection(*this);
}
