// What the colour grid and the file list share: items of which one is
// selected, picked with the mouse or the keys. The parent is told through
// WM_COMMAND with the control's id and a code below.
#pragma once

#include "platform/core/ControlWindow.h"
#include "win/user.h"

namespace pel::dlg {

// Notification codes in the high word of WM_COMMAND's wParam.
constexpr WORD kPickerSelectionChanged = 1;
// A double click on an item.
constexpr WORD kPickerChosen = 2;

// The state behind a picking control; each kind of control derives its own.
struct PickerState {
    virtual ~PickerState() = default;

    virtual int Count() const = 0;
    virtual void Paint(HWND h, Surface& s) = 0;
    // The item at a client point, or -1.
    virtual int ItemAt(HWND h, POINT p) const = 0;
    // Where a key other than Home and End moves the selection (Select keeps
    // it among the items); false for a key that moves nothing.
    virtual bool KeyTarget(HWND h, WPARAM key, int& to) = 0;
    // Keeps the selection in sight after it moved.
    virtual void Reveal(HWND) {}
    // Messages the shared handling leaves alone.
    virtual LRESULT Other(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcA(h, m, w, l); }

    int selected = -1;
    bool focused = false;
};

// Moves the selection to an item, kept among the items; tells the parent
// when it changed.
void Select(HWND h, PickerState& st, int index);

// Painting, and focus, mouse and keys, of a picking control: the procedure
// of one is ControlProc<its state, PaintPicker, PickerMessage>.
void PaintPicker(HWND h, Surface& s, PickerState* st);
LRESULT PickerMessage(HWND h, PickerState* st, UINT m, WPARAM w, LPARAM l);

}  // namespace pel::dlg
