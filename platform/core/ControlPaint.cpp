#include "platform/core/ControlPaint.h"

#include <algorithm>

namespace pel::ctl {
namespace {

RECT Clip(RECT r, const Surface& s) {
    r.left = std::max<LONG>(r.left, 0);
    r.top = std::max<LONG>(r.top, 0);
    r.right = std::min<LONG>(r.right, s.width);
    r.bottom = std::min<LONG>(r.bottom, s.height);
    return r;
}

void Dot(Surface& s, int x, int y, u32 px) {
    if (x >= 0 && y >= 0 && x < s.width && y < s.height)
        s.Row(y)[x] = px;
}

constexpr int kCharWidth = 6;
constexpr int kLineHeight = 13;

}  // namespace

void Fill(Surface& s, RECT r, COLORREF c) {
    r = Clip(r, s);
    u32 px = PixelFromColorref(c);
    for (LONG y = r.top; y < r.bottom; ++y)
        std::fill(s.Row(y) + r.left, s.Row(y) + r.right, px);
}

void Frame(Surface& s, RECT r, COLORREF c) {
    Fill(s, RECT{r.left, r.top, r.right, r.top + 1}, c);
    Fill(s, RECT{r.left, r.bottom - 1, r.right, r.bottom}, c);
    Fill(s, RECT{r.left, r.top, r.left + 1, r.bottom}, c);
    Fill(s, RECT{r.right - 1, r.top, r.right, r.bottom}, c);
}

void Bevel(Surface& s, RECT r, bool raised) {
    COLORREF light = RGB(255, 255, 255), mid = RGB(128, 128, 128), dark = RGB(64, 64, 64);
    COLORREF tl = raised ? light : mid, br = raised ? dark : light;
    Fill(s, RECT{r.left, r.top, r.right, r.top + 1}, tl);
    Fill(s, RECT{r.left, r.top, r.left + 1, r.bottom}, tl);
    Fill(s, RECT{r.left, r.bottom - 1, r.right, r.bottom}, br);
    Fill(s, RECT{r.right - 1, r.top, r.right, r.bottom}, br);
    if (raised) {
        Fill(s, RECT{r.left + 1, r.bottom - 2, r.right - 1, r.bottom - 1}, mid);
        Fill(s, RECT{r.right - 2, r.top + 1, r.right - 1, r.bottom - 1}, mid);
    } else {
        Fill(s, RECT{r.left + 1, r.top + 1, r.right - 1, r.top + 2}, dark);
        Fill(s, RECT{r.left + 1, r.top + 1, r.left + 2, r.bottom - 1}, dark);
    }
}

void FocusFrame(Surface& s, RECT r) {
    u32 px = 0;
    for (LONG x = r.left; x < r.right; x += 2) {
        Dot(s, x, r.top, px);
        Dot(s, x, r.bottom - 1, px);
    }
    for (LONG y = r.top; y < r.bottom; y += 2) {
        Dot(s, r.left, y, px);
        Dot(s, r.right - 1, y, px);
    }
}

// Glyphs are boxes of the character cell until the layer draws with fonts:
// what matters to dialogs is where text stands and how wide it is.
void Text(Surface& s, int x, int y, const char* text, size_t n, COLORREF c) {
    for (size_t i = 0; i < n; ++i, x += kCharWidth)
        if (static_cast<unsigned char>(text[i]) > ' ')
            Fill(s, RECT{x + 1, y + 3, x + kCharWidth - 1, y + kLineHeight - 2}, c);
}

int TextWidth(const char*, size_t n) { return static_cast<int>(n) * kCharWidth; }
int LineHeight() { return kLineHeight; }

void ExclamationIcon(Surface& s, int x, int y) {
    // A yellow triangle with a black bar and dot.
    for (int row = 0; row < 30; ++row) {
        int half = row / 2;
        Fill(s, RECT{x + 16 - half - 1, y + 1 + row, x + 16 + half + 1, y + 2 + row}, RGB(255, 255, 0));
    }
    Fill(s, RECT{x + 15, y + 9, x + 18, y + 23}, RGB(0, 0, 0));
    Fill(s, RECT{x + 15, y + 25, x + 18, y + 28}, RGB(0, 0, 0));
}

}  // namespace pel::ctl
