// Letters for the generated pictures, rendered by the platform layer's own
// text drawing (FreeType through GDI) into a scratch surface and cut to
// their ink, so that callers can centre them exactly.
#pragma once

#include <cstring>

#include "platform/core/Surface.h"
#include "tools/images/Canvas.h"
#include "win/gdi.h"

namespace art {

struct Font {
    const char* face;
    int height;  // character height in pixels
    bool bold = false;
    bool italic = false;
};

// The ink of the text, smoothed, trimmed to the pixels it covers; empty
// when the text draws nothing.
inline Mask TextMask(const char* text, const Font& font) {
    const int w = font.height * 2 * static_cast<int>(std::strlen(text)) + 8, h = font.height * 2 + 8;
    pel::Surface s;
    s.Resize(w, h, 0xFFFFFF);
    HDC dc = pel::CreateSurfaceDC(&s, nullptr);
    HFONT f = CreateFontA(-font.height, 0, 0, 0, font.bold ? FW_BOLD : 400, font.italic ? 1 : 0, 0, 0, 0, 0, 0,
                          ANTIALIASED_QUALITY, 0, font.face);
    HGDIOBJ old = SelectObject(dc, f);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, 0x000000);
    TextOutA(dc, 4, 4, text, static_cast<int>(std::strlen(text)));
    SelectObject(dc, old);
    DeleteObject(f);
    pel::DestroySurfaceDC(dc);

    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if ((s.Row(y)[x] & 0xFF) != 0xFF) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    Mask m;
    if (x1 < 0)
        return m;
    m.width = x1 - x0 + 1;
    m.height = y1 - y0 + 1;
    m.alpha.resize(static_cast<size_t>(m.width * m.height));
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x)
            m.alpha[static_cast<size_t>(y * m.width + x)] = static_cast<u8>(255 - (s.Row(y0 + y)[x0 + x] & 0xFF));
    return m;
}

// The text's ink centred on (cx, cy).
inline void CentredText(Canvas& c, const char* text, const Font& font, double cx, double cy, Rgb colour) {
    Mask m = TextMask(text, font);
    c.Paint(m, std::floor(cx - m.width / 2.0), std::floor(cy - m.height / 2.0), colour);
}

}  // namespace art
