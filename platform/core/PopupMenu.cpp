// TrackPopupMenuEx: a pop-up menu window drawn by the layer and its modal
// loop. The loop takes every message out of the queue itself: pointer and
// keys drive the menu, everything else is dispatched. An item's text may
// hold a tab: what follows it (the shortcut) stands in a column of its own,
// left-aligned after the widest label, as Windows draws menus.
#include <algorithm>
#include <string>
#include <string_view>

#include "platform/core/ControlPaint.h"
#include "platform/core/DisplayBackend.h"
#include "platform/core/Menus.h"
#include "platform/core/UserExtras.h"
#include "platform/core/UserState.h"

namespace pel {
namespace {

// Colours of the menu: the face fills the whole client area, the hot colour backs the highlighted
// item, and the grey draws greyed text and the upper line of a separator's groove.
constexpr COLORREF kFace = RGB(212, 208, 200);
constexpr COLORREF kHot = RGB(10, 36, 106);
constexpr COLORREF kGreyText = RGB(128, 128, 128);
constexpr int kPad = 3;           // inside the frame, above and below the items
constexpr int kTextLeft = 20;     // room for a check mark
constexpr int kTextRight = 20;
// A separator's row is this tall instead of ItemHeight; Paint centres its two-pixel groove in it.
constexpr int kSeparatorHeight = 9;
constexpr int kShortcutGap = 24;  // between the widest label and the shortcuts

// Lives on TrackPopupMenuEx's stack and reaches the window procedure through GWL_USERDATA; rects
// and shortcutX are filled by Layout, done ends the modal loop, and chosen is the picked command
// id.
struct PopupState {
    HMENU menu = nullptr;
    UINT flags = 0;
    std::vector<RECT> rects;  // client rectangles of the items
    int shortcutX = 0;        // the shortcut column, from an item's left
    // Index into both the menu's items and rects, or -1 when nothing is highlighted.
    int hot = -1;
    bool done = false;
    // Stays 0 unless Choose picks an item, so a menu closed by Escape or by a click elsewhere
    // yields 0.
    UINT chosen = 0;
};

// Paint centres the text line in this height, leaving 3 pixels above and below it.
int ItemHeight() { return ctl::LineHeight() + 6; }

// Null whenever the user data is unset, as it is once TrackPopupMenuEx clears it before destroying
// the window, so callers check it.
PopupState* StateOf(HWND h) { return reinterpret_cast<PopupState*>(GetWindowLongPtrA(h, GWL_USERDATA)); }

// An item's text split at its first tab: the label and the shortcut.
std::string_view Label(const menu::Item& it) {
    // With no tab, find gives npos and substr keeps the whole text; "Open\tCtrl+O" gives "Open".
    // The view always starts at the text's first character, which Paint relies on.
    std::string_view t(it.text);
    return t.substr(0, t.find('\t'));
}
// An empty view with a null data pointer when there is no tab; "Open\tCtrl+O" gives "Ctrl+O".
std::string_view Shortcut(const menu::Item& it) {
    std::string_view t(it.text);
    size_t tab = t.find('\t');
    return tab == std::string_view::npos ? std::string_view() : t.substr(tab + 1);
}

// Two passes: the first finds the widest label and the widest shortcut over all items, separators
// included; the second stacks the rows from y = kPad. Example: labels 60, shortcuts 40: shortcutX
// = 20 + 60 + 24 = 104, width = 124 + 40 + 6 = 170, rects span x 3 to 167.
void Layout(PopupState& s, SIZE* size) {
    // Not checked for null: TrackPopupMenuEx has just checked that the menu is live.
    menu::Menu* m = menu::Live(s.menu);
    int labels = 0, shortcuts = 0, y = kPad;
    s.rects.clear();
    for (const menu::Item& it : m->items) {
        labels = std::max(labels, ctl::TextWidth(Label(it).data(), Label(it).size()));
        shortcuts = std::max(shortcuts, ctl::TextWidth(Shortcut(it).data(), Shortcut(it).size()));
    }
    s.shortcutX = kTextLeft + labels + kShortcutGap;
    // The gap is reserved only when at least one item has a shortcut.
    int width = shortcuts > 0 ? labels + kShortcutGap + shortcuts : labels;
    width += kTextLeft + kTextRight + 2 * kPad;
    for (const menu::Item& it : m->items) {
        int h = it.separator ? kSeparatorHeight : ItemHeight();
        // Each rectangle is inset by kPad on both sides, which is why 2 * kPad was added to the
        // width.
        s.rects.push_back(RECT{kPad, y, width - kPad, y + h});
        y += h;
    }
    *size = SIZE{width, y + kPad};
}

// Separators, greyed items and items marked popup can be highlighted but never end the menu with a
// command.
bool Choosable(const menu::Item& it) { return !it.separator && !it.popup && !(it.state & MFS_GRAYED); }

// BeginPaint and EndPaint stay paired even when the state, surface or menu is missing, so the
// paint request is still answered.
void Paint(HWND h) {
    PAINTSTRUCT ps;
    BeginPaint(h, &ps);
    PopupState* s = StateOf(h);
    Surface* surface = WindowSurface(h);
    menu::Menu* m = s ? menu::Live(s->menu) : nullptr;
    if (surface && m) {
        RECT c;
        GetClientRect(h, &c);
        ctl::Fill(*surface, c, kFace);
        ctl::Bevel(*surface, c, true);
        int lineH = ctl::LineHeight();
        // Bounded by both sizes so that a menu whose item count differs from the last Layout
        // cannot index past rects.
        for (size_t i = 0; i < m->items.size() && i < s->rects.size(); ++i) {
            const menu::Item& it = m->items[i];
            RECT r = s->rects[i];
            if (it.separator) {
                // A groove of a grey line over a white one; for a row from 0 to 9, y = 3, grey at
                // 3 and white at 4.
                int y = (r.top + r.bottom) / 2 - 1;
                ctl::Fill(*surface, RECT{r.left + 1, y, r.right - 1, y + 1}, kGreyText);
                ctl::Fill(*surface, RECT{r.left + 1, y + 1, r.right - 1, y + 2}, RGB(255, 255, 255));
                continue;
            }
            bool hot = static_cast<int>(i) == s->hot;
            if (hot)
                ctl::Fill(*surface, r, kHot);
            int ty = r.top + (r.bottom - r.top - lineH) / 2;
            for (std::string_view part : {Label(it), Shortcut(it)}) {
                // The two parts are told apart by pointer: the label's view starts at the text
                // itself, the shortcut's never does. Both columns are measured from the row's left
                // edge.
                int tx = r.left + (part.data() == it.text.data() ? kTextLeft : s->shortcutX);
                // Greyed text gets an embossed look from a white copy one pixel down and right,
                // left out on the dark hot background.
                if (it.state & MFS_GRAYED) {
                    if (!hot)
                        ctl::Text(*surface, tx + 1, ty + 1, part.data(), part.size(), RGB(255, 255, 255));
                    ctl::Text(*surface, tx, ty, part.data(), part.size(), kGreyText);
                } else {
                    ctl::Text(*surface, tx, ty, part.data(), part.size(), hot ? RGB(255, 255, 255) : RGB(0, 0, 0));
                }
            }
            // A check mark drawn as one-pixel columns, each 3 pixels tall: a short stroke of 3
            // columns going down, then 5 going up, starting 6 pixels into the room kTextLeft
            // leaves.
            if (it.state & MFS_CHECKED) {
                COLORREF mark = hot ? RGB(255, 255, 255) : RGB(0, 0, 0);
                int cx = r.left + 6, cy = (r.top + r.bottom) / 2;
                for (int k = 0; k < 3; ++k)
                    ctl::Fill(*surface, RECT{cx + k, cy + k - 1, cx + k + 1, cy + k + 2}, mark);
                for (int k = 0; k < 5; ++k)
                    ctl::Fill(*surface, RECT{cx + 3 + k, cy + 1 - k, cx + 4 + k, cy + 4 - k}, mark);
            }
        }
    }
    EndPaint(h, &ps);
}

LRESULT PopupProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    switch (m) {
    case WM_PAINT:
        Paint(h);
        return 0;
    // Paint fills the whole client area itself, so no erase is needed first.
    case WM_ERASEBKGND:
        return 1;
    // A click on the menu leaves the owner's window active, as showing it with SW_SHOWNOACTIVATE
    // does.
    case WM_MOUSEACTIVATE:
        return 3;  // MA_NOACTIVATE
    default:
        return DefWindowProcA(h, m, w, l);
    }
}

// Registers the class on the first call; if registration fails, the flag stays false and the next
// call tries again. The name is returned either way.
const char* PopupClass() {
    static bool registered = false;
    if (!registered) {
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        wc.style = CS_SAVEBITS;
        wc.lpfnWndProc = PopupProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        wc.lpszClassName = "PelmaretPopupMenu";
        registered = RegisterClassExA(&wc) != 0;
    }
    return "PelmaretPopupMenu";
}

// Half-open test of each row; a point in the kPad margins or outside the rows gives -1. Separators
// are returned like any row.
int ItemAt(const PopupState& s, POINT p) {
    for (size_t i = 0; i < s.rects.size(); ++i) {
        const RECT& r = s.rects[i];
        if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom)
            return static_cast<int>(i);
    }
    return -1;
}

