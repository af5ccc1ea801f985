// What the drag source does to its document after a drop: the commands
// that move or copy the selection within the document, and the deletion
// that follows a move to another window or program. The move within the
// document has no command yet: until it does, such a drop ends the drag and
// leaves the document and the selection as they are.
#include "editing/SelectionDrag.h"
#include "view/Scroll.h"

bool MoveDraggedSelectionHere(Scroll& model, bool copy) {
    (void)copy;
    model.selection.EndDragWithoutDrop();
    return false;
}

bool DeleteDraggedSelection(Scroll& model) {
    model.selection.EndDragWithoutDrop();
    return model.selection.IsActive() && model.DeleteForward();
}
