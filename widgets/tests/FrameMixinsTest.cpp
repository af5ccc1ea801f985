/*
 * Checks, one frame at a time, how clamp queries and edge shifts depend on which corner the frame
 * is anchored at and whether each axis is fixed or may grow to its extent. It then checks the base
 * frame's move setters, hit test and default mouse handling. Each table case builds a fresh frame
 * and plays its steps through Apply. It compares every clamp answer, and finally the rectangle and
 * the extent.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "widgets/tests/WidgetFixture.h"

namespace {

// One step on a frame: a clamp query with its expected answer, or a shift.
struct Step {
    char op;  // clamps: l r t b; shifts: L R T B
    i32 d;
    // Only clamp steps have an answer to check; shifts leave it 0.
    i32 answer = 0;
};

// Lower-case ops return the clamp's answer. Upper-case ops shift and return 0, which the caller
// ignores. Any other op fails the test.
i32 Apply(Frame& f, const Step& s) {
    switch (s.op) {
        case 'l': return f.ClampLeftShift(s.d);
        case 'r': return f.ClampRightShift(s.d);
        case 't': return f.ClampTopShift(s.d);
        case 'b': return f.ClampBottomShift(s.d);
        case 'L': f.ShiftLeftEdge(s.d); return 0;
        case 'R': f.ShiftRightEdge(s.d); return 0;
        case 'T': f.ShiftTopEdge(s.d); return 0;
        case 'B': f.ShiftBottomEdge(s.d); return 0;
    }
    ADD_FAILURE() << "bad op";
    return 0;
}

struct Case {
    const char* name;
    std::function<std::unique_ptr<Frame>()> make;
    std::vector<Step> steps;
    std::vector<i32> rect, extent;  // after the steps
};

template <typename F>
std::function<std::unique_ptr<Frame>()> Make(i32 l, i32 t, i32 r, i32 b) {
    // The edges are captured by value, so each call builds a fresh frame.
    return [=] { return std::make_unique<F>(Rectl(l, t, r, b)); };
}

TEST(FrameMixins, ClampsAndShiftsFollowTheAnchoredEdgeAndTheExtent) {
    // In the first case the shrink of 150 is cut to -100, the width down to the anchored left
    // edge. Shifting that edge by 30 carries the extent to 40..140 while the right edge stays at
    // 110, so the later 'r' 30 is granted in full. In the second case 10000 is cut to 9890, the
    // distance from 110 to the extent's right edge at 10000.
    const Case cases[] = {
        {"LTal: the extent holds the free edge; the anchored edge carries it",
         Make<Leaf<FrameLTal>>(10, 10, 110, 30),
         {{'r', 50, 0}, {'r', -150, -100}, {'l', 30, 30}, {'L', 30}, {'r', 30, 30}, {'b', 5, 0}, {'t', -5, 0}},
         {40, 10, 110, 30},
         {40, 10, 140, 30}},
        {"LTalInfFix: the right edge may grow to 10000, the height is fixed",
         Make<FrameLTalInfFix>(10, 10, 110, 30),
         {{'r', 500, 500}, {'r', 10000, 9890}, {'b', 5, 0}, {'t', -5, 0}, {'B', 5}, {'T', -5}},
         {10, 10, 110, 30},
         {10, 10, 10000, 30}},
        {"LTalInfInf: both free edges may grow", Make<FrameLTalInfInf>(0, 0, 10, 10),
         {{'b', 500, 500}, {'r', 500, 500}, {'B', 500}},
         {0, 0, 10, 510},
         {0, 0, 10000, 10000}},
        {"RTal: the right edge is anchored", Make<Leaf<FrameRTal>>(100, 0, 200, 20),
         {{'l', -10, 0}, {'l', 60, 60}, {'r', -30, -30}, {'R', -30}},
         {100, 0, 170, 20},
         {70, 0, 170, 20}},
        {"RBal: the bottom edge is anchored", Make<FrameRBalTerm>(0, 100, 10, 200),
         {{'t', -10, 0}, {'b', -30, -30}, {'B', -30}, {'t', 20, 20}, {'T', 20}},
         {0, 120, 10, 170},
         {0, 70, 10, 170}},
        {"a shrink past the anchored edge stops at it", Make<Leaf<FrameLTal>>(0, 0, 10, 10),
         {{'r', -15, -10}, {'l', 15, 10}, {'b', -20, -10}},
         {0, 0, 10, 10},
         {0, 0, 10, 10}},
        {"inside out: LTal answers left - right, RTal too", Make<Leaf<FrameLTal>>(50, 30, 40, 20),
         {{'r', 5, 10}, {'r', -100, 10}, {'b', 3, 10}},
         {50, 30, 40, 20},
         {50, 30, 40, 20}},
        {"inside out, right anchored", Make<Leaf<FrameRTal>>(50, 0, 40, 10),
         {{'r', 5, 10}, {'r', 0, 10}},
         {50, 0, 40, 10},
         {50, 0, 40, 10}},
        {"every Fix axis answers 0 and does not move", Make<FrameLTalFixFix>(0, 0, 10, 10),
         {{'l', 5, 0}, {'r', 5, 0}, {'t', -5, 0}, {'b', 5, 0}, {'L', 5}, {'R', 5}, {'T', 5}, {'B', 5}},
         {0, 0, 10, 10},
         {0, 0, 10, 10}},
        {"Fix answers 0 even inside out", Make<FrameRTalFixFix>(30, 30, 20, 20),
         {{'l', 5, 0}, {'r', 5, 0}, {'t', 5, 0}, {'b', 5, 0}},
         {30, 30, 20, 20},
         {30, 30, 20, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto f = c.make();
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            i32 got = Apply(*f, s);
            // Only lower-case ops, the clamps, have their answers compared.
            if (s.op >= 'a') {
                EXPECT_EQ(got, s.answer) << "step " << i << " " << s.op << "(" << s.d << ")";
            }
        }
        EXPECT_EQ(Edges(*f), c.rect);
        EXPECT_EQ(Edges(f->Extent()), c.extent);
    }
}

TEST(FrameBase, MovesGoThroughTheSettersInOrderAndNothingMovesForZero) {
    EventLog log;
    SpyLeaf<> f(Rectl(0, 0, 10, 10), &log);
    f.MoveX(0);
    f.MoveY(0);
    EXPECT_TRUE(log.empty());
    // MoveX moves the rectangle's edges first and then the extent's, one setter each.
    f.MoveX(5);
    EXPECT_EQ(log, (EventLog{"SetLeft", "SetRight", "SetExtentLeft", "SetExtentRight"}));
    log.clear();
    f.MoveY(-3);
    EXPECT_EQ(log, (EventLog{"SetTop", "SetBottom", "SetExtentTop", "SetExtentBottom"}));
    log.clear();
    // MoveXNotify calls both BeforeMoveX hooks before any setter.
    f.MoveXNotify(2);
    EXPECT_EQ(log, (EventLog{"BeforeMoveX", "BeforeMoveX2", "SetLeft", "SetRight", "SetExtentLeft", "SetExtentRight"}));
    // x has moved by 5 and 2, to 7..17, and y by -3, to -3..7; the extent has followed exactly.
    EXPECT_EQ(Edges(f), (std::vector<i32>{7, -3, 17, 7}));
    EXPECT_EQ(Edges(f.Extent()), (std::vector<i32>{7, -3, 17, 7}));
    log.clear();
    f.Set(1, 2, 3, 4);
    EXPECT_EQ(log, (EventLog{"SetLeft", "SetTop", "SetRight", "SetBottom"}));
}

TEST(FrameBase, HitTestAndTheDefaultMouseHandling) {
    EventLog log;
    SpyLeaf<> f(Rectl(-10, -10, 10, 10), &log, "f");
    struct Point {
        i32 x, y;
        bool hit;
    };
    // Left and top edges are inside, right and bottom outside; coordinates
    // above 32767 wrap to negative values.
    for (Point p : {Point{-10, -10, true}, Point{9, 9, true}, Point{10, 0, false}, Point{0, 10, false},
                    Point{-11, 0, false}, Point{65535, 65526, true}, Point{32768, 0, false}}) {
        // Worked: 65535 reads as -1 and 65526 as -10, both inside; 32768 reads as -32768, far to
        // the left.
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        EXPECT_EQ(f.HitTest(WinMsg::AtPoint(WM_MOUSEMOVE, p.x, p.y)), p.hit);
    }
    Frame& base = f;
    // The qualified calls run Frame's own handling. Of the four messages only the left press and
    // release reach the log.
    base.Frame::HandleMouse(WinMsg::AtPoint(WM_LBUTTONDOWN, 0, 0));
    base.Frame::HandleMouse(WinMsg::AtPoint(WM_MOUSEMOVE, 0, 0));
    base.Frame::HandleMouse(WinMsg::AtPoint(WM_RBUTTONDOWN, 0, 0));
    base.Frame::HandleMouse(WinMsg::AtPoint(WM_LBUTTONUP, 0, 0));
    EXPECT_EQ(log, (EventLog{"f down", "f up"}));
    EXPECT_TRUE(f.IsLeaf());
    EXPECT_EQ(f.ChildAt(WinMsg::AtPoint(WM_MOUSEMOVE, 0, 0)), nullptr);
    // A leaf answers 0 to HorizShiftLimit.
    EXPECT_EQ(f.HorizShiftLimit(5), 0);
}

}  // namespace
