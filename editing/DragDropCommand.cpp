/*
 * Fills a drag and drop command's drop ordinal and dragged range from the selection tracker.
 */
#include "editing/DragDropCommand.h"

#include "view/SelectionTracker.h"

DragDropCommand::DragDropCommand(const SelectionTracker& tracker)
    : drop_(tracker.dropPoint.IsSeated() ? tracker.dropPoint.Ordinal() : 0), begin_(0), end_(0) {
    tracker.selection.RangeOrdinals(begin_, end_);
}
