/*
 * Wraps GDI calls on dc_, which is the window DC from GetDC, a DC the caller passes in, or,
 * between BeginPaint and EndPaint, the paint DC. Clipping goes through a stack of rectangles that
 * are already intersected, and its top is the rectangle selected into the DC; visible_ records
 * whether that top is empty. SetUnitsPerInch switches to an isotropic mapping, and the unit
 * conversions, SetScaleForLines and the scaled fills and text build on it. The measuring helpers
 * give zero for empty text without calling GDI, and two searches find prefix lengths by a
 * proportional guess followed by a walk.
 */
#include "graphics/GrCont.h"

#include <algorithm>
#include <cstring>

#include "foundation/ProcessObjects.h"
#include "foundation/Requirement.h"
#include "foundation/StringW.h"
#include "graphics/ColourWithInverse.h"
#include "graphics/WindowClass.h"

GrCont* sharedGrCont = nullptr;

GrCont::GrCont(Window& window) : GrCont(window.Handle()) {}

// The DC comes from GetDC; the destructor releases it only when the mapping was changed, otherwise
// only ReleaseDC gives it back.
GrCont::GrCont(HWND window) : window_(window), dc_(GetDC(window)) {}

GrCont::GrCont(const GrCont& other) : window_(other.window_), dc_(other.dc_) {}

GrCont::GrCont(HWND window, HDC dc) : window_(window), dc_(dc) {}

// Only a context whose mapping SetUnitsPerInch changed restores the old map mode and releases its
// DC here; any other leaves its DC as it is.
GrCont::~GrCont() {
    if (mappingChanged_) {
        SetMapMode(dc_, oldMapMode_);
        ::ReleaseDC(window_, dc_);
    }
}

// The current DC is kept in savedDc_ so that EndPaint can put it back; the calls pair up, and
// drawing in between goes to the paint DC.
void GrCont::BeginPaint() {
    savedDc_ = dc_;
    dc_ = ::BeginPaint(window_, &paint_);
}

// A handle other than this context's window fails the Requirement, and no paint is begun.
void GrCont::BeginPaintChecked(HWND h) {
    Requirement(h == window_, "GrC00");
    if (h == window_)
        BeginPaint();
}

void GrCont::EndPaint() {
    ::EndPaint(window_, &paint_);
    dc_ = savedDc_;
    savedDc_ = nullptr;
}

void GrCont::ReleaseDC() { ::ReleaseDC(window_, dc_); }
i32 GrCont::SaveDC() { return ::SaveDC(dc_); }
void GrCont::RestoreDC() { ::RestoreDC(dc_, -1); }
i32 GrCont::HorzRes() { return GetDeviceCaps(dc_, HORZRES); }
i32 GrCont::VertRes() { return GetDeviceCaps(dc_, VERTRES); }

// The product points * zoom is formed in 32 bits, as the callers expect.
i32 GrCont::PointsToPixelsX(i32 points) {
    // 2304 is 72 points per inch times the zoom unit 32; 12 points at zoom 32 and 96 dpi give 384
    // * 96 / 2304 = 16 pixels.
    return MulDiv(static_cast<i32>(static_cast<u32>(points) * static_cast<u32>(zoom)), GetDeviceCaps(dc_, LOGPIXELSX),
                  2304);
}
i32 GrCont::PointsToPixelsY(i32 points) {
    return MulDiv(static_cast<i32>(static_cast<u32>(points) * static_cast<u32>(zoom)), GetDeviceCaps(dc_, LOGPIXELSY),
                  2304);
}

void GrCont::SetUnitsPerInch(i32 u) {
    // With window extent u and viewport extent the DPI on each axis, u logical units make one
    // inch; for example, u = 1440 at 96 dpi gives 15 units per pixel. The old mode is kept for the
    // destructor.
    oldMapMode_ = SetMapMode(dc_, MM_ISOTROPIC);
    mappingChanged_ = 1;
    SetWindowExtEx(dc_, u, u, nullptr);
    SetViewportExtEx(dc_, GetDeviceCaps(dc_, LOGPIXELSX), GetDeviceCaps(dc_, LOGPIXELSY), nullptr);
    unitsPerInch_ = u;
}

