// The recording display's host operation: the blocks recorded go into the
// document as one undoable insertion.
#include "editing/CommandInsertExtern.h"
#include "editing/ICommandContext.h"

bool ICommandContext::InsertRecording(DataQK* fragment, u32 ordinal) {
    return ExecuteCommand(new CommandInsertExtern(fragment, ordinal));
}