// Repaints only when the highlight really changes, invalidating the whole window without erasing.
void SetHot(HWND h, PopupState& s, int hot) {
    if (hot == s.hot)
        return;
    s.hot = hot;
    InvalidateRect(h, nullptr, FALSE);
}

// Moves the highlight to the next (or previous) item that is no separator.
void StepHot(HWND h, PopupState& s, int dir) {
    // From no highlight, down starts at the first item and up at the last; otherwise the index
    // wraps, so with n = 4, hot = 0 and dir = -1 it goes to (0 - 1 + 4) % 4 = 3. At most n steps,
    // so a menu of separators only keeps its highlight. Greyed items may be highlighted.
    menu::Menu* m = menu::Live(s.menu);
    int n = static_cast<int>(m->items.size());
    int i = s.hot;
    for (int k = 0; k < n; ++k) {
        i = i < 0 ? (dir > 0 ? 0 : n - 1) : (i + dir + n) % n;
        if (!m->items[static_cast<size_t>(i)].separator) {
            SetHot(h, s, i);
            return;
        }
    }
}

// An index of -1, one out of range or an item that cannot be chosen leaves done unset, so the menu
// stays open.
void Choose(PopupState& s, int index) {
    menu::Menu* m = menu::Live(s.menu);
    if (index < 0 || !m || static_cast<size_t>(index) >= m->items.size())
        return;
    const menu::Item& it = m->items[static_cast<size_t>(index)];
    if (!Choosable(it))
        return;
    s.chosen = it.id;
    s.done = true;
}

