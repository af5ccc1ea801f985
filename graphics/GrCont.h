// The graphics context: every drawing call of the editor goes through a
// GrCont bound to one device context (a window's, or a memory DC for
// off-screen pixmaps). It keeps a stack of clip rectangles, the zoom
// (32 = 100 %), an optional isotropic mapping and the paint bracket.
#pragma once

#include "foundation/CriticalSection.h"
#include "foundation/ListAT.h"
#include "foundation/Rectl.h"
#include "foundation/StringA.h"
#include "win/gdi.h"
#include "win/user.h"

class ColourWithInverse;
class StringW;
class Window;
class FontFixedPitchArial;
class FontFixedPitch;

// A solid fill colour whose brush is made on its first fill; whoever owns
// the SolidBrush deletes the brush.
struct SolidBrush {
    COLORREF colour;
    HBRUSH brush = nullptr;
};

class GrCont {
public:
    explicit GrCont(Window& window);
    explicit GrCont(HWND window);
    // Shares the other context's window and DC without calling GetDC.
    GrCont(const GrCont& other);
    // A context over a DC that its caller manages, without GetDC (a memory
    // DC for off-screen drawing and tests; the window may be null).
    GrCont(HWND window, HDC dc);
    GrCont& operator=(const GrCont&) = delete;
    virtual ~GrCont();

    HDC DC() const { return dc_; }
    HWND WindowHandle() const { return window_; }
    bool Visible() const { return visible_ != 0; }
    i32 UnitsPerInch() const { return unitsPerInch_; }
    i32 Scale() const { return scale_; }

    // Paint bracket and device queries.
    void BeginPaint();
    void BeginPaintChecked(HWND h);
    void EndPaint();
    void ReleaseDC();
    i32 SaveDC();
    void RestoreDC();
    i32 HorzRes();
    i32 VertRes();
    const PAINTSTRUCT& PaintRecord() const { return paint_; }

    // Zoom, units and scale.
    i32 PointsToPixelsX(i32 points);
    i32 PointsToPixelsY(i32 points);
    void SetUnitsPerInch(i32 u);
    i32 PixelsToUnitsX(i32 v);
    i32 PixelsToUnitsY(i32 v);
    i32 SetScaleForLines(u32 n);
    void SetMapModeText();

    // Clip stack.
    void PushClip(const Rectl& r);
    void PopClip();
    size_t ClipDepth() const;

    // Block transfers; this context is the source.
    void BlitToRect(i32 xs, i32 ys, GrCont& dst, i32 l, i32 t, i32 r, i32 b);
    void BlitTo(i32 xs, i32 ys, GrCont& dst, i32 x, i32 y, i32 w, i32 h);
    void StretchTo(i32 xs, i32 ys, i32 ws, i32 hs, GrCont& dst, i32 x, i32 y, i32 w, i32 h);
    void InvertRect(int l, int t, int r, int b);
    void InvertRect(const Rectl& r);

    // Lines and pixels with the selected pen.
    void DrawLine(i32 x1, i32 y1, i32 x2, i32 y2);
    void MoveTo(i32 x, i32 y);
    void LineTo(i32 x, i32 y);
    void SetPixel(i32 x, i32 y, COLORREF c);
    void SetPixelRef(i32 x, i32 y, const COLORREF* c);

    // Fills (right and bottom edges excluded).
    void FillRect(const Rectl& r, SolidBrush& b);
    void FillRect(const Rectl& r, const ColourWithInverse& c);
    void FillRectScaled(const Rectl& r, SolidBrush& b);
    void FillRectLightGrey(const Rectl& r);
    void FillRectWindowColour(const Rectl& r);

    // Measuring in the selected font.
    void TextExtent(const char* s, int n, int* cx, int* cy);
    void TextExtent(const WCHAR* s, int n, int* cx, int* cy);
    void TextExtent(const char* s, u16 n, u16* cx, u16* cy);
    void TextExtent(const WCHAR* s, u16 n, u16* cx, u16* cy);
    i32 TextWidth(const char* s, int n);
    i32 TextWidth(const WCHAR* s, int n);
    i32 TextWidthPrefix(const StringA& s, int n);
    i32 TextWidth(const StringA& s);
    i32 TextWidthPrefix(const StringW& s, int n);
    i32 TextWidth(const StringW& s);
    i32 CharWidth(char c);
    i32 CharWidth(WCHAR c);
    bool CountCharsReachingWidth(const StringA& s, i32 w, i32* width, i32* n);
    bool LastCharFittingWidth(const StringA& s, i32 w, i32* width, i32* index);

    // Text output at the current alignment.
    void TextOut(int x, int y, const StringA& s);
    void TextOut(int x, int y, const StringW& s);
    void TextOut(int x, int y, const char* s, int n);
    void TextOut(int x, int y, const char* s);
    void TextOut(int x, int y, const WCHAR* s, int n);
    void TextOutScaled(const char* s, const Rectl& r);
    void TextOutScaled(const char* s, int x, int y);
    void TextOutScaled(const char* s, int x, int y, int n);
    void TextOutClipped(int x, int y, const Rectl& r, const char* s, int n);
    void TextOutClipped(int x, int y, const Rectl& r, const char* s);
    void SetTextAlignLeftTop();
    void SetTextAlignRight();
    void SetTextAlignRightBottom();

    // Font factories using this context's scale; the caller owns the font.
    FontFixedPitchArial* NewFontFixedPitchArial(i32 size);
    FontFixedPitchArial* NewFontFixedPitchArialForRect(const Rectl& r);
    FontFixedPitch* NewFontFixedPitchForRect(const Rectl& r);

    // Zoom in 1/32 (32 = 100 %), written directly by the context's owner.
    i32 zoom = 32;

protected:
    HWND window_ = nullptr;
    HDC savedDc_ = nullptr;
    HDC dc_ = nullptr;

private:
    void SelectTopClip();

    u8 mappingChanged_ = 0;
    u8 visible_ = 1;
    i32 oldMapMode_ = MM_TEXT;
    i32 unitsPerInch_ = 0;
    i32 scale_ = 0;
    PAINTSTRUCT paint_{};
    ListATOwn<Rectl> clips_;  // newest last; each already intersected with the one below
};

// Holds documentLock and a pushed clip rectangle for its lifetime.
class GrContClipGuard {
public:
    GrContClipGuard(GrCont& gc, const Rectl& r);
    ~GrContClipGuard();
    GrContClipGuard(const GrContClipGuard&) = delete;
    GrContClipGuard& operator=(const GrContClipGuard&) = delete;
    bool IsVisible() const { return context_->Visible(); }

private:
    GrCont* context_;
    CriticalSection* lock_;
};

// The main window's context, published by the workbench (null before).
extern GrCont* sharedGrCont;
// Publishes the shared context (null withdraws it) and installs the painter
// that shows failed Requirement reports on it.
void SetSharedGrCont(GrCont* gc);
// Paints a report line in red at the top left of the shared context, if
// there is one, restoring the DC's map mode, font and colours.
void PaintRequirementReport(const char* line);
