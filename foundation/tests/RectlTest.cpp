/*
 * Checks that Rectl's composite setters change the rectangle only through its four virtual edge
 * setters, in a fixed order, so a subclass that overrides them sees every change. LoggingRectl
 * records each call, and KeepsWidth shows that MoveX reads the right edge after setting the left.
 * It also checks Intersects, which needs a shared area and not just a shared edge. Finally it
 * checks that ElWithH2W stores its sizes through virtual setters that a view can override.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "foundation/ElWithSizes.h"
#include "foundation/Rectl.h"

namespace {

// Logs every edge setter call, e.g. "L15 R25".
class LoggingRectl : public Rectl {
public:
    using Rectl::Rectl;
    // The comma operator logs the call before the base setter stores the value.
    void SetLeft(i32 x) override { Log('L', x), Rectl::SetLeft(x); }
    void SetTop(i32 y) override { Log('T', y), Rectl::SetTop(y); }
    void SetRight(i32 x) override { Log('R', x), Rectl::SetRight(x); }
    void SetBottom(i32 y) override { Log('B', y), Rectl::SetBottom(y); }
    std::string log;

private:
    void Log(char edge, i32 v) { log += (log.empty() ? "" : " ") + std::string(1, edge) + std::to_string(v); }
};

// Moves its right edge along with its left one, like a frame keeping its
// width: MoveX must read right after SetLeft.
class KeepsWidth : public LoggingRectl {
public:
    using LoggingRectl::LoggingRectl;
    void SetLeft(i32 x) override {
        i32 w = Width();
        LoggingRectl::SetLeft(x);
        // Sets the field directly, not through SetRight, so the log shows only the SetRight call
        // that MoveX makes.
        right = x + w;
    }
};

TEST(Rectl, CompositeSettersGoThroughTheEdgeSetters) {
    struct Case {
        const char* name;
        std::function<void(Rectl&)> op;
        const char* log;
        RECT after;
    };
    // Moving by zero calls no setter. SetWidth and SetHeight change only the right or bottom edge,
    // so a width of 4 from left 10 gives right 14.
    const Case cases[] = {
        {"MoveX(0)", [](Rectl& r) { r.MoveX(0); }, "", {10, 0, 20, 0}},
        {"MoveX(5)", [](Rectl& r) { r.MoveX(5); }, "L15 R25", {15, 0, 25, 0}},
        {"MoveY(0)", [](Rectl& r) { r.MoveY(0); }, "", {10, 0, 20, 0}},
        {"MoveY(-3)", [](Rectl& r) { r.MoveY(-3); }, "T-3 B-3", {10, -3, 20, -3}},
        {"Set", [](Rectl& r) { r.Set(1, 2, 3, 4); }, "L1 T2 R3 B4", {1, 2, 3, 4}},
        {"Set(other)", [](Rectl& r) { r.Set(Rectl(5, 6, 7, 8)); }, "L5 T6 R7 B8", {5, 6, 7, 8}},
        {"SetWidth", [](Rectl& r) { r.SetWidth(4); }, "R14", {10, 0, 14, 0}},
        {"SetHeight", [](Rectl& r) { r.SetHeight(9); }, "B9", {10, 0, 20, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoggingRectl r(10, 0, 20, 0);
        c.op(r);
        EXPECT_EQ(r.log, c.log);
        EXPECT_EQ(r.left, c.after.left);
        EXPECT_EQ(r.top, c.after.top);
        EXPECT_EQ(r.right, c.after.right);
        EXPECT_EQ(r.bottom, c.after.bottom);
    }
    // SetLeft(15) moves right to 25, and MoveX then sets right to 25 + 5 = 30 rather than 20 + 5.
    KeepsWidth frame(10, 0, 20, 0);
    frame.MoveX(5);
    EXPECT_EQ(frame.log, "L15 R30");  // right read after SetLeft moved it
}

TEST(Rectl, IntersectsOnlyWithCommonArea) {
    struct Case {
        Rectl a, b;
        bool intersects;
    };
    // Rectangles that only touch along an edge, or that have zero width, do not intersect, while a
    // one-unit overlap from 9 to 10 does. Each case is checked both ways.
    const Case cases[] = {
        {{0, 0, 10, 10}, {10, 0, 20, 10}, false},
        {{0, 0, 10, 10}, {0, 10, 10, 20}, false},
        {{0, 0, 10, 10}, {9, 9, 20, 20}, true},
        {{-5, -5, 0, 0}, {-1, -1, 3, 3}, true},
        {{0, 0, 10, 10}, {2, 2, 3, 3}, true},
        {{0, 0, 0, 10}, {0, 0, 10, 10}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.Intersects(c.b), c.intersects);
        EXPECT_EQ(c.b.Intersects(c.a), c.intersects);
    }
    // RectlWH places the rectangle at the origin with the given width and height.
    RectlWH wh(30, 40);
    EXPECT_EQ(wh.left, 0);
    EXPECT_EQ(wh.right, 30);
    EXPECT_EQ(wh.Height(), 40);
}

TEST(ElWithH2W, SizesAreStoredThroughTheVirtuals) {
    struct View : ElWithH2W {
        void SetWidth(i32 w) override {
            ElWithH2W::SetWidth(w);
            // Keeps secondWidth at the larger of 300 and the new width: 200 gives 300, and 400
            // gives 400.
            SetSecondWidth(w > widest ? w : widest);
        }
        i32 widest = 300;
    } view;
    // The calls go through the two base interfaces, so they reach the override only by virtual
    // dispatch.
    ElWith2Width& widths = view;
    ElWithHeight& heights = view;
    widths.SetWidth(200);
    EXPECT_EQ(view.width, 200);
    EXPECT_EQ(view.secondWidth, 300);
    widths.SetWidth(400);
    EXPECT_EQ(view.secondWidth, 400);
    heights.SetHeight(77);
    EXPECT_EQ(heights.GetHeight(), 77);
}

}  // namespace