// The client mouse messages from move through middle double-click, plus the wheel and non-client
// move.
bool IsMouse(UINT m) { return (m >= WM_MOUSEMOVE && m <= WM_MBUTTONDBLCLK) || m == WM_MOUSEWHEEL || m == WM_NCMOUSEMOVE; }

// Wheel and non-client messages carry screen coordinates; other mouse messages carry client
// coordinates of msg.hwnd, so those from another window go through the screen into the popup's
// client coordinates.
void Handle(HWND popup, PopupState& s, const MSG& msg) {
    if (IsMouse(msg.message)) {
        POINT p{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
        if (msg.message == WM_MOUSEWHEEL || msg.message == WM_NCMOUSEMOVE) {
            ScreenToClient(popup, &p);
        } else if (msg.hwnd != popup) {
            ClientToScreen(msg.hwnd, &p);
            ScreenToClient(popup, &p);
        }
        RECT c;
        GetClientRect(popup, &c);
        bool inside = p.x >= 0 && p.y >= 0 && p.x < c.right && p.y < c.bottom;
        int at = inside ? ItemAt(s, p) : -1;
        switch (msg.message) {
        // Moving outside keeps the current highlight; moving over a separator or a margin clears
        // it.
        case WM_MOUSEMOVE:
            if (inside)
                SetHot(popup, s, at >= 0 && !menu::Live(s.menu)->items[static_cast<size_t>(at)].separator ? at : -1);
            break;
        // A press inside does nothing: the choice is made on release, so a press, drag and release
        // picks the item under the pointer.
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDBLCLK:
            if (!inside)
                s.done = true;  // a click elsewhere closes the menu
            break;
        // A release over nothing, a separator or a greyed item leaves the menu open.
        case WM_LBUTTONUP:
            Choose(s, at);
            break;
        case WM_RBUTTONUP:
            if (s.flags & TPM_RIGHTBUTTON)
                Choose(s, at);
            break;
        default:
            break;
        }
        return;
    }
    // Alt closes the menu like Escape; Return picks the highlighted item, and does nothing while
    // none is highlighted.
    if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
        switch (msg.wParam) {
        case VK_ESCAPE:
        case VK_MENU:
            s.done = true;
            break;
        case VK_UP:
            StepHot(popup, s, -1);
            break;
        case VK_DOWN:
            StepHot(popup, s, 1);
            break;
        case VK_RETURN:
            Choose(s, s.hot);
            break;
        default:
            break;
        }
    }
    // Other keys, their releases and characters go nowhere while the menu runs.
}

}  // namespace

