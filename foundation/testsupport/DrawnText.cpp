/*
 * Draws a reference strip of text with the dialog control painter and searches pictures for an
 * exact pixel copy of it.
 */
#include "foundation/testsupport/DrawnText.h"

#include <algorithm>

#include "platform/core/ControlPaint.h"

pel::Surface DialogTextAsUnicode(const std::u16string& text, u32 background) {
    pel::Surface strip;
    strip.Resize(pel::ctl::TextWidthW(text.data(), text.size()), pel::ctl::LineHeight(), background);
    pel::ctl::TextW(strip, 0, 0, text.data(), text.size(), RGB(0, 0, 0));
    return strip;
}

// Tries every placement where the whole strip fits and leaves a placement at its first differing
// row; an empty strip, or one larger than the picture, is never found.
bool PictureHolds(const pel::Surface& picture, const pel::Surface& strip) {
    if (strip.width <= 0 || strip.height <= 0)
        return false;
    for (int y = 0; y + strip.height <= picture.height; ++y)
        for (int x = 0; x + strip.width <= picture.width; ++x) {
            bool same = true;
            for (int r = 0; r < strip.height && same; ++r)
                same = std::equal(strip.Row(r), strip.Row(r) + strip.width, picture.Row(y + r) + x);
            if (same)
                return true;
        }
    return false;
}
