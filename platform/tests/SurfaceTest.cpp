#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/ControlPaint.h"
#include "platform/core/Surface.h"

namespace {

TEST(Surface, ClippedKeepsEveryRectangleInsideAndEmptiesThoseOutside) {
    pel::Surface s;
    s.Resize(30, 20);
    struct Case {
        const char* what;
        RECT in, out;
    } cases[] = {
        {"inside", {2, 3, 10, 12}, {2, 3, 10, 12}},
        {"over every edge", {-5, -6, 40, 25}, {0, 0, 30, 20}},
        {"right of the surface", {35, 2, 50, 8}, {30, 2, 30, 8}},
        {"below the surface", {2, 25, 8, 40}, {2, 20, 8, 20}},
        {"left of and above it", {-9, -9, -2, -1}, {0, 0, 0, 0}},
        {"turned over", {12, 10, 4, 2}, {12, 10, 12, 10}},
    };
    for (const Case& c : cases) {
        RECT r = s.Clipped(c.in);
        EXPECT_EQ(r.left, c.out.left) << c.what;
        EXPECT_EQ(r.top, c.out.top) << c.what;
        EXPECT_EQ(r.right, c.out.right) << c.what;
        EXPECT_EQ(r.bottom, c.out.bottom) << c.what;
    }
}

TEST(Surface, FillOfARectangleOutsideWritesNothing) {
    pel::Surface s;
    s.Resize(30, 20, 0x123456);
    // Rows inside, columns beyond the right edge.
    pel::ctl::Fill(s, RECT{40, 2, 50, 8}, RGB(255, 255, 255));
    EXPECT_TRUE(std::all_of(s.pixels.begin(), s.pixels.end(), [](u32 p) { return p == 0x123456; }));
    pel::ctl::Fill(s, RECT{28, 18, 40, 30}, RGB(0, 0, 0));
    EXPECT_EQ(std::count(s.pixels.begin(), s.pixels.end(), 0u), 4);
}

}  // namespace
