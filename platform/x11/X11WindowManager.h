// What a top-level window tells a window manager and learns from it: the
// position and size it asks for (WM_NORMAL_HINTS), and the maximised state
// of _NET_WM_STATE, which the window manager changes when the user
// maximises or restores the window by its frame.
#pragma once

#include <X11/Xlib.h>

#include "win/types.h"

namespace pel::x11wm {

// Asks for the client area at `client` (root coordinates): the client
// itself stands there, whatever frame the window manager puts around it
// (static gravity). A window that cannot be resized asks for that size as
// its least and greatest.
void AskPlacement(Display* d, Window w, const RECT& client, bool resizable);

struct StateAtoms {
    Atom state, maxHorz, maxVert, supported, wmCheck;
    explicit StateAtoms(Display* d);
};

// Whether a window manager runs that maximises windows by _NET_WM_STATE.
bool ManagerMaximises(Display* d, Window root, const StateAtoms& atoms);
// Whether the window's _NET_WM_STATE holds both maximised states.
bool ReadMaximised(Display* d, Window w, const StateAtoms& atoms);
// Sets the window's own _NET_WM_STATE, before it is mapped.
void WriteMaximised(Display* d, Window w, const StateAtoms& atoms, bool maximised);
// Asks the window manager to maximise or restore a mapped window.
void RequestMaximised(Display* d, Window root, Window w, const StateAtoms& atoms, bool maximised);

// The frame a window manager puts around a top-level window that can be
// resized: its left, right, top and bottom widths, asked for a window of
// the kind before any is mapped (_NET_REQUEST_FRAME_EXTENTS), asked again
// while no answer comes. False when no window manager answers that within
// timeoutMs.
struct FrameExtents {
    long left = 0, right = 0, top = 0, bottom = 0;
};
bool AskFrameExtents(Display* d, Window root, int timeoutMs, FrameExtents* out);

}  // namespace pel::x11wm
