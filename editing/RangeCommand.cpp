/*
 * Builds the command from the tracker's current selection range ordinals.
 */
#include "editing/RangeCommand.h"

#include "view/SelectionTracker.h"

RangeCommand::RangeCommand(const SelectionTracker& tracker) : begin_(0), end_(0) {
    tracker.selection.RangeOrdinals(begin_, end_);
}
