/*
 * Draws dialog-control pixels into a Surface. Solid rectangles are clipped to the surface, and
 * outlines and 3-D edges are built from one-pixel strips. Text is drawn or measured in one cached
 * GDI font through a device context made over the surface. Measuring uses a 1 x 1 scratch surface,
 * so widths and the line height can be found without a target surface. Each device context is
 * made, given the font and torn down within a single call.
 */
#include "platform/core/ControlPaint.h"

#include <algorithm>

#include "win/gdi.h"

namespace pel::ctl {
namespace {

// Sets one pixel and skips any point outside the surface, so FocusFrame can be given a rectangle
// that runs off the surface.
void Dot(Surface& s, int x, int y, u32 px) {
    if (x >= 0 && y >= 0 && x < s.width && y < s.height)
        s.Row(y)[x] = px;
}

}  // namespace

void Fill(Surface& s, RECT r, COLORREF c) {
    // Clipping first keeps the row pointers inside the surface, so a rectangle partly or wholly
    // outside is drawn in part or not at all.
    r = s.Clipped(r);
    u32 px = PixelFromColorref(c);
    for (LONG y = r.top; y < r.bottom; ++y)
        std::fill(s.Row(y) + r.left, s.Row(y) + r.right, px);
}

// Four one-pixel strips on the rectangle's inner edge; each corner is painted twice.
void Frame(Surface& s, RECT r, COLORREF c) {
    Fill(s, RECT{r.left, r.top, r.right, r.top + 1}, c);
    Fill(s, RECT{r.left, r.bottom - 1, r.right, r.bottom}, c);
    Fill(s, RECT{r.left, r.top, r.left + 1, r.bottom}, c);
    Fill(s, RECT{r.right - 1, r.top, r.right, r.bottom}, c);
}

// The bottom and right strips are drawn after the top and left ones, so the bottom-left and
// top-right corners take the bottom-right colour. A raised edge adds a mid-grey inner line at the
// bottom and right; a sunken edge adds a dark inner line at the top and left.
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

// Marks every second pixel along each side, starting at the top-left corner, with pixel value 0.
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

// The dialog font: 8 points of "MS Shell Dlg" at 96 pixels per inch.
HFONT DialogFont() {
    // A negative height asks GDI for a character height, not a cell height, of 11 pixels. The font
    // is made on the first call and kept for the life of the process.
    static HFONT font = CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                    CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_SWISS, "MS Shell Dlg");
    return font;
}

namespace {
// A device context drawing into a surface with the dialog font selected.
class FontDC {
public:
    // When no DC can be made, old_ stays null, and every user checks get() before drawing.
    explicit FontDC(Surface* s) : dc_(CreateSurfaceDC(s, nullptr)) {
        if (dc_)
            old_ = SelectObject(dc_, DialogFont());
    }
    ~FontDC() {
        if (dc_) {
            // The previous object is put back before the DC is destroyed, so the shared dialog
            // font is not left selected into a destroyed DC.
            SelectObject(dc_, old_);
            DestroySurfaceDC(dc_);
        }
    }
    FontDC(const FontDC&) = delete;
    FontDC& operator=(const FontDC&) = delete;
    HDC get() const { return dc_; }

private:
    HDC dc_;
    HGDIOBJ old_ = nullptr;
};

// A 1 x 1 surface whose only use is to give the measuring calls a device context.
Surface& Scratch() {
    static Surface s = [] {
        Surface t;
        t.Resize(1, 1);
        return t;
    }();
    return s;
}
}  // namespace

namespace {

// Text of either width in the dialog font: TextOutA or TextOutW, and
// GetTextExtentPoint32A or GetTextExtentPoint32W.
template <class Char, class Out>
void DrawInFont(Surface& s, int x, int y, const Char* text, size_t n, COLORREF c, Out out) {
    // Empty text returns before any DC is made.
    if (n == 0)
        return;
    FontDC dc(&s);
    if (!dc.get())
        return;
    // Transparent mode draws only the glyphs, over whatever fill is already there.
    SetBkMode(dc.get(), TRANSPARENT);
    SetTextColor(dc.get(), c);
    out(dc.get(), x, y, text, static_cast<int>(n));
}

template <class Char, class Measure>
int WidthInFont(const Char* text, size_t n, Measure measure) {
    if (n == 0)
        return 0;
    FontDC dc(&Scratch());
    SIZE size{0, 0};
    // A failed DC or a failed measure gives width 0, the same as empty text.
    if (!dc.get() || !measure(dc.get(), text, static_cast<int>(n), &size))
        return 0;
    return size.cx;
}

}  // namespace

void Text(Surface& s, int x, int y, const char* text, size_t n, COLORREF c) {
    DrawInFont(s, x, y, text, n, c, TextOutA);
}

int TextWidth(const char* text, size_t n) { return WidthInFont(text, n, GetTextExtentPoint32A); }

void TextW(Surface& s, int x, int y, const char16_t* text, size_t n, COLORREF c) {
    DrawInFont(s, x, y, text, n, c, TextOutW);
}

int TextWidthW(const char16_t* text, size_t n) { return WidthInFont(text, n, GetTextExtentPoint32W); }

// The font's cell height in pixels, found once. If no DC or no metrics can be had, 13 is used and
// kept for all later calls.
int LineHeight() {
    static int height = [] {
        FontDC dc(&Scratch());
        TEXTMETRICA tm{};
        return dc.get() && GetTextMetricsA(dc.get(), &tm) ? static_cast<int>(tm.tmHeight) : 13;
    }();
    return height;
}

int AverageCharWidth() {
    static int width = [] {
        static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
        // The 52 letters divided by 26 give twice the mean width, and adding 1 before halving
        // rounds it. For example, a total of 312 pixels gives 312 / 26 = 12, then (12 + 1) / 2 =
        // 6.
        return (TextWidth(letters, 52) / 26 + 1) / 2;
    }();
    return width;
}

void ExclamationIcon(Surface& s, int x, int y) {
    // A yellow triangle with a black bar and dot.
    for (int row = 0; row < 30; ++row) {
        // Row n spans 2 * (n / 2) + 2 pixels centred on x + 16: 2 pixels at the tip and 30 pixels
        // (x + 1 to x + 31) at row 29.
        int half = row / 2;
        Fill(s, RECT{x + 16 - half - 1, y + 1 + row, x + 16 + half + 1, y + 2 + row}, RGB(255, 255, 0));
    }
    // The bar is 3 pixels wide and runs from y + 9 to y + 23; the 3 x 3 dot starts at y + 25.
    Fill(s, RECT{x + 15, y + 9, x + 18, y + 23}, RGB(0, 0, 0));
    Fill(s, RECT{x + 15, y + 25, x + 18, y + 28}, RGB(0, 0, 0));
}

}  // namespace pel::ctl
