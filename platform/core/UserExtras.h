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
// Drawing outside BeginPaint/GetDC-ReleaseDC (or on another thread) tells the
// layer what changed so that it is presented; null means the whole client
// area. Safe from any thread.
void SurfaceChanged(HWND hwnd, const RECT* rect);

// The dialog templates, found by resource id. A template is text, one line
// per item, sizes in dialog units:
//   DIALOG <x> <y> <cx> <cy> "<caption>"
//   STATIC|CSTATIC|GROUP|BUTTON|DEFBUTTON|CHECK|EDIT <id> <x> <y> <cx> <cy> "<text>"
// CSTATIC is centred static text. Lines starting with '#' are comments.
// Returns false (and registers nothing) for a malformed template. The
// program's embedded dialog resources (type 5, resources/resources.txt)
// are templates of this form, found by their id unless one is registered.
bool RegisterDialogResource(int id, const char* text);
bool HasDialogResource(int id);

// The screen rectangle of a command's item in a pop-up menu that
// TrackPopupMenuEx shows in the window popup; false when there is none.
bool PopupMenuItemRect(HWND popup, UINT command, RECT* screen);

// Dialog base units (the average character width and the height of the
// dialog font): MapDialogRect turns x by x * cx / 4 and y by y * cy / 8.
SIZE DialogBaseUnits();

}  // namespace pel
