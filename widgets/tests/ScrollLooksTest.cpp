// The bars and the spin control painted with the editor's own painters:
// the arrow strips 551-554 on the knobs and spin buttons, the pale trough
// fill and the raised two-line handle. Set PELMARET_WIDGET_PNG to a folder
// to get the picture as scroll_and_spin.png there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "graphics/Backgrounds.h"
#include "graphics/LookSet.h"
#include "widgets/IChangeAckn.h"
#include "widgets/ScrollBars.h"
#include "widgets/SpinControl.h"
#include "widgets/tests/ScrollTestSupport.h"

namespace {

struct NoAckn : IChangeAckn {
    void Acknowledge() override {}
};

class ScrollLooksTest : public TimedWidgetTest {
protected:
    // Whether the window shows frame k of the strip with its top-left
    // corner at (x, y).
    ::testing::AssertionResult ShowsFrame(PixmapFast& strip, i32 k, i32 x, i32 y) {
        for (i32 dy = 0; dy < strip.FrameHeight(); ++dy)
            for (i32 dx = 0; dx < strip.Width(); ++dx) {
                COLORREF want = GetPixel(strip.DC(), dx, k * strip.FrameHeight() + dy);
                COLORREF got = Pixel(x + dx, y + dy);
                if (want != got)
                    return ::testing::AssertionFailure()
                           << "pixel (" << x + dx << ", " << y + dy << ") is " << std::hex << got << ", not " << want;
            }
        return ::testing::AssertionSuccess();
    }
};

TEST_F(ScrollLooksTest, BarsAndSpinControlDrawnWithTheEditorsPainters) {
    LookSet look;
    BackgroundSet set(*gc, look);
    Background trough(gc.get(), true, look.lightFaceBrush, nullptr);
    FakeScrollView view;
    view.contentHeight = 1000, view.paneHeight = 250, view.offsetY = 300;
    view.contentWidth = 600, view.paneWidth = 184, view.offsetX = 0;
    const ScrollBarLooks looks{&trough,          &set.twoLineFrame,    &set.arrowUpButton,
                               &set.arrowDownButton, &set.arrowLeftButton, &set.arrowRightButton};
    ScrollBarAVert vert(Rectl(184, 0, 200, 84), mouse.get(), timers.get(), &view, looks, 16, 16);
    ScrollBarHoriz horiz(Rectl(0, 84, 184, 100), mouse.get(), timers.get(), &view, looks, 16, 16);
    vert.UpdateHandle();
    horiz.UpdateHandle();
    // Track 52: L = 46 * 250 / 1000 = 11, offset = 35 * 300 / 750 = 14.
    ASSERT_EQ(Edges(vert.handle), (std::vector<i32>{184, 30, 200, 47}));
    // Track 152: L = 146 * 184 / 600 = 44, offset 0.
    ASSERT_EQ(Edges(horiz.handle), (std::vector<i32>{16, 84, 66, 100}));

    BackgroundWithIntRectBPer1l fieldLook(gc.get(), true, look.faceBrush, nullptr, &look.whiteBrush,
                                          Rectl(1, 1, -1, -1), &look.shadowPen, &look.shadowPen);
    NoAckn ackn;
    MouseA dialogMouse(nullptr, window.get());
    ControlSpin spin(POINT{20, 20}, 40, gc.get(), &fieldLook, &set.arrowUpButton, &set.arrowDownButton,
                     window.get(), &dialogMouse, timers.get(), &ackn);
    spin.field.SetValue(12);

    vert.Paint();
    horiz.Paint();
    spin.Paint();
    // The knob pressed shows the second frame of its strip.
    vert.endKnob.HandleMouse(WinMsg::AtPoint(WM_LBUTTONDOWN, 190, 75, MK_LBUTTON));

    if (const char* dir = std::getenv("PELMARET_WIDGET_PNG")) {
        EXPECT_TRUE(pel::headless::WriteWindowPng(hwnd, (std::string(dir) + "/scroll_and_spin.png").c_str()));
        // And four times as large, to look at the pixels.
        HDC mem = CreateCompatibleDC(gc->DC());
        HBITMAP big = CreateCompatibleBitmap(gc->DC(), 4 * kWidth, 4 * kHeight);
        HGDIOBJ old = SelectObject(mem, big);
        StretchBlt(mem, 0, 0, 4 * kWidth, 4 * kHeight, gc->DC(), 0, 0, kWidth, kHeight, SRCCOPY);
        SelectObject(mem, old);
        EXPECT_TRUE(pel::headless::WriteBitmapPng(big, (std::string(dir) + "/scroll_and_spin_x4.png").c_str()));
        DeleteObject(big);
        DeleteDC(mem);
    }

    EXPECT_TRUE(ShowsFrame(set.arrowUp, 0, 184, 0));
    EXPECT_TRUE(ShowsFrame(set.arrowDown, 1, 184, 68));
    EXPECT_TRUE(ShowsFrame(set.arrowLeft, 0, 0, 84));
    EXPECT_TRUE(ShowsFrame(set.arrowRight, 0, 168, 84));
    EXPECT_TRUE(ShowsFrame(set.arrowUp, 0, 60, 20));
    EXPECT_TRUE(ShowsFrame(set.arrowDown, 0, 60, 36));
    // Troughs in the look set's second brush, RGB 246, 243, 240.
    EXPECT_EQ(Pixel(192, 20), RGB(246, 243, 240));
    EXPECT_EQ(Pixel(192, 55), RGB(246, 243, 240));
    EXPECT_EQ(Pixel(100, 92), RGB(246, 243, 240));
    // The handles on the first brush with a light outer edge at the top
    // left and a black one at the bottom right.
    EXPECT_EQ(Pixel(192, 38), RGB(236, 230, 224));
    EXPECT_EQ(Pixel(184, 38), RGB(160, 160, 160));
    EXPECT_EQ(Pixel(199, 38), RGB(0, 0, 0));
    EXPECT_EQ(Pixel(40, 92), RGB(236, 230, 224));
    EXPECT_EQ(Pixel(40, 99), RGB(0, 0, 0));
    vert.endKnob.HandleMouse(WinMsg::AtPoint(WM_LBUTTONUP, 190, 75));
    EXPECT_TRUE(ShowsFrame(set.arrowDown, 0, 184, 68));
}

}  // namespace
