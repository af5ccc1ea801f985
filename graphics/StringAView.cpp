/*
 * Measures a StringA's text in the bound context's DC, selecting the font only for the length of
 * each measurement through a GdiSelection. OnChanged stores the width of the whole text in
 * extent_. PrefixReaching and CharAtPixel use extent_ both as a bound and to guess a starting
 * prefix length, and TextWidth then measures prefixes one byte at a time until the guess is
 * corrected.
 */
#include "graphics/StringAView.h"

#include "foundation/Requirement.h"
#include "graphics/Selections.h"

StringAView::StringAView(GrCont* gc, CFont* font, const char* text, u32 capacity)
    : StringA(text, capacity), gc_(gc), font_(font) {
    // The text is measured at once, so extent_ is valid before any query runs.
    StringAView::OnChanged();
}

StringAView::StringAView(GrCont* gc, CFont* font, u32 capacity) : StringA(capacity), gc_(gc), font_(font) {
    StringAView::OnChanged();
}

StringAView::StringAView(GrCont* gc, CFont* font, const StringA& text) : StringA(text), gc_(gc), font_(font) {
    StringAView::OnChanged();
}

StringAView::StringAView(GrCont* gc, const StringA& text) : StringA(text), gc_(gc), font_(nullptr) {
    StringAView::OnChanged();
}

HGDIOBJ StringAView::FontHandle() { return font_ ? font_->GetHandle() : GetStockObject(DEFAULT_GUI_FONT); }

void StringAView::OnChanged() {
    GdiSelection select(*gc_, FontHandle());
    BOOL ok = GetTextExtentPoint32A(gc_->DC(), Text(), static_cast<int>(Length()), &extent_);
    Requirement(ok == TRUE, "SV_01");
}

i32 StringAView::TextWidth(u32 n) {
    GdiSelection select(*gc_, FontHandle());
    SIZE size{0, 0};
    BOOL ok = GetTextExtentPoint32A(gc_->DC(), Text(), static_cast<int>(n), &size);
    Requirement(ok == TRUE, "SV_02");
    return size.cx;
}

bool StringAView::PrefixReaching(u32 x, i32* width, u32* count) {
    if (x == 0) {
        *width = 0;
        *count = 0;
        return true;
    }
    if (extent_.cx <= 0 || x >= static_cast<u32>(extent_.cx))
        return false;
    u32 len = Length();
    // Proportional first guess: with 10 bytes 100 pixels wide and x = 35, n starts at 10 * 35 /
    // 100 = 3. The u64 product keeps len * x from overflowing.
    u32 n = static_cast<u32>(static_cast<u64>(len) * x / static_cast<u32>(extent_.cx));
    i32 w = TextWidth(n);
    if (w < static_cast<i32>(x)) {
        // Forward while the prefix is narrower than x.
        while (w < static_cast<i32>(x)) {
            ++n;
            if (n >= len)
                return false;  // only the whole text would reach x
            w = TextWidth(n);
        }
    } else {
        // Backward while the shorter prefix still reaches x.
        while (n > 0) {
            // Steps back one byte at a time and stops at the first prefix narrower than x, so the
            // result is the shortest prefix that reaches x.
            i32 shorter = TextWidth(n - 1);
            if (shorter < static_cast<i32>(x))
                break;
            --n;
            w = shorter;
        }
    }
    *width = w;
    *count = n;
    return true;
}

bool StringAView::CharAtPixel(u32 x, i32* right, u32* index) {
    u32 len = Length();
    if (len == 0)
        return false;
    // At or right of the whole width, the last character is taken, with the text's right edge.
    if (x >= static_cast<u32>(extent_.cx)) {
        *index = len - 1;
        *right = extent_.cx;
        return true;
    }
    i32 width = 0;
    u32 count = 0;
    if (!PrefixReaching(x, &width, &count)) {
        // x lies inside the last character.
        *index = len - 1;
        *right = extent_.cx;
        return true;
    }
    // A prefix exactly x pixels wide means x falls on the boundary after count bytes, so the
    // character starting there is returned, with x as the edge.
    if (width == static_cast<i32>(x)) {
        *index = count;
        *right = static_cast<i32>(x);
        return true;
    }
    if (count == 0)
        return false;  // the index would become negative
    // Otherwise the shortest prefix passing x ends with the character under x. With 8-pixel
    // characters and x = 20, count is 3 and width is 24, giving index 2 and right 24.
    Requirement(width > static_cast<i32>(x), "SV_00");
    *index = count - 1;
    *right = width;
    return true;
}
