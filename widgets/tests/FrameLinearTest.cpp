/*
 * Tests the row and column frames, which lay their children edge to edge along one axis and
 * stretch them to a shared size across it. Each test builds frames on the stack, links them with
 * AddChild and compares their edges, read through Edges, with worked coordinates.
 * RequirementRecorder counts the codes a frame reports when a child cannot follow. Clamp queries
 * are checked before the matching Shift call. The later tests cover lookups through the hit cache,
 * unlinking children, the classes assembled from anchors and axes, and painting a row in a window.
 */
#include <gtest/gtest.h>

#include <functional>
#include <type_traits>

#include "foundation/testsupport/RequirementRecorder.h"
#include "graphics/Backgrounds.h"
#include "widgets/FrameColumns.h"
#include "widgets/FrameRows.h"
#include "widgets/tests/WidgetFixture.h"

namespace {

using E = std::vector<i32>;

// A mouse-move message at (x, y), the form ChildAt is given for a hit lookup.
WinMsg At(i32 x, i32 y) { return WinMsg::AtPoint(WM_MOUSEMOVE, x, y); }

TEST(FrameLinear, RowsAndColumnsPlaceChildrenEdgeToEdgeAndEqualiseThem) {
    RequirementRecorder rec;
    // The row starts empty at (5, 7). Each child added is moved to the row's current right edge
    // and top, and the row grows to cover it.
    FrameHorizLTalInf row(Rectl(5, 7, 5, 7));
    FrameLTalInfInf a(Rectl(100, 100, 130, 120));  // 30 x 20
    FrameLTalInfInf b(Rectl(0, 0, 20, 50));        // taller
    FrameLTalInfFix c(Rectl(0, 0, 10, 10));        // fixed height: cannot stretch
    FrameLTalInfInf d(Rectl(0, 0, 5, 5));          // shorter, stretches
    row.AddChild(&a);
    EXPECT_EQ(Edges(a), (E{5, 7, 35, 27}));
    EXPECT_EQ(Edges(row), (E{5, 7, 35, 27}));
    // b, 50 tall, raises the row's bottom to 57, and a, already placed, is stretched to match.
    row.AddChild(&b);
    EXPECT_EQ(Edges(b), (E{35, 7, 55, 57}));
    EXPECT_EQ(Edges(a), (E{5, 7, 35, 57}));  // lengthened
    EXPECT_TRUE(rec.None());
    row.AddChild(&c);
    // c's fixed height cannot reach 57, so one "FHc0" is reported and c keeps its 10 pixels at
    // 7..17.
    EXPECT_EQ(rec.Count("FHc0"), 1u);
    EXPECT_EQ(Edges(c), (E{55, 7, 65, 17}));
    row.AddChild(&d);
    // d may stretch, so its 5 pixels of height become 50 with no further report.
    EXPECT_EQ(Edges(d), (E{65, 7, 70, 57}));
    EXPECT_EQ(Edges(row), (E{5, 7, 70, 57}));
    // The extent keeps the anchored left and top at 5 and 7 and leaves the free edges at frameInf.
    EXPECT_EQ(Edges(row.Extent()), (E{5, 7, frameInf, frameInf}));
    EXPECT_EQ(rec.Count("FHc0"), 1u);
    // Across the row the most restrictive child answers: c is fixed.
    EXPECT_EQ(row.ClampBottomShift(10), 0);
    // For the same reason the children's top edges may not rise by 3.
    EXPECT_EQ(row.ClampChildrenTopShift(-3), 0);

    // A column built from an empty rectangle: p is moved from (50, 50) to the origin. Then q, 30
    // wide, widens p to 30 while both keep their heights, p at 0..10 and q at 10..15.
    FrameVertLTalInfInf column{Rectl()};
    FrameLTalInfInf p(Rectl(50, 50, 60, 60));
    FrameLTalInfInf q(Rectl(0, 0, 30, 5));  // wider
    FrameLTalFixFix r(Rectl(0, 0, 10, 10));  // fixed width
    column.AddChild(&p);
    column.AddChild(&q);
    EXPECT_EQ(Edges(p), (E{0, 0, 30, 10}));
    EXPECT_EQ(Edges(q), (E{0, 10, 30, 15}));
    column.AddChild(&r);
    // r's width is fixed at 10, so it stays narrower than the column and "FVc0" is reported once.
    EXPECT_EQ(rec.Count("FVc0"), 1u);
    EXPECT_EQ(Edges(r), (E{0, 15, 10, 25}));
    EXPECT_EQ(Edges(column), (E{0, 0, 30, 25}));
    // The column grows along its axis: p stretches, q and r move down.
    ASSERT_EQ(column.ClampBottomShift(15), 15);
    // All 15 pixels go to p, the first stretchable child, taking it from 10 to 25 tall; q moves to
    // 25..30 and r to 30..40.
    column.ShiftBottomEdge(15);
    EXPECT_EQ(Edges(p), (E{0, 0, 30, 25}));
    EXPECT_EQ(Edges(r), (E{0, 30, 10, 40}));
    EXPECT_EQ(column.bottom, 40);

    // A default column with no children counts as a leaf and finds no child at any point.
    FrameVertLTal empty;
    EXPECT_TRUE(empty.IsLeaf());
    EXPECT_EQ(empty.ChildAt(At(0, 0)), nullptr);
    EXPECT_FALSE(column.IsLeaf());
}

// A row [fixed 30, stretchable 40, fixed 10] starting at x = 0.
struct ThreeChildRow {
    // Added in this order, f1 lies at 0..30, s at 30..70 and f2 at 70..80.
    ThreeChildRow() {
        row.AddChild(&f1);
        row.AddChild(&s);
        row.AddChild(&f2);
    }
    FrameHorizLTalInf row{Rectl()};
    FrameLTalFixFix f1{Rectl(0, 0, 30, 20)};
    FrameLTalInfFix s{Rectl(0, 0, 40, 20)};
    FrameLTalFixFix f2{Rectl(0, 0, 10, 20)};
};

TEST(FrameLinear, LeftAnchoredRowSpreadsGrowthFromTheStartAndShrinkFromTheEnd) {
    ThreeChildRow t;
    EXPECT_EQ(t.row.right, 80);
    ASSERT_EQ(t.row.ClampRightShift(25), 25);
    t.row.ShiftRightEdge(25);
    // s is the only child that may stretch, so it takes all 25 pixels and f2 is pushed from 70..80
    // to 95..105.
    EXPECT_EQ(Edges(t.s), (E{30, 0, 95, 20}));
    EXPECT_EQ(Edges(t.f2), (E{95, 0, 105, 20}));
    EXPECT_EQ(t.row.right, 105);
    ASSERT_EQ(t.row.ClampRightShift(-30), -30);
    t.row.ShiftRightEdge(-30);
    // The shrink by 30 also comes out of s, taking it from 65 to 35 wide.
    EXPECT_EQ(Edges(t.s), (E{30, 0, 65, 20}));
    EXPECT_EQ(Edges(t.f2), (E{65, 0, 75, 20}));
    EXPECT_EQ(t.row.right, 75);
    // The start edge: the whole row moves and the far edge is given back.
    EXPECT_EQ(t.row.ClampLeftShift(5), 5);
    t.row.ShiftLeftEdge(5);
    // f1 keeps its width of 30 and moves to 5..35, and s gives up 5 pixels, so f2 and the right
    // edge stay at 75.
    EXPECT_EQ(Edges(t.f1), (E{5, 0, 35, 20}));
    EXPECT_EQ(Edges(t.s), (E{35, 0, 65, 20}));
    EXPECT_EQ(Edges(t.f2), (E{65, 0, 75, 20}));
    EXPECT_EQ(Edges(t.row), (E{5, 0, 75, 20}));

    // Growth beyond what the children take moves the edge by all of it.
    FrameHorizLTalInf row{Rectl()};
    // A second row, [fixed 30, limited 10], whose only stretchable child may grow by 10 at most.
    FrameLTalFixFix f{Rectl(0, 0, 30, 20)};
    Leaf<FrameLTal> limited(Rectl(0, 0, 10, 20));
    limited.SetExtentRight(20);  // may grow by 10
    row.AddChild(&f);
    row.AddChild(&limited);
    // f is fixed and limited can reach 20 wide, so both the children's capacity and the clamp
    // answer 10 of the 25 asked.
    EXPECT_EQ(row.ChildrenRightCapacity(25), 10);
    EXPECT_EQ(row.ClampRightShift(25), 10);
    // The row is shifted by the full 25 all the same: limited grows by its 10 to 30..50 while the
    // row's right edge goes from 40 to 65.
    row.ShiftRightEdge(25);
    EXPECT_EQ(Edges(limited), (E{30, 0, 50, 20}));
    EXPECT_EQ(row.right, 65);

    // MoveX(0) changes nothing; MoveX(d) moves every child and the extent.
    EventLog log;
    // The spy is appended so that its setter calls during MoveX can be logged.
    SpyLeaf<> spy(Rectl(0, 0, 5, 20), &log);
    row.AddChild(&spy);
    // Clearing here keeps only the calls made by MoveX below, not those made while the spy was
    // added.
    log.clear();
    row.MoveX(0);
    EXPECT_TRUE(log.empty());
    row.MoveX(3);
    EXPECT_EQ(log, (EventLog{"SetLeft", "SetRight", "SetExtentLeft", "SetExtentRight"}));
    // f moves by 3, from 0..30 to 3..33, without changing width.
    EXPECT_EQ(Edges(f), (E{3, 0, 33, 20}));
    EXPECT_EQ(row.Extent().left, 3);
}

TEST(FrameLinear, RightAnchoredRowSpreadsItsLeftEdge) {
    // The row starts at x = 100 with no width. Its children are still laid left to right from
    // there: f1 at 100..110, s at 110..150 and f2 at 150..180.
    FrameHorizRTalInfInf row(Rectl(100, 0, 100, 0));
    FrameRTalFixFix f1(Rectl(0, 0, 10, 20));
    Leaf<FrameRTal> s(Rectl(0, 0, 40, 20));
    // s is the one child that may grow to the left, without bound.
    s.SetExtentLeft(-frameInf);
    FrameRTalFixFix f2(Rectl(0, 0, 30, 20));
    row.AddChild(&f1);
    row.AddChild(&s);
    row.AddChild(&f2);
    EXPECT_EQ(Edges(row), (E{100, 0, 180, 20}));
    // Each case is one shift of the left or right edge, with the edges expected afterwards. The
    // cases run in sequence on the same row, each starting where the previous one left off.
    struct Case {
        char edge;  // 'L' left edge, 'R' right edge
        i32 d;
        E f1, s, f2, row;
    };
    const Case cases[] = {
        // Growth to the left goes to the last stretchable child; the ones
        // before it move left.
        {'L', -25, {75, 0, 85, 20}, {85, 0, 150, 20}, {150, 0, 180, 20}, {75, 0, 180, 20}},
        // A shrink is taken from the first stretchable child.
        {'L', 30, {105, 0, 115, 20}, {115, 0, 150, 20}, {150, 0, 180, 20}, {105, 0, 180, 20}},
        // The anchored edge: the whole row moves and the left edge stays.
        {'R', -20, {105, 0, 115, 20}, {115, 0, 130, 20}, {130, 0, 160, 20}, {105, 0, 160, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.edge << c.d);
        if (c.edge == 'L') {
            // The clamp must grant the whole shift before the shift is made.
            ASSERT_EQ(row.ClampLeftShift(c.d), c.d);
            row.ShiftLeftEdge(c.d);
        } else {
            ASSERT_EQ(row.ClampRightShift(c.d), c.d);
            row.ShiftRightEdge(c.d);
        }
        EXPECT_EQ(Edges(f1), c.f1);
        EXPECT_EQ(Edges(s), c.s);
        EXPECT_EQ(Edges(f2), c.f2);
        EXPECT_EQ(Edges(row), c.row);
    }
    // s can give up its last 15 pixels; no more.
    EXPECT_EQ(row.ChildrenLeftCapacity(100), 15);
}

TEST(FrameLinear, ChildAtUsesTheHitCacheAndReportsPointsBesideTheChildren) {
    RequirementRecorder rec;
    // Three 10-wide children at 0..10, 10..20 and 20..30, so a point's x alone chooses the child.
    FrameHorizLTalInf row{Rectl()};
    FrameLTalFixFix a(Rectl(0, 0, 10, 10)), b(Rectl(0, 0, 10, 10)), c(Rectl(0, 0, 10, 10));
    row.AddChild(&a);
    row.AddChild(&b);
    row.AddChild(&c);
    struct Case {
        i32 x;
        Frame* expected;
        size_t reports;
    };
    // Points left of a go to a and points right of c go to c, each with one "FLfND0" report. x =
    // 10 belongs to b because a child's right edge lies outside it. The cases run in order, so
    // each lookup starts from the cache the previous one left.
    const Case cases[] = {
        {25, &c, 0}, {15, &b, 0}, {-5, &a, 1}, {0, &a, 0}, {40, &c, 1}, {9, &a, 0}, {10, &b, 0},
    };
    for (const Case& k : cases) {
        // The recorder is cleared per lookup so the count covers only that lookup's reports.
        rec.Clear();
        EXPECT_EQ(row.ChildAt(At(k.x, 5)), static_cast<IMouseReceptor*>(k.expected)) << k.x;
        EXPECT_EQ(rec.Count("FLfND0"), k.reports) << k.x;
    }
    // Taking the last node off moves the cache to a child still listed.
    row.ChildAt(At(25, 5));
    EXPECT_EQ(row.hitCache.Item(), &c);
    // RemoveLast answers true while there was a child to take off and false once the row is empty.
    EXPECT_TRUE(row.RemoveLast());
    EXPECT_EQ(row.hitCache.Item(), &b);
    EXPECT_EQ(row.ChildAt(At(25, 5)), static_cast<IMouseReceptor*>(&b));
    EXPECT_TRUE(row.RemoveLast());
    EXPECT_FALSE(row.RemoveLast());
    // With every child gone the lookup finds nothing and the row is a leaf again.
    EXPECT_EQ(row.ChildAt(At(5, 5)), nullptr);
    EXPECT_TRUE(row.IsLeaf());
}

TEST(FrameLinear, AssembledClassesSetTheirExtentsAndFixTheirAxes) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<FrameLinear>()> make;
        bool rightAnchored;
        E extent;
        i32 horizontal, vertical;  // answers to a growth of 5 of the free edges
    };
    // The tag pointer is never dereferenced; only its type selects the class, which is built at
    // (10, 20) with no size.
    auto make = [](auto* tag) {
        using T = std::remove_pointer_t<decltype(tag)>;
        return [] { return std::unique_ptr<FrameLinear>(new T(Rectl(10, 20, 10, 20))); };
    };
    // Left-anchored frames are asked to grow their right edge by 5 and right-anchored ones their
    // left edge by -5. So a free horizontal axis answers 5 or -5 and a Fix axis 0. The extents
    // show which edges are free: HorizRTalInfInf spans -frameInf..10 across, its right edge
    // anchored at 10.
    const Case cases[] = {
        {"HorizLTalFixFix", make((FrameHorizLTalFixFix*)nullptr), false, {10, 20, 10, 20}, 0, 0},
        {"HorizLTalInfFix", make((FrameHorizLTalInfFix*)nullptr), false, {10, 20, frameInf, frameInf}, 5, 0},
        {"HorizRTalInfInf", make((FrameHorizRTalInfInf*)nullptr), true, {-frameInf, 20, 10, frameInf}, -5, 5},
        {"HorizRTalInfFix", make((FrameHorizRTalInfFix*)nullptr), true, {-frameInf, 20, 10, frameInf}, -5, 0},
        {"VertLTalFixFix", make((FrameVertLTalFixFix*)nullptr), false, {10, 20, 10, 20}, 0, 0},
        {"VertLTalInfInf", make((FrameVertLTalInfInf*)nullptr), false, {10, 20, frameInf, frameInf}, 5, 5},
        {"VertLTalInfFix", make((FrameVertLTalInfFix*)nullptr), false, {10, 20, frameInf, frameInf}, 5, 0},
        {"VertRTalFixInf", make((FrameVertRTalFixInf*)nullptr), true, {10, 20, 10, frameInf}, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto f = c.make();
        // One child that may grow any way.
        FrameLTalInfInf left(Rectl(0, 0, 20, 20));
        // The right-anchored child may grow left and down without bound.
        Leaf<FrameRTal> right(Rectl(0, 0, 20, 20));
        right.SetExtentLeft(-frameInf);
        right.SetExtentBottom(frameInf);
        Frame* child = c.rightAnchored ? static_cast<Frame*>(&right) : &left;
        // Rows and columns each declare their own AddChild, so the frame is cast to whichever it
        // is; the cast to FrameHoriz yields null for a column.
        if (auto* row = dynamic_cast<FrameHoriz*>(f.get()))
            row->AddChild(child);
        else
            dynamic_cast<FrameVert*>(f.get())->AddChild(child);
        EXPECT_EQ(Edges(*f), (E{10, 20, 30, 40}));  // the extent stays as constructed
        EXPECT_EQ(Edges(f->Extent()), c.extent);
        EXPECT_EQ(c.rightAnchored ? f->ClampLeftShift(-5) : f->ClampRightShift(5), c.horizontal);
        EXPECT_EQ(f->ClampBottomShift(5), c.vertical);
    }
}

TEST(FrameLinear, TakingChildrenOutKeepsTheHitCacheInTheList) {
    FrameVertLTalInfInf column{Rectl()};
    FrameLTalFixFix a(Rectl(0, 0, 10, 10)), b(Rectl(0, 0, 10, 10)), c(Rectl(0, 0, 10, 10));
    for (Frame* f : {&a, &b, &c})
        column.AddChild(f);
    // The point (5, 2) lies in a, the first of the children stacked at y 0..10, 10..20 and 20..30,
    // and puts a in the hit cache.
    column.ChildAt(At(5, 2));
    ASSERT_EQ(column.hitCache.Item(), &a);
    EXPECT_TRUE(column.RemoveFirst());
    EXPECT_EQ(column.hitCache.Item(), &b);
    FrameLinear::Node* node = column.first;  // b's node: the caller frees it
    // Unlinking b moves the cache on to c, the only child still listed.
    column.Unlink(node);
    delete node;
    EXPECT_EQ(column.hitCache.Item(), &c);
    EXPECT_EQ(column.ChildAt(At(5, 25)), static_cast<IMouseReceptor*>(&c));
    // DeleteAll empties the column, after which no point finds a child.
    column.DeleteAll();
    EXPECT_EQ(column.ChildAt(At(5, 25)), nullptr);
}

class FrameLinearPaintTest : public WidgetWindowTest {};

TEST_F(FrameLinearPaintTest, ARowPaintsEveryChildOverItsOwnBackground) {
    SolidBrush grey{0xC0C0C0}, red{0x0000FF}, blue{0xFF0000};
    Background rowBg(gc.get(), true, &grey, nullptr), redBg(gc.get(), true, &red, nullptr),
        blueBg(gc.get(), true, &blue, nullptr);
    // The row starts at (10, 10) with no size. a fills 10..40 across and b 40..80, both 10..30
    // down.
    FrameHorizLTalInf row(Rectl(10, 10, 10, 10), &rowBg);
    FrameLTalFixFix a(Rectl(0, 0, 30, 20), &redBg);
    FrameLTalInfFix b(Rectl(0, 0, 40, 20), &blueBg);
    row.AddChild(&a);
    row.AddChild(&b);
    row.ShiftRightEdge(20);  // b takes it all
    row.ShiftBottomEdge(5);  // both children keep their height: grey below them
    row.Paint();
    std::string png = testing::TempDir() + "frame_row.png";
    ASSERT_TRUE(pel::headless::WriteWindowPng(hwnd, png.c_str())) << png;
    struct Probe {
        int x, y;
        COLORREF c;
    };
    // Probes use COLORREF's 0x00BBGGRR order, so 0x0000FF is red and 0xFF0000 blue. a spans x
    // 10..39 and b 40..99 after taking the 20. Grey shows in the 5 rows 30..34 under them, and x =
    // 100 is outside the row.
    for (Probe p : {Probe{10, 10, 0x0000FF}, Probe{39, 29, 0x0000FF}, Probe{40, 10, 0xFF0000}, Probe{99, 29, 0xFF0000},
                    Probe{45, 30, 0xC0C0C0}, Probe{99, 34, 0xC0C0C0}, Probe{100, 20, 0xFFFFFF}}) {
        EXPECT_EQ(Pixel(p.x, p.y), p.c) << p.x << "," << p.y;
    }
    // A partial repaint paints the children inside the clip only.
    Fill(Rectl(0, 0, kWidth, kHeight), 0xFFFFFF);
    // The clip 35..45 by 0..12 crosses a at 35..39 and b at 40..44, in rows 10 and 11 only. Its
    // right and bottom edges are outside it, as the white at x = 45 and at y = 12 shows.
    row.PaintRect(Rectl(35, 0, 45, 12));
    EXPECT_EQ(Pixel(35, 10), 0x0000FF);
    EXPECT_EQ(Pixel(44, 11), 0xFF0000);
    EXPECT_EQ(Pixel(45, 11), 0xFFFFFF);
    EXPECT_EQ(Pixel(40, 12), 0xFFFFFF);
    // The test deletes the brushes' GDI objects itself at the end.
    for (SolidBrush* s : {&grey, &red, &blue})
        DeleteObject(s->brush);
}

}  // namespace
