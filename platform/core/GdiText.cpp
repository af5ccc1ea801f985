// Text of GDI: measuring and drawing with the font selected in a DC.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/FontEngine.h"
#include "platform/core/GdiMapping.h"

using namespace pel;

namespace {

// Upper bound, in device pixels, on the height (either sign) and the width handed to RealizeFont.
constexpr LONG kMaxFontPixels = 2048;

// The realised font of the DC's selected font at the DC's current scale.
FontInstance* FontOf(DeviceContext& dc) {
    FontObject* f = dc.state.font;
    if (!f)
        return nullptr;
    LONG h = f->logfont.lfHeight, w = f->logfont.lfWidth;
    // A nonzero logical height that scales to zero becomes one pixel, keeping its sign, so a tiny
    // request does not collapse to a zero height.
    LONG dh = LengthToDeviceY(dc.state, h);
    if (h != 0 && dh == 0)
        dh = h < 0 ? -1 : 1;
    // The sign of the logical height is kept whatever the mapping does: with a flipped y axis, h =
    // -12 may map to dh = 12, and this turns it back into -12.
    dh = h < 0 ? -std::abs(dh) : std::abs(dh);
    // Only a positive logical width is carried over; zero or negative widths realise with width 0.
    LONG dw = w > 0 ? std::abs(LengthToDeviceX(dc.state, w)) : 0;
    // The cache is keyed on the unclamped device sizes, so a request above kMaxFontPixels still
    // matches its stored key and is not realised again on each call.
    if (f->realized && f->realizedHeight == dh && f->realizedWidth == dw)
        return f->realized;
    LOGFONTA lf = f->logfont;
    // Sizes come from documents too: beyond kMaxFontPixels a glyph image
    // would be enormous, so the realisation stops there.
    lf.lfHeight = std::clamp<LONG>(dh, -kMaxFontPixels, kMaxFontPixels);
    lf.lfWidth = std::min<LONG>(dw, kMaxFontPixels);
    f->realized = RealizeFont(lf);
    f->realizedHeight = dh;
    f->realizedWidth = dw;
    return f->realized;
}

// Sums advances in device pixels. Units outside the surrogate range are measured as they are; a
// surrogate goes through CharacterAt, and a zero from it adds nothing, so a pair contributes one
// advance.
i32 Width(FontInstance& font, const char16_t* text, size_t n) {
    i32 w = 0;
    for (size_t i = 0; i < n; ++i) {
        const char16_t u = text[i];
        if (u < 0xD800 || u > 0xDFFF) {
            w += font.Advance(u);
        } else if (const char32_t c = CharacterAt(text, n, i)) {
            w += font.Advance(c);
        }
    }
    return w;
}

// Runs under the GDI lock taken by its callers. The width is the sum of advances converted back to
// logical units; the height is the font's tmHeight and does not depend on the text.
BOOL Extent(HDC handle, const char16_t* text, size_t n, SIZE* size) {
    DeviceContext* dc = LookUpDC(handle);
    if (!dc || !size)
        return FALSE;
    FontInstance* font = FontOf(*dc);
    if (!font)
        return FALSE;
    size->cx = LengthToLogicalX(dc->state, Width(*font, text, n));
    size->cy = LengthToLogicalY(dc->state, font->Metrics().tmHeight);
    return TRUE;
}

// Without a realisable font the bytes are decoded as code page 1252.
std::u16string FromAnsi(DeviceContext& dc, const char* text, size_t n) {
    FontInstance* font = FontOf(dc);
    return DecodeFontText(font ? font->CodePage() : 1252, text, n);
}

// Draws a glyph's coverage; the device rectangle it may have changed.
RECT DrawGlyph(Surface& s, const RECT& clip, const GlyphImage& g, i32 penX, i32 baseline, u32 colour, bool blend) {
    // The glyph's box starts g.left to the right of the pen and g.top above the baseline; only its
    // overlap with the clip is visited.
    i32 x0 = penX + g.left, y0 = baseline - g.top;
    i32 xa = std::max(x0, clip.left), xb = std::min(x0 + g.width, clip.right);
    i32 ya = std::max(y0, clip.top), yb = std::min(y0 + g.height, clip.bottom);
    // A glyph wholly outside the clip reports an empty rectangle.
    const RECT touched = xa < xb && ya < yb ? RECT{xa, ya, xb, yb} : RECT{0, 0, 0, 0};
    for (i32 y = ya; y < yb; ++y) {
        // Coverage rows are g.width bytes each, indexed from the glyph's own top-left corner.
        const u8* cov = g.coverage.data() + static_cast<size_t>(y - y0) * static_cast<size_t>(g.width);
        u32* row = s.Row(y);
        for (i32 x = xa; x < xb; ++x) {
            u32 a = cov[x - x0];
            if (a == 0)
                continue;
            // Without blending, coverage of 128 or more paints the text colour and less leaves the
            // pixel; with blending, full coverage paints directly.
            if (!blend || a == 255) {
                if (blend || a >= 128)
                    row[x] = colour;
                continue;
            }
            u32 d = row[x], out = 0;
            // Blends channels in bits 0-7, 8-15 and 16-23, rounding to nearest; bits 24-31 of the
            // result are zero. Example: source 255, destination 0, coverage 128 gives (32640 +
            // 127) / 255 = 128.
            for (int shift = 0; shift <= 16; shift += 8) {
                u32 dc = (d >> shift) & 0xFF, sc = (colour >> shift) & 0xFF;
                out |= ((sc * a + dc * (255 - a) + 127) / 255) << shift;
            }
            row[x] = out;
        }
    }
    return touched;
}

// Runs under the GDI lock taken by its callers. The steps are: advances, aligned origin, optional
// opaque rectangle, optional cell background, glyphs, optional underline, then one Drawn call for
// everything changed.
BOOL Draw(HDC handle, int x, int y, UINT options, const RECT* rect, const char16_t* text, size_t n, const INT* dx) {
    DeviceContext* dc = LookUpDC(handle);
    if (!dc)
        return FALSE;
    Surface* s = dc->Target();
    FontInstance* font = FontOf(*dc);
    // A missing font fails, but a DC without a surface succeeds with nothing drawn.
    if (!font)
        return FALSE;
    if (!s)
        return TRUE;
    const DcState& st = dc->state;
    const TEXTMETRICA& m = font->Metrics();
    // Advances are in device pixels: either the caller's dx values mapped through the DC or the
    // font's own.
    std::vector<i32> advances(n);
    if (dx) {
        for (size_t i = 0; i < n; ++i)
            advances[i] = LengthToDeviceX(st, dx[i]);
    } else {
        font->TextAdvances(text, n, advances.data());
    }
    i32 width = 0;
    for (size_t i = 0; i < n; ++i)
        width += advances[i];
    POINT ref = ToDevice(st, POINT{x, y});
    i32 left = ref.x, top = ref.y;
    // TA_CENTER's bits include TA_RIGHT's, so masking with TA_CENTER tells left, right and centre
    // apart. Example: a width of 101 moves the left edge 50 pixels left when centred.
    switch (st.textAlign & TA_CENTER) {
    case TA_RIGHT:
        left -= width;
        break;
    case TA_CENTER:
        left -= width / 2;
        break;
    default:
        break;
    }
    // TA_BASELINE's bits likewise include TA_BOTTOM's; top alignment leaves the reference as the
    // top of the cell.
    switch (st.textAlign & TA_BASELINE) {
    case TA_BOTTOM:
        top -= m.tmHeight;
        break;
    case TA_BASELINE:
        top -= m.tmAscent;
        break;
    default:
        break;
    }
    RECT clip = DrawableRect(*dc);
    RECT box{0, 0, 0, 0};
    if (rect)
        box = RectToDevice(st, *rect);
    // ETO_CLIPPED only narrows the clip when a rectangle is given.
    if ((options & ETO_CLIPPED) && rect)
        clip = Intersect(clip, box);
    RECT changed{0, 0, 0, 0};
    // The opaque rectangle is filled over its whole drawable part, independent of the text's
    // extent.
    if ((options & ETO_OPAQUE) && rect) {
        changed = Intersect(DrawableRect(*dc), box);
        FillDeviceRect(*s, changed, PixelFromColorref(st.bkColour));
    }
    // With nothing left to clip into, only the opaque rectangle, if any, is reported as changed.
    if (IsEmpty(clip)) {
        Drawn(*dc, changed);
        return TRUE;
    }
    // An opaque background fills the text cell: the summed advances wide and tmHeight tall.
    if (st.bkMode == OPAQUE) {
        const RECT cell = Intersect(clip, RECT{left, top, left + width, top + m.tmHeight});
        FillDeviceRect(*s, cell, PixelFromColorref(st.bkColour));
        changed = Bounding(changed, cell);
    }
    u32 colour = PixelFromColorref(st.textColour);
    i32 pen = left, baseline = top + m.tmAscent;
    for (size_t i = 0; i < n; ++i) {
        if (pen >= clip.right)
            break;
        // Glyphs whose pen lies far left of the clip are skipped; the margin of tmMaxCharWidth
        // plus tmHeight allows for glyphs that reach to the right of their pen.
        if (pen + m.tmMaxCharWidth + m.tmHeight > clip.left) {
            const char16_t u = text[i];
            const char32_t c = u < 0xD800 || u > 0xDFFF ? u : CharacterAt(text, n, i);
            if (c)  // the second unit of a pair has no glyph of its own
                changed = Bounding(changed, DrawGlyph(*s, clip, font->Glyph(c), pen, baseline, colour,
                                                       font->Antialiased()));
        }
        // The pen moves even for skipped glyphs and for the second unit of a pair, so positions
        // stay in step with advances.
        pen += advances[i];
    }
    if (st.font && st.font->logfont.lfUnderline) {
        // The underline: below the baseline by half the descent, as thick
        // as a sixteenth of the cell, across the advances.
        const i32 thickness = std::max<i32>(1, m.tmHeight / 16);
        // Example: tmHeight 16 and tmDescent 4 give a one-pixel line two pixels below the
        // baseline.
        const i32 y = baseline + std::max<i32>(1, m.tmDescent / 2);
        const RECT line = Intersect(clip, RECT{left, y, left + width, y + thickness});
        if (!IsEmpty(line)) {
            FillDeviceRect(*s, line, colour);
            changed = Bounding(changed, line);
        }
    }
    Drawn(*dc, changed);
    return TRUE;
}

// The mutex is recursive, so f may call entry points that take the lock again.
template <class F>
BOOL Locked(F f) {
    std::lock_guard<std::recursive_mutex> lock(GdiLock());
    return f();
}

// Calls f with the DC and its realised font under the lock; `failure` when
// either is missing.
template <class T, class F>
T WithFont(HDC handle, T failure, F f) {
    // FontOf may realise and cache a new font instance in the DC's font object, so it runs under
    // the lock.
    std::lock_guard<std::recursive_mutex> lock(GdiLock());
    DeviceContext* dc = LookUpDC(handle);
    FontInstance* font = dc ? FontOf(*dc) : nullptr;
    if (!font)
        return failure;
    return f(*dc, *font);
}

// Calls f with ANSI text turned into UTF-16 by the code page of the DC's
// font, under the lock; FALSE without the DC.
template <class F>
BOOL WithAnsi(HDC handle, const char* text, size_t n, F f) {
    // Decoding happens under the lock because FromAnsi realises the font; f then looks the DC up
    // again by handle.
    return Locked([&]() -> BOOL {
        DeviceContext* dc = LookUpDC(handle);
        if (!dc)
            return FALSE;
        std::u16string w = FromAnsi(*dc, text, n);
        return f(w);
    });
}

}  // namespace

BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, SIZE* size) {
    // A null text is accepted only with a zero count.
    if (count < 0 || (count > 0 && !text))
        return FALSE;
    return Locked([&] { return Extent(dc, text, static_cast<size_t>(count), size); });
}

BOOL GetTextExtentPoint32A(HDC handle, LPCSTR text, int count, SIZE* size) {
    if (count < 0 || (count > 0 && !text))
        return FALSE;
    // The extent is measured on the decoded units, whose count can differ from the byte count.
    return WithAnsi(handle, text, static_cast<size_t>(count),
                    [&](const std::u16string& w) { return Extent(handle, w.data(), w.size(), size); });
}

// Characters beyond U+FFFF are measured too (as the pair of units that
// stands for them measures).
BOOL GetCharWidth32W(HDC handle, UINT first, UINT last, INT* widths) {
    // widths must hold last - first + 1 entries; each code point is passed to Advance directly.
    if (!widths || last < first || last > 0x10FFFF)
        return FALSE;
    return WithFont(handle, BOOL{FALSE}, [&](DeviceContext& dc, FontInstance& font) -> BOOL {
        for (UINT c = first; c <= last; ++c)
            widths[c - first] = LengthToLogicalX(dc.state, font.Advance(static_cast<char32_t>(c)));
        return TRUE;
    });
}

