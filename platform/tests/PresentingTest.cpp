// What is drawn on a window reaches the screen at the message loop's next
// idle turn, whatever the device context and the thread: the headless
// backend keeps what was presented apart from the window's surface.
#include <functional>
#include <string>
#include <thread>

#include "UserFixture.h"
#include "win/gdi.h"

namespace {

namespace hl = pel::headless;

class Presenting : public UserTest {
protected:
    void SetUp() override {
        UserTest::SetUp();
        ASSERT_TRUE(RegisterOnce("PresentOwnDc", CS_OWNDC, DefWindowProcA));
    }

    HWND MakeWindow(const char* cls, int w, int h, HWND parent = nullptr, int x = 0, int y = 0) {
        DWORD style = (parent ? WS_CHILD : WS_POPUP) | WS_VISIBLE;
        HWND hwnd = CreateWindowExA(0, cls, "", style, x, y, w, h, parent, nullptr, nullptr, nullptr);
        made.push_back(hwnd);
        return hwnd;
    }

    static pel::Surface Shown(HWND h) {
        pel::Surface s;
        EXPECT_TRUE(hl::PresentedImage(h, s));
        return s;
    }
    static pel::Surface Composed(HWND h) {
        pel::Surface s;
        EXPECT_TRUE(pel::ComposeWindowImage(h, s));
        return s;
    }
    // Pixels that differ (-1: the sizes differ).
    static int Differing(const pel::Surface& a, const pel::Surface& b) {
        if (a.width != b.width || a.height != b.height)
            return -1;
        int n = 0;
        for (size_t i = 0; i < a.pixels.size(); ++i)
            n += a.pixels[i] != b.pixels[i];
        return n;
    }
    // One turn of the loop with nothing queued: the idle turn.
    static void IdleTurn() {
        MSG m;
        EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE));
    }
};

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

// A second thread (the playback caret's) draws through a DC it was handed:
// the drawing wakes the message loop, and its idle turn presents it with no
// message dispatched.
TEST_F(Presenting, DrawingFromASecondThreadWakesTheLoopAndIsPresentedWithoutAMessage) {
    HWND h = MakeWindow(ClassName(), 64, 48);
    hl::Pump();
    HDC dc = GetDC(h);
    hl::TakeWake();
    std::thread painter([dc] {
        RECT bar{10, 5, 13, 25};
        FillRect(dc, &bar, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    });
    painter.join();
    EXPECT_TRUE(hl::TakeWake()) << "the drawing woke the loop";
    EXPECT_EQ(Shown(h).Row(10)[11], 0xFFFFFFu) << "not presented before the loop's turn";
    log.clear();
    IdleTurn();
    EXPECT_TRUE(log.empty()) << "no message was needed";
    EXPECT_EQ(Shown(h).Row(10)[11], 0x000000u);
    EXPECT_EQ(Differing(Shown(h), Composed(h)), 0);
    ReleaseDC(h, dc);
}

}  // namespace
