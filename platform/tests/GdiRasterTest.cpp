/*
 * Tests the raster side of GDI on small memory canvases: rectangle fills, thin and wide lines,
 * blits, isotropic mapping, saving DC state, object lifetimes and surface DCs. Each test draws
 * through the Win32 calls on a MemoryCanvas's dc and then counts, reads or prints pixels; a fresh
 * canvas is taken to be white unless a colour is given. COLORREF values are 0x00BBGGRR, so kRed is
 * 0x0000FF.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/core/GdiObjects.h"
#include "platform/core/Surface.h"
#include "platform/tests/GdiTestSupport.h"
#include "win/gdi.h"

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kRed = 0x0000FF;

// changed is how many pixels should differ from white after the fill.
struct FillCase {
    const char* name;
    RECT clip;  // empty: no clip
    RECT fill;
    int changed;
};

// Right and bottom are exclusive: {2,3,5,4} covers x 2..4 on row 3, so 3 pixels. Inverted and
// zero-width rectangles paint nothing; fill 0..10 within clip 5..20 leaves 5x5 = 25; 14..30 on a
// 20x20 bitmap leaves 6x6 = 36.
TEST(GdiRaster, FillRectExcludesRightAndBottomAndHonoursClip) {
    const FillCase cases[] = {
        {"plain", {0, 0, 0, 0}, {2, 3, 5, 4}, 3},
        {"inverted", {0, 0, 0, 0}, {5, 4, 2, 3}, 0},
        {"empty", {0, 0, 0, 0}, {2, 2, 2, 6}, 0},
        {"outside", {0, 0, 0, 0}, {-5, -5, -1, 30}, 0},
        {"clipped", {5, 5, 20, 20}, {0, 0, 10, 10}, 25},
        {"partly off the bitmap", {0, 0, 0, 0}, {14, 14, 30, 30}, 36},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryCanvas canvas(20, 20);
        // A clip with zero width stands for no clip.
        if (c.clip.right > c.clip.left) {
            HRGN rgn = CreateRectRgn(c.clip.left, c.clip.top, c.clip.right, c.clip.bottom);
            EXPECT_EQ(SelectClipRgn(canvas.dc, rgn), SIMPLEREGION);
            DeleteObject(rgn);  // the DC keeps its own copy
        }
        HBRUSH red = CreateSolidBrush(kRed);
        FillRect(canvas.dc, &c.fill, red);
        DeleteObject(red);
        EXPECT_EQ(canvas.CountNot(kWhite), c.changed);
    }
}

// A line paints from its first point up to but not including the last, so equal endpoints paint
// nothing; (0,0) to (4,2) paints four pixels, stepping down one row at x = 2.
TEST(GdiRaster, LinesPaintTheFirstPointAndLeaveTheLast) {
    struct Case {
        POINT from, to;
        std::vector<POINT> painted;
    };
    const Case cases[] = {
        {{3, 3}, {0, 3}, {{3, 3}, {2, 3}, {1, 3}}},
        {{1, 1}, {1, 4}, {{1, 1}, {1, 2}, {1, 3}}},
        {{0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}}},
        {{0, 0}, {4, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
        {{2, 2}, {2, 2}, {}},
    };
    for (const Case& c : cases) {
        MemoryCanvas canvas(8, 8);
        HGDIOBJ old = SelectObject(canvas.dc, GetStockObject(BLACK_PEN));
        MoveToEx(canvas.dc, c.from.x, c.from.y, nullptr);
        LineTo(canvas.dc, c.to.x, c.to.y);
        SelectObject(canvas.dc, old);
        SCOPED_TRACE(testing::Message() << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y);
        EXPECT_EQ(canvas.CountNot(kWhite), static_cast<int>(c.painted.size()));
        for (POINT p : c.painted)
            EXPECT_EQ(GetPixel(canvas.dc, p.x, p.y), 0u) << p.x << "," << p.y;
    }
}

// The plain stepping form of the line algorithm, as a reference.
std::vector<POINT> SteppedLine(POINT a, POINT b) {
    // The longer delta is the major axis; each of the major steps emits the current point before
    // moving, so the end point is never emitted. err starts at 2*minor - major and the minor
    // coordinate steps only while it is positive. Trace (0,0) to (4,2): err 0 emits (0,0); err 4
    // emits (1,0) then steps y; err 0 emits (2,1); err 4 emits (3,1).
    std::vector<POINT> out;
    int dx = std::abs(b.x - a.x), dy = std::abs(b.y - a.y), sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
    int x = a.x, y = a.y;
    bool xMajor = dx >= dy;
    int major = xMajor ? dx : dy, minor = xMajor ? dy : dx, err = 2 * minor - major;
    for (int i = 0; i < major; ++i) {
        out.push_back(POINT{x, y});
        if (err > 0) {
            (xMajor ? y : x) += xMajor ? sy : sx;
            err -= 2 * major;
        }
        err += 2 * minor;
        (xMajor ? x : y) += xMajor ? sx : sy;
    }
    return out;
}

TEST(GdiRaster, LinesMatchTheSteppedAlgorithmAndClipLongLinesCheaply) {
    MemoryCanvas canvas(9, 9);
    HGDIOBJ old = SelectObject(canvas.dc, GetStockObject(BLACK_PEN));
    // 12 start points (x0 1,3,5,7; y0 0,3,6) times all 81 ends, each compared pixel for pixel with
    // SteppedLine; ASSERT stops at the first mismatch.
    for (int x0 = 1; x0 < 8; x0 += 2)
        for (int y0 = 0; y0 < 9; y0 += 3)
            for (int x1 = 0; x1 < 9; ++x1)
                for (int y1 = 0; y1 < 9; ++y1) {
                    canvas.Fill(kWhite);
                    MoveToEx(canvas.dc, x0, y0, nullptr);
                    LineTo(canvas.dc, x1, y1);
                    std::vector<COLORREF> expected(81, kWhite);
                    for (POINT p : SteppedLine(POINT{x0, y0}, POINT{x1, y1}))
                        expected[static_cast<size_t>(p.y * 9 + p.x)] = 0;
                    ASSERT_EQ(canvas.Pixels(), expected) << x0 << "," << y0 << " -> " << x1 << "," << y1;
                }
    // Lines far beyond the bitmap cost only their visible part.
    canvas.Fill(kWhite);
    // Endpoints near the int limits: the horizontal line must paint all of row 4 and the diagonal
    // must cross both corners, without stepping through billions of hidden pixels.
    MoveToEx(canvas.dc, -2000000000, 4, nullptr);
    LineTo(canvas.dc, 2000000000, 4);
    MoveToEx(canvas.dc, 2000000000, 2000000000, nullptr);
    LineTo(canvas.dc, -2000000000, -2000000000);
    auto grid = canvas.Grid({{kWhite, '.'}, {0, '#'}});
    EXPECT_EQ(grid[4], "#########");
    EXPECT_EQ(grid[0], "#........");
    EXPECT_EQ(grid[8], "........#");
    SelectObject(canvas.dc, old);
    // Extents that would overflow saturate.
    MemoryCanvas src(4, 4, 0);
    // A width and height of INT_MAX would overflow x + width; the copy must be limited to the 4x4
    // black source, so (8,8) reads source (3,3), while (4,4), outside the copy, keeps the black
    // the diagonal left.
    EXPECT_TRUE(BitBlt(canvas.dc, 5, 5, 2147483647, 2147483647, src.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(GetPixel(canvas.dc, 8, 8), 0u);
    EXPECT_EQ(GetPixel(canvas.dc, 4, 4), 0u);
}

TEST(GdiRaster, WidePenIsRoundCappedAndNullPenDrawsNothing) {
    MemoryCanvas canvas(20, 20);
    HPEN wide = CreatePen(PS_SOLID, 5, kRed);
    HGDIOBJ old = SelectObject(canvas.dc, wide);
    MoveToEx(canvas.dc, 5, 10, nullptr);
    LineTo(canvas.dc, 15, 10);
    // Width 5 centred on y = 10 reaches rows 8..12, so (10,8) is red and (10,13) is not. The round
    // cap of radius 2.5 around (5,10) reaches (3,10) but not (3,8), about 2.83 away.
    EXPECT_EQ(GetPixel(canvas.dc, 10, 8), kRed);   // within the width
    EXPECT_EQ(GetPixel(canvas.dc, 3, 10), kRed);   // round cap beyond the start
    EXPECT_EQ(GetPixel(canvas.dc, 3, 8), kWhite);  // corner outside the cap
    EXPECT_EQ(GetPixel(canvas.dc, 10, 13), kWhite);
    SelectObject(canvas.dc, GetStockObject(NULL_PEN));
    canvas.Fill(kWhite);
    MoveToEx(canvas.dc, 0, 0, nullptr);
    LineTo(canvas.dc, 10, 10);
    EXPECT_EQ(canvas.CountNot(kWhite), 0);
    SelectObject(canvas.dc, old);
    // Succeeds only because wide was deselected just before.
    EXPECT_TRUE(DeleteObject(wide));
}

TEST(GdiRaster, BlitsCopyInvertAndStretch) {
    MemoryCanvas dst(8, 8);
    MemoryCanvas src(2, 2);
    SetPixel(src.dc, 0, 0, 0x0000FF);
    SetPixel(src.dc, 1, 0, 0x00FF00);
    SetPixel(src.dc, 0, 1, 0xFF0000);
    SetPixel(src.dc, 1, 1, 0x123456);

    // DSTINVERT turns red into its complement.
    SetPixel(dst.dc, 0, 0, 0x0000FF);
    // DSTINVERT uses no source, so the source DC may be null; 0x0000FF inverts to 0xFFFF00.
    EXPECT_TRUE(BitBlt(dst.dc, 0, 0, 1, 1, nullptr, 0, 0, DSTINVERT));
    EXPECT_EQ(GetPixel(dst.dc, 0, 0), 0xFFFF00u);

    // StretchBlt 2x2 -> 4x4 gives exact 2x2 blocks.
    dst.Fill(kWhite);
    // Destination (2+x, 2+y) takes source (x/2, y/2), so each source pixel fills a 2x2 block.
    EXPECT_TRUE(StretchBlt(dst.dc, 2, 2, 4, 4, src.dc, 0, 0, 2, 2, SRCCOPY));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(GetPixel(dst.dc, 2 + x, 2 + y), GetPixel(src.dc, x / 2, y / 2)) << x << "," << y;
    EXPECT_EQ(dst.CountNot(kWhite), 16);

    // Source pixels outside the source bitmap leave the destination alone.
    dst.Fill(kWhite);
    // With source offset -1: destination (0,0) reads (-1,-1) and (3,3) reads (2,2), both outside
    // the 2x2 source, so only the inner 2x2 changes, 4 pixels.
    EXPECT_TRUE(BitBlt(dst.dc, 0, 0, 4, 4, src.dc, -1, -1, SRCCOPY));
    EXPECT_EQ(GetPixel(dst.dc, 0, 0), kWhite);
    EXPECT_EQ(GetPixel(dst.dc, 1, 1), 0x0000FFu);
    EXPECT_EQ(GetPixel(dst.dc, 2, 2), 0x123456u);
    EXPECT_EQ(GetPixel(dst.dc, 3, 3), kWhite);
    EXPECT_EQ(dst.CountNot(kWhite), 4);

    // An overlapping copy within one bitmap moves the old pixels.
    EXPECT_TRUE(BitBlt(dst.dc, 2, 2, 2, 2, dst.dc, 1, 1, SRCCOPY));
    EXPECT_EQ(GetPixel(dst.dc, 2, 2), 0x0000FFu);
    EXPECT_EQ(GetPixel(dst.dc, 3, 3), 0x123456u);
}

TEST(GdiRaster, IsotropicMappingAtSevenHundredTwentyUnitsPerInch) {
    MemoryCanvas canvas(120, 120);
    int old = SetMapMode(canvas.dc, MM_ISOTROPIC);
    EXPECT_EQ(old, MM_TEXT);
    // 720 logical units map to LOGPIXELSX pixels, 96 here, so the 720x720 fill covers 96x96: pixel
    // 95 is inside and 96 is not.
    SetWindowExtEx(canvas.dc, 720, 720, nullptr);
    SetViewportExtEx(canvas.dc, GetDeviceCaps(canvas.dc, LOGPIXELSX), GetDeviceCaps(canvas.dc, LOGPIXELSY), nullptr);
    RECT r{0, 0, 720, 720};
    FillRect(canvas.dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(SetMapMode(canvas.dc, MM_TEXT), MM_ISOTROPIC);
    EXPECT_EQ(canvas.CountNot(kWhite), 96 * 96);
    EXPECT_EQ(GetPixel(canvas.dc, 95, 95), 0u);
    EXPECT_EQ(GetPixel(canvas.dc, 96, 95), kWhite);
}

// Fresh DC defaults: black text, white background, OPAQUE mode, left/top alignment, 96 dpi and
// HORZRES equal to the bitmap width.
TEST(GdiRaster, ModeSettersReturnThePreviousValue) {
    MemoryCanvas canvas(2, 2);
    EXPECT_EQ(SetTextColor(canvas.dc, 0x112233), 0x000000u);
    EXPECT_EQ(SetTextColor(canvas.dc, 0), 0x112233u);
    EXPECT_EQ(SetBkColor(canvas.dc, 0x445566), 0xFFFFFFu);
    EXPECT_EQ(SetBkMode(canvas.dc, TRANSPARENT), OPAQUE);
    EXPECT_EQ(SetBkMode(canvas.dc, OPAQUE), TRANSPARENT);
    EXPECT_EQ(SetTextAlign(canvas.dc, TA_RIGHT | TA_BOTTOM), static_cast<UINT>(TA_LEFT | TA_TOP));
    EXPECT_EQ(SetTextAlign(canvas.dc, TA_LEFT), static_cast<UINT>(TA_RIGHT | TA_BOTTOM));
    EXPECT_EQ(GetDeviceCaps(canvas.dc, LOGPIXELSX), 96);
    EXPECT_EQ(GetDeviceCaps(canvas.dc, HORZRES), 2);
}

// Two levels are pushed: restoring -1 pops only the second, keeping changes made after level 1,
// such as text colour 0x123456; restoring to level 1 brings back the pen, colour, map mode and the
// unclipped state, so the later black fill reaches every pixel. Then the stack is empty.
TEST(GdiRaster, SaveAndRestoreBringBackTheWholeState) {
    MemoryCanvas canvas(4, 4);
    HPEN pen = CreatePen(PS_SOLID, 0, kRed);
    int level = SaveDC(canvas.dc);
    EXPECT_EQ(level, 1);
    HGDIOBJ old = SelectObject(canvas.dc, pen);
    SetTextColor(canvas.dc, 0x123456);
    SetMapMode(canvas.dc, MM_ISOTROPIC);
    HRGN rgn = CreateRectRgn(0, 0, 1, 1);
    SelectClipRgn(canvas.dc, rgn);
    DeleteObject(rgn);
    EXPECT_EQ(SaveDC(canvas.dc), 2);
    EXPECT_TRUE(RestoreDC(canvas.dc, -1));
    EXPECT_EQ(GetTextColor(canvas.dc), 0x123456u);
    EXPECT_TRUE(RestoreDC(canvas.dc, level));
    EXPECT_EQ(GetTextColor(canvas.dc), 0u);
    EXPECT_EQ(GetMapMode(canvas.dc), MM_TEXT);
    EXPECT_EQ(GetCurrentObject(canvas.dc, OBJ_PEN), old);
    EXPECT_EQ(canvas.CountNot(0xFFFFFF), 0);
    RECT all{0, 0, 4, 4};
    FillRect(canvas.dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(canvas.CountNot(0), 0);  // the clip is gone again
    EXPECT_FALSE(RestoreDC(canvas.dc, -1));  // nothing saved any more
    EXPECT_TRUE(DeleteObject(pen));
}

TEST(GdiObjects, StockObjectsAndSelectedObjectsAreNotDeleted) {
    // 1000 create/delete pairs must leave the live object count unchanged.
    size_t before = pel::GdiObjectCount();
    for (int i = 0; i < 1000; ++i) {
        HPEN p = CreatePen(PS_SOLID, i % 3, static_cast<COLORREF>(i));
        ASSERT_NE(p, nullptr);
        ASSERT_TRUE(DeleteObject(p));
    }
    EXPECT_EQ(pel::GdiObjectCount(), before);

    // Deleting a stock object reports success, yet the object stays usable.
    EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN)));
    EXPECT_NE(GetObjectA(GetStockObject(BLACK_PEN), 0, nullptr), 0);  // still alive

    MemoryCanvas canvas(2, 2);
    HBRUSH brush = CreateSolidBrush(kRed);
    HGDIOBJ old = SelectObject(canvas.dc, brush);
    size_t refused = pel::GdiRefusedDeletions();
    // A brush selected into a DC is refused and counted; it still paints, and deletes once
    // deselected.
    EXPECT_FALSE(DeleteObject(brush));
    EXPECT_EQ(pel::GdiRefusedDeletions(), refused + 1);
    EXPECT_TRUE(PatBlt(canvas.dc, 0, 0, 2, 2, PATCOPY));  // the brush still works
    EXPECT_EQ(GetPixel(canvas.dc, 1, 1), kRed);
    SelectObject(canvas.dc, old);
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_FALSE(DeleteObject(brush));  // a stale handle is refused, not followed
}

TEST(GdiObjects, BitmapsAreZeroFilledAndLiveInOneMemoryDCAtATime) {
    HDC a = CreateCompatibleDC(nullptr);
    HDC b = CreateCompatibleDC(nullptr);
    // The new bitmap reads black; x = 3 lies past its width of 3, giving CLR_INVALID. While
    // selected into a, selecting it into b returns null; DeleteDC(b) releases it so it can be
    // deleted. A negative width gives null.
    HBITMAP bmp = CreateCompatibleBitmap(a, 3, 5);
    BITMAP info{};
    ASSERT_EQ(GetObjectA(bmp, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmWidth, 3);
    EXPECT_EQ(info.bmHeight, 5);
    HGDIOBJ oldA = SelectObject(a, bmp);
    ASSERT_NE(oldA, nullptr);
    EXPECT_EQ(GetPixel(a, 2, 4), 0u);
    EXPECT_EQ(GetPixel(a, 3, 4), CLR_INVALID);
    EXPECT_EQ(SelectObject(b, bmp), nullptr);
    SelectObject(a, oldA);
    HGDIOBJ oldB = SelectObject(b, bmp);
    EXPECT_NE(oldB, nullptr);
    EXPECT_TRUE(DeleteDC(b));  // releases the bitmap
    EXPECT_TRUE(DeleteObject(bmp));
    EXPECT_TRUE(DeleteDC(a));
    EXPECT_EQ(CreateCompatibleBitmap(nullptr, -1, 4), nullptr);
}

TEST(GdiObjects, SystemColoursAndTheirBrushes) {
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), 0xFFFFFFu);
    EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), 0u);
    HBRUSH b = GetSysColorBrush(COLOR_WINDOW);
    LOGBRUSH lb{};
    ASSERT_NE(GetObjectA(b, sizeof lb, &lb), 0);
    EXPECT_EQ(lb.lbColor, 0xFFFFFFu);
    // The brush for a system colour is the same handle on every call.
    EXPECT_EQ(GetSysColorBrush(COLOR_WINDOW), b);
    MemoryCanvas canvas(2, 2, 0);
    RECT r{0, 0, 1, 1};
    // FillRect also takes a system colour index plus 1 in place of a brush, here painting window
    // white on the black canvas.
    FillRect(canvas.dc, &r, reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_WINDOW + 1)));
    EXPECT_EQ(GetPixel(canvas.dc, 0, 0), 0xFFFFFFu);
}

TEST(GdiSurface, WindowDCsDrawIntoTheSurfaceWithinThePaintRectangle) {
    pel::Surface surface;
    // A 10x10 black surface clipped to {2,2,4,4} whitens only 2x2 = 4 pixels, though the fill
    // covers all of it.
    surface.Resize(10, 10, 0x000000);
    HDC dc = pel::CreateSurfaceDC(&surface, nullptr);
    RECT update{2, 2, 4, 4};
    pel::SetSurfaceDCClip(dc, &update);
    RECT all{0, 0, 10, 10};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    int white = 0;
    for (u32 p : surface.pixels)
        white += p == 0xFFFFFF;
    EXPECT_EQ(white, 4);
    EXPECT_EQ(surface.Row(2)[2], 0xFFFFFFu);
    // Colours are stored as 0x00RRGGBB in the surface.
    pel::SetSurfaceDCClip(dc, nullptr);
    // RGB(0x11,0x22,0x33) is COLORREF 0x332211, and the surface stores it as 0x112233.
    SetPixel(dc, 0, 0, RGB(0x11, 0x22, 0x33));
    EXPECT_EQ(surface.Row(0)[0], 0x112233u);
    SetTextColor(dc, 0x777777);
    // Resetting returns the DC to defaults, so the text colour goes back to 0.
    pel::ResetSurfaceDC(dc);
    EXPECT_EQ(GetTextColor(dc), 0u);
    pel::DestroySurfaceDC(dc);
    EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);  // a destroyed DC is refused
}

}  // namespace
