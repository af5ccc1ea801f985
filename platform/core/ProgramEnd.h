// When the program is made to end from outside: its display's connection is
// lost (the server ended, the session closed), or it gets SIGTERM or SIGHUP.
// The layer tells the program, which can keep what it must, and then ends
// it.
#pragma once

#include "win/types.h"

namespace pel {

// Called once when the display's connection is lost, on the GUI thread from
// inside the display code, which cannot go on: the process ends when it
// returns. It must not use the display (no window, no message box).
void SetDisplayLostHandler(void (*handler)());
// Used by the display backend; runs the handler at most once.
void RunDisplayLostHandler();

// From now on SIGTERM and SIGHUP post message (wParam: the signal number) to
// window; the program ends itself then with EndBySignal. A signal handler
// does nothing else: it only wakes a watching thread, which posts. Should
// the program not have ended a few seconds later (its GUI thread waits in
// something that does not return), the watching thread calls stuck with the
// signal on its own thread and then ends the process by the signal.
void WatchTerminationSignals(HWND window, UINT message, void (*stuck)(int signal));
// Back to the default actions (the watching thread stays, idle).
void StopWatchingTerminationSignals();
// Ends the process by that signal, as its default action would.
[[noreturn]] void EndBySignal(int signal);

}  // namespace pel