// Each byte is decoded on its own with the font's code page; a byte that decodes to nothing is
// measured as the code unit of its own value.
BOOL GetCharWidth32A(HDC handle, UINT first, UINT last, INT* widths) {
    if (!widths || last < first || last > 0xFF)
        return FALSE;
    return WithFont(handle, BOOL{FALSE}, [&](DeviceContext& dc, FontInstance& font) -> BOOL {
        for (UINT c = first; c <= last; ++c) {
            char byte = static_cast<char>(c);
            std::u16string text = DecodeFontText(font.CodePage(), &byte, 1);
            char16_t u = text.empty() ? static_cast<char16_t>(c) : text[0];
            widths[c - first] = LengthToLogicalX(dc.state, font.Advance(u));
        }
        return TRUE;
    });
}

BOOL GetTextMetricsA(HDC handle, TEXTMETRICA* metrics) {
    if (!metrics)
        return FALSE;
    return WithFont(handle, BOOL{FALSE}, [&](DeviceContext& dc, FontInstance& font) -> BOOL {
        *metrics = font.Metrics();
        const DcState& s = dc.state;
        // Vertical metrics map through the y scale and horizontal ones through the x scale; other
        // fields are copied from the font unchanged.
        for (LONG* v : {&metrics->tmHeight, &metrics->tmAscent, &metrics->tmDescent, &metrics->tmInternalLeading,
                        &metrics->tmExternalLeading})
            *v = LengthToLogicalY(s, *v);
        for (LONG* v : {&metrics->tmAveCharWidth, &metrics->tmMaxCharWidth, &metrics->tmOverhang})
            *v = LengthToLogicalX(s, *v);
        return TRUE;
    });
}

