/*
 * Holds the setup and finishing steps commands share. Building a frame hides the caret and clears
 * the selection, and only Refuse or PlaceCaret shows the caret again. Stamp and CheckStamp compare
 * the document size seen by Do with the size at the end of Undo. At and ElementAt turn an ordinal
 * into an iterator and the element there.
 */
#include "editing/CommandFrame.h"

#include "document/BlQK.h"
#include "document/DataQK.h"
#include "document/ElementPainting.h"
#include "editing/ICommandContext.h"
#include "foundation/Requirement.h"
#include "view/Scroll.h"

CommandFrame::CommandFrame(ICommandContext* context)
    : context(context), document(context->GetDocument()), model(context->GetViewModel()) {
    model->HideCaret();
    model->ClearSelection();
}

// Only the size is stamped, so a change that keeps the size passes CheckStamp.
u32 CommandFrame::Stamp(ICommandContext* context) { return context->GetDocumentSize(); }

void CommandFrame::CheckStamp(u32 stamp, const char* code) const {
    // Requirement only reports; nothing is undone or refused here.
    Requirement(context->GetDocumentSize() == stamp, code);
}

void CommandFrame::Renumber() { document->RenumberAndFingerprint(); }

Scroll_Iter CommandFrame::At(u32 ordinal) const {
    Scroll_Iter it(model->caret);
    // The caret's line is near most edits; a caret not seated starts over.
    if (!it.IsSeated())
        it.SetToDocumentStart(model);
    // Seating comes first because SetToOrdinal moves an iterator that is already seated.
    it.SetToOrdinal(ordinal);
    return it;
}

bool CommandFrame::Require(bool ok, const char* code) {
    Requirement(ok, code);
    return ok;
}

bool CommandFrame::RequireInCellIfInTable(const Scroll_Iter& at, const char* code) {
    return Require(at.IsSeated() && (!at.InTable() || at.InCell()), code);
}

bool CommandFrame::RequireInsideParagraph(const Scroll_Iter& at, const char* code) {
    u32 offset = 0;
    const BlQK* e = ElementAt(at, &offset);
    const bool ok =
        e != nullptr && e->GetTypeCode() != BlQKType::kParagr && !BlQKType::IsTableOrFrameTag(e->GetTypeCode());
    return Require(ok, code);
}

bool CommandFrame::Refuse() {
    model->ShowCaret();
    return false;
}

BlQK* CommandFrame::ElementAt(const Scroll_Iter& at, u32* offset) {
    BlQK* e = at.Element();
    u32 k = at.Offset();
    // Example: offset 5 in an element of length 5 with a next element reads as offset 0 of the
    // next one. Offset 0, or the end of the last element, stays where it is.
    if (e && k != 0 && k >= e->GetLength() && e->next) {
        e = e->next;
        k = 0;
    }
    if (offset)
        *offset = k;
    return e;
}

void CommandFrame::PlaceCaret(u32 ordinal, Caret how) {
    // The caret is re-seated at the start before any of the three ways sets it on the ordinal.
    model->ReseatCaretAtStart();
    switch (how) {
    case Caret::kDirect: {
        DocumentLockScope lock;
        model->caret.SetToOrdinal(ordinal);
        model->caret.DropPendingMoves();
        break;
    }
    case Caret::kShowStyle:
        model->SetCaretToOrdinal(ordinal);
        break;
    case Caret::kNormalizedShowStyle:
        model->SetCaretToOrdinalNormalized(ordinal);
        break;
    }
    model->ShowCaret();
    // The selection collapses onto the caret, so nothing is left selected.
    model->selection.Reset(model->caret);
    context->UpdateStatusBar();
}
