// The layer's own additions to the window calls: what the drawing half, the
// resources and tests need that Windows does not spell out.
#pragma once

#include "platform/core/Surface.h"
#include "win/user.h"

namespace pel {

// Non-client metrics used by AdjustWindowRectEx and every window rectangle:
// the caption height and the frame width of captioned and sizable windows.
// Defaults: caption 23, frame 4. WS_BORDER alone always takes 1 pixel.
struct NonClientMetrics {
    int caption = 23;
    int frame = 4;
};
void SetNonClientMetrics(const NonClientMetrics& m);
NonClientMetrics GetNonClientMetrics();

// The back buffer of a window's client area (null for a stale handle).
Surface* WindowSurface(HWND hwnd);
// Composes a window's client image as the screen shows it (the surface with
// its child windows and the caret) into out; false for a stale handle.
bool ComposeWindowImage(HWND hwnd, Surface& out);
// Tells the layer that part of a window's surface changed (null: the whole
// client area), so that the message loop presents it at its next idle turn;
// another thread's change wakes the loop. Every drawing call on a window's
// DC does so itself: only code that writes a surface's pixels directly calls
// it. Safe from any thread.
void SurfaceChanged(HWND hwnd, const RECT* rect);
// What the message loop presented since the process started: presenting
// calls (one per top-level window and idle turn), rectangles, and the pixels
// they cover.
struct PresentCounts {
    u64 presents = 0;
    u64 rects = 0;
    u64 pixels = 0;
};
PresentCounts PresentedSoFar();

// Work the program does while nothing else is waiting (what a large
// document still needs laid out, say). When nothing is queued, painted or
// due, the message loop presents what changed and then calls the handler
// for one short piece of work. The handler answers how long the loop may
// wait for input before calling it again: 0 at once, a number of ms, or -1
// when no work remains. While work remains the loop keeps turning (input,
// paints and presents come between the pieces) and the idle probe is not
// answered. One handler; setting it (again) has it called at the next idle
// turn, null removes it. GUI thread.
using IdleWork = int (*)(void* context);
void SetIdleWork(IdleWork work, void* context);
// Whether the handler said that work remains.
bool IdleWorkRemains();
// Whether work remains that asked to be called again only after some ms
// (it polls what another thread does); MakeIdleWorkDue has it called at the
// next idle turn all the same. GUI thread.
bool IdleWorkWaits();
void MakeIdleWorkDue();

// Whether the display shows the top-level window: mapped by the server and
// asked for its picture at least once since it was shown (a window manager
// may take a while); on the headless display, at once.
bool WindowOnScreen(HWND hwnd);

// The dialog templates, found by resource id. A template is text, one line
// per item, sizes in dialog units:
//   DIALOG <x> <y> <cx> <cy> "<caption>"
//   STATIC|CSTATIC|GROUP|BUTTON|DEFBUTTON|CHECK|CHECKBOX|EDIT|NAMEEDIT <id> <x> <y> <cx> <cy> "<text>"
// CSTATIC is centred static text; CHECK toggles itself when clicked, CHECKBOX
// leaves that to the dialog procedure; NAMEEDIT is an edit field whose text
// is UTF-8 (any script), not the code page's text: a file or folder name as
// the file system holds it, or any text the user types. Lines starting with '#' are
// comments.
// The program's own templates are embedded as resources of type 5 (see
// resources/resources.txt); one registered here takes precedence.
// Returns false (and registers nothing) for a malformed template.
bool RegisterDialogResource(int id, const char* text);
bool HasDialogResource(int id);

// The screen rectangle of a command's item in a pop-up menu that
// TrackPopupMenuEx shows in the window popup; false when there is none.
bool PopupMenuItemRect(HWND popup, UINT command, RECT* screen);

// Dialog base units (the average character width and the height of the
// dialog font): MapDialogRect turns x by x * cx / 4 and y by y * cy / 8.
SIZE DialogBaseUnits();

}  // namespace pel
