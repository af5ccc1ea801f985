// Keyboard focus, mouse capture, key state, cursors, and the routing of
// backend input to windows.
#include <algorithm>
#include <cstdlib>

#include "platform/core/DisplayBackend.h"
#include "platform/core/Input.h"
#include "platform/core/UserState.h"

namespace pel::user {

// Window that SetFocus last chose; KeyboardTarget, GetFocus and SetFocus check it with IsLive
// before use, so a destroyed handle reads as no focus, and ForgetWindow clears it.
HWND focus = nullptr;
// Window that receives all pointer events while it is live; Target converts each event to its
// client coordinates, even when the pointer is outside it.
HWND capture = nullptr;
// Top-level window that KeyboardTarget falls back to when no live window has focus; a button press
// calls SetForegroundWindow when the pressed window's top level differs from it.
HWND active = nullptr;
// While false, a button press calls ProgramActivation, and SetFocus does not ask the backend for
// the keyboard.
bool programActive = true;
// Key state as input arrives: SetKey writes it from Key and MouseButton, and GetAsyncKeyState and
// MouseKeyFlags read it.
bool keyDown[256] = {};
// Key state as messages are retrieved: NoteRetrieved writes it when the queue hands a message out,
// and GetKeyState and TranslateMessage read it, so it matches what the program has seen so far.
bool keySync[256] = {};

// Called by the queue for each retrieved message, including dropped keyboard input, so keySync
// follows the keys in the order the program receives them; only the left and right buttons are
// tracked among mouse messages.
void NoteRetrieved(const MSG& m) {
    // A character without a key, and a key the input method took, leave the
    // keys as they are (as they do on arrival).
    const int vk = static_cast<int>(m.wParam & 0xFF);
    // The WM_KEYDOWN to WM_SYSKEYUP range also holds WM_CHAR and similar messages, so those are
    // skipped here as well when their low byte equals one of these two codes.
    const bool key = m.message >= WM_KEYDOWN && m.message <= WM_SYSKEYUP;
    if (key && (vk == VK_PACKET || vk == VK_PROCESSKEY))
        return;
    switch (m.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        keySync[m.wParam & 0xFF] = true;
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        keySync[m.wParam & 0xFF] = false;
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
        keySync[VK_LBUTTON] = m.message != WM_LBUTTONUP;
        break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_RBUTTONUP:
        keySync[VK_RBUTTON] = m.message != WM_RBUTTONUP;
        break;
    default:
        break;
    }
}

// Resolves keyboard input when it is retrieved: focus if live, otherwise the active window. It
// returns null when the window itself or any ancestor is disabled, and TakeQueued then drops the
// message.
HWND KeyboardTarget() {
    HWND t = IsLive(focus) ? focus : (IsLive(active) ? active : nullptr);
    for (HWND__* w = Live(t); w; w = Live(w->parent))
        if (!w->enabled)
            return nullptr;
    return t;
}

void SetKey(int vk, bool down) { keyDown[vk & 0xFF] = down; }

// Builds the MK_ flags of mouse messages from keyDown, the state at arrival, not from keySync.
u32 MouseKeyFlags() {
    u32 f = 0;
    if (keyDown[VK_LBUTTON])
        f |= MK_LBUTTON;
    if (keyDown[VK_RBUTTON])
        f |= MK_RBUTTON;
    if (keyDown[VK_MBUTTON])
        f |= MK_MBUTTON;
    if (keyDown[VK_SHIFT])
        f |= MK_SHIFT;
    if (keyDown[VK_CONTROL])
        f |= MK_CONTROL;
    return f;
}

// Clears every reference this layer keeps to a window being destroyed, including its common DCs,
// so later input and painting never reach the handle.
void ForgetWindow(HWND h) {
    if (focus == h)
        focus = nullptr;
    if (capture == h)
        capture = nullptr;
    if (active == h)
        active = nullptr;
    if (caret.hwnd == h)
        caret = Caret{};
    DropCommonDCs(h);
}

}  // namespace pel::user

using namespace pel::user;
using pel::Backend;

