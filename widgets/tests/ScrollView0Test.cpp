// The list view's geometry: bars at construction, scrolling by lines and
// pages, bars that come and go with the height, the corner, the pane's
// minimum and a model without lines.
#include <gtest/gtest.h>

#include <memory>

#include "foundation/TimerServer.h"
#include "widgets/ScrollBars.h"
#include "widgets/ScrollView0.h"
#include "widgets/tests/PopupFakes.h"
#include "widgets/tests/WidgetFixture.h"

namespace {

// Builds a DropListModel and a ScrollView0 over the headless widget window; each test makes the
// model before the view, and the view registers itself in model->view.
class ScrollView0Test : public WidgetWindowTest {
public:
    // A model of n lines of height h whose widest line is `widest` wide,
    // sized by hand so that the numbers do not depend on a font.
    void MakeModel(i32 n, i32 h, i32 widest) {
        model = std::make_unique<DropListModel>(&brush, 4);
        for (i32 i = 0; i < n; ++i)
            model->AddItem(std::to_string(i).c_str(), static_cast<u32>(i));
        model->AttachContext(gc.get());
        model->lineHeight = h;
        model->widest = widest;
        model->totalHeight = n * h;
    }
    void MakeView(const Rectl& r) {
        timers = std::make_unique<TimerServer>(hwnd);
        view = std::make_unique<ScrollView0>(gc.get(), window.get(), r, nullptr, timers.get(), model.get(),
                                             ScrollBarLooks{}, 16, 16);
    }
    std::vector<i32> PaneEdges() { return Edges(view->pane); }
    // The view goes first, since the model points back at it; any requirement code a test triggers
    // must have been checked and cleared by now, or this fails.
    void TearDown() override {
        view.reset();
        model.reset();
        if (brush.brush)
            DeleteObject(brush.brush);
        EXPECT_EQ(requirements.Codes(), std::vector<std::string>{});
        WidgetWindowTest::TearDown();
    }

    RequirementRecorder requirements;
    SolidBrush brush{0xE0E6EC};

    std::unique_ptr<DropListModel> model;
    std::unique_ptr<TimerServer> timers;
    std::unique_ptr<ScrollView0> view;
};

TEST_F(ScrollView0Test, BarsAtConstructionGrowTheView) {
    struct Case {
        i32 lines, widest;
        bool vertical, horizontal;
        std::vector<i32> view, pane;
        i32 visible;
    } cases[] = {
        // Everything fits: the pane is the view.
        {5, 100, false, false, {0, 0, 100, 50}, {0, 0, 100, 50}, 5},
        // Eight lines of 10 in 50: a bar outside, the pane keeps its width.
        {8, 80, true, false, {0, 0, 116, 50}, {0, 0, 100, 50}, 5},
        // Too wide: a bar below.
        {5, 101, false, true, {0, 0, 100, 66}, {0, 0, 100, 50}, 5},
        // Both, with the corner below the vertical bar.
        {8, 101, true, true, {0, 0, 116, 66}, {0, 0, 100, 50}, 5},
    };
    // With lines of 10 in a view 50 high, five lines fit. A needed vertical bar is added outside
    // the right edge and a horizontal one below, each 16 thick, so the view grows to 116 or 66
    // while the pane stays 100 by 50.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lines) + " lines, widest " + std::to_string(c.widest));
        MakeModel(c.lines, 10, c.widest);
        MakeView(Rectl(0, 0, 100, 50));
        EXPECT_EQ(view->verticalBar != nullptr, c.vertical);
        EXPECT_EQ(view->horizontalBar != nullptr, c.horizontal);
        EXPECT_EQ(Edges(*view), c.view);
        EXPECT_EQ(PaneEdges(), c.pane);
        EXPECT_EQ(view->VisibleLineCount(), c.visible);
        EXPECT_EQ(view->PaneWidth(), 100);
        EXPECT_EQ(model->view, view.get());
        if (c.vertical) {
            EXPECT_EQ(Edges(*view->verticalBar), (std::vector<i32>{100, 0, 116, 50}));
        }
        if (c.horizontal) {
            EXPECT_EQ(Edges(*view->horizontalBar), (std::vector<i32>{0, 50, 100, 66}));
        }
        EXPECT_EQ(view->corner != nullptr, c.vertical && c.horizontal);
        if (view->corner) {
            EXPECT_EQ(Edges(*view->corner), (std::vector<i32>{100, 50, 116, 66}));
        }
        // Destroying the view must clear model->view before the next case builds a new model.
        view.reset();
        EXPECT_EQ(model->view, nullptr);
    }
}

