// Drawing from another thread reaches the screen through the message loop's
// idle turn, which the drawing wakes.
#include <atomic>
#include <thread>

#include "PresentingFixture.h"
#include "win/gdi.h"

namespace {

namespace hl = pel::headless;

using ThreadPresenting = Presenting;

// A second thread (the playback caret's) draws through a DC it was handed:
// the drawing wakes the message loop, and its idle turn presents it with no
// message dispatched.
TEST_F(ThreadPresenting, DrawingFromASecondThreadWakesTheLoopAndIsPresentedWithoutAMessage) {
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

// A thread draws bar after bar while the loop presents at its idle turns:
// what is on the screen at the end is what the thread drew last.
TEST_F(ThreadPresenting, AThreadDrawingWhileTheLoopPresentsEndsWithItsLastPictureOnTheScreen) {
    HWND h = MakeWindow("PresentOwnDc", 64, 48);
    hl::Pump();
    HDC dc = GetDC(h);
    std::atomic<bool> stop{false};
    std::thread painter([dc, &stop] {
        for (int k = 0; !stop.load(); k = (k + 1) % 60) {
            RECT bar{k, 0, k + 4, 48};
            FillRect(dc, &bar, static_cast<HBRUSH>(GetStockObject(k % 2 ? BLACK_BRUSH : WHITE_BRUSH)));
        }
    });
    for (int i = 0; i < 300; ++i)
        IdleTurn();
    stop.store(true);
    painter.join();
    IdleTurn();
    EXPECT_EQ(Differing(Shown(h), Composed(h)), 0);
}

}  // namespace