namespace {

POINT pointer{0, 0};
HCURSOR currentCursor = nullptr;

// The previous press, used to recognise a double click; valid is cleared after a pair is formed
// and after a press on a blocked window, so three quick presses give down, double-click, down.
struct LastPress {
    HWND hwnd = nullptr;
    pel::input::Button button = pel::input::Button::Left;
    u64 time = 0;
    POINT at{0, 0};
    bool valid = false;
} lastPress;

// The deepest visible child of h whose rectangle holds the client point p;
// p becomes relative to the window found.
HWND ChildAt(HWND h, POINT& p) {
    // Children are searched from the back of the list; BlitChildren draws them front to back, so
    // the child drawn last, the one on top, is hit first. Example: p (50,40) inside a child at
    // left 10, top 20 with one-pixel insets becomes (39,19).
    HWND__* w = Live(h);
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
        HWND__* c = Live(*it);
        if (!c || !c->visible)
            continue;
        if (p.x >= c->rect.left && p.x < c->rect.right && p.y >= c->rect.top && p.y < c->rect.bottom) {
            RECT in = NonClientInsets(c->style, c->exStyle, true);
            POINT q{p.x - c->rect.left - in.left, p.y - c->rect.top - in.top};
            p = q;
            return ChildAt(c, p);
        }
    }
    return h;
}

// A window that takes no input because it or one of its ancestors is
// disabled (a modal loop disables the owner).
bool Blocked(HWND h) {
    // Checks the window itself and every ancestor; a handle that is no longer live also counts as
    // blocked, which callers rely on before dereferencing it.
    for (HWND__* w = Live(h); w; w = Live(w->parent))
        if (!w->enabled)
            return true;
    return !IsLive(h);
}

// The WORD casts keep negative coordinates as 16-bit two's complement, e.g. -5 becomes 0xFFFB, as
// MAKELPARAM expects.
LPARAM PointParam(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

void Post(HWND h, UINT m, WPARAM w, LPARAM l) {
    MSG msg{};
    msg.hwnd = h;
    msg.message = m;
    msg.wParam = w;
    msg.lParam = l;
    // The message time and pt record when the event arrived, not when it is retrieved.
    msg.time = static_cast<DWORD>(Now());
    msg.pt = pointer;
    PostToQueue(msg);
}

// Target and client point for a pointer event at client point (x, y) of top.
HWND Target(HWND top, int x, int y, POINT& p) {
    // Updates the global pointer position in screen coordinates before choosing a target, so
    // GetCursorPos is current even for events that go nowhere.
    POINT s{x, y};
    ClientToScreen(top, &s);
    pointer = s;
    if (IsLive(capture)) {
        p = s;
        ScreenToClient(capture, &p);
        return capture;
    }
    p = POINT{x, y};
    return ChildAt(top, p);
}

int ButtonVk(pel::input::Button b) {
    switch (b) {
    case pel::input::Button::Left:
        return VK_LBUTTON;
    case pel::input::Button::Right:
        return VK_RBUTTON;
    default:
        return VK_MBUTTON;
    }
}

}  // namespace

