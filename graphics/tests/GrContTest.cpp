/*
 * Tests the GrCont drawing context over memory pixmaps and over a real window: zoom conversion,
 * the clip stack, the clip guard and its document lock, primitives, units-per-inch mapping, and
 * measuring and drawing text in the fixture's test face. Pixel checks read each pixmap back
 * through the fixture's Pixels, Grid and CountNot helpers, which ignore the current clip and
 * mapping. Misuse is reported to a RequirementRecorder as a code: popping an empty clip stack, or
 * beginning a paint for a handle that is not the context's window. The window test also checks
 * that destroying the context restores the DC's mapping.
 */
#include <gtest/gtest.h>

#include <thread>

#include "foundation/ProcessObjects.h"
#include "foundation/StringW.h"
#include "foundation/testsupport/RequirementRecorder.h"
#include "graphics/ColourWithInverse.h"
#include "graphics/GrCont.h"
#include "graphics/WindowClass.h"
#include "graphics/tests/GraphicsFixture.h"

namespace {

using GrContTest = GraphicsTest;

TEST_F(GrContTest, PointsBecomePixelsByZoom) {
    struct Case {
        i32 points, zoom, pixels;
    };
    // The cases fit pixels = points × zoom / 24, rounded to nearest: 11 pt at zoom 32 is 352 / 24
    // ≈ 14.7, expected 15. Negative points mirror the positive ones.
    const Case cases[] = {{12, 32, 16}, {12, 16, 8}, {11, 32, 15}, {12, 256, 128}, {0, 32, 0}, {-12, 32, -16}};
    for (const Case& c : cases) {
        target->zoom = c.zoom;
        EXPECT_EQ(target->PointsToPixelsY(c.points), c.pixels) << c.points << " pt at " << c.zoom;
        EXPECT_EQ(target->PointsToPixelsX(c.points), c.pixels) << c.points << " pt at " << c.zoom;
    }
}

TEST_F(GrContTest, ClipStackIntersectsRestoresAndReportsUnderflow) {
    auto canvas = Canvas(20, 20);
    SolidBrush black{0x000000};
    RequirementRecorder rec;

    // Visible is judged against the enclosing clip, so the first push reports visible even for a
    // rectangle off the canvas.
    canvas->PushClip(Rectl(-100, -100, -50, -50));  // the first push counts as visible
    EXPECT_TRUE(canvas->Visible());
    canvas->PopClip();

    canvas->PushClip(Rectl(5, 5, 20, 20));
    canvas->FillRect(Rectl(0, 0, 10, 10), black);
    // The 0..10 fill clipped to 5..20 leaves the square from 5 to 10, which is 5 × 5 = 25 pixels.
    EXPECT_EQ(CountNot(*canvas, 0xFFFFFF), 25);
    canvas->PushClip(Rectl(0, 0, 5, 5));  // outside the current clip
    EXPECT_FALSE(canvas->Visible());
    canvas->FillRect(Rectl(0, 0, 20, 20), black);
    EXPECT_EQ(CountNot(*canvas, 0xFFFFFF), 25);  // nothing painted
    canvas->PopClip();
    EXPECT_TRUE(canvas->Visible());
    canvas->PopClip();  // the last: clipping removed
    // Popping the last entry clears clipping entirely, so the full 20 × 20 fill paints all 400
    // pixels.
    EXPECT_EQ(canvas->ClipDepth(), 0u);
    canvas->FillRect(Rectl(0, 0, 20, 20), black);
    EXPECT_EQ(CountNot(*canvas, 0xFFFFFF), 400);
    EXPECT_TRUE(rec.None());

    // One pop too many records exactly one requirement code, and the context stays visible.
    canvas->PopClip();
    EXPECT_EQ(rec.Codes(), std::vector<std::string>{"GCuCWR_0"});
    EXPECT_TRUE(canvas->Visible());
    DeleteObject(black.brush);
}

TEST_F(GrContTest, ClipGuardHoldsTheDocumentLock) {
    CriticalSection lock;
    // The guard takes this global lock whenever it is set.
    documentLock = &lock;
    auto canvas = Canvas(4, 4);
    {
        GrContClipGuard guard(*canvas, Rectl(0, 0, 2, 2));
        EXPECT_TRUE(guard.IsVisible());
        EXPECT_EQ(canvas->ClipDepth(), 1u);
        bool otherThreadGotIt = true;
        // The lock is probed from another thread because a critical section lets its owning thread
        // enter again.
        std::thread t([&] { otherThreadGotIt = lock.TryEnter(); });
        t.join();
        EXPECT_FALSE(otherThreadGotIt);
    }
    EXPECT_EQ(canvas->ClipDepth(), 0u);
    bool free = false;
    // Once the guard has ended, another thread can take the lock; it leaves at once so nothing
    // stays held.
    std::thread t([&] {
        free = lock.TryEnter();
        if (free)
            lock.Leave();
    });
    t.join();
    EXPECT_TRUE(free);
    // With the global cleared, the guard below only pushes a clip. It stays alive to the end of
    // the test and pops when its scope exits.
    documentLock = nullptr;
    GrContClipGuard without(*canvas, Rectl(0, 0, 1, 1));  // no lock yet: it only clips
    EXPECT_EQ(canvas->ClipDepth(), 1u);
}

TEST_F(GrContTest, PrimitivesFollowGdiRules) {
    auto canvas = Canvas(8, 8);
    SelectObject(canvas->DC(), GetStockObject(BLACK_PEN));
    // Drawn from x 3 toward x 0, the line keeps its start and drops its end point, so row 3 is
    // black at x 1 to 3.
    canvas->DrawLine(3, 3, 0, 3);
    EXPECT_EQ(Grid(*canvas, {{0xFFFFFF, '.'}, {0, '#'}})[3], ".###....");
    // Inverting the white top-left pixel turns it black.
    canvas->InvertRect(Rectl(0, 0, 1, 1));
    EXPECT_EQ(GetPixel(canvas->DC(), 0, 0), 0u);
    COLORREF red = 0x0000FF;
    canvas->SetPixelRef(7, 7, &red);
    ColourWithInverse c(0x0000FF);
    c.useInverse = 1;
    // FillRect with a colour whose useInverse is set paints the inverse 0xFFFF00, not red.
    canvas->FillRect(Rectl(6, 0, 8, 1), c);
    EXPECT_EQ(GetPixel(canvas->DC(), 6, 0), 0xFFFF00u);
    EXPECT_EQ(GetPixel(canvas->DC(), 7, 7), red);

    auto big = Canvas(4, 4);
    // The 2 × 1 source is stretched to 4 × 2, so big's pixel (3, 1) takes the inverse colour from
    // column 7.
    canvas->StretchTo(6, 0, 2, 1, *big, 0, 0, 4, 2);  // both pixels of row 0, cols 6-7
    EXPECT_EQ(GetPixel(big->DC(), 3, 1), 0xFFFF00u);
    // This copies the single red pixel at (7, 7) to big's (0, 3).
    canvas->BlitTo(7, 7, *big, 0, 3, 1, 1);
    EXPECT_EQ(GetPixel(big->DC(), 0, 3), red);
}

TEST_F(GrContTest, UnitsPerInchScaleFillsAndText) {
    auto canvas = Canvas(120, 120);
    // At 720 units per inch, 96 pixels are 720 units. A 720-unit square therefore covers 96 × 96
    // pixels.
    canvas->SetUnitsPerInch(720);
    EXPECT_EQ(canvas->PixelsToUnitsX(96), 720);
    SolidBrush black{0x000000};
    canvas->FillRect(Rectl(0, 0, 720, 720), black);
    canvas->SetMapModeText();
    EXPECT_EQ(CountNot(*canvas, 0xFFFFFF), 96 * 96);
    DeleteObject(black.brush);
}

TEST_F(GrContTest, MeasuringEdgeCases) {
    TestFaceScope face(*target, 12);
    int cx = -1, cy = -1;
    // An empty string measures 0 by 0 and overwrites the -1 outputs.
    target->TextExtent("", 0, &cx, &cy);
    EXPECT_EQ(cx, 0);
    EXPECT_EQ(cy, 0);
    // The advances of C and E add up: 5 + 7 = 12 wide, at the face's height of 12.
    target->TextExtent(u"CE", 2, &cx, &cy);
    EXPECT_EQ(cx, 12);
    EXPECT_EQ(cy, 12);
    u16 sx = 0, sy = 0;
    target->TextExtent("CEAG", u16{4}, &sx, &sy);
    EXPECT_EQ(sx, 24);
    EXPECT_EQ(target->TextWidth("CEAG", 0), 0);
    // A prefix of three characters is 5 + 7 + 3 = 15 wide.
    EXPECT_EQ(target->TextWidthPrefix(StringA("CEAG"), 3), 15);
    EXPECT_EQ(target->TextWidth(StringA("CEAG")), 24);
    EXPECT_EQ(target->TextWidthPrefix(StringW(u"CEAG"), 2), 12);
    EXPECT_EQ(target->TextWidth(StringW(u"CEAG")), 24);
    EXPECT_EQ(target->TextWidth(StringW(u"")), 0);
    // The byte 0xE9 is character 233, not a negative code.
    EXPECT_EQ(target->CharWidth(static_cast<char>(0xE9)), 6 + 233 % 8 - 4);
    EXPECT_EQ(target->CharWidth(static_cast<char>(0xE9)), target->CharWidth(WCHAR{0xE9}));
}

TEST_F(GrContTest, CharactersReachingAndFittingAWidth) {
    TestFaceScope face(*target, 12);  // "CEAG" advances 5, 7, 3, 9
    StringA s("CEAG");
    struct Case {
        i32 w;
        bool ok;
        i32 width, n;
    };
    // The cases fit the smallest prefix length n, below the string's length, whose width reaches
    // w. The prefix widths are 0, 5, 12 and 15: w 13 gives n 3 at width 15, w 16 exceeds all of
    // them and fails with zeros, and w 0 or less gives n 0.
    const Case reaching[] = {{12, true, 12, 2}, {13, true, 15, 3}, {16, false, 0, 0}, {0, true, 0, 0},
                             {-5, true, 0, 0},  {1, true, 5, 1},   {15, true, 15, 3}};
    for (const Case& c : reaching) {
        i32 width = -1, n = -1;
        EXPECT_EQ(target->CountCharsReachingWidth(s, c.w, &width, &n), c.ok) << c.w;
        EXPECT_EQ(width, c.width) << c.w;
        EXPECT_EQ(n, c.n) << c.w;
    }
    // The cases fit the index of the last character whose prefix, through that character, still
    // fits in w. With 14, only 5 + 7 = 12 fits, giving index 1; with 4, even C (5) does not fit,
    // so the call fails with zeros.
    const Case fitting[] = {{12, true, 12, 1}, {14, true, 12, 1}, {30, true, 24, 3}, {4, false, 0, 0},
                            {24, true, 24, 3}, {5, true, 5, 0},   {23, true, 15, 2}};
    for (const Case& c : fitting) {
        i32 width = -1, index = -1;
        EXPECT_EQ(target->LastCharFittingWidth(s, c.w, &width, &index), c.ok) << c.w;
        EXPECT_EQ(width, c.width) << c.w;
        EXPECT_EQ(index, c.n) << c.w;
    }
    i32 width = -1, n = -1;
    EXPECT_FALSE(target->CountCharsReachingWidth(StringA("C"), 3, &width, &n));  // W(0) = 0 < w
    // An empty string has no character to fit, so the call fails.
    EXPECT_FALSE(target->LastCharFittingWidth(StringA(""), 10, &width, &n));
}

TEST_F(GrContTest, TextOutputAlignsAndClips) {
    auto canvas = Canvas(40, 20);
    TestFaceScope face(*canvas, 12);
    SetBkMode(canvas->DC(), TRANSPARENT);
    canvas->SetTextAlignRight();
    canvas->TextOut(30, 0, "C");  // box 4 wide ending at 30 - 1
    auto grid = Grid(*canvas, {{0xFFFFFF, '.'}, {0, '#'}});
    EXPECT_EQ(grid[0].substr(24, 7), ".####..");
    canvas->SetTextAlignLeftTop();
    // The G is drawn at 0,0 but clipped to x 1 to 3, so only columns 1 and 2 of its stroke show on
    // row 5.
    canvas->TextOutClipped(0, 0, Rectl(1, 0, 3, 20), "G");
    grid = Grid(*canvas, {{0xFFFFFF, '.'}, {0, '#'}});
    EXPECT_EQ(grid[5].substr(0, 5), ".##..");
    canvas->SetTextAlignLeftTop();
    canvas->TextOut(20, 10, StringW(u"A"));  // advance 3: a box 2 wide
    grid = Grid(*canvas, {{0xFFFFFF, '.'}, {0, '#'}});
    EXPECT_EQ(grid[10].substr(19, 4), ".##.");
    canvas->SetTextAlignRightBottom();
    // SetTextAlignRightBottom sets exactly TA_RIGHT | TA_BOTTOM on the DC.
    EXPECT_EQ(GetTextAlign(canvas->DC()), static_cast<UINT>(TA_RIGHT | TA_BOTTOM));
}

}  // namespace

