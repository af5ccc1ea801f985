// Unsaved work when the program is made to end from outside: its display's
// connection lost, SIGTERM or SIGHUP. A document that differs from its file
// is then written, with the same safe write as Save, to a recovery file in
// the state folder ($XDG_STATE_HOME/pelmaret/recovered, by default
// ~/.local/state/pelmaret/recovered) named after the document and the time;
// standard error names it. An unchanged document writes nothing. The next
// start tells the person which recovered documents are there, once.
//
// The work is written under documentLock. On a lost connection it is written
// on the GUI thread from inside the display code, which cannot return: the
// lock is re-entrant, and the display is called only between changes of the
// document, never in the middle of one, so the chain is whole there. A
// signal only wakes the message loop, which stops the transport (a
// recording becomes part of the document), writes the work and ends the
// program by the signal; when the GUI thread does not come to it, the
// signal's watching thread writes it, waiting at most a moment for the lock.
#pragma once

#include <string>

#include "win/user.h"

class ControllerA;
class FileQK;

// The main window's message for a termination signal (wParam: the signal).
constexpr UINT WM_TERMINATION_SIGNAL = WM_APP + 0x4B2;

// The folder of recovery files.
std::string RecoveryFolder();
// Writes the document to a new file in the recovery folder, named after the
// document (or "untitled") and the local time; its path, or empty with
// *failure set.
std::string WriteRecoveryFile(FileQK& file, std::string* failure);

// The document whose unsaved work is kept: its controller (null: none).
void KeepUnsavedWorkOf(ControllerA* controller);
// Writes the kept document's unsaved work to a recovery file and says where
// on standard error; nothing for an unchanged document. Once per process.
void KeepUnsavedWork();
// Makes the lost display and the termination signals keep the work of the
// main window's document.
void KeepUnsavedWorkWhenEnded(HWND mainWindow);
// The main window's answer to WM_TERMINATION_SIGNAL: the transport stopped,
// the work kept, the program ended by the signal.
[[noreturn]] void EndOnTerminationSignal(int signal);

// At start-up: one message, owned by the window, naming the recovery files
// that no earlier start has named.
void TellAboutRecoveredDocuments(HWND owner);
// At start-up, before the preferences are read: a message (with no owner)
// when the settings were found damaged, saying where the old file was kept.
void TellAboutDamagedSettings();
