// Hand-offs to the desktop's programs (the mail program, the web browser):
// each runs on a thread of its own, so that the window answers while the
// program tries, and a failure is told over the window when it comes, in
// the same message as a quick one.
#pragma once

#include <functional>

#include "foundation/MessageText.h"
#include "win/user.h"

// The private message that tells the window a hand-off's failure is ready.
constexpr UINT WM_SHOW_HANDOFF_FAILURE = WM_APP + 0x4B4;

// Runs handOff on a thread of its own. The message it returns, when not
// empty, is shown over owner, or the main window when none is given (by
// ShowHandOffFailures, when that window's procedure gets
// WM_SHOW_HANDOFF_FAILURE); without a window to show it over it is said on
// the standard error stream.
void HandOffInBackground(HWND owner, std::function<MessageText()> handOff);

// Shows every failure waiting for owner, oldest first.
void ShowHandOffFailures(HWND owner);
// Drops the failures waiting for a window that goes.
void ForgetHandOffFailures(HWND owner);

// Waits until no hand-off is under way (each has posted its failure, if
// any); false when some still ran after the milliseconds given.
bool AwaitHandOffs(DWORD milliseconds);