// A null buffer returns the size including the terminator. Otherwise at most count - 1 bytes are
// copied plus a terminator, and the copied length is returned: a five-character name with count 4
// gives three bytes and returns 3. A count of zero or less writes nothing.
int GetTextFaceA(HDC handle, int count, LPSTR face) {
    return WithFont(handle, 0, [&](DeviceContext&, FontInstance& font) {
        const std::string& name = font.FaceName();
        if (!face)
            return static_cast<int>(name.size() + 1);
        if (count <= 0)
            return 0;
        size_t n = std::min(name.size(), static_cast<size_t>(count - 1));
        std::memcpy(face, name.data(), n);
        face[n] = 0;
        return static_cast<int>(n);
    });
}

BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count, const INT* dx) {
    if (count > 0 && !text)
        return FALSE;
    return Locked([&] { return Draw(dc, x, y, options, rect, text, count, dx); });
}

BOOL ExtTextOutA(HDC handle, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count, const INT* dx) {
    if (count > 0 && !text)
        return FALSE;
    // dx is indexed by decoded unit, not by input byte.
    return WithAnsi(handle, text, count, [&](const std::u16string& w) {
        return Draw(handle, x, y, options, rect, w.data(), w.size(), dx);
    });
}

BOOL TextOutW(HDC dc, int x, int y, LPCWSTR text, int count) {
    // The count is checked here because the UINT form has no negative values.
    if (count < 0)
        return FALSE;
    return ExtTextOutW(dc, x, y, 0, nullptr, text, static_cast<UINT>(count), nullptr);
}

BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int count) {
    if (count < 0)
        return FALSE;
    return ExtTextOutA(dc, x, y, 0, nullptr, text, static_cast<UINT>(count), nullptr);
}
