/*
 * Tests PixmapFast, a bitmap strip cut into equal-height frames and drawn onto a graphics target,
 * and PixmapFastFilm, which steps through those frames on ticks from a TimerServer. Strips come
 * from resource 551 or from a size, and PaintRows gives each strip row its own colour, so a pixel
 * read back shows which strip row was copied. Each GDI count check returns to the count taken
 * before the pixmaps it brackets, and the film test checks that a film holds a server cell only
 * while it animates.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/testsupport/RequirementRecorder.h"
#include "graphics/Pixmaps.h"
#include "graphics/tests/GraphicsFixture.h"
#include "platform/core/GdiObjects.h"

namespace {

using PixmapsTest = GraphicsTest;

// Fills row y of a pixmap's bitmap with the colour y * 0x010101 + base.
void PaintRows(PixmapFast& p, i32 rows, COLORREF base) {
    // Each row gets its own brush, deleted at once, so no object outlives the call; with base
    // 0x000010, row 6 is 0x000010 + 6 * 0x010101 = 0x060616.
    for (i32 y = 0; y < rows; ++y) {
        HBRUSH b = CreateSolidBrush(base + static_cast<COLORREF>(y) * 0x010101);
        RECT r{0, y, p.Width(), y + 1};
        FillRect(p.DC(), &r, b);
        DeleteObject(b);
    }
}

TEST_F(PixmapsTest, StripsFromResourcesAndSizes) {
    RequirementRecorder rec;
    // Resource 551 in 2 frames is 16 wide with 16-row frames, so the strip is 32 rows high.
    PixmapFast arrow(*target, u16{551}, 2);
    EXPECT_EQ(arrow.Width(), 16);
    EXPECT_EQ(arrow.FrameHeight(), 16);
    // Frame height is the strip height divided by the frame count, truncated: 32 / 3 = 10.
    PixmapFast thirds(*target, u16{551}, 3);
    EXPECT_EQ(thirds.FrameHeight(), 10);  // 32 / 3: the last two rows are never shown

    // Frame 1 is rows 16 to 31 of the strip.
    auto canvas = Canvas(16, 16, 0x00FF00);
    PixmapFast onCanvas(*canvas, u16{551}, 2);
    onCanvas.DrawFrameAt(0, 0, 1);
    // Frame 1 starts at row 16, which is pixel 16 * 16 = 256 of the whole strip read row by row.
    std::vector<COLORREF> strip = Pixels(onCanvas.DC(), 16, 32);
    EXPECT_EQ(Pixels(*canvas), std::vector<COLORREF>(strip.begin() + 256, strip.end()));

    // An unknown resource id gives no bitmap and zero width, and Draw then returns false.
    PixmapFast missing(*target, u16{9999}, 2);
    EXPECT_EQ(missing.Bitmap(), nullptr);
    EXPECT_EQ(missing.Width(), 0);
    EXPECT_FALSE(missing.Draw(Rectl(0, 0, 64, 48), 0, 0, 0));
    // A zero width also gives no bitmap.
    PixmapFast none(*target, Dim2(0, 5), 2);
    EXPECT_EQ(none.Bitmap(), nullptr);
    EXPECT_TRUE(rec.None());  // neither is reported

    // The count is taken before the block so the check after it shows that Resize and the
    // destructor free every bitmap they make.
    size_t before = pel::GdiObjectCount();
    {
        PixmapFast sized(*target, Dim2(3, 4), 2);
        BITMAP info{};
        GetObjectA(sized.Bitmap(), sizeof info, &info);
        // The size is per frame: a 4-row frame in 2 frames makes an 8-row bitmap, and Resize to 6
        // rows makes 12.
        EXPECT_EQ(info.bmHeight, 8);
        sized.Resize(Dim2(5, 6));
        GetObjectA(sized.Bitmap(), sizeof info, &info);
        EXPECT_EQ(info.bmWidth, 5);
        EXPECT_EQ(info.bmHeight, 12);
    }
    EXPECT_EQ(pel::GdiObjectCount(), before);
}

TEST_F(PixmapsTest, DrawCopiesTheClippedPartOfFrameK) {
    auto canvas = Canvas(20, 20, 0xFFFFFF);
    // Three 4 x 4 frames make a 12-row strip, and all 12 rows are painted.
    PixmapFast strip(*canvas, Dim2(4, 4), 3);
    PaintRows(strip, 12, 0x000010);
    // The frame would cover rows and columns 10 to 13, which the 0..5 clip does not touch, so
    // nothing is drawn.
    EXPECT_FALSE(strip.Draw(Rectl(0, 0, 5, 5), 10, 10, 1));  // the clip misses the frame
    EXPECT_EQ(CountNot(*canvas, 0xFFFFFF), 0);
    // Clip rows 12 to 19 meet the frame's canvas rows 10 to 13 at 12 and 13, its rows 2 and 3,
    // which are strip rows 6 and 7; 4 columns by 2 rows gives 8 pixels.
    EXPECT_TRUE(strip.DrawClipped(Rectl(0, 12, 20, 20), 10, 10, 1));  // rows 2 and 3 of frame 1
    EXPECT_EQ(CountNot(*canvas, 0xFFFFFF), 8);
    EXPECT_EQ(GetPixel(canvas->DC(), 10, 12), 0x000010u + 6 * 0x010101u);
    EXPECT_EQ(GetPixel(canvas->DC(), 13, 13), 0x000010u + 7 * 0x010101u);
    EXPECT_EQ(GetPixel(canvas->DC(), 10, 11), 0xFFFFFFu);

    // Between pixmaps and back from the target.
    PixmapFast other(*canvas, Dim2(4, 4), 1);
    // Pixel (3, 3) of other then holds strip row 9, row 1 of frame 2 (strip rows 8 to 11), as the
    // frame is placed two pixels in.
    EXPECT_TRUE(strip.DrawFrameInto(other, 2, 2, 2));
    EXPECT_EQ(GetPixel(other.DC(), 3, 3), 0x000010u + 9 * 0x010101u);
    EXPECT_FALSE(strip.DrawFrameInto(other, 4, 0, 0));
    // Only the one-pixel rectangle is copied: (0, 0) gets strip row 0, and (1, 0) keeps the new
    // bitmap's black.
    strip.DrawInto(other, 0, 0, Rectl(0, 0, 1, 1));
    EXPECT_EQ(GetPixel(other.DC(), 0, 0), 0x000010u);
    EXPECT_EQ(GetPixel(other.DC(), 1, 0), 0u);
    // Copies from the canvas starting at (10, 12), where strip row 6 was drawn above.
    other.CaptureFromTarget(10, 12);
    EXPECT_EQ(GetPixel(other.DC(), 0, 0), 0x000010u + 6 * 0x010101u);
    PixmapFast::CaptureFrom(*canvas, 0, 0, other);
    EXPECT_EQ(GetPixel(other.DC(), 0, 0), 0xFFFFFFu);

    auto big = Canvas(8, 8, 0xFFFFFF);
    PixmapFast small(*big, Dim2(2, 2), 1);
    PaintRows(small, 2, 0x000001);
    // Each source pixel of the 2 x 2 pixmap covers a 4 x 4 block, so canvas row 3 shows source row
    // 0 and row 4 shows source row 1 (0x000001 + 0x010101).
    small.StretchTo(Rectl(0, 0, 8, 8));
    EXPECT_EQ(GetPixel(big->DC(), 7, 3), 0x000001u);
    EXPECT_EQ(GetPixel(big->DC(), 0, 4), 0x010102u);
}

// A window that receives the timers of a TimerServer.
struct TimerWindow {
    // The function-local static registers the class once per process however many TimerWindows are
    // made.
    TimerWindow() {
        static bool registered = [] {
            WNDCLASSEXA wc{};
            wc.cbSize = sizeof wc;
            wc.lpfnWndProc = DefWindowProcA;
            wc.hInstance = GetModuleHandleA(nullptr);
            wc.lpszClassName = "FilmTimerWindow";
            return RegisterClassExA(&wc) != 0;
        }();
        EXPECT_TRUE(registered);
        hwnd = CreateWindowExA(0, "FilmTimerWindow", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    }
    ~TimerWindow() { DestroyWindow(hwnd); }
    HWND hwnd;
};

bool Holds(const TimerServer& server, const PixmapFastFilm* film) {
    for (i32 c = 0; c < TimerServer::kCells; ++c)
        if (server.CellClient(c) == film)
            return true;
    return false;
}

TEST_F(PixmapsTest, FilmLoopsOnItsTimerAndLeavesNoTimerBehind) {
    TimerWindow w;
    ASSERT_NE(w.hwnd, nullptr);
    TimerServer server(w.hwnd);
    auto canvas = Canvas(16, 16);
    // Made on the heap so it can be deleted while its timer is running.
    auto* film = new PixmapFastFilm(*canvas, &server, u16{551}, 2, 5, 0, 1, 100);
    EXPECT_FALSE(Holds(server, film));  // idle until drawn in its animated state
    EXPECT_TRUE(film->DrawState(Rectl(0, 0, 16, 16), 0, 0, 5));
    EXPECT_TRUE(film->Animating());
    EXPECT_EQ(film->CurrentFrame(), 0);
    EXPECT_TRUE(Holds(server, film));
    std::vector<int> frames;
    for (int i = 0; i < 3; ++i) {
        // The tick is delivered with the film's TimerClient address as the timer id.
        server.OnTimer(reinterpret_cast<UINT_PTR>(static_cast<TimerClient*>(film)));
        frames.push_back(film->CurrentFrame());
    }
    // With 2 frames the film wraps from frame 1 back to frame 0.
    EXPECT_EQ(frames, (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(GetPixel(canvas->DC(), 0, 0), 0x808080u);  // frame 1: the pressed button's grey edge
    EXPECT_TRUE(Holds(server, film));

    delete film;  // destroyed while animating: its cell is freed
    for (i32 c = 0; c < TimerServer::kCells; ++c)
        EXPECT_EQ(server.CellClient(c), nullptr) << c;

    PixmapFastFilm still(*canvas, &server, u16{551}, 2, 5, 0, 1, 100);
    EXPECT_TRUE(still.DrawState(Rectl(0, 0, 16, 16), 0, 0, 5));
    // Drawing in any state other than the animated one stops the film and frees its cell.
    EXPECT_TRUE(still.DrawState(Rectl(0, 0, 16, 16), 0, 0, 0));  // another state stops the film
    EXPECT_FALSE(still.Animating());
    EXPECT_FALSE(Holds(server, &still));
    EXPECT_EQ(GetPixel(canvas->DC(), 0, 0), 0xFFFFFFu);  // frame 0: the raised button's white edge
    still.OnTimer();  // a stray tick while idle draws nothing and registers nothing
    EXPECT_FALSE(Holds(server, &still));

    // A null server still lets the animated state draw.
    PixmapFastFilm serverless(*canvas, nullptr, u16{551}, 2, 5, 0, 1, 100);
    EXPECT_TRUE(serverless.DrawState(Rectl(0, 0, 16, 16), 0, 0, 5));  // draws, without a timer
}

}  // namespace
