// The debug dump: a file in the user's state folder ("dumpfile0", else
// "dumpfile1"), opened for writing at its start only when it already exists.
// Reports and trace lines are formatted into one shared 1024-byte buffer and
// written from there; both are serialised by one lock, since worker threads
// report too.
#pragma once

#include "win/types.h"

namespace DebugDump {

constexpr u32 kBufferSize = 1024;

// Opens the dump from the state folder ($XDG_STATE_HOME/pelmaret, default
// ~/.local/state/pelmaret). Never creates a file and never follows a symbolic
// link. Returns whether a dump is open.
bool OpenFromStateFolder();
// Opens the dump in the given folder (tests).
bool OpenInFolder(const char* folder);
// Closes the dump (tests); the program keeps it open until it ends.
void Close();
bool IsOpen();

// Locks the shared buffer for formatting a line; unlock after WriteBuffer.
void Lock();
void Unlock();
char* Buffer();
// Writes the zero-terminated buffer text at the dump's position; returns the
// bytes written, 0 when no dump is open.
u32 WriteBuffer();

}  // namespace DebugDump

// Formats "wsprintf Break point: %s\n" into the buffer and writes it.
void TraceBreakPoint(const char* text);
// Formats a trace line (printf format) into the shared buffer and writes it.
u32 TraceLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
