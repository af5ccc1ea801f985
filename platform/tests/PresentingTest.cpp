// What is drawn on a window reaches the screen at the message loop's next
// idle turn, whatever the device context and the thread: the headless
// backend keeps what was presented apart from the window's surface.
#include <functional>
#include <string>

#include "PresentingFixture.h"
#include "win/gdi.h"

namespace {

namespace hl = pel::headless;

struct Drawing {
    const char* name;
    std::function<void(HDC dc, HDC red)> draw;
    int pixels;  // the area of the rectangles it changes, worked out by hand
    int rects;   // how many rectangles present it
};

// Each drawing call through each kind of window DC (a common DC, a private
// DC kept by its user, a child window's DC) is on the screen after the idle
// turn and not before, and only its own rectangles are presented.
TEST_F(Presenting, EveryDrawingCallIsPresentedAtTheNextIdleTurnAndNothingMore) {
    HFONT face = CreateFontA(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Pelmaret Test Face");
    const Drawing drawings[] = {
        {"FillRect", [](HDC dc, HDC) {
             RECT r{4, 4, 14, 12};
             FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
         }, 80, 1},
        {"PatBlt DSTINVERT", [](HDC dc, HDC) { PatBlt(dc, 20, 4, 6, 5, DSTINVERT); }, 30, 1},
        {"BitBlt", [](HDC dc, HDC red) { BitBlt(dc, 2, 14, 8, 8, red, 0, 0, SRCCOPY); }, 64, 1},
        {"StretchBlt", [](HDC dc, HDC red) { StretchBlt(dc, 24, 14, 12, 6, red, 0, 0, 4, 2, SRCCOPY); },
         72, 1},
        {"LineTo", [](HDC dc, HDC) {
             MoveToEx(dc, 5, 26, nullptr);
             LineTo(dc, 25, 26);
         }, 21, 1},
        {"SetPixel", [](HDC dc, HDC) { SetPixel(dc, 30, 2, RGB(0, 0, 255)); }, 1, 1},
        // Test face, 16 px: 'A' advances 5 and 'B' 6, each glyph a box one
        // narrower than its advance and as high as the ascent (12).
        {"TextOut", [face](HDC dc, HDC) {
             HGDIOBJ old = SelectObject(dc, face);
             SetBkMode(dc, TRANSPARENT);
             TextOutA(dc, 10, 10, "AB", 2);
             SetBkMode(dc, OPAQUE);
             SelectObject(dc, old);
         }, 120, 1},
        // Two bars far apart are presented apart, not as the box around both.
        {"two bars", [](HDC dc, HDC) {
             RECT a{1, 2, 4, 20}, b{33, 2, 36, 20};
             FillRect(dc, &a, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
             FillRect(dc, &b, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
         }, 2 * 54, 2},
    };
    HDC mem = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(nullptr, 4, 4);
    HGDIOBJ oldBitmap = SelectObject(mem, bitmap);
    RECT all{0, 0, 4, 4};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(mem, &all, red);
    DeleteObject(red);

    enum class Kind { Common, Private, Child };
    for (Kind kind : {Kind::Common, Kind::Private, Kind::Child}) {
        for (const Drawing& d : drawings) {
            SCOPED_TRACE(std::string(d.name) + (kind == Kind::Common ? " / common DC" : kind == Kind::Private ? " / private DC" : " / child window"));
            HWND top = MakeWindow(kind == Kind::Private ? "PresentOwnDc" : ClassName(), 64, 48);
            const POINT at = kind == Kind::Child ? POINT{20, 12} : POINT{0, 0};
            HWND target = kind == Kind::Child ? MakeWindow(ClassName(), 40, 30, top, at.x, at.y) : top;
            hl::Pump();
            ASSERT_EQ(Differing(Shown(top), Composed(top)), 0) << "the first paint is on the screen";
            HDC dc = GetDC(target);
            const pel::PresentCounts before = pel::PresentedSoFar();
            d.draw(dc, mem);
            EXPECT_GT(Differing(Shown(top), Composed(top)), 0) << "drawn, not yet presented";
            IdleTurn();
            EXPECT_EQ(Differing(Shown(top), Composed(top)), 0) << "presented at the idle turn";
            const pel::PresentCounts after = pel::PresentedSoFar();
            EXPECT_EQ(after.rects - before.rects, u64(d.rects));
            EXPECT_LE(after.pixels - before.pixels, u64(d.pixels));
            if (kind == Kind::Common)
                ReleaseDC(target, dc);
            // Releasing the DC presents nothing more.
            IdleTurn();
            EXPECT_EQ(pel::PresentedSoFar().pixels, after.pixels);
            DestroyWindow(top);
        }
    }
    SelectObject(mem, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(mem);
    DeleteObject(face);
}

}  // namespace
