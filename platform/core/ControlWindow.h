// What the layer's own dialog controls share: the state each keeps behind its
// window in the first extra word, telling the parent through WM_COMMAND, and
// registering the control's window class.
#pragma once

#include "platform/core/UserExtras.h"
#include "win/user.h"

namespace pel::dlg {

// Makes the control's state at WM_NCCREATE and frees it at WM_NCDESTROY;
// true when the message was one of these, with its result.
template <class State>
bool ControlLifecycle(HWND h, UINT m, LRESULT& result) {
    switch (m) {
    case WM_NCCREATE:
        SetWindowLongPtrA(h, 0, reinterpret_cast<LONG_PTR>(new State));
        result = TRUE;
        return true;
    case WM_NCDESTROY:
        delete reinterpret_cast<State*>(GetWindowLongPtrA(h, 0));
        SetWindowLongPtrA(h, 0, 0);
        result = 0;
        return true;
    default:
        return false;
    }
}

// The window procedure of a control whose state is State: the state lives as
// long as the window; WM_PAINT goes with it to Paint, with the window's
// surface between BeginPaint and EndPaint, every other message to Handle
// (to DefWindowProcA while there is no state).
template <class State, auto Paint, auto Handle>
LRESULT ControlProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    LRESULT r;
    if (ControlLifecycle<State>(h, m, r))
        return r;
    State* st = reinterpret_cast<State*>(GetWindowLongPtrA(h, 0));
    if (!st)
        return DefWindowProcA(h, m, w, l);
    if (m != WM_PAINT)
        return Handle(h, st, m, w, l);
    PAINTSTRUCT ps;
    BeginPaint(h, &ps);
    Paint(h, *WindowSurface(h), st);
    EndPaint(h, &ps);
    return 0;
}

// For a control that shows whether it has the focus: true for a gained or
// lost focus, noted in `focused` and shown.
inline bool FocusShown(HWND h, UINT m, bool& focused) {
    if (m != WM_SETFOCUS && m != WM_KILLFOCUS)
        return false;
    focused = m == WM_SETFOCUS;
    InvalidateRect(h, nullptr, TRUE);
    return true;
}

// Sends WM_COMMAND with the control's id and the code to its parent, if any.
inline void NotifyParent(HWND h, WORD code) {
    if (HWND parent = GetParent(h))
        SendMessageA(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(h)), code),
                     reinterpret_cast<LPARAM>(h));
}

// Registers a control's window class; true when it is registered. A control
// registers once by keeping the result in a function's static.
inline bool RegisterControlClass(const char* name, WNDPROC proc, UINT style, int extraBytes) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = extraBytes;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = name;
    return RegisterClassExA(&wc) != 0;
}

}  // namespace pel::dlg