namespace {

// A context over a real (headless) window of a class with private DCs.
TEST(GrContWindow, PrivateDcKeepsItsStateAndThePaintBracketSwapsDCs) {
    // The static initialiser registers the class once per process, because registering the same
    // class name a second time fails.
    static bool registered = [] {
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        wc.style = CS_OWNDC;
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "GrContWindowTest";
        return RegisterClassExA(&wc) != 0;
    }();
    ASSERT_TRUE(registered);
    HWND hwnd = CreateWindowExA(0, "GrContWindowTest", "", WS_POPUP, 0, 0, 40, 30, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(hwnd, nullptr);
    Window window(hwnd);
    RequirementRecorder rec;
    {
        GrCont gc(window);
        ASSERT_NE(gc.DC(), nullptr);
        // With CS_OWNDC, GetDC returns the same DC every time, so the context's DC can be compared
        // with it and its state read back through it.
        EXPECT_EQ(gc.DC(), GetDC(hwnd));  // the window's own DC
        SetTextColor(gc.DC(), 0x123456);
        EXPECT_EQ(GetTextColor(GetDC(hwnd)), 0x123456u);  // its state persists
        HDC own = gc.DC();
        // This handle is not the context's window, so BeginPaintChecked records a code and keeps
        // the window's own DC.
        gc.BeginPaintChecked(reinterpret_cast<HWND>(&rec));  // not its window
        EXPECT_EQ(rec.Codes(), std::vector<std::string>{"GrC00"});
        EXPECT_EQ(gc.DC(), own);
        // BeginPaint swaps in the paint DC until EndPaint puts the window's own DC back.
        gc.BeginPaint();
        EXPECT_NE(gc.DC(), nullptr);
        gc.EndPaint();
        EXPECT_EQ(gc.DC(), own);
        gc.SetUnitsPerInch(720);
        // SetUnitsPerInch switches the DC to isotropic mapping.
        EXPECT_EQ(GetMapMode(own), MM_ISOTROPIC);
        EXPECT_GT(gc.HorzRes(), 0);
    }
    EXPECT_EQ(GetMapMode(GetDC(hwnd)), MM_TEXT);  // the destructor restored the mapping
    DestroyWindow(hwnd);
}

}  // namespace
