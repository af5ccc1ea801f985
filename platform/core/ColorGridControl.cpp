/*
 * Implements a grid-of-swatches control on the shared picker machinery. GridState adds the colours
 * and the column count to PickerState, and ControlProc with PaintPicker and PickerMessage drive it
 * through the Count, Paint, ItemAt and KeyTarget overrides. Every exported function reads the
 * state pointer from the window's first extra slot. When that pointer is null, the function does
 * nothing or returns -1, null or an empty rectangle. Box geometry is recomputed from the client
 * rectangle on each call, so the boxes stretch with the control.
 */
#include "platform/core/ColorGridControl.h"

#include <algorithm>

#include "platform/core/ControlPaint.h"
#include "platform/core/PickerControl.h"
#include "platform/core/UserExtras.h"

namespace pel::dlg {
namespace {

constexpr int kGap = 4;

struct GridState : PickerState {
    int Count() const override { return static_cast<int>(colors.size()); }
    void Paint(HWND h, Surface& s) override;
    int ItemAt(HWND h, POINT p) const override { return ColorGridBoxAt(h, p); }
    bool KeyTarget(HWND h, WPARAM key, int& to) override;

    std::vector<COLORREF> colors;
    int columns = 1;
};

GridState* State(HWND h) { return reinterpret_cast<GridState*>(GetWindowLongPtrA(h, 0)); }

int Rows(const GridState* st) {
    int n = static_cast<int>(st->colors.size());
    // Rows round up: 7 colours in 3 columns give 3 rows. No colours still give 1 row, so BoxRect
    // never divides by zero.
    return std::max(1, (n + st->columns - 1) / st->columns);
}

RECT BoxRect(HWND h, const GridState* st, int index) {
    RECT c;
    GetClientRect(h, &c);
    int rows = Rows(st);
    // The client width less columns + 1 gaps, shared evenly. At 100 pixels and 4 columns, (100 −
    // 20) / 4 = 20, with boxes at x = 4, 28, 52 and 76.
    int w = (c.right - kGap * (st->columns + 1)) / st->columns;
    int hgt = (c.bottom - kGap * (rows + 1)) / rows;
    int col = index % st->columns, row = index / st->columns;
    int x = kGap + col * (w + kGap), y = kGap + row * (hgt + kGap);
    return RECT{x, y, x + w, y + hgt};
}

RECT Grown(RECT r, int by) { return RECT{r.left - by, r.top - by, r.right + by, r.bottom + by}; }

void GridState::Paint(HWND h, Surface& s) {
    RECT c;
    GetClientRect(h, &c);
    ctl::Fill(s, c, RGB(212, 208, 200));
    for (int i = 0; i < static_cast<int>(colors.size()); ++i) {
        RECT b = BoxRect(h, this, i);
        ctl::Bevel(s, b, false);
        // The swatch sits 2 pixels inside the bevel, and the top byte of the COLORREF is masked
        // off.
        ctl::Fill(s, Grown(b, -2), colors[static_cast<size_t>(i)] & 0x00FFFFFFu);
    }
    // A disabled grid shows no selection frame.
    if (selected >= 0 && IsWindowEnabled(h)) {
        RECT b = BoxRect(h, this, selected);
        // Two one-pixel frames give a two-pixel black outline in the gap around the box.
        ctl::Frame(s, Grown(b, 2), RGB(0, 0, 0));
        ctl::Frame(s, Grown(b, 1), RGB(0, 0, 0));
    }
    if (focused)
        ctl::FocusFrame(s, c);
}

// The arrows go box by box; up and down keep to the column and stop at the
// grid's edge.
bool GridState::KeyTarget(HWND, WPARAM key, int& to) {
    // With nothing selected, up and down work from box 0.
    int i = std::max(selected, 0);
    int n = Count();
    switch (key) {
    // Left and right step by index, so they cross row ends: left from the first box of a row goes
    // to the last box of the row above.
    case VK_LEFT: to = selected < 0 ? 0 : i - 1; return true;
    case VK_RIGHT: to = selected < 0 ? 0 : i + 1; return true;
    case VK_UP: to = i - columns >= 0 ? i - columns : i; return true;
    case VK_DOWN: to = i + columns < n ? i + columns : i; return true;
    default: return false;
    }
}

}  // namespace

void EnsureColorGridClass() {
    // The static makes registration happen once; the extra bytes hold the state pointer.
    [[maybe_unused]] static const bool registered = RegisterControlClass(
        kColorGridClass, ControlProc<GridState, PaintPicker, PickerMessage>, CS_DBLCLKS, sizeof(void*));
}

void SetColorGridColors(HWND grid, std::vector<COLORREF> colors, int columns) {
    GridState* st = State(grid);
    if (!st)
        return;
    st->colors = std::move(colors);
    st->columns = std::max(1, columns);
    // New colours clear the selection, since the old index may no longer exist.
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
    // An index out of range clears the selection instead of failing.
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
    // Tests every box in turn; a point in a gap or outside them all gives -1.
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