// Finds the screen rectangle of the first plain item with that command id in a popup being
// tracked; false once the loop has cleared the window's user data.
bool PopupMenuItemRect(HWND popup, UINT command, RECT* screen) {
    if (!IsWindow(popup) || !screen)
        return false;
    char cls[32];
    // Only a window of the popup class is trusted to hold a PopupState in its user data.
    if (GetClassNameA(popup, cls, sizeof cls) <= 0 || std::string(cls) != PopupClass())
        return false;
    PopupState* s = StateOf(popup);
    menu::Menu* m = s ? menu::Live(s->menu) : nullptr;
    if (!m)
        return false;
    for (size_t i = 0; i < m->items.size() && i < s->rects.size(); ++i)
        if (!m->items[i].separator && !m->items[i].popup && m->items[i].id == command) {
            RECT r = s->rects[i];
            POINT a{r.left, r.top}, b{r.right, r.bottom};
            ClientToScreen(popup, &a);
            ClientToScreen(popup, &b);
            *screen = RECT{a.x, a.y, b.x, b.y};
            return true;
        }
    return false;
}

}  // namespace pel

using namespace pel;

BOOL TrackPopupMenuEx(HMENU hmenu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS) {
    menu::Menu* m = menu::Live(hmenu);
    // An empty menu, a dead menu handle or a missing owner is refused before any window is made.
    if (!m || m->items.empty() || !IsWindow(owner))
        return FALSE;
    PopupState state;
    state.menu = hmenu;
    state.flags = flags;
    SIZE size;
    Layout(state, &size);
    RECT frame{0, 0, size.cx, size.cy};
    // The window is sized so that its client area is the size Layout computed.
    AdjustWindowRectEx(&frame, WS_POPUP | WS_BORDER, FALSE, WS_EX_TOOLWINDOW | WS_EX_TOPMOST);
    int w = frame.right - frame.left, h = frame.bottom - frame.top;
    // Kept on the desktop: turned to the left of or above the point where it
    // would run off.
    RECT desk;
    GetWindowRect(GetDesktopWindow(), &desk);
    // Example: desktop right edge 1024, x = 1000, w = 170 gives x = 830; max keeps the menu from
    // passing the left or top edge.
    if (x + w > desk.right)
        x = std::max<int>(desk.left, x - w);
    if (y + h > desk.bottom)
        y = std::max<int>(desk.top, y - h);
    HWND top = user::TopLevelOf(owner);
    HWND popup = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, PopupClass(), "", WS_POPUP | WS_BORDER, x, y, w, h,
                                 top, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!popup)
        return FALSE;
    // The state lives on this stack frame; the pointer is cleared at the end before the window is
    // destroyed, so Paint and PopupMenuItemRect never reach a dead frame.
    SetWindowLongPtrA(popup, GWL_USERDATA, reinterpret_cast<LONG_PTR>(&state));
    ShowWindow(popup, SW_SHOWNOACTIVATE);
    UpdateWindow(popup);
    // Capture sends pointer messages outside the menu to the popup, which is how a click elsewhere
    // is seen.
    SetCapture(popup);
    Backend().GrabInput(popup);
    Backend().MenuStarted(popup, hmenu, owner);
    bool answered = true;
    // The loop ends on a choice or close, on the loss of the popup or the menu, when the program
    // stops being active, when ModalIdle returns false, or on WM_QUIT.
    while (!state.done) {
        if (!IsWindow(popup) || !menu::Live(hmenu))
            break;
        if (!user::programActive) {
            state.done = true;  // another program took the keyboard
            break;
        }
        MSG msg;
        // When ModalIdle returns false, the loop ends with answered false, which is handed to
        // MenuEnded.
        if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (!Backend().ModalIdle(popup)) {
                answered = false;
                break;
            }
            continue;
        }
        // Posted again so that the program's own loop still sees it after the menu closes; the
        // menu ends with no choice.
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        // WM_KEYDOWN to WM_SYSCHAR covers key presses, releases and characters, system ones
        // included; all are consumed here, while every other message is dispatched so other
        // windows keep working.
        if (IsMouse(msg.message) || (msg.message >= WM_KEYDOWN && msg.message <= WM_SYSCHAR)) {
            Handle(popup, state, msg);
            continue;
        }
        DispatchMessageA(&msg);
    }
    // A loop left by a break without done reports no choice, even if one was being made.
    UINT chosen = state.done ? state.chosen : 0;
    Backend().ReleaseInput();
    Backend().MenuEnded(popup, chosen, answered);
    if (GetCapture() == popup)
        ReleaseCapture();
    if (IsWindow(popup)) {
        SetWindowLongPtrA(popup, GWL_USERDATA, 0);
        DestroyWindow(popup);
    }
    // With TPM_RETURNCMD the id (0 for none) is returned and nothing posted; otherwise WM_COMMAND
    // carries the id in its low word, and TRUE is returned even when nothing was chosen.
    if (flags & TPM_RETURNCMD)
        return static_cast<BOOL>(chosen);
    if (chosen && IsWindow(owner))
        PostMessageA(owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(chosen), 0), 0);
    return TRUE;
}
