/*
 * Tests text measurement and drawing through GDI calls, both with a synthetic test face whose
 * metrics follow fixed rules and with real face names that resolve to Liberation fonts. Each test
 * builds a MemoryCanvas, selects a font through FontScope, draws or measures, and reads back
 * metrics or pixels. Pixel checks rely on a white canvas and the default black text colour, so
 * grids and counts compare against 0xFFFFFF and 0. Later tests cover fallback faces for missing
 * characters, opaque boxes and alignment, clipping, the ANSI code page, mapping-mode scaling,
 * glyph quality, window surfaces and bad arguments.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/core/GdiObjects.h"
#include "platform/core/Surface.h"
#include "platform/tests/GdiTestSupport.h"
#include "win/gdi.h"

namespace {

// Escapement, orientation, italic, underline and strike-out stay zero. The rest is passed through
// to CreateFontA, where a positive height asks for the cell height and a negative one asks for the
// character height.
HFONT Font(int height, int width, const char* face, int weight = FW_NORMAL, DWORD quality = DEFAULT_QUALITY,
           DWORD pitch = VARIABLE_PITCH, DWORD charset = ANSI_CHARSET) {
    return CreateFontA(height, width, 0, 0, weight, 0, 0, 0, charset, OUT_DEVICE_PRECIS, CLIP_DEFAULT_PRECIS, quality,
                       pitch, face);
}

// Selects a font into a canvas for the test's lifetime.
struct FontScope {
    // The destructor puts the old object back before deleting the font. A FontScope must be
    // declared after its canvas so that it ends first, while the DC still exists.
    FontScope(HDC d, HFONT f) : dc(d), font(f), previous(SelectObject(d, f)) {}
    ~FontScope() {
        SelectObject(dc, previous);
        DeleteObject(font);
    }
    HDC dc;
    HFONT font;
    HGDIOBJ previous;
};

// The length is counted up to the terminating zero. On failure, the EXPECT records the error and
// the zeroed size makes the result 0.
int Width(HDC dc, const char16_t* s) {
    SIZE size{};
    EXPECT_TRUE(GetTextExtentPoint32W(dc, s, static_cast<int>(std::char_traits<char16_t>::length(s)), &size));
    return size.cx;
}

TEST(GdiTestFace, FollowsItsFormula) {
    struct Case {
        int height, width, weight;
        const char16_t* text;
        int cx, cy, ascent, aveWidth;
    };
    // In the table, 12 and -12 give the same cell, bold adds one pixel per character (24 becomes
    // 28 for four letters), height 0 gives a 16-pixel cell, and the ascent is three quarters of
    // the height in every row (12→9, 20→15, 16→12).
    const Case cases[] = {
        {12, 0, FW_NORMAL, u"CEAG", 5 + 7 + 3 + 9, 12, 9, 6},
        {-12, 0, FW_NORMAL, u"CEAG", 24, 12, 9, 6},
        {12, 0, FW_BOLD, u"CEAG", 28, 12, 9, 7},
        {20, 4, FW_NORMAL, u"A", 1, 20, 15, 4},  // max(1, 4 + 1 - 4)
        {0, 0, FW_NORMAL, u"H", 4, 16, 12, 8},   // 72 mod 8 = 0: 8 + 0 - 4
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.height << "/" << c.width << "/" << c.weight);
        // A fresh canvas and font for each case means no selection carries over between cases.
        MemoryCanvas canvas(4, 4);
        FontScope f(canvas.dc, Font(c.height, c.width, "Pelmaret Test Face", c.weight));
        SIZE size{};
        ASSERT_TRUE(GetTextExtentPoint32W(canvas.dc, c.text, static_cast<int>(std::char_traits<char16_t>::length(c.text)),
                                          &size));
        EXPECT_EQ(size.cx, c.cx);
        EXPECT_EQ(size.cy, c.cy);
        TEXTMETRICA tm{};
        ASSERT_TRUE(GetTextMetricsA(canvas.dc, &tm));
        EXPECT_EQ(tm.tmHeight, c.cy);
        EXPECT_EQ(tm.tmAscent, c.ascent);
        EXPECT_EQ(tm.tmDescent, c.cy - c.ascent);
        EXPECT_EQ(tm.tmAveCharWidth, c.aveWidth);
    }
}

TEST(GdiTestFace, DrawsBoxesFromTheTopToTheBaseline) {
    MemoryCanvas canvas(30, 16);
    FontScope f(canvas.dc, Font(12, 0, "Pelmaret Test Face"));
    SetBkMode(canvas.dc, TRANSPARENT);
    // 'C' advances 5: box columns 0..3; ' ' draws nothing; 'G' advances 9.
    ASSERT_TRUE(TextOutW(canvas.dc, 0, 0, u"C G", 3));
    int spaceAdvance = Width(canvas.dc, u" ");
    // With ascent 9, the boxes cover rows 0..8, so row 9 is the baseline.
    auto grid = canvas.Grid({{0xFFFFFF, '.'}, {0x000000, '#'}});
    EXPECT_EQ(grid[0].substr(0, 5), "####.");
    EXPECT_EQ(grid[8].substr(0, 5), "####.");
    EXPECT_EQ(grid[9], std::string(30, '.'));  // the baseline row and below stay empty
    // The box for 'C' inks 4 of its 5 advance columns, so each box is one column narrower than its
    // advance; 'G' starts after 5 plus the space's advance and inks 8 of its 9 columns.
    int g = 5 + spaceAdvance;
    EXPECT_EQ(grid[4].substr(static_cast<size_t>(g), 9), "########.");
    EXPECT_EQ(grid[4].substr(5, static_cast<size_t>(spaceAdvance)), std::string(static_cast<size_t>(spaceAdvance), '.'));
}

// An underlined font draws a line under its text: one row (12 / 16 rounds
// to 0, so 1 thick) at the baseline 9 plus half the descent 3, that is row
// 10, across the advances 'C' 5 + ' ' + 'G' 9; clipped like the glyphs.
TEST(GdiTestFace, AnUnderlinedFontDrawsOneRowUnderTheAdvances) {
    struct Case {
        BYTE underline;
        int clipRight;
        int lastInk;  // the last column of row 10 drawn; -1: none
    };
    MemoryCanvas probe(4, 4);
    FontScope measure(probe.dc, Font(12, 0, "Pelmaret Test Face"));
    // The width of "C G" is measured once on a separate probe, so the expected underline length
    // does not depend on the canvas under test.
    const int width = Width(probe.dc, u"C G");
    // Without underline, row 10 stays empty. With a 30-wide clip, the line covers columns
    // 0..width-1. A clip right edge of 7 is exclusive, so ink stops at column 6.
    const Case cases[] = {{0, 30, -1}, {1, 30, width - 1}, {1, 7, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.underline) << " clip " << c.clipRight);
        MemoryCanvas canvas(30, 16);
        FontScope f(canvas.dc, CreateFontA(12, 0, 0, 0, FW_NORMAL, 0, c.underline, 0, ANSI_CHARSET, OUT_DEVICE_PRECIS,
                                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH, "Pelmaret Test Face"));
        SetBkMode(canvas.dc, TRANSPARENT);
        const RECT clip{0, 0, c.clipRight, 16};
        ASSERT_TRUE(ExtTextOutW(canvas.dc, 0, 0, ETO_CLIPPED, &clip, u"C G", 3, nullptr));
        auto grid = canvas.Grid({{0xFFFFFF, '.'}, {0x000000, '#'}});
        // lastInk -1 gives zero '#' and thirty '.'; lastInk 6 gives seven '#' and twenty-three
        // '.'.
        const std::string expected =
            std::string(size_t(c.lastInk + 1), '#') + std::string(size_t(30 - c.lastInk - 1), '.');
        EXPECT_EQ(grid[10], expected);
        // Empty rows 9 and 11 prove the line is exactly one row thick.
        EXPECT_EQ(grid[9], std::string(30, '.'));
        EXPECT_EQ(grid[11], std::string(30, '.'));
    }
}

// For each face, the cell height and the average width follow the request, and ascent plus descent
// fill the cell.
TEST(GdiText, RealFaceHonoursHeightAndWidth) {
    MemoryCanvas canvas(4, 4);
    const char* faces[] = {"Arial", "Times New Roman", "Courier New", "MS Sans Serif"};
    for (const char* face : faces) {
        SCOPED_TRACE(face);
        FontScope f(canvas.dc, Font(12, 6, face));
        TEXTMETRICA tm{};
        ASSERT_TRUE(GetTextMetricsA(canvas.dc, &tm));
        EXPECT_EQ(tm.tmHeight, 12);
        EXPECT_EQ(tm.tmAveCharWidth, 6);
        EXPECT_EQ(tm.tmAscent + tm.tmDescent, 12);
    }
    // A negative height is the character height: the cell is taller.
    FontScope f(canvas.dc, Font(-20, 0, "Arial"));
    TEXTMETRICA tm{};
    ASSERT_TRUE(GetTextMetricsA(canvas.dc, &tm));
    EXPECT_GT(tm.tmHeight, 20);
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 20);
}

TEST(GdiText, FaceNamesResolveToTheirTwinsAndFixedPitchPicksMonospace) {
    struct Case {
        const char* face;
        DWORD pitch;
        const char* resolved;
    };
    const Case cases[] = {
        {"Arial", VARIABLE_PITCH, "Liberation Sans"},
        {"MS Sans Serif", VARIABLE_PITCH, "Liberation Sans"},
        {"Times New Roman", VARIABLE_PITCH, "Liberation Serif"},
        {"Courier New", VARIABLE_PITCH, "Liberation Mono"},
        {"MS Sans Serif", FIXED_PITCH, "Liberation Mono"},
        {"Arial", FIXED_PITCH, "Liberation Mono"},
    };
    MemoryCanvas canvas(4, 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        // Each case selects a new font into the same canvas; the previous case's FontScope has
        // already restored the DC and deleted its font.
        FontScope f(canvas.dc, Font(-14, 0, c.face, FW_NORMAL, DEFAULT_QUALITY, c.pitch));
        char name[64] = {};
        GetTextFaceA(canvas.dc, sizeof name, name);
        EXPECT_STREQ(name, c.resolved);
        // Only the mono face gives 'i' and 'W' the same advance, so the comparison must hold
        // exactly when the resolved face is Liberation Mono; fixed pitch forces mono even for
        // Arial.
        EXPECT_EQ(Width(canvas.dc, u"i") == Width(canvas.dc, u"W"), std::strcmp(c.resolved, "Liberation Mono") == 0);
    }
    // The stock font is selected without a FontScope, so nothing deletes it.
    SelectObject(canvas.dc, GetStockObject(DEFAULT_GUI_FONT));
    char name[64] = {};
    GetTextFaceA(canvas.dc, sizeof name, name);
    EXPECT_STREQ(name, "Liberation Sans");
}

TEST(GdiText, AdvancesAreWholePixelsThatAddUp) {
    MemoryCanvas canvas(4, 4);
    // Both qualities must give the same whole-pixel advances.
    for (DWORD quality : {DWORD{DEFAULT_QUALITY}, DWORD{ANTIALIASED_QUALITY}}) {
        FontScope f(canvas.dc, Font(-15, 0, "Times New Roman", FW_BOLD, quality));
        const char16_t* text = u"AVAWAY To. fifi";
        int sum = 0;
        // Each prefix must measure the running sum of its character widths, so pairs such as "AV",
        // "To" and "fi" are not drawn closer together.
        for (const char16_t* p = text; *p; ++p) {
            INT w = 0;
            ASSERT_TRUE(GetCharWidth32W(canvas.dc, *p, *p, &w));
            sum += w;
            std::u16string prefix(text, static_cast<size_t>(p - text + 1));
            EXPECT_EQ(Width(canvas.dc, prefix.c_str()), sum);  // no kerning
        }
        SIZE ab{}, a{};
        GetTextExtentPoint32A(canvas.dc, "AB", 2, &ab);
        INT wa = 0, wb = 0;
        GetCharWidth32A(canvas.dc, 'A', 'A', &wa);
        GetCharWidth32A(canvas.dc, 'B', 'B', &wb);
        EXPECT_EQ(ab.cx, wa + wb);
        // An empty string succeeds and measures 0.
        EXPECT_TRUE(GetTextExtentPoint32A(canvas.dc, "", 0, &a));
        EXPECT_EQ(a.cx, 0);
        // The A form takes the byte unsigned: 0xE9 is e acute.
        INT e1 = 0, e2 = 0;
        GetCharWidth32A(canvas.dc, 0xE9, 0xE9, &e1);
        GetCharWidth32W(canvas.dc, 0x00E9, 0x00E9, &e2);
        EXPECT_EQ(e1, e2);
    }
}

// Characters Liberation Serif lacks come from a fallback face: none draws as
// the missing-character glyph (that of U+0378, which no font has), the
// whole text draws exactly as its characters drawn one by one at the widths
// of the prefixes before them, and a surrogate pair measures and draws as one
// character.
TEST(GdiText, MissingCharactersComeFromAFallbackFace) {
    // The last character lies beyond U+FFFF, so it takes two UTF-16 units.
    const std::u16string text = u"Привет 你好 \U0001D538";
    const int kHeight = 48;
    // Each call selects its own font, so every canvas draws with the same face. Transparent mode
    // stops pieces drawn side by side from painting background over their neighbours' ink.
    auto draw = [](MemoryCanvas& canvas, int x, const char16_t* units, int n) {
        FontScope f(canvas.dc, Font(-32, 0, "Liberation Serif"));
        SetBkMode(canvas.dc, TRANSPARENT);
        EXPECT_TRUE(TextOutW(canvas.dc, x, 4, units, n));
    };
    // The font's missing-character glyph (Liberation's is nearly blank).
    MemoryCanvas box(64, kHeight);
    draw(box, 8, u"\u0378", 1);

    MemoryCanvas measure(4, 4);
    FontScope f(measure.dc, Font(-32, 0, "Liberation Serif"));
    // extent(n) measures the first n UTF-16 units with the font kept on the measure canvas.
    auto extent = [&](size_t units) {
        SIZE size{};
        EXPECT_TRUE(GetTextExtentPoint32W(measure.dc, text.data(), static_cast<int>(units), &size));
        return static_cast<int>(size.cx);
    };
    // The same text is drawn three ways: whole with TextOutW, piece by piece, and whole with
    // ExtTextOutW without an advance array.
    MemoryCanvas whole(560, kHeight), pieces(560, kHeight), ext(560, kHeight);
    draw(whole, 0, text.data(), static_cast<int>(text.size()));
    {
        FontScope g(ext.dc, Font(-32, 0, "Liberation Serif"));
        SetBkMode(ext.dc, TRANSPARENT);
        EXPECT_TRUE(ExtTextOutW(ext.dc, 0, 4, 0, nullptr, text.data(), static_cast<UINT>(text.size()), nullptr));
    }
    int sum = 0;
    for (size_t i = 0; i < text.size();) {
        const bool pair = text[i] >= 0xD800 && text[i] <= 0xDBFF;
        const size_t units = pair ? 2 : 1;
        // For example, U+1D538 is stored as D835 DD38: (0x35 << 10) is 0xD400, plus 0x138 gives
        // 0xD538, and adding 0x10000 gives 0x1D538.
        const UINT c = pair ? 0x10000 + ((text[i] - 0xD800u) << 10) + (text[i + 1] - 0xDC00u) : text[i];
        SCOPED_TRACE(testing::Message() << "U+" << std::hex << c);
        // The extent before each character must equal the widths summed so far.
        EXPECT_EQ(extent(i), sum);
        INT w = 0;
        ASSERT_TRUE(GetCharWidth32W(measure.dc, c, c, &w));
        EXPECT_GT(w, 0);
        if (pair) {
            EXPECT_EQ(extent(i + 1), sum + w);  // the whole advance on the first unit
        }
        sum += w;
        EXPECT_EQ(extent(i + units), sum);
        // Each piece is drawn at its prefix extent, so the pieces canvas matches the whole text
        // only if the advances add up.
        draw(pieces, extent(i), text.data() + i, static_cast<int>(units));
        // Spaces draw no ink, so they are not compared with the missing-character box.
        if (c != ' ') {
            MemoryCanvas alone(64, kHeight);
            draw(alone, 8, text.data() + i, static_cast<int>(units));
            EXPECT_GT(alone.CountNot(0xFFFFFF), 0);
            EXPECT_NE(alone.Pixels(), box.Pixels()) << "drawn as the missing-character box";
        }
        i += units;
    }
    EXPECT_EQ(whole.Pixels(), pieces.Pixels());
    EXPECT_EQ(whole.Pixels(), ext.Pixels());
}

TEST(GdiText, OpaqueTextFillsExactlyItsBox) {
    struct Case {
        UINT align;
        int x, y;
    };
    // The cases are a top-left anchor at the origin, a right anchor at x 100, and a right-bottom
    // anchor at (100, 40).
    const Case cases[] = {{TA_LEFT | TA_TOP, 0, 0}, {TA_RIGHT, 100, 0}, {TA_RIGHT | TA_BOTTOM, 100, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align);
        MemoryCanvas canvas(120, 50, 0x00FF00);
        FontScope f(canvas.dc, Font(-16, 0, "Arial"));
        SetBkColor(canvas.dc, 0xFFFFFF);
        SetTextColor(canvas.dc, 0x000000);
        SetBkMode(canvas.dc, OPAQUE);
        SetTextAlign(canvas.dc, c.align);
        SIZE size{};
        GetTextExtentPoint32A(canvas.dc, "AB", 2, &size);
        ASSERT_TRUE(TextOutA(canvas.dc, c.x, c.y, "AB", 2));
        // TA_LEFT and TA_TOP are zero, so only TA_RIGHT and TA_BOTTOM move the box. For example, x
        // 100 with cx 20 gives columns 80..99.
        int left = (c.align & TA_RIGHT) ? c.x - size.cx : c.x;
        int top = (c.align & TA_BOTTOM) ? c.y - size.cy : c.y;
        auto px = canvas.Pixels();
        int inside = 0, black = 0;
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 120; ++x) {
                COLORREF p = px[static_cast<size_t>(y * 120 + x)];
                bool in = x >= left && x < left + size.cx && y >= top && y < top + size.cy;
                if (!in) {
                    EXPECT_EQ(p, 0x00FF00u) << x << "," << y;
                }
                // The white background differs from the green fill, so a fully painted box changes
                // all cx × cy pixels.
                inside += in && p != 0x00FF00;
                black += p == 0;
            }
        EXPECT_EQ(inside, size.cx * size.cy);  // the whole box is painted
        EXPECT_GT(black, 10);                  // and the glyphs are there
    }
}

TEST(GdiText, AnsiTextUsesTheCodePageAndClippingHoldsToTheRectangle) {
    MemoryCanvas a(40, 30), w(40, 30);
    FontScope fa(a.dc, Font(-20, 0, "Arial"));
    FontScope fw(w.dc, Font(-20, 0, "Arial"));
    const char euro = static_cast<char>(0x80);
    ASSERT_TRUE(TextOutA(a.dc, 2, 2, &euro, 1));
    ASSERT_TRUE(TextOutW(w.dc, 2, 2, u"\u20AC", 1));
    // The A call must map byte 0x80 through the code page to the same glyph that the W call draws
    // for U+20AC.
    EXPECT_EQ(a.Pixels(), w.Pixels());
    EXPECT_GT(a.CountNot(0xFFFFFF), 10);

    MemoryCanvas c(40, 30);
    FontScope fc(c.dc, Font(-20, 0, "Arial"));
    // Right and bottom are exclusive, so ink may fall only in columns 5..11 and rows 5..14,
    // although "WWW" starts at the origin.
    RECT r{5, 5, 12, 15};
    ASSERT_TRUE(ExtTextOutA(c.dc, 0, 0, ETO_CLIPPED, &r, "WWW", 3, nullptr));
    auto px = c.Pixels();
    int changed = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            if (px[static_cast<size_t>(y * 40 + x)] != 0xFFFFFF) {
                ++changed;
                EXPECT_TRUE(x >= 5 && x < 12 && y >= 5 && y < 15) << x << "," << y;
            }
    EXPECT_GT(changed, 0);
}

TEST(GdiText, FontsScaleWithTheMappingMode) {
    MemoryCanvas canvas(4, 4);
    FontScope f(canvas.dc, Font(-120, 0, "Pelmaret Test Face"));  // 120 units = 16 pixels at 720/inch
    // 720 logical units map to 96 pixels, so the 120-unit height becomes 16 pixels, while the
    // metrics come back in logical units.
    SetMapMode(canvas.dc, MM_ISOTROPIC);
    SetWindowExtEx(canvas.dc, 720, 720, nullptr);
    SetViewportExtEx(canvas.dc, 96, 96, nullptr);
    TEXTMETRICA tm{};
    ASSERT_TRUE(GetTextMetricsA(canvas.dc, &tm));
    EXPECT_EQ(tm.tmHeight, 120);
    SIZE size{};
    GetTextExtentPoint32W(canvas.dc, u"H", 1, &size);  // 4 device pixels
    // An 'H' 4 pixels wide converts back as 4 × 720 / 96 = 30 logical units.
    EXPECT_EQ(size.cx, 30);
}

TEST(GdiText, QualityPicksGreyscaleOrBiLevelGlyphs) {
    for (DWORD quality : {DWORD{DEFAULT_QUALITY}, DWORD{PROOF_QUALITY}, DWORD{ANTIALIASED_QUALITY}}) {
        SCOPED_TRACE(quality);
        MemoryCanvas canvas(60, 30);
        FontScope f(canvas.dc, Font(-20, 0, "Times New Roman", FW_NORMAL, quality));
        ASSERT_TRUE(TextOutA(canvas.dc, 1, 1, "Ragw", 4));
        int black = 0, grey = 0;
        for (COLORREF p : canvas.Pixels()) {
            black += p == 0;
            grey += p != 0 && p != 0xFFFFFF;
        }
        EXPECT_GT(black, 20);
        // Default and proof quality give only pure black and white pixels; only antialiased
        // quality adds grey.
        EXPECT_EQ(grey > 0, quality == ANTIALIASED_QUALITY);
    }
}

TEST(GdiTestFace, DrawsTheSameOnWindowSurfacesAndBitmaps) {
    pel::Surface surface;
    surface.Resize(40, 16, 0xFFFFFF);
    // A DC over a pel::Surface, as a window uses, is drawn side by side with a bitmap DC using the
    // same font and calls; the default opaque mode paints the 0x00FFFF background on both.
    HDC window = pel::CreateSurfaceDC(&surface, nullptr);
    MemoryCanvas canvas(40, 16);
    for (HDC dc : {window, canvas.dc}) {
        HFONT font = Font(-12, 0, "Pelmaret Test Face", FW_BOLD);
        HGDIOBJ old = SelectObject(dc, font);
        SetBkColor(dc, 0x00FFFF);
        ASSERT_TRUE(TextOutW(dc, 3, 2, u"Ab c", 4));
        SelectObject(dc, old);
        DeleteObject(font);
    }
    std::vector<COLORREF> fromWindow;
    // Surface pixels use their own format, so each is converted to a COLORREF before comparison.
    for (u32 p : surface.pixels)
        fromWindow.push_back(pel::ColorrefFromPixel(p));
    EXPECT_EQ(fromWindow, canvas.Pixels());
    EXPECT_GT(canvas.CountNot(0xFFFFFF), 0);
    pel::DestroySurfaceDC(window);
}

TEST(GdiText, BadArgumentsFailCleanly) {
    MemoryCanvas canvas(4, 4);
    {
        // An absurd size (a damaged document) is realised at the size limit.
        FontScope f(canvas.dc, Font(-2000000000, 2000000000, "Arial"));
        TEXTMETRICA tm{};
        ASSERT_TRUE(GetTextMetricsA(canvas.dc, &tm));
        EXPECT_LE(tm.tmHeight, 4096);
        EXPECT_TRUE(TextOutA(canvas.dc, 0, 0, "W", 1));
    }
    SIZE size{};
    // Each of these calls must fail: a null string with a count, a null DC, a negative count, a
    // reversed range, and a range past 255 for the A form. None may draw, so the canvas stays all
    // white.
    EXPECT_FALSE(GetTextExtentPoint32A(canvas.dc, nullptr, 3, &size));
    EXPECT_FALSE(GetTextExtentPoint32W(nullptr, u"a", 1, &size));
    EXPECT_FALSE(TextOutA(canvas.dc, 0, 0, "a", -1));
    INT w[2];
    EXPECT_FALSE(GetCharWidth32A(canvas.dc, 'b', 'a', w));
    EXPECT_FALSE(GetCharWidth32A(canvas.dc, 0, 256, w));
    EXPECT_EQ(canvas.CountNot(0xFFFFFF), 0);
}

}  // namespace