TEST_F(ScrollView0Test, ScrollsByLinesAndPagesWithinTheRange) {
    MakeModel(8, 10, 80);
    MakeView(Rectl(0, 0, 100, 50));
    struct Step {
        const char* what;
        std::function<void()> op;
        i32 first;
    } steps[] = {
        {"step up at the top", [&] { view->StepUp(); }, 0},
        {"page down: 4 lines, limited to 8 - 5", [&] { view->PageDown(); }, 3},
        {"page up", [&] { view->PageUp(); }, 0},
        {"two steps", [&] { view->ScrollSteps(2); }, 2},
        {"to line 100", [&] { view->ScrollToY(100); }, 3},
        {"to a negative line", [&] { view->ScrollToY(-4); }, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.op();
        EXPECT_EQ(view->FirstVisibleLine(), s.first);
        EXPECT_EQ(view->OffsetY(), s.first * 10);
    }
}

TEST_F(ScrollView0Test, PageWithOneVisibleLineMovesOneLine) {
    MakeModel(8, 10, 80);
    MakeView(Rectl(0, 0, 100, 10));
    // A pane 10 high shows one line, and the page still moves one line rather than visible - 1 =
    // 0.
    ASSERT_EQ(view->VisibleLineCount(), 1);
    view->PageDown();
    EXPECT_EQ(view->FirstVisibleLine(), 1);
}

TEST_F(ScrollView0Test, ModelCoordinatesFollowTheScrollPosition) {
    MakeModel(8, 10, 80);
    MakeView(Rectl(0, 0, 100, 50));
    view->ScrollSteps(2);
    // A press at window y 15 lies in line 3 (model y 35).
    view->OnLButtonDown(20, 15);
    EXPECT_EQ(model->highlighted, 3);
    Rectl r(0, 30, 50, 40);
    // MapClipRect turns model y into window y by subtracting the offset 20, so 30..40 becomes
    // 10..20; model 0..10 lies wholly above the view's top and is rejected.
    EXPECT_TRUE(view->MapClipRect(r));
    EXPECT_EQ(Edges(r), (std::vector<i32>{0, 10, 50, 20}));
    Rectl above(0, 0, 50, 10);
    EXPECT_FALSE(view->MapClipRect(above));
}

TEST_F(ScrollView0Test, HeightChangesBringAndTakeTheVerticalBar) {
    MakeModel(4, 10, 80);
    MakeView(Rectl(0, 0, 100, 50));
    ASSERT_EQ(view->verticalBar, nullptr);
    // Four lines of 10 fit in 50 but not in 30; the bar that then appears is taken from inside the
    // view, which keeps its width of 100 while the pane narrows to 84 and shows three lines.
    view->ShiftBottomEdge(-20);
    ASSERT_NE(view->verticalBar, nullptr);
    EXPECT_EQ(Edges(*view), (std::vector<i32>{0, 0, 100, 30}));
    EXPECT_EQ(PaneEdges(), (std::vector<i32>{0, 0, 84, 30}));
    EXPECT_EQ(Edges(*view->verticalBar), (std::vector<i32>{84, 0, 100, 30}));
    EXPECT_EQ(view->PaneWidth(), 84);
    EXPECT_EQ(view->VisibleLineCount(), 3);
    // 5 is clamped to 1, the last first line for four lines with three visible.
    view->ScrollToY(5);
    EXPECT_EQ(view->FirstVisibleLine(), 1);
    view->ShiftBottomEdge(20);
    EXPECT_EQ(view->verticalBar, nullptr);
    EXPECT_EQ(view->barColumn, nullptr);
    EXPECT_EQ(PaneEdges(), (std::vector<i32>{0, 0, 100, 50}));
    EXPECT_EQ(view->PaneWidth(), 100);
    EXPECT_EQ(view->FirstVisibleLine(), 0);
    // The row's hit cache stays on a child in the list.
    view->Dispatch(WinMsg::AtPoint(WM_MOUSEMOVE, 95, 5));
    // x 95 lay under the removed bar; the move must land on the pane.
    EXPECT_EQ(view->CurrentReceptor(), &view->pane);
}

TEST_F(ScrollView0Test, CornerSitsBelowTheVerticalBarWhicheverBarCameFirst) {
    struct Case {
        const char* what;
        i32 lines, widest;
        std::function<void(ScrollView0Test&)> make;
    } cases[] = {
        {"both at construction", 8, 101, [](ScrollView0Test& t) { t.MakeView(Rectl(0, 0, 100, 50)); }},
        {"horizontal first, on shrinking", 5, 90,
         [](ScrollView0Test& t) {
             t.MakeView(Rectl(0, 0, 100, 60));
             t.view->ShiftBottomEdge(-20);
         }},
        {"vertical first, then a wider model", 5, 80,
         [](ScrollView0Test& t) {
             t.MakeView(Rectl(0, 0, 100, 60));
             t.view->ShiftBottomEdge(-20);
             ASSERT_NE(t.view->verticalBar, nullptr);
             ASSERT_EQ(t.view->horizontalBar, nullptr);
             t.model->widest = 90;
             // ShiftBottomEdge(0) moves nothing but makes the view recheck its bars, and the wider
             // model now needs the horizontal one.
             t.view->ShiftBottomEdge(0);
         }},
    };
    // In each case the corner fills the rectangle right of and below the pane, with the vertical
    // bar ending on its top and the horizontal bar ending on its left.
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        MakeModel(c.lines, 10, c.widest);
        c.make(*this);
        ASSERT_NE(view->verticalBar, nullptr);
        ASSERT_NE(view->horizontalBar, nullptr);
        ASSERT_NE(view->corner, nullptr);
        const Rectl& p = view->pane;
        EXPECT_EQ(Edges(*view->corner), (std::vector<i32>{p.right, p.bottom, view->right, view->bottom}));
        EXPECT_EQ(view->verticalBar->bottom, view->corner->top);
        EXPECT_EQ(view->horizontalBar->top, p.bottom);
        EXPECT_EQ(view->horizontalBar->right, view->corner->left);
        view.reset();
    }
}

