// A window message as the widgets receive it: the mouse and key messages
// that a window procedure passes on, with its own WPARAM and LPARAM.
#pragma once

#include "win/types.h"
#include "win/user.h"

struct WinMsg {
    WPARAM wParam = 0;
    UINT message = 0;
    LPARAM lParam = 0;

    // The point of a mouse message: the low and the high 16 bits of lParam,
    // each a signed value.
    i32 X() const { return GET_X_LPARAM(lParam); }
    i32 Y() const { return GET_Y_LPARAM(lParam); }

    // The mouse messages a window hands to its frames: the move, the left
    // button's press, release and double click, the right button's press
    // and release and the middle button's press.
    static bool IsFrameMouse(UINT message) {
        switch (message) {
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_MBUTTONDOWN:
            return true;
        default:
            return false;
        }
    }

    // A message whose lParam carries the point (x, y).
    static WinMsg AtPoint(UINT message, i32 x, i32 y, WPARAM wParam = 0) {
        u32 packed = (static_cast<u32>(static_cast<u16>(y)) << 16) | static_cast<u16>(x);
        return WinMsg{wParam, message, static_cast<LPARAM>(packed)};
    }
};
