// Input as the backends deliver it: the layer routes it to the right window
// (capture, child under the pointer, keyboard focus), makes double clicks from
// press times and distance, keeps the key state and posts the messages.
#pragma once

#include "win/user.h"

namespace pel::input {

enum class Button { Left, Right, Middle };

// Pointer positions are in client coordinates of the top-level window top.
void MouseMove(HWND top, int x, int y);
void MouseButton(HWND top, int x, int y, Button b, bool down);
// notches > 0 turn away from the user; one notch is WHEEL_DELTA.
void MouseWheel(HWND top, int x, int y, int notches);
// The pointer left the client area of top for the screen point given;
// into is the window of this program it entered, if any. Leaving for
// another window of the program (a popup over its owner) is no leave.
void MouseLeft(HWND top, int screenX, int screenY, HWND into = nullptr);
// Another program took the keyboard (active false), or this program has it
// again (active true; window is the top-level window that got it, if known).
void ProgramActivation(bool active, HWND window);
// A key went down or up; typed is the character the key types (a Unicode
// code point, 0 for none). VK_PACKET brings a character without a key,
// VK_PROCESSKEY a key the input method took: neither is kept as a key
// that is down.
void Key(int vk, bool down, char32_t typed);
// Sets a key's state without a message (modifier state held before a test
// or restored after a focus change).
void SetKeyState(int vk, bool down);
// The window manager asks the window to close.
void CloseRequest(HWND top);
// The display destroyed the window (another program did): it is closed as on
// a close request, and destroyed after its WM_CLOSE even when its owner kept
// it, since it can no longer be seen.
void WindowGone(HWND top);
// The window manager or the user moved or resized a top-level window to
// this window rectangle (screen coordinates). A change while the user drags
// the window's frame (dragging) comes as a size-and-move loop, which ends
// when no change came for a while; any other (maximising, restoring, a
// program's request) is made at once, as a plain WM_SIZE.
void Configured(HWND top, const RECT& windowRect, bool dragging = true);
// The window manager maximised a top-level window, or restored it; normal is
// the window rectangle it had (maximising) or has (restoring) when not
// maximised. Its new rectangle comes with Configured.
void ManagerMaximised(HWND top, bool maximised, const RECT& normal);
// The pointer's last screen position.
POINT PointerPos();

}  // namespace pel::input
