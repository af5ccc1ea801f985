#include "platform/core/ColorGridControl.h"

#include <algorithm>

#include "platform/core/ControlPaint.h"
#include "platform/core/UserExtras.h"

namespace pel::dlg {
namespace {

constexpr int kGap = 4;

struct GridState {
    std::vector<COLORREF> colors;
    int columns = 1;
    int selected = -1;
    bool focused = false;
};

GridState* State(HWND h) { return reinterpret_cast<GridState*>(GetWindowLongPtrA(h, 0)); }

int Rows(const GridState* st) {
    int n = static_cast<int>(st->colors.size());
    return std::max(1, (n + st->columns - 1) / st->columns);
}

RECT BoxRect(HWND h, const GridState* st, int index) {
    RECT c;
    GetClientRect(h, &c);
    int rows = Rows(st);
    int w = (c.right - kGap * (st->columns + 1)) / st->columns;
    int hgt = (c.bottom - kGap * (rows + 1)) / rows;
    int col = index % st->columns, row = index / st->columns;
    int x = kGap + col * (w + kGap), y = kGap + row * (hgt + kGap);
    return RECT{x, y, x + w, y + hgt};
}

void Notify(HWND h, WORD code) {
    if (HWND parent = GetParent(h))
        SendMessageA(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(h)), code),
                     reinterpret_cast<LPARAM>(h));
}

void Select(HWND h, GridState* st, int index) {
    int n = static_cast<int>(st->colors.size());
    if (n == 0)
        return;
    index = std::max(0, std::min(index, n - 1));
    bool changed = index != st->selected;
    st->selected = index;
    InvalidateRect(h, nullptr, TRUE);
    if (changed)
        Notify(h, kGridSelectionChanged);
}

RECT Grown(RECT r, int by) { return RECT{r.left - by, r.top - by, r.right + by, r.bottom + by}; }

void Paint(HWND h, GridState* st) {
    PAINTSTRUCT ps;
    BeginPaint(h, &ps);
    Surface& s = *WindowSurface(h);
    RECT c;
    GetClientRect(h, &c);
    ctl::Fill(s, c, RGB(212, 208, 200));
    for (int i = 0; i < static_cast<int>(st->colors.size()); ++i) {
        RECT b = BoxRect(h, st, i);
        ctl::Bevel(s, b, false);
        ctl::Fill(s, Grown(b, -2), st->colors[static_cast<size_t>(i)] & 0x00FFFFFFu);
    }
    if (st->selected >= 0 && IsWindowEnabled(h)) {
        RECT b = BoxRect(h, st, st->selected);
        ctl::Frame(s, Grown(b, 2), RGB(0, 0, 0));
        ctl::Frame(s, Grown(b, 1), RGB(0, 0, 0));
    }
    if (st->focused)
        ctl::FocusFrame(s, c);
    EndPaint(h, &ps);
}

LRESULT GridProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_NCCREATE) {
        SetWindowLongPtrA(h, 0, reinterpret_cast<LONG_PTR>(new GridState));
        return TRUE;
    }
    GridState* st = State(h);
    if (m == WM_NCDESTROY) {
        delete st;
        SetWindowLongPtrA(h, 0, 0);
        return 0;
    }
    if (!st)
        return DefWindowProcA(h, m, w, l);
    switch (m) {
    case WM_PAINT:
        Paint(h, st);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        st->focused = m == WM_SETFOCUS;
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        SetFocus(h);
        int i = ColorGridBoxAt(h, POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)});
        if (i >= 0) {
            Select(h, st, i);
            if (m == WM_LBUTTONDBLCLK)
                Notify(h, kGridChosen);
        }
        return 0;
    }
    case WM_KEYDOWN: {
        int i = std::max(st->selected, 0);
        int n = static_cast<int>(st->colors.size());
        switch (w) {
        case VK_LEFT: Select(h, st, st->selected < 0 ? 0 : i - 1); break;
        case VK_RIGHT: Select(h, st, st->selected < 0 ? 0 : i + 1); break;
        case VK_UP: Select(h, st, i - st->columns >= 0 ? i - st->columns : i); break;
        case VK_DOWN: Select(h, st, i + st->columns < n ? i + st->columns : i); break;
        case VK_HOME: Select(h, st, 0); break;
        case VK_END: Select(h, st, n - 1); break;
        default: break;
        }
        return 0;
    }
    default:
        return DefWindowProcA(h, m, w, l);
    }
}

}  // namespace

void EnsureColorGridClass() {
    static bool done = false;
    if (done)
        return;
    done = true;
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = GridProc;
    wc.cbWndExtra = sizeof(void*);
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = kColorGridClass;
    RegisterClassExA(&wc);
}

void SetColorGridColors(HWND grid, std::vector<COLORREF> colors, int columns) {
    GridState* st = State(grid);
    if (!st)
        return;
    st->colors = std::move(colors);
    st->columns = std::max(1, columns);
    st->selected = -1;
    InvalidateRect(grid, nullptr, TRUE);
}

void SetColorGridColor(HWND grid, int index, COLORREF color) {
    GridState* st = State(grid);
    if (!st || index < 0 || index >= static_cast<int>(st->colors.size()))
        return;
    st->colors[static_cast<size_t>(index)] = color;
    InvalidateRect(grid, nullptr, TRUE);
}

void SelectColorGridBox(HWND grid, int index) {
    GridState* st = State(grid);
    if (!st)
        return;
    st->selected = index >= 0 && index < static_cast<int>(st->colors.size()) ? index : -1;
    InvalidateRect(grid, nullptr, TRUE);
}

int ColorGridSelection(HWND grid) {
    GridState* st = State(grid);
    return st ? st->selected : -1;
}

const std::vector<COLORREF>* ColorGridColors(HWND grid) {
    GridState* st = State(grid);
    return st ? &st->colors : nullptr;
}

int ColorGridBoxAt(HWND grid, POINT p) {
    GridState* st = State(grid);
    if (!st)
        return -1;
    for (int i = 0; i < static_cast<int>(st->colors.size()); ++i) {
        RECT b = BoxRect(grid, st, i);
        if (p.x >= b.left && p.x < b.right && p.y >= b.top && p.y < b.bottom)
            return i;
    }
    return -1;
}

RECT ColorGridBox(HWND grid, int index) {
    GridState* st = State(grid);
    return st ? BoxRect(grid, st, index) : RECT{};
}

}  // namespace pel::dlg
