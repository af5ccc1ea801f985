/*
 * Runs the drag of the selection out of the document and the drop of data onto it, and fills the
 * context menu's item states. DragSelection hands COM a data object and a drop source. While
 * DoDragDrop runs, a drop on this same document reaches DropOnDocument, which only marks the
 * tracker. Once DoDragDrop returns, DragSelection gathers the tracker's state into DragFacts and
 * lets DecideAfterDrag pick what follows. The tracker's droppedHere flag is the state the two
 * share: it is cleared before the drag and read after it.
 */
#include "editing/SelectionDrag.h"

#include "editing/COMDropSource.h"
#include "editing/COMDropTargetDQK.h"
#include "editing/COMObjDataQKCopy.h"
#include "editing/DocContextMenu.h"
#include "editing/ICommandContext.h"
#include "foundation/DebugDump.h"
#include "foundation/Requirement.h"
#include "view/Scroll.h"
#include "widgets/CommandDevices.h"

namespace {

// A line of the drag's trace in the debug dump, when the dump is open.
void TraceDrag(const char* line) {
    if (DebugDump::IsOpen())
        TraceLine("%s\n", line);
}

}  // namespace

void DragSelection(Scroll& model) {
    SelectionTracker& tracker = model.selection;
    TraceDrag("zzz310");
    // The requirement is reported and then also checked, so a drag without an active selection
    // does nothing.
    Requirement(tracker.IsActive(), "SA_30");
    if (!tracker.IsActive())
        return;
    // Each COM object is created with a reference held here. Both are released at the end, after
    // DoDragDrop is done with them.
    auto* data = new COMObjDataQKCopy(&tracker);
    data->AddRef();
    TraceDrag("zzz311");
    auto* source = new COMDropSource;
    source->AddRef();
    TraceDrag("zzz312");
    // Cleared before the drag, so that only a drop made during this DoDragDrop counts as here.
    tracker.droppedHere = 0;
    DragFacts facts;
    facts.identityDragged = data->DragIdentity();
    DWORD effect = DROPEFFECT_NONE;
    facts.result = DoDragDrop(data, source, DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect);
    if (DebugDump::IsOpen())
        TraceLine("zzz3121  %x\n", static_cast<unsigned>(facts.result));
    facts.effect = effect;
    facts.droppedHere = tracker.droppedHere != 0;
    // Whether the drop point lies outside the selection is asked only for a drop on this document.
    facts.dropPointOutsideSelection = facts.droppedHere && tracker.DropPointOutsideSelection();
    facts.selectionActive = tracker.IsActive();
    facts.identityNow = tracker.DragIdentity();
    if (facts.result == DRAGDROP_S_DROP) {
        TraceDrag("zzz313");
        if (facts.droppedHere)
            TraceDrag("zzz314");
    }
    switch (DecideAfterDrag(facts)) {
    case AfterDrag::kMoveHere:
        TraceDrag("zzz315");
        MoveDraggedSelectionHere(model, false);
        TraceDrag("zzz316");
        break;
    case AfterDrag::kCopyHere:
        TraceDrag("zzz317");
        MoveDraggedSelectionHere(model, true);
        tracker.droppedHere = 0;
        break;
    case AfterDrag::kDeleteSelection:
        TraceDrag("zzz320");
        DeleteDraggedSelection(model);
        break;
    case AfterDrag::kEndWithoutDrop:
        tracker.EndDragWithoutDrop();
        break;
    case AfterDrag::kNothing:
        break;
    }
    source->Release();
    data->Release();
}

bool DropOnDocument(Scroll& model, i32 x, i32 y, IDataObject* data) {
    if (!data)
        return false;
    model.HideCaret();
    SelectionTracker& tracker = model.selection;
    // A drop of the selection this document is dragging is deferred. DoDragDrop in DragSelection
    // is still running and acts on this mark once it returns.
    if (DataIsDraggedSelection(data, tracker)) {
        // The drag source builds the move or copy once the drag is over.
        tracker.SetDropPointAt(x, y);
        tracker.droppedHere = 1;
        return true;
    }
    // Other data goes in at the caret, placed at the drop point first.
    model.caret.PlaceAtPoint(x, y);
    return model.InsertDataObject(data);
}

// ---- the command context's operations

void ICommandContext::StartDragSelection() {
    if (Scroll* model = GetViewModel())
        DragSelection(*model);
}

bool ICommandContext::DropData(i32 x, i32 y, IDataObject* data) {
    Scroll* model = GetViewModel();
    if (!model || !data)
        return false;
    // The transport is stopped here because DropOnDocument requires it.
    StopTransport();
    return DropOnDocument(*model, x, y, data);
}

void ICommandContext::ShowEditMenu(const WinMsg& msg) {
    if (!docContextMenu)
        return;
    Scroll* model = GetViewModel();
    EditMenuFacts facts;
    // A missing view model counts as no active selection. Likewise, a missing undo or redo device
    // counts as disabled.
    facts.selectionActive = model && model->selection.IsActive();
    facts.transportState = TransportState();
    facts.undoEnabled = UndoDevice() && UndoDevice()->IsEnabled();
    facts.redoEnabled = RedoDevice() && RedoDevice()->IsEnabled();
    SetEditMenuStates(*docContextMenu, facts);
    docContextMenu->Track(msg);
}
