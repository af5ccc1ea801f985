// What the user is told when a file cannot be read as a document.
#pragma once

// The message for a document file object's read status; null for a status
// that is no failure.
const char* ReadStatusMessage(int readStatus);
