/*
 * Tests how a FrameSet routes mouse messages to the frame under the point, with enter and leave
 * calls as the pointer moves. It also tests how the set destroys its frames and forgets the
 * hovered one.
 */
#include <gtest/gtest.h>

#include "widgets/FrameSet.h"
#include "widgets/tests/WidgetFixture.h"

namespace {

WinMsg Move(i32 x, i32 y) { return WinMsg::AtPoint(WM_MOUSEMOVE, x, y); }

class FrameSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 3; ++i) {
            // Frames a, b and c lie at x 0..10, 20..30 and 40..50 with gaps between. Each is owned
            // by the set and counts its own destruction.
            auto* f = new SpyLeaf<>(Rectl(i * 20, 0, i * 20 + 10, 10), &log, std::string(1, char('a' + i)));
            f->destroyed = &destroyed;
            set.Append(f);
        }
    }
    EventLog log;
    int destroyed = 0;
    FrameSet set;
};

TEST_F(FrameSetTest, RoutesToTheFrameUnderThePointAndLeavesOnce) {
    struct Case {
        WinMsg msg;
        EventLog expected;
    };
    const Case cases[] = {
        {Move(5, 5), {"a enter", "a msg"}},
        {Move(6, 5), {"a msg"}},
        {Move(45, 5), {"a leave", "c enter", "c msg"}},
        {Move(15, 5), {"c leave"}},  // between the frames
        {Move(15, 6), {}},           // left once, not again
        {WinMsg::AtPoint(WM_LBUTTONDOWN, 25, 5), {"b enter", "b msg", "b down"}},
    };
    // The cases share the set, so the hover each one leaves is where the next starts.
    for (const Case& c : cases) {
        log.clear();
        set.RouteMouse(c.msg);
        EXPECT_EQ(log, c.expected) << c.msg.X() << "," << c.msg.Y();
    }
    EXPECT_NE(set.Hovered(), nullptr);
}

TEST_F(FrameSetTest, PopFrontDestroysInOrderAndForgetsTheHoveredFrame) {
    set.RouteMouse(Move(5, 5));  // a is hovered
    // a, the hovered frame, is popped and destroyed, and the set no longer holds it as hovered.
    ASSERT_TRUE(set.PopFront());
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(set.Hovered(), nullptr);
    log.clear();
    set.RouteMouse(Move(5, 5));  // over nothing now: no call reaches the destroyed frame
    EXPECT_TRUE(log.empty());
    set.Clear();
    // Clear destroys b and c, bringing the count to 3.
    EXPECT_EQ(destroyed, 3);
    EXPECT_TRUE(set.IsEmpty());
    EXPECT_FALSE(set.PopFront());
    set.RouteMouse(Move(25, 5));  // an empty set does nothing
    EXPECT_TRUE(log.empty());
}

}  // namespace