TEST_F(ScrollView0Test, TheLastBarLeavingTakesTheCornerWithIt) {
    MakeModel(5, 10, 90);
    MakeView(Rectl(0, 0, 100, 60));
    // At 40 high, five lines need the vertical bar, and a width of 90 no longer fits the 84-wide
    // pane, so both bars and the corner appear: the pane is 84 by 24, two lines.
    view->ShiftBottomEdge(-20);
    ASSERT_NE(view->corner, nullptr);
    EXPECT_EQ(PaneEdges(), (std::vector<i32>{0, 0, 84, 24}));
    EXPECT_EQ(view->VisibleLineCount(), 2);
    // Growing back lets everything fit again; both bars leave, the corner with them, and the pane
    // fills 100 by 60.
    view->ShiftBottomEdge(20);
    EXPECT_EQ(view->verticalBar, nullptr);
    EXPECT_EQ(view->horizontalBar, nullptr);
    EXPECT_EQ(view->corner, nullptr);
    EXPECT_EQ(PaneEdges(), (std::vector<i32>{0, 0, 100, 60}));
}

TEST_F(ScrollView0Test, PaneNeverFallsUnderTwentyPixels) {
    MakeModel(2, 10, 80);
    MakeView(Rectl(0, 0, 100, 50));
    ScrollScreenM& pane = view->pane;
    // With a pane 100 by 50, the bottom may move up at most 30 and the right edge left at most 80,
    // keeping 20 pixels; smaller shifts pass unchanged, and a left edge moving right is limited to
    // 80 likewise.
    EXPECT_EQ(pane.ClampBottomShift(-40), -30);
    EXPECT_EQ(pane.ClampBottomShift(-29), -29);
    EXPECT_EQ(pane.ClampRightShift(-90), -80);
    EXPECT_EQ(pane.ClampRightShift(-80), -80);
    EXPECT_EQ(pane.ClampLeftShift(90), 80);
    // The shift functions apply the same limit, so a shift of -200 still leaves 20.
    pane.ShiftRightEdge(-200);
    EXPECT_EQ(pane.right - pane.left, 20);
    pane.ShiftBottomEdge(-200);
    EXPECT_EQ(pane.bottom - pane.top, 20);
}

TEST_F(ScrollView0Test, ModelWithoutLinesNeverDivides) {
    // Zero lines, with line height 0 and then 10, in a view 4 by 3: no bars, no visible lines, and
    // paging, stepping and resizing must leave the first line at 0.
    for (i32 lineHeight : {0, 10}) {
        SCOPED_TRACE(lineHeight);
        MakeModel(0, lineHeight, 0);
        MakeView(Rectl(0, 0, 4, 3));
        EXPECT_EQ(view->verticalBar, nullptr);
        EXPECT_EQ(view->horizontalBar, nullptr);
        EXPECT_EQ(view->VisibleLineCount(), 0);
        view->PageDown();
        view->ScrollSteps(3);
        view->ShiftBottomEdge(20);
        EXPECT_EQ(view->FirstVisibleLine(), 0);
        // The view is narrower than a bar: reported, and nothing else.
        EXPECT_EQ(requirements.Codes(), std::vector<std::string>{"SV0_0"});
        // Cleared so TearDown's check finds nothing left; the next pass expects the code again.
        requirements.Clear();
        view->OnMouseMove(1, 1);
        view->OnLButtonDown(1, 1);
        // No line lies under the pointer, so nothing is highlighted.
        EXPECT_EQ(model->highlighted, -1);
        view.reset();
    }
}

}  // namespace
