#include <gtest/gtest.h>
#include <sys/mman.h>

#include <algorithm>
#include <vector>

#include "platform/core/BulkMemory.h"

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

// A bulk block (a window's back buffer, a large array) is filled by the
// system for the bytes asked for only: the rest of its last 2 MiB is mapped
// but holds no memory until written.
TEST(BulkMemory, OnlyTheBytesAskedForAreResident) {
    constexpr std::size_t kPage = 4096, kStep = std::size_t(2) << 20;
    struct Case {
        const char* what;
        std::size_t bytes;
        std::size_t residentPages;  // whole pages covering the bytes
        std::size_t mappedPages;    // whole 2 MiB steps covering them
    } cases[] = {
        {"one page and a byte", kPage + 1, 2, 512},
        {"a megabyte and a bit", (std::size_t(1) << 20) + 100, 257, 512},
        {"exactly one step", kStep, 512, 512},
        {"a 1920 x 1200 back buffer", std::size_t(1920) * 1200 * 4, 2250, 2560},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* block = static_cast<unsigned char*>(pel::AllocateBulk(c.bytes));
        ASSERT_NE(block, nullptr);
        std::vector<unsigned char> resident(c.mappedPages);
        ASSERT_EQ(mincore(block, c.mappedPages * kPage, resident.data()), 0);
        if (!(resident[0] & 1)) {
            pel::FreeBulk(block, c.bytes);
            GTEST_SKIP() << "the system fills no pages ahead of use here";
        }
        std::size_t firstMissing = 0, residentBeyond = 0;
        while (firstMissing < c.mappedPages && (resident[firstMissing] & 1))
            ++firstMissing;
        for (std::size_t i = c.residentPages; i < c.mappedPages; ++i)
            residentBeyond += resident[i] & 1;
        EXPECT_GE(firstMissing, c.residentPages) << "pages asked for are filled ahead of use";
        EXPECT_EQ(residentBeyond, 0u) << "pages beyond the request hold memory";
        // Zero-filled, and the pages beyond are there to write.
        EXPECT_EQ(block[c.bytes - 1], 0);
        block[c.mappedPages * kPage - 1] = 1;
        pel::FreeBulk(block, c.bytes);
    }
}

}  // namespace
