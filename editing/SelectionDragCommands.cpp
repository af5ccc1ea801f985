// What the drag source does to its document after a drop: the commands
// that move or copy the selection within the document, and the deletion
// that follows a move to another window or program.
#include "editing/SelectionDrag.h"
#include "view/Scroll.h"

bool MoveDraggedSelectionHere(Scroll& model, bool copy) {
    model.selection.EndDragWithoutDrop();
    return copy ? model.DropCopySelection() : model.DropMoveSelection();
}

bool DeleteDraggedSelection(Scroll& model) {
    model.selection.EndDragWithoutDrop();
    return model.selection.IsActive() && model.DeleteForward();
}
