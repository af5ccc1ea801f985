// What the user is told when a file cannot be read as a document.
#pragma once

#include "foundation/StringA.h"

// The message for a document file object's read status; null for a status
// that is no failure.
const char* ReadStatusMessage(int readStatus);

// The whole message for a read status: for a file that may not be read or
// whose path the system refuses as too long, the system's reason (of the
// open's error) follows on a line of its own.
// Empty for a status that is no failure.
StringA ReadFailureText(int readStatus, u32 systemError);
