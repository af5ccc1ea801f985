/*
 * Runs, undoes and redoes commands through the undo stack under the document lock, with the view
 * model's layout finished first. After a command or an undo, the caret is scrolled into view. It
 * also supplies the document size stamp, and forwards zoom and style display to the tool bar when
 * one exists.
 */
#include "editing/ICommandContext.h"

#include "document/ElementPainting.h"
#include "editing/DocumentSize.h"
#include "editing/IToolBarValues.h"
#include "editing/UndoStack.h"
#include "view/Scroll.h"

ICommandContext* globalController = nullptr;
IToolBarValues* globalToolBar = nullptr;

u32 ICommandContext::GetDocumentSize() { return ComputeDocumentSize(GetDocument(), GetViewModel()); }

void ICommandContext::ShowCaretInViews() {
    if (Scroll* model = GetViewModel())
        model->ScrollCaretIntoView();
}

bool ICommandContext::ExecuteCommand(ICommand* command) {
    DocumentLockScope lock;
    // Commands work on the whole layout (their callers finish it before
    // they read the caret; this is the last guard).
    if (Scroll* model = GetViewModel())
        model->FinishLayout();
    // The result is whether the undo stack kept the command, which it owns from here on either
    // way.
    const bool kept = GetUndoStack()->Execute(command, this);
    if (Scroll* model = GetViewModel())
        model->ScrollCaretIntoView();
    return kept;
}

void ICommandContext::Undo() {
    // The transport stops before the lock is taken and before history is replayed.
    StopTransport();
    DocumentLockScope lock;
    if (Scroll* model = GetViewModel())
        model->FinishLayout();
    GetUndoStack()->Undo(this);
    if (Scroll* model = GetViewModel())
        model->ScrollCaretIntoView();
}

void ICommandContext::Redo() {
    StopTransport();
    DocumentLockScope lock;
    if (Scroll* model = GetViewModel())
        model->FinishLayout();
    GetUndoStack()->Redo(this);
}

// With no tool bar, 32 is the value the zoom list uses for 100 %.
i32 ICommandContext::GetZoomIndex() { return globalToolBar ? globalToolBar->GetZoomIndex() : 32; }

void ICommandContext::ShowStyle(BlQK* element, const CharStyle* style, const StyleParagr* paragraphStyle) {
    if (globalToolBar)
        globalToolBar->ShowStyle(element, style, paragraphStyle);
}