namespace pel::input {

POINT PointerPos() { return pointer; }

// The backend reports motion relative to one top-level window; capture wins over hit testing.
void MouseMove(HWND top, int x, int y) {
    if (!IsLive(top))
        return;
    POINT p;
    HWND t = Target(top, x, y, p);
    if (Blocked(t))
        return;
    // The capturing window gets no WM_SETCURSOR, so the cursor it set stays while it drags. The
    // message is sent synchronously with hit code 1 (client area), which DefWindowProcA answers by
    // setting the window's class cursor.
    if (t != capture)
        SendMessageA(t, WM_SETCURSOR, reinterpret_cast<WPARAM>(t), MAKELPARAM(1, WM_MOUSEMOVE));
    // Checked again because the WM_SETCURSOR handler may have destroyed the window.
    if (IsLive(t))
        Post(t, WM_MOUSEMOVE, MouseKeyFlags(), PointParam(p.x, p.y));
}

void MouseButton(HWND top, int x, int y, Button b, bool down) {
    if (!IsLive(top))
        return;
    POINT p;
    HWND t = Target(top, x, y, p);
    // The key state changes even when the press is blocked, so button state stays right across
    // modal loops.
    SetKey(ButtonVk(b), down);
    // A press on one of our windows, even one a modal dialog disables, brings
    // the program back from behind another one.
    if (down && !programActive)
        ProgramActivation(true, TopLevelOf(t));
    if (Blocked(t)) {
        lastPress.valid = false;
        return;
    }
    // Uses the Win32 numbering where up is down + 1 and double-click is down + 2.
    UINT base = b == Button::Left ? WM_LBUTTONDOWN : b == Button::Right ? WM_RBUTTONDOWN : WM_MBUTTONDOWN;
    UINT m = down ? base : base + 1;
    if (down) {
        HWND__* w = Live(t);
        u64 now = Now();
        POINT s = pointer;
        // A double click needs the same window and button, at most GetDoubleClickTime (500 ms)
        // since the last press, and a distance of at most half the double-click metric on each
        // axis. The window class must also have CS_DBLCLKS. Blocked above ensures w is live here.
        bool dbl = lastPress.valid && lastPress.hwnd == t && lastPress.button == b &&
                   now - lastPress.time <= GetDoubleClickTime() &&
                   std::abs(s.x - lastPress.at.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                   std::abs(s.y - lastPress.at.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2 &&
                   (w->classStyle & CS_DBLCLKS);
        if (dbl) {
            m = base + 2;
            lastPress.valid = false;
        } else {
            lastPress = LastPress{t, b, now, s, true};
        }
        HWND tl = TopLevelOf(t);
        if (tl != active)
            SetForegroundWindow(tl);
    }
    if (IsLive(t))
        Post(t, m, MouseKeyFlags(), PointParam(p.x, p.y));
}

void MouseWheel(HWND top, int x, int y, int notches) {
    if (!IsLive(top))
        return;
    POINT s{x, y};
    ClientToScreen(top, &s);
    pointer = s;
    // The wheel goes to the focus window when it lies in this top-level window, otherwise to the
    // top-level window itself; lParam carries screen coordinates.
    HWND t = IsLive(focus) && TopLevelOf(focus) == top ? focus : top;
    if (Blocked(t))
        return;
    // The low word carries the MK_ flags and the high word the signed delta: one notch up gives
    // 120, two notches down give -240.
    WPARAM w = MAKEWPARAM(static_cast<WORD>(MouseKeyFlags()), static_cast<WORD>(static_cast<short>(notches * WHEEL_DELTA)));
    Post(t, WM_MOUSEWHEEL, w, PointParam(s.x, s.y));
}

void MouseLeft(HWND top, int sx, int sy, HWND into) {
    // Reported only when the pointer left for another program: no capture is live, and the window
    // entered is not one of ours.
    if (!IsLive(top) || IsLive(capture) || IsLive(into))
        return;
    pointer = POINT{sx, sy};
    Post(top, WM_NCMOUSEMOVE, 0, PointParam(sx, sy));
}

void Key(int vk, bool down, char32_t typed) {
    const bool aKey = vk != VK_PACKET && vk != VK_PROCESSKEY;
    // wasDown feeds bit 30 (previous state): a second press without a release is marked as an
    // auto-repeat. VK_PACKET and VK_PROCESSKEY never change keyDown.
    bool wasDown = aKey && keyDown[vk & 0xFF];
    if (aKey)
        SetKey(vk, down);
    HWND t = FocusTarget();
    // Bit 0 is a repeat count of 1; the typed character rides above the message bits at
    // kTypedCharacterShift, where TranslateMessage reads it back.
    uintptr_t l = 1u | (static_cast<uintptr_t>(typed) << kTypedCharacterShift);
    // Keys pressed or released with Alt (and Alt itself) are system keys,
    // unless Ctrl is held too (AltGr); F10 always is one.
    const bool alt = keyDown[VK_MENU] || vk == VK_MENU;
    const bool system = (alt && !keyDown[VK_CONTROL]) || vk == VK_F10;
    if (alt)
        l |= 0x20000000u;  // the context code
    if (wasDown)
        l |= 0x40000000u;
    // A release sets bit 30 and bit 31 (transition state) together.
    if (!down)
        l |= 0xC0000000u;
    UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    Post(t, message, static_cast<WPARAM>(vk), static_cast<LPARAM>(l));
    // F1 asks for help after its key message.
    if (vk == VK_F1 && down && !alt && !keyDown[VK_CONTROL])
        Post(t, WM_HELP, 0, 0);
}

// Sets both the arrival and the retrieval state at once, for state that is not delivered as queued
// key messages.
void SetKeyState(int vk, bool down) {
    SetKey(vk, down);
    keySync[vk & 0xFF] = down;
}

void CloseRequest(HWND top) {
    if (IsLive(top) && !Blocked(top))
        Post(top, WM_CLOSE, 0, 0);
}

// Marks the window so DispatchMessageA destroys it after WM_CLOSE even when the program's handler
// declines to close.
void WindowGone(HWND top) {
    HWND__* w = Live(top);
    if (!w || w->parent)
        return;
    w->displayGone = true;
    Post(top, WM_CLOSE, 0, 0);
}

// Configure events that are not part of a drag are applied directly. During a drag, the first one
// sends WM_ENTERSIZEMOVE, each one restarts the quiet timer and may be adjusted through WM_MOVING,
// and EndSizeMoves later sends WM_EXITSIZEMOVE. Only top-level windows are handled.
void Configured(HWND top, const RECT& windowRect, bool dragging) {
    HWND__* w = Live(top);
    if (!w || w->parent)
        return;
    RECT old = w->rect;
    if (old.left == windowRect.left && old.top == windowRect.top && old.right == windowRect.right &&
        old.bottom == windowRect.bottom)
        return;
    if (!dragging && !w->sizeMoveActive) {
        ConfigureFromBackend(top, windowRect);
        return;
    }
    if (!w->sizeMoveActive) {
        w->sizeMoveActive = true;
        SendMessageA(top, WM_ENTERSIZEMOVE, 0, 0);
        if (!IsLive(top))
            return;
    }
    w->lastConfigure = Now();
    // WM_MOVING may change the rectangle it receives, so the possibly adjusted copy is applied.
    RECT moving = windowRect;
    if (old.left != windowRect.left || old.top != windowRect.top)
        SendMessageA(top, WM_MOVING, 0, reinterpret_cast<LPARAM>(&moving));
    if (IsLive(top))
        ConfigureFromBackend(top, moving);
}

// Records the window manager's state and the restore rectangle without sending any messages; empty
// restore rectangles are ignored.
void ManagerMaximised(HWND top, bool maximised, const RECT& normal) {
    HWND__* w = Live(top);
    if (!w || w->parent || normal.right <= normal.left || normal.bottom <= normal.top)
        return;
    const int state = maximised ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    if (w->showState == state)
        return;
    w->showState = state;
    w->normalRect = normal;
}

}  // namespace pel::input

namespace pel::user {

// Interactive moves and resizes have no end event on X11: a burst of
// configure events ends when none came for a quarter of a second.
constexpr u64 kSizeMoveQuietMs = 250;

// Called from each message peek. Example: the last configure at 1000 ms ends the move at the first
// peek at or after 1250 ms.
void EndSizeMoves() {
    u64 now = Now();
    for (HWND t : TopLevels())
        if (HWND__* w = Live(t); w && w->sizeMoveActive && now - w->lastConfigure >= kSizeMoveQuietMs) {
            w->sizeMoveActive = false;
            SendMessageA(t, WM_EXITSIZEMOVE, 0, 0);
        }
}

// The earliest end of any running move, or UINT64_MAX if none runs; MsToNextTimer uses it so the
// loop wakes in time to send WM_EXITSIZEMOVE.
u64 SizeMoveEnd() {
    u64 end = UINT64_MAX;
    for (HWND t : TopLevels())
        if (HWND__* w = Live(t); w && w->sizeMoveActive)
            end = std::min(end, w->lastConfigure + kSizeMoveQuietMs);
    return end;
}

bool SizeMovePending() { return SizeMoveEnd() != UINT64_MAX; }

}  // namespace pel::user

HWND SetFocus(HWND hwnd) {
    // Returns the previous focus, or null if it was not live; a dead handle asked for is refused
    // and changes nothing.
    HWND old = IsLive(focus) ? focus : nullptr;
    if (hwnd && !IsLive(hwnd))
        return nullptr;
    if (hwnd == old)
        return old;
    focus = hwnd;
    if (old)
        SendMessageA(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    // Checked again because the WM_KILLFOCUS handler may have moved focus elsewhere or destroyed
    // the window; in that case WM_SETFOCUS is not sent.
    if (hwnd && IsLive(hwnd) && focus == hwnd) {
        // The desktop's keyboard is not taken back from another program.
        if (programActive)
            pel::Backend().KeyboardTo(TopLevelOf(hwnd));
        SendMessageA(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    }
    return old;
}

HWND GetFocus() { return IsLive(focus) ? focus : nullptr; }

HWND SetCapture(HWND hwnd) {
    // A handle that is not live leaves capture unchanged. Setting the same window again sends no
    // WM_CAPTURECHANGED.
    HWND old = IsLive(capture) ? capture : nullptr;
    if (!IsLive(hwnd))
        return old;
    capture = hwnd;
    if (old && old != hwnd)
        SendMessageA(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    return old;
}

HWND GetCapture() { return IsLive(capture) ? capture : nullptr; }

BOOL ReleaseCapture() {
    HWND old = IsLive(capture) ? capture : nullptr;
    capture = nullptr;
    if (old)
        SendMessageA(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

// Only the high bit is ever set; the low "toggled" bit is never reported.
SHORT GetAsyncKeyState(int vk) { return keyDown[vk & 0xFF] ? static_cast<SHORT>(0x8000) : 0; }
SHORT GetKeyState(int vk) { return keySync[vk & 0xFF] ? static_cast<SHORT>(0x8000) : 0; }

UINT GetDoubleClickTime() { return 500; }

BOOL GetCursorPos(POINT* p) {
    if (!p)
        return FALSE;
    *p = pointer;
    return TRUE;
}

namespace {
// Cursor handles are the shape number plus one, never dereferenced.
int ShapeOf(HCURSOR c) { return static_cast<int>(reinterpret_cast<uintptr_t>(c)) - 1; }
}  // namespace

// Only the five integer resource names below are known; string names and others give null. The
// handle is shape + 1, so shape 0 still gets a non-null handle.
HCURSOR LoadCursorA(HINSTANCE, LPCSTR name) {
    if (!IS_INTRESOURCE(name))
        return nullptr;
    int shape;
    if (name == IDC_ARROW)
        shape = 0;
    else if (name == IDC_IBEAM)
        shape = 1;
    else if (name == IDC_SIZEWE)
        shape = 2;
    else if (name == IDC_SIZENS)
        shape = 3;
    else if (name == IDC_WAIT)
        shape = 4;
    else
        return nullptr;
    return reinterpret_cast<HCURSOR>(static_cast<uintptr_t>(shape + 1));
}

// A null cursor is recorded but not sent to the backend, so the pointer keeps its last shape.
HCURSOR SetCursor(HCURSOR cursor) {
    HCURSOR old = currentCursor;
    if (cursor != currentCursor) {
        currentCursor = cursor;
        if (cursor)
            pel::Backend().PointerShape(ShapeOf(cursor));
    }
    return old;
}

HCURSOR GetCursor() { return currentCursor; }

namespace {
char iconToken;  // icons are not drawn by the layer; their handles are one token
}

HICON LoadIconA(HINSTANCE, LPCSTR) { return reinterpret_cast<HICON>(&iconToken); }

// Every icon request returns the same token; cursors go through LoadCursorA, and other image types
// fail.
HANDLE LoadImageA(HINSTANCE, LPCSTR name, UINT type, int, int, UINT) {
    if (type == IMAGE_ICON)
        return &iconToken;
    if (type == IMAGE_CURSOR)
        return LoadCursorA(nullptr, name);
    return nullptr;
}

BOOL MessageBeep(UINT) { return TRUE; }