// This gives 0 until SetUnitsPerInch has set unitsPerInch_.
i32 GrCont::PixelsToUnitsX(i32 v) { return MulDiv(v, unitsPerInch_, GetDeviceCaps(dc_, LOGPIXELSX)); }
i32 GrCont::PixelsToUnitsY(i32 v) { return MulDiv(v, unitsPerInch_, GetDeviceCaps(dc_, LOGPIXELSY)); }

i32 GrCont::SetScaleForLines(u32 n) {
    RECT client{0, 0, 0, 0};
    GetClientRect(window_, &client);
    // The units per line when n lines fill the client height: 480 px, 1440 units per inch, 96 dpi
    // and n = 10 give 480 * 1440 / 960 = 720. The client rectangle is in pixels, so LOGPIXELSY
    // converts it.
    scale_ = MulDiv(client.bottom, unitsPerInch_, GetDeviceCaps(dc_, LOGPIXELSY) * static_cast<i32>(n));
    return scale_;
}

void GrCont::SetMapModeText() { SetMapMode(dc_, MM_TEXT); }

// ---- Clip stack --------------------------------------------------------------

void GrCont::SelectTopClip() {
    // This needs a non-empty stack. GDI selects a copy of the region, so the region is deleted
    // right away.
    const Rectl& top = *clips_.last->item;
    HRGN rgn = CreateRectRgn(top.left, top.top, top.right, top.bottom);
    SelectClipRgn(dc_, rgn);
    DeleteObject(rgn);
}

size_t GrCont::ClipDepth() const {
    // The list is walked, so the cost grows with the depth.
    size_t n = 0;
    for (auto* node = clips_.first; node; node = node->next)
        ++n;
    return n;
}

void GrCont::PushClip(const Rectl& r) {
    auto* c = new Rectl(r.left, r.top, r.right, r.bottom);
    // The first rectangle is taken as given and leaves visible_ unchanged. Later ones are cut to
    // the current top, so the top (0,0,100,50) and r (80,40,200,90) give (80,40,100,50); an empty
    // result sets visible_ to 0, and pushes nested inside it stay empty.
    if (!clips_.IsEmpty()) {
        const Rectl& t = *clips_.last->item;
        c->SetLeft(std::max(c->left, t.left));
        c->SetRight(std::min(c->right, t.right));
        c->SetTop(std::max(c->top, t.top));
        c->SetBottom(std::min(c->bottom, t.bottom));
        visible_ = c->left < c->right && c->top < c->bottom ? 1 : 0;
    }
    clips_.AppendItem(c);
    SelectTopClip();
}

void GrCont::PopClip() {
    // Popping an empty stack reports a Requirement failure and then clears the clipping as the
    // last pop would.
    Requirement(!clips_.IsEmpty(), "GCuCWR_0");
    if (!clips_.IsEmpty())
        clips_.RemoveLast();
    if (!clips_.IsEmpty()) {
        const Rectl& t = *clips_.last->item;
        // visible_ follows the new top; after the last pop the clip region is removed and drawing
        // counts as visible.
        visible_ = t.left < t.right && t.top < t.bottom ? 1 : 0;
        SelectTopClip();
    } else {
        SelectClipRgn(dc_, nullptr);
        visible_ = 1;
    }
}

// Before start-up has made the document lock (and in tools without one)
// the guard only pushes and pops.
GrContClipGuard::GrContClipGuard(GrCont& gc, const Rectl& r) : context_(&gc), lock_(documentLock) {
    // Entered twice and left once: the lock stays held once for the guard.
    if (lock_) {
        lock_->Enter();
        lock_->Enter();
    }
    gc.PushClip(r);
    if (lock_)
        lock_->Leave();
}

GrContClipGuard::~GrContClipGuard() {
    // The clip is popped while the guard's hold on the lock remains, and only then is the lock
    // left.
    context_->PopClip();
    if (lock_)
        lock_->Leave();
}

