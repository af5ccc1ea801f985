/*
 * Paints single frames into the headless test window and reads back pixels. A Background fills a
 * frame with its brush and tiles one frame of a pixmap strip. PaintRect clips the area and hands
 * the clip to the contents. Painting holds the global documentLock around each frame's contents,
 * nested and across threads. ContentsLeaf records each call and whether the lock was held then;
 * the fixture installs its own CriticalSection as documentLock before each test and clears it
 * after.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "foundation/ProcessObjects.h"
#include "graphics/Backgrounds.h"
#include "widgets/tests/WidgetFixture.h"

namespace {

constexpr COLORREF kWhite = 0xFFFFFF, kRed = 0x0000FF, kBlue = 0xFF0000, kGrey = 0xC0C0C0;

// Whether another thread can take the document lock at this moment.
bool LockFreeForOthers() {
    // The attempt runs on a new thread, so the answer concerns other threads rather than the
    // caller, and a successful attempt releases the lock at once.
    return std::async(std::launch::async, [] {
               if (!documentLock->TryEnter())
                   return false;
               documentLock->Leave();
               return true;
           }).get();
}

// A leaf that records how its contents were asked for and whether the lock
// was held then; a parent paints it from inside its own contents.
class ContentsLeaf : public FrameLTal, public FrameTerminal {
public:
    // A null painter leaves only the contents to be painted.
    ContentsLeaf(const Rectl& r, Background* painter) : Frame(r, painter) {}
    void PaintContents() override {
        ++contents;
        // Sampled in the middle of painting; a nested child then paints from inside this call.
        lockedDuringContents = !LockFreeForOthers();
        if (child)
            child->Paint();
    }
    void PaintContentsIn(const Rectl& clip) override {
        ++contentsIn;
        // The clip as it arrives here, already cut to the frame by PaintRect.
        lastClip = clip;
        lockedDuringContents = !LockFreeForOthers();
        if (child)
            child->PaintRect(clip);
    }
    int contents = 0, contentsIn = 0;
    bool lockedDuringContents = false;
    Rectl lastClip;
    Frame* child = nullptr;
};

class FramePaintTest : public WidgetWindowTest {
protected:
    void SetUp() override {
        WidgetWindowTest::SetUp();
        // Painting takes this lock through documentLock for the whole test.
        documentLock = &lock;
        // Two 20 x 10 frames, red then blue, chosen by the background state.
        strip = Strip(20, 10, {kRed, kBlue});
        brush.colour = kGrey;
    }
    void TearDown() override {
        // Released in the reverse order of SetUp, with documentLock cleared before the base
        // fixture tears down the window.
        DeleteObject(brush.brush);
        strip.reset();
        documentLock = nullptr;
        WidgetWindowTest::TearDown();
    }
    CriticalSection lock;
    std::unique_ptr<PixmapFast> strip;
    SolidBrush brush;
};

TEST_F(FramePaintTest, BackgroundFillsTheFrameAndTilesTheStripFrameOfItsState) {
    Background painter(gc.get(), true, &brush, strip.get());
    ContentsLeaf f(Rectl(10, 10, 50, 35), &painter);
    ContentsLeaf bare(Rectl(60, 10, 80, 30), nullptr);
    // State 1 picks the strip's blue frame.
    f.SetBackgroundState(1);
    f.Paint();
    bare.Paint();
    EXPECT_EQ(f.contents, 1);
    EXPECT_EQ(bare.contents, 1);  // no painter: only the contents
    struct Probe {
        int x, y;
        COLORREF c;
    };
    // The strip's frame 1 (blue, 20 x 10) is tiled down from the top-left
    // corner over the first 20 columns; the brush fills the rest.
    for (Probe p : {Probe{10, 10, kBlue}, Probe{29, 34, kBlue}, Probe{30, 10, kGrey}, Probe{49, 34, kGrey},
                    Probe{50, 20, kWhite}, Probe{10, 35, kWhite}, Probe{9, 10, kWhite}, Probe{70, 20, kWhite}}) {
        EXPECT_EQ(Pixel(p.x, p.y), p.c) << p.x << "," << p.y;
    }
    std::string png = testing::TempDir() + "frame_paint.png";
    ASSERT_TRUE(pel::headless::WriteWindowPng(hwnd, png.c_str())) << png;
}

TEST_F(FramePaintTest, PaintRectDrawsOnlyTheClipAndNothingForAMissedClip) {
    Background painter(gc.get(), true, &brush, nullptr);
    ContentsLeaf f(Rectl(10, 10, 50, 30), &painter);
    // The clip 40..100 by 0..15, cut to the frame at 10..50 by 10..30, reaches the contents as
    // 40..50 by 10..15.
    f.PaintRect(Rectl(40, 0, 100, 15));
    EXPECT_EQ(Edges(f.lastClip), (std::vector<i32>{40, 10, 50, 15}));
    EXPECT_EQ(Pixel(40, 10), kGrey);
    EXPECT_EQ(Pixel(49, 14), kGrey);
    EXPECT_EQ(Pixel(39, 10), kWhite);
    EXPECT_EQ(Pixel(45, 15), kWhite);
    // Cutting gives left max(10, 100) = 100, top max(10, 50) = 50, right min(50, 120) = 50 and
    // bottom min(30, 60) = 30. The contents are still called with this rectangle.
    f.PaintRect(Rectl(100, 50, 120, 60));  // misses: an inverted rectangle, no pixels
    EXPECT_EQ(f.contentsIn, 2);
    EXPECT_EQ(Edges(f.lastClip), (std::vector<i32>{100, 50, 50, 30}));
    // Every third pixel outside the first clip is still white, so neither the frame's background
    // nor the missed clip drew there.
    for (int y = 0; y < kHeight; y += 3)
        for (int x = 0; x < kWidth; x += 3)
            if (!(x >= 40 && x < 50 && y >= 10 && y < 15)) {
                ASSERT_EQ(Pixel(x, y), kWhite) << x << "," << y;
            }
}

TEST_F(FramePaintTest, PaintHoldsTheDocumentLockPerFrameNested) {
    ContentsLeaf parent(Rectl(0, 0, 100, 50), nullptr);
    ContentsLeaf child(Rectl(10, 10, 20, 20), nullptr);
    parent.child = &child;
    parent.Paint();
    EXPECT_TRUE(parent.lockedDuringContents);
    EXPECT_TRUE(child.lockedDuringContents);
    // The parent's clip 0..15 reaches the child, which cuts it to its own 10..20, giving 10..15 on
    // both axes.
    parent.PaintRect(Rectl(0, 0, 15, 15));
    EXPECT_TRUE(parent.lockedDuringContents);
    EXPECT_TRUE(child.lockedDuringContents);
    EXPECT_EQ(Edges(child.lastClip), (std::vector<i32>{10, 10, 15, 15}));
    EXPECT_TRUE(LockFreeForOthers());  // released after painting

    // A thread that holds the lock delays painting until it lets go.
    std::promise<void> held, release;
    std::thread holder([&] {
        lock.Enter();
        held.set_value();
        release.get_future().wait();
        lock.Leave();
    });
    // The painter starts only after the holder owns the lock.
    held.get_future().wait();
    std::atomic<bool> painted{false};
    std::thread painter([&] {
        parent.Paint();
        painted = true;
    });
    // 50 ms gives the painter time to finish if painting did not wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(painted);
    // contents is still 1 from the first Paint, so the lock is taken before the contents are
    // painted.
    EXPECT_EQ(parent.contents, 1);
    release.set_value();
    painter.join();
    holder.join();
    EXPECT_TRUE(painted);
    EXPECT_EQ(parent.contents, 2);
}

}  // namespace