// ---- Transfers, lines, pixels ------------------------------------------------

void GrCont::BlitToRect(i32 xs, i32 ys, GrCont& dst, i32 l, i32 t, i32 r, i32 b) {
    // Right and bottom become a width and a height; (xs, ys) is read in this context, the source.
    BitBlt(dst.dc_, l, t, r - l, b - t, dc_, xs, ys, SRCCOPY);
}
void GrCont::BlitTo(i32 xs, i32 ys, GrCont& dst, i32 x, i32 y, i32 w, i32 h) {
    BitBlt(dst.dc_, x, y, w, h, dc_, xs, ys, SRCCOPY);
}
void GrCont::StretchTo(i32 xs, i32 ys, i32 ws, i32 hs, GrCont& dst, i32 x, i32 y, i32 w, i32 h) {
    StretchBlt(dst.dc_, x, y, w, h, dc_, xs, ys, ws, hs, SRCCOPY);
}
// DSTINVERT with one DC as both source and destination inverts the rectangle in place, and a
// second call restores it.
void GrCont::InvertRect(int l, int t, int r, int b) { BitBlt(dc_, l, t, r - l, b - t, dc_, l, t, DSTINVERT); }
void GrCont::InvertRect(const Rectl& r) { InvertRect(r.left, r.top, r.right, r.bottom); }

void GrCont::DrawLine(i32 x1, i32 y1, i32 x2, i32 y2) {
    MoveToEx(dc_, x1, y1, nullptr);
    ::LineTo(dc_, x2, y2);
}
void GrCont::MoveTo(i32 x, i32 y) { MoveToEx(dc_, x, y, nullptr); }
void GrCont::LineTo(i32 x, i32 y) { ::LineTo(dc_, x, y); }
void GrCont::SetPixel(i32 x, i32 y, COLORREF c) { ::SetPixel(dc_, x, y, c); }
void GrCont::SetPixelRef(i32 x, i32 y, const COLORREF* c) { ::SetPixel(dc_, x, y, *c); }

// ---- Fills -------------------------------------------------------------------

namespace {
// The brush is made on first use and stored in the SolidBrush, which keeps it. Changing colour
// afterwards does not remake the brush.
HBRUSH BrushOf(SolidBrush& b) {
    if (!b.brush)
        b.brush = CreateSolidBrush(b.colour);
    return b.brush;
}
}  // namespace

void GrCont::FillRect(const Rectl& r, SolidBrush& b) { ::FillRect(dc_, &r, BrushOf(b)); }

void GrCont::FillRect(const Rectl& r, const ColourWithInverse& c) { ::FillRect(dc_, &r, c.ActiveBrush()); }

void GrCont::FillRectScaled(const Rectl& r, SolidBrush& b) {
    // Each edge is multiplied by scale_, which stays 0 until SetScaleForLines, so before that the
    // rectangle is empty.
    RECT s{r.left * scale_, r.top * scale_, r.right * scale_, r.bottom * scale_};
    ::FillRect(dc_, &s, BrushOf(b));
}

void GrCont::FillRectLightGrey(const Rectl& r) {
    ::FillRect(dc_, &r, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
}

void GrCont::FillRectWindowColour(const Rectl& r) { ::FillRect(dc_, &r, GetSysColorBrush(COLOR_WINDOW)); }

// ---- Measuring ---------------------------------------------------------------

namespace {

BOOL Measure(HDC dc, const char* s, int n, SIZE* size) { return GetTextExtentPoint32A(dc, s, n, size); }
BOOL Measure(HDC dc, const WCHAR* s, int n, SIZE* size) { return GetTextExtentPoint32W(dc, s, n, size); }

// (0, 0) without measuring for an empty text (its first character is 0).
template <class C>
void Extent(HDC dc, const C* s, int n, int* cx, int* cy) {
    // A null pointer or a text whose first character is 0 gives (0, 0) without a GDI call, even
    // when n is positive.
    SIZE size{0, 0};
    if (s && s[0] != 0)
        Measure(dc, s, n, &size);
    *cx = size.cx;
    *cy = size.cy;
}

// The results are narrowed to u16, keeping the low 16 bits of each dimension.
template <class C>
void Extent16(HDC dc, const C* s, u16 n, u16* cx, u16* cy) {
    int x, y;
    Extent(dc, s, static_cast<int>(n), &x, &y);
    *cx = static_cast<u16>(x);
    *cy = static_cast<u16>(y);
}

template <class C>
i32 Width(HDC dc, const C* s, int n) {
    int cx = 0, cy = 0;
    // n of 0 answers 0 without measuring.
    if (n != 0)
        Extent(dc, s, n, &cx, &cy);
    return cx;
}

}  // namespace

void GrCont::TextExtent(const char* s, int n, int* cx, int* cy) { Extent(dc_, s, n, cx, cy); }
void GrCont::TextExtent(const WCHAR* s, int n, int* cx, int* cy) { Extent(dc_, s, n, cx, cy); }
void GrCont::TextExtent(const char* s, u16 n, u16* cx, u16* cy) { Extent16(dc_, s, n, cx, cy); }
void GrCont::TextExtent(const WCHAR* s, u16 n, u16* cx, u16* cy) { Extent16(dc_, s, n, cx, cy); }
i32 GrCont::TextWidth(const char* s, int n) { return Width(dc_, s, n); }
i32 GrCont::TextWidth(const WCHAR* s, int n) { return Width(dc_, s, n); }

i32 GrCont::TextWidthPrefix(const StringA& s, int n) {
    // n of 0 or an empty string answers 0 before any GDI call.
    if (n == 0 || s.Length() == 0)
        return 0;
    return TextWidth(s.Text(), n);
}

i32 GrCont::TextWidth(const StringA& s) { return TextWidthPrefix(s, static_cast<int>(s.Length())); }

i32 GrCont::TextWidthPrefix(const StringW& s, int n) {
    if (n == 0 || s.Length() == 0)
        return 0;
    return TextWidth(s.Text(), n);
}

i32 GrCont::TextWidth(const StringW& s) { return TextWidthPrefix(s, static_cast<int>(s.Length())); }

i32 GrCont::CharWidth(char c) {
    // The char goes through unsigned char, so codes above 127 are passed as 128 to 255 rather than
    // sign-extended.
    UINT code = static_cast<unsigned char>(c);
    INT w = 0;
    GetCharWidth32A(dc_, code, code, &w);
    return w;
}

i32 GrCont::CharWidth(WCHAR c) {
    INT w = 0;
    GetCharWidth32W(dc_, c, c, &w);
    return w;
}

// Finds the shortest prefix, shorter than the whole string, whose width reaches w, and returns its
// length in n and its width in width. An empty text gives false, and w <= 0 gives true with n 0.
bool GrCont::CountCharsReachingWidth(const StringA& s, i32 w, i32* width, i32* n) {
    *width = 0;
    *n = 0;
    u32 len = s.Length();
    if (len == 0)
        return false;
    if (w <= 0)
        return true;
    auto W = [&](u32 k) { return TextWidthPrefix(s, static_cast<int>(k)); };
    if (W(len - 1) < w)
        return false;  // only the whole string could reach w
    i32 whole = W(len);
    // Proportional guess, then a walk. With five characters of 10 pixels and w = 25: W(4) = 40
    // reaches w, whole = 50, k = 5 * 25 / 50 = 2, W(2) = 20 falls short, and the walk up stops at
    // k = 3 with width 30.
    u32 k = whole > 0 ? static_cast<u32>((static_cast<u64>(len) * static_cast<u32>(w)) / static_cast<u32>(whole)) : 0;
    k = std::min(k, len);
    i32 wk = W(k);
    if (wk >= w) {
        // k cannot reach 0 here, since W(0) is 0 and w is positive.
        while (k > 0 && W(k - 1) >= w)
            --k;
        *n = static_cast<i32>(k);
        *width = W(k);
        return true;
    }
    // Because W(len - 1) reaches w, some prefix shorter than len is found before k gets to len.
    for (;;) {
        ++k;
        if (k >= len)
            return false;
        i32 wk2 = W(k);
        if (wk2 >= w) {
            *n = static_cast<i32>(k);
            *width = wk2;
            return true;
        }
    }
}

// Finds the last index whose prefix through it still fits, so that W(index + 1) <= w. It returns
// false for an empty text or when the first character alone is wider than w.
bool GrCont::LastCharFittingWidth(const StringA& s, i32 w, i32* width, i32* index) {
    *width = 0;
    *index = 0;
    i32 len = static_cast<i32>(s.Length());
    auto W = [&](i32 k) { return TextWidthPrefix(s, k); };
    if (len == 0 || w < W(1))
        return false;
    i32 whole = W(len);
    if (whole <= w) {
        // The whole text fits (this also covers a text of zero width, whose
        // estimate would divide by zero).
        *index = len - 1;
        *width = whole;
        return true;
    }
    // With five characters of 10 pixels and w = 27: whole = 50, i = 27 * 5 / 50 = 2, W(3) = 30 is
    // too wide, and the loop below steps back to i = 1, where W(2) = 20 fits.
    i32 i = static_cast<i32>((static_cast<i64>(w) * len) / whole);
    i = std::min(i, len - 1);
    i32 wi = W(i + 1);
    if (wi == w) {
        *index = i;
        *width = wi;
        return true;
    }
    if (wi < w) {
        // Moves on while the next character still fits.
        while (i + 1 < len && W(i + 2) <= w)
            ++i;
        *index = i;
        *width = W(i + 1);
        return true;
    }
    // Steps back until a prefix fits; the earlier W(1) check makes i = 0 the furthest it goes.
    do {
        --i;
        if (i < 0)
            return false;
    } while (W(i + 1) > w);
    *index = i;
    *width = W(i + 1);
    return true;
}

// ---- Text output -------------------------------------------------------------

void GrCont::TextOut(int x, int y, const StringA& s) { TextOutA(dc_, x, y, s.Text(), static_cast<int>(s.Length())); }
void GrCont::TextOut(int x, int y, const StringW& s) { TextOutW(dc_, x, y, s.Text(), static_cast<int>(s.Length())); }
void GrCont::TextOut(int x, int y, const char* s, int n) { TextOutA(dc_, x, y, s, n); }
void GrCont::TextOut(int x, int y, const char* s) { TextOutA(dc_, x, y, s, static_cast<int>(std::strlen(s))); }
void GrCont::TextOut(int x, int y, const WCHAR* s, int n) { TextOutW(dc_, x, y, s, n); }

void GrCont::TextOutScaled(const char* s, const Rectl& r) { TextOutScaled(s, r.left, r.top); }
void GrCont::TextOutScaled(const char* s, int x, int y) {
    // Both coordinates are multiplied by scale_, and the length comes from strlen.
    TextOutA(dc_, x * scale_, y * scale_, s, static_cast<int>(std::strlen(s)));
}
void GrCont::TextOutScaled(const char* s, int x, int y, int n) { TextOutA(dc_, x * scale_, y * scale_, s, n); }

void GrCont::TextOutClipped(int x, int y, const Rectl& r, const char* s, int n) {
    // ETO_CLIPPED cuts the output to r, and with no spacing array GDI uses the font's own
    // advances.
    ExtTextOutA(dc_, x, y, ETO_CLIPPED, &r, s, static_cast<UINT>(n), nullptr);
}
void GrCont::TextOutClipped(int x, int y, const Rectl& r, const char* s) {
    TextOutClipped(x, y, r, s, static_cast<int>(std::strlen(s)));
}

void GrCont::SetTextAlignLeftTop() { SetTextAlign(dc_, TA_LEFT | TA_TOP | TA_NOUPDATECP); }
void GrCont::SetTextAlignRight() { SetTextAlign(dc_, TA_RIGHT); }
void GrCont::SetTextAlignRightBottom() { SetTextAlign(dc_, TA_RIGHT | TA_BOTTOM); }
