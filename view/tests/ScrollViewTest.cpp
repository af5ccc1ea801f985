// The document's view frame: its pane, bars and corner, the pane's painting
// and mouse dispatch, drops, edge moves and the scrolling rules.
#include <memory>
#include <string>
#include <vector>

#include "ViewFixture.h"
#include "view/ScrollViewA.h"
#include "widgets/Mouse.h"
#include "widgets/ScrollBars.h"

namespace {

// Logs the mouse operations the pane hands to its view.
class LoggingViewA : public ScrollViewA {
public:
    using ScrollViewA::ScrollViewA;
    void OnLButtonDown(i32 x, i32 y) override { Note("LDown", x, y); }
    void OnLButtonUp(i32 x, i32 y) override { Note("LUp", x, y); }
    void OnRButtonDown(i32 x, i32 y) override { Note("RDown", x, y); }
    void OnRButtonUp(const WinMsg& m) override { Note("RUp", m.X(), m.Y()); }
    void OnMButtonDown() override { log.push_back("MDown"); }
    void OnLButtonDoubleClick() override { log.push_back("LDouble"); }
    void OnMouseMove(i32 x, i32 y) override { Note("Move", x, y); }
    void Note(const char* what, i32 x, i32 y) {
        log.push_back(std::string(what) + " " + std::to_string(x) + "," + std::to_string(y));
    }
    std::vector<std::string> log;
};

class DropHost : public FakeHost {
public:
    bool DropData(i32 x, i32 y, IDataObject*) override {
        drops.push_back(POINT{x, y});
        return true;
    }
    std::vector<POINT> drops;
};

class ScrollViewTest : public ViewTest {
public:
    void SetUp() override {
        ViewTest::SetUp();
        model->SetHost(&dropHost);
    }
    void TearDown() override {
        sv.reset();
        ViewTest::TearDown();
    }
    template <class V = ScrollViewA>
    V* MakeView(Rectl r) {
        auto* v = new V(gc.get(), model.get(), r, &mouse, nullptr, nullptr, ScrollViewLooks{});
        sv.reset(v);
        return v;
    }
    void Build(int paragraphs) {
        for (int i = 0; i < paragraphs; ++i) {
            Paragraph();
            Text("one two three four five six seven eight nine ten");
            ParagraphEnd();
        }
        End();
    }

    // A fresh document and no view.
    void Restart() {
        sv.reset();
        NewDocument();
        model->SetHost(&dropHost);
    }

    Mouse mouse{nullptr, nullptr};
    DropHost dropHost;
    std::unique_ptr<ScrollViewA> sv;
};

std::vector<i32> EdgesOf(const Rectl& r) { return {r.left, r.top, r.right, r.bottom}; }

TEST_F(ScrollViewTest, ThePaneTheBarsAndTheCornerTileTheFrame) {
    Build(1);
    ScrollViewA* v = MakeView(Rectl(10, 20, 310, 220));
    EXPECT_EQ(EdgesOf(v->pane), (std::vector<i32>{10, 20, 294, 204}));
    EXPECT_EQ(EdgesOf(*v->horizBar), (std::vector<i32>{10, 204, 294, 220}));
    EXPECT_EQ(EdgesOf(*v->vertBar), (std::vector<i32>{294, 20, 310, 204}));
    EXPECT_EQ(EdgesOf(*v->corner), (std::vector<i32>{294, 204, 310, 220}));
    EXPECT_EQ(EdgesOf(v->PaneRect()), EdgesOf(v->pane));
    EXPECT_EQ(v->PaneWidth(), 284);
    EXPECT_EQ(v->PaneHeight(), 184);
    // Registered as the first view, giving the model the pane's width.
    ASSERT_EQ(list->Count(), 1);
    EXPECT_EQ(list->View(0), static_cast<IScrollView*>(v));
    EXPECT_EQ(model->width, 284);
    // Unregisters when destroyed.
    sv.reset();
    EXPECT_EQ(list->Count(), 0);
}

TEST_F(ScrollViewTest, EdgeMovesRewrapAndNeverLeaveThePaneUnder20Pixels) {
    Build(2);
    ScrollViewA* v = MakeView(Rectl(0, 0, 300, 200));
    model->RelayoutAll();
    RequirementRecorder codes;
    const int lines = LineCount();
    // Narrower by 100: the pane takes it, the model re-wraps.
    i32 d = v->ClampLeftShift(100);
    EXPECT_EQ(d, 100);
    v->ShiftLeftEdge(d);
    EXPECT_EQ(EdgesOf(v->pane), (std::vector<i32>{100, 0, 284, 184}));
    EXPECT_EQ(model->width, 184);
    EXPECT_GT(LineCount(), lines);
    EXPECT_EQ(EdgesOf(*v->vertBar), (std::vector<i32>{284, 0, 300, 184}));
    // Far narrower: the horizontal bar below keeps its two knobs and the
    // shortest handle (16 + 16 + 6), so the pane stops at 38 pixels.
    d = v->ClampLeftShift(1000);
    EXPECT_EQ(d, 146);
    v->ShiftLeftEdge(d);
    EXPECT_EQ(v->PaneWidth(), 38);
    EXPECT_EQ(model->width, 38);
    // The pane alone never goes under 20 pixels.
    EXPECT_EQ(v->pane.ClampRightShift(-50), -18);
    EXPECT_EQ(v->pane.ClampLeftShift(50), 18);
    v->pane.ShiftRightEdge(-18);
    EXPECT_EQ(v->PaneWidth(), 20);
    EXPECT_EQ(model->width, 20);
    EXPECT_EQ(v->pane.ClampRightShift(-5), 0);
    EXPECT_EQ(v->pane.ClampBottomShift(-500), -164);
    v->pane.ShiftBottomEdge(-500);
    EXPECT_EQ(v->PaneHeight(), 20);
    EXPECT_TRUE(codes.None()) << codes.Codes().front();
}

// Edge moves as the window's root frame makes them, one edge at a time,
// each clamped first.
void Resize(ScrollViewA* v, i32 width, i32 height) {
    const i32 dx = v->left + width - v->right;
    v->ShiftRightEdge(v->ClampRightShift(dx));
    const i32 dy = v->top + height - v->bottom;
    v->ShiftBottomEdge(v->ClampBottomShift(dy));
}

// Every part's rectangle and extent along the bars, the knobs included.
std::vector<std::vector<i32>> Places(ScrollViewA* v) {
    std::vector<std::vector<i32>> out;
    for (Frame* f : std::initializer_list<Frame*>{&v->pane, v->horizBar, v->vertBar, v->corner,
                                                  &v->vertBar->startKnob, &v->vertBar->endKnob,
                                                  &v->horizBar->startKnob, &v->horizBar->endKnob}) {
        out.push_back(EdgesOf(*f));
        out.push_back(EdgesOf(f->extent));
    }
    return out;
}

TEST_F(ScrollViewTest, AfterAnyResizesTheBarsAndTheCornerStandAsInAFreshView) {
    struct Case {
        const char* name;
        std::vector<std::pair<i32, i32>> sizes;  // width, height, in turn
    } cases[] = {
        {"lower", {{300, 150}}},
        {"lower, then taller again", {{300, 150}, {300, 200}}},
        {"narrower and lower, then wider and taller", {{220, 120}, {360, 260}}},
        {"taller, then lower than at the start", {{300, 260}, {300, 180}}},
        {"shrunk in many small steps", {{296, 196}, {292, 193}, {280, 170}, {250, 140}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Build(30);
        ScrollViewA* v = MakeView(Rectl(0, 0, 300, 200));
        model->RelayoutAll();
        for (auto [w, h] : c.sizes)
            Resize(v, w, h);
        const auto resized = Places(v);
        const auto [w, h] = c.sizes.back();
        Restart();
        Build(30);
        const auto fresh = Places(MakeView(Rectl(0, 0, w, h)));
        EXPECT_EQ(resized, fresh);
    }
}

TEST_F(ScrollViewTest, ThePaneIsPaintedWithoutErasingAndEndsWithTheCaret) {
    Build(2);
    ScrollViewA* v = MakeView(Rectl(20, 10, 380, 290));
    model->RelayoutAll();
    model->ActivateCaret();
    model->ShowCaret();
    const Rectl pane = v->PaneRect();
    Fill(pane, kMagenta);
    v->pane.Paint();
    EXPECT_EQ(Count(pane, kMagenta), 0);
    Rectl bar = model->CaretRect();
    ASSERT_TRUE(v->MapClipRect(bar));
    EXPECT_EQ(Count(bar, kGreen), bar.Width() * bar.Height());
    // A clipped repaint touches only the clip.
    const Rectl outside(pane.left, pane.top, pane.right, pane.top + 5);
    Fill(pane, kMagenta);
    v->pane.PaintRect(Rectl(pane.left, pane.top + 100, pane.right, pane.bottom));
    EXPECT_EQ(Count(outside, kMagenta), outside.Width() * outside.Height());
    EXPECT_EQ(Count(Rectl(pane.left, pane.top + 100, pane.right, pane.bottom), kMagenta), 0);
}

TEST_F(ScrollViewTest, MouseMessagesReachTheViewByTheirTableOthersOnlySetTheCursor) {
    Build(1);
    auto* v = MakeView<LoggingViewA>(Rectl(0, 0, 300, 200));
    struct Case {
        UINT message;
        const char* logged;  // null: nothing reaches the view
    } cases[] = {
        {0x200, "Move 40,-3"}, {0x201, "LDown 40,-3"}, {0x202, "LUp 40,-3"}, {0x203, "LDouble"},
        {0x204, "RDown 40,-3"}, {0x205, "RUp 40,-3"}, {0x206, nullptr},     {0x207, "MDown"},
        {0x208, nullptr},      {0x20A, nullptr},      {0x100, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        v->log.clear();
        v->pane.cursorKind = ScrollScreenA::kArrow;
        v->pane.HandleMouse(WinMsg::AtPoint(c.message, 40, -3));
        if (c.logged)
            EXPECT_EQ(v->log, std::vector<std::string>{c.logged});
        else
            EXPECT_TRUE(v->log.empty());
    }
    // The view's cursor settings set the pane's kind.
    v->SetCursorSizeWE();
    EXPECT_EQ(v->pane.cursorKind, ScrollScreenA::kSizeWE);
    v->SetCursorIBeam();
    EXPECT_EQ(v->pane.cursorKind, ScrollScreenA::kIBeam);
}

TEST_F(ScrollViewTest, DropsAreTakenOverThePaneOnlyAtTheirDocumentPoint) {
    Build(1);
    ScrollViewA* v = MakeView(Rectl(10, 20, 310, 220));
    model->RelayoutAll();
    v->Y = 30;
    v->X = 0;
    struct Case {
        i32 x, y;
        bool taken;
    } cases[] = {
        {10, 20, true}, {293, 203, true}, {294, 100, false}, {100, 204, false}, {300, 210, false}, {9, 50, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        dropHost.drops.clear();
        EXPECT_EQ(v->CanDrop(c.x, c.y), c.taken);
        EXPECT_EQ(v->Drop(c.x, c.y, nullptr), c.taken);
        ASSERT_EQ(dropHost.drops.size(), c.taken ? 1u : 0u);
        if (c.taken) {
            EXPECT_EQ(dropHost.drops[0].x, c.x - 10);
            EXPECT_EQ(dropHost.drops[0].y, c.y - 20 + 30);
        }
    }
}

class ScrollingTest : public ScrollViewTest {
public:
    // A pane 400 high over a document whose content is set by hand.
    ScrollViewA* Tall(i32 contentHeight) {
        Build(1);
        ScrollViewA* v = MakeView(Rectl(0, 0, 300, 416));
        model->RelayoutAll();
        model->height = contentHeight;
        return v;
    }
};

TEST_F(ScrollingTest, VerticalScrollsClampToTheContentAndSevenEighthsOfThePane) {
    struct Case {
        const char* name;
        i32 content;
        i32 start;
        void (*act)(ScrollViewA*);
        i32 y;
    } cases[] = {
        {"far past a short document", 100, 0, [](ScrollViewA* v) { v->ScrollToY(1000); }, 50},
        {"to a negative y", 100, 30, [](ScrollViewA* v) { v->ScrollToY(-5); }, 0},
        {"a step down", 5000, 0, [](ScrollViewA* v) { v->StepDown(); }, 10},
        {"three steps up", 5000, 100, [](ScrollViewA* v) { v->ScrollSteps(-3); }, 70},
        {"a page down", 5000, 0, [](ScrollViewA* v) { v->PageDown(); }, 399},
        {"a page up", 5000, 1000, [](ScrollViewA* v) { v->PageUp(); }, 601},
        {"a page down at the end", 5000, 4900, [](ScrollViewA* v) { v->PageDown(); }, 4950},
        {"an empty document", 0, 0, [](ScrollViewA* v) { v->PageDown(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScrollViewA* v = Tall(c.content);
        v->Y = c.start;
        c.act(v);
        EXPECT_EQ(v->OffsetY(), c.y);
        Restart();
    }
}

TEST_F(ScrollingTest, HorizontalScrollsStayInsideTheContentWidth) {
    ScrollViewA* v = Tall(100);
    model->secondWidth = 1000;  // pane 284 wide
    v->StepRight();
    EXPECT_EQ(v->OffsetX(), 10);
    v->PageRight();
    EXPECT_EQ(v->OffsetX(), 293);
    v->PageRight();
    v->PageRight();
    EXPECT_EQ(v->OffsetX(), 716);
    v->StepLeft();
    EXPECT_EQ(v->OffsetX(), 706);
    v->PageLeft();
    v->PageLeft();
    v->PageLeft();
    EXPECT_EQ(v->OffsetX(), 0);
    // Content narrower than the pane: back to 0 on the next bar update.
    v->X = 50;
    model->secondWidth = 200;
    v->UpdateHorizontalBar();
    EXPECT_EQ(v->OffsetX(), 0);
}

// The vertical bar of Tall(5000): track 400 - 2 x 16 = 368, content 5000 +
// 350 extra = 5350 over a pane of 400. The handle is (368 - 6) x 400 / 5350
// = 27 + 6 long and moves over 368 - 6 - 27 = 335 pixels for the 4950
// pixels of the scroll range: position P puts it at 335 P / 4950.
TEST_F(ScrollingTest, AHandleDragMovesTheContentByTheHandlesTravel) {
    struct Case {
        const char* name;
        i32 startY;
        i32 travel;  // pointer pixels between the press and the move
        i32 y;       // the smallest position that puts the handle there
        i32 handle;  // the handle's offset in the track afterwards
    } cases[] = {
        {"grabbed at the top, not moved", 0, 0, 0, 0},
        {"grabbed in the middle, not moved", 2000, 0, 2000, 135},
        {"one pixel down", 2000, 1, 2010, 136},  // 136 x 4950 / 335 = 2009.6
        {"twenty up", 2000, -20, 1700, 115},     // 115 x 4950 / 335 = 1699.3
        {"past the track end", 0, 400, 4950, 335},
        {"one up from the end", 4950, -1, 4936, 334},  // 334 x 4950 / 335 = 4935.2
        {"above the track start", 300, -100, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScrollViewA* v = Tall(5000);
        v->ScrollToY(c.startY);
        ASSERT_EQ(v->OffsetY(), c.startY);
        ScrollHandleVert& handle = v->vertBar->handle;
        const i32 x = handle.left + 5, y = handle.top + 2;
        handle.HandleMouse(WinMsg::AtPoint(WM_LBUTTONDOWN, x, y, MK_LBUTTON));
        handle.HandleMouse(WinMsg::AtPoint(WM_MOUSEMOVE, x, y + c.travel, MK_LBUTTON));
        handle.HandleMouse(WinMsg::AtPoint(WM_LBUTTONUP, x, y + c.travel));
        EXPECT_EQ(v->OffsetY(), c.y);
        EXPECT_EQ(handle.top - v->vertBar->TrackStart(), c.handle);
        Restart();
    }
}

// The horizontal bar of a 284-pixel pane over 1000 pixels of content:
// track 284 - 32 = 252, the position mapped as p x 1000 / (252 - 6).
TEST_F(ScrollingTest, AHorizontalHandleDragThatHasNotMovedScrollsNothing) {
    struct Case {
        const char* name;
        i32 startX;
        i32 travel;
        i32 x;
    } cases[] = {
        {"at the left, not moved", 0, 0, 0},
        // The handle stands at 177 x 310 / 716 = 76, which maps back to 308.
        {"in the middle, not moved", 310, 0, 310},
        {"ten to the right", 0, 10, 40},  // 10 x 1000 / 246 = 40.7
        {"past the end", 0, 500, 716},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScrollViewA* v = Tall(100);
        model->secondWidth = 1000;
        v->UpdateHorizontalBar();
        while (v->OffsetX() < c.startX)
            v->StepRight();
        ASSERT_EQ(v->OffsetX(), c.startX);
        ScrollHandleHoriz& handle = v->horizBar->handle;
        const i32 x = handle.left + 2, y = handle.top + 5;
        handle.HandleMouse(WinMsg::AtPoint(WM_LBUTTONDOWN, x, y, MK_LBUTTON));
        handle.HandleMouse(WinMsg::AtPoint(WM_MOUSEMOVE, x + c.travel, y, MK_LBUTTON));
        handle.HandleMouse(WinMsg::AtPoint(WM_LBUTTONUP, x + c.travel, y));
        EXPECT_EQ(v->OffsetX(), c.x);
        Restart();
    }
}

// Forty paragraphs of ten words; the pane 284 x 200 at first. The line
// under a document y, and its top.
class ReadingPlaceTest : public ScrollViewTest {
public:
    IScrLine* LineAt(i32 y, i32* top) {
        i32 at = 0;
        for (IScrLine* l = model->lines.first; l; l = l->next) {
            if (y < at + l->Height()) {
                *top = at;
                return l;
            }
            at += l->Height();
        }
        return nullptr;
    }
    i32 TopOfLine(int n) {
        i32 y = 0;
        for (int i = 0; i < n; ++i)
            y += Line(i)->Height();
        return y;
    }
};

TEST_F(ReadingPlaceTest, ARewrapKeepsTheTopTextAtTheTopAndASeenCaretInSight) {
    enum Caret { Away, OnBottomLine, OnTopLine };
    struct Case {
        const char* name;
        i32 width;   // the view's new width
        int topLine;  // the line scrolled to the top, and how far into it
        i32 into;
        Caret caret;
        bool caretWins;  // the top text gives way to keep the caret in sight
    } cases[] = {
        {"narrower", 180, 30, 0, Away, false},
        {"narrower, scrolled into a line", 180, 30, 5, Away, false},
        {"wider", 420, 30, 0, Away, false},
        {"narrower with the caret on the top line", 180, 30, 0, OnTopLine, false},
        {"narrower with the caret on the bottom line", 180, 30, 0, OnBottomLine, true},
        {"wider with the caret on the bottom line", 420, 30, 0, OnBottomLine, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Build(40);
        ScrollViewA* v = MakeView(Rectl(0, 0, 300, 216));
        model->RelayoutAll();
        model->ActivateCaret();
        const i32 y = TopOfLine(c.topLine) + c.into;
        v->ScrollToY(y);
        ASSERT_EQ(v->OffsetY(), y);
        const u32 topText = Line(c.topLine)->StartOrdinal();
        i32 lineTop = 0;
        if (c.caret != Away) {
            // The second line, or the last one wholly in the pane.
            IScrLine* l = LineAt(c.caret == OnTopLine ? y + 16 : y + v->PaneHeight() - 17, &lineTop);
            ASSERT_NE(l, nullptr);
            model->caret.PlaceAtOrdinal(l->StartOrdinal() + 2);
        }
        const Rectl before = model->CaretRect();
        const bool seen = c.caret != Away && before.top >= y && before.bottom <= y + v->PaneHeight();
        ASSERT_EQ(seen, c.caret != Away) << "the caret is where the case puts it";
        const u32 caretAt = model->caret.Ordinal();
        Resize(v, c.width, 216);
        ASSERT_EQ(model->WrapWidth(), c.width - 16);
        EXPECT_EQ(model->caret.Ordinal(), caretAt);
        const Rectl bar = model->CaretRect();
        const i32 newY = v->OffsetY();
        if (seen) {
            EXPECT_GE(bar.top, newY);
            EXPECT_LE(bar.bottom, newY + v->PaneHeight());
        }
        IScrLine* top = LineAt(newY, &lineTop);
        ASSERT_NE(top, nullptr);
        if (c.caretWins) {
            // Only as far as the caret needs: its bar ends at the pane's foot.
            EXPECT_EQ(bar.bottom, newY + v->PaneHeight());
            EXPECT_GT(top->StartOrdinal(), topText);
        } else {
            EXPECT_LE(top->StartOrdinal(), topText);
            EXPECT_GT(top->EndOrdinal(), topText);
            EXPECT_EQ(newY - lineTop, c.into);
        }
    }
}

// Rows brought into the 400-pixel pane of Tall(5000) move the view as
// little as shows them: rows below come to stand at the pane's foot, rows
// above at its top.
TEST_F(ScrollingTest, MakeYVisibleScrollsAsLittleAsShowsTheRows) {
    struct Case {
        const char* name;
        i32 start, top, bottom;
        i32 y;
    } cases[] = {
        {"inside the pane", 0, 300, 320, 0},
        {"ending at the pane's foot", 0, 380, 400, 0},
        {"one row past the foot", 0, 381, 401, 1},
        {"far below", 0, 900, 920, 520},
        {"the document's last rows", 0, 4980, 5000, 4600},
        {"above the pane", 1000, 120, 140, 120},
        {"starting just above", 1000, 999, 1019, 999},
        {"higher than the pane, below it", 0, 1000, 1500, 1000},
        {"higher than the pane, over all of it", 1000, 900, 1500, 900},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScrollViewA* v = Tall(5000);
        ASSERT_EQ(v->PaneHeight(), 400);
        v->ScrollToY(c.start);
        ASSERT_EQ(v->OffsetY(), c.start);
        v->MakeYVisible(c.top, c.bottom);
        EXPECT_EQ(v->OffsetY(), c.y);
        Restart();
    }
}

// The caret on the document's last line, shown by the view list as the
// document's ends and commands show it: that line stands at the pane's
// foot, the pane full of text above it.
TEST_F(ScrollingTest, ThePositionOfTheLastLineBringsItToThePanesFoot) {
    Build(40);
    ScrollViewA* v = MakeView(Rectl(0, 0, 300, 216));
    model->RelayoutAll();
    model->ActivateCaret();
    IScrLine* last = model->lines.last;
    ASSERT_NE(last, nullptr);
    ASSERT_GT(model->height, 3 * v->PaneHeight());
    model->caret.PlaceAtOrdinal(last->StartOrdinal() + 2);
    model->views->ScrollToPosition(model->caret);
    EXPECT_EQ(v->OffsetY(), model->height - v->PaneHeight());
    const Rectl bar = model->CaretRect();
    EXPECT_EQ(bar.bottom, model->height);
    // Back to the first line: it stands at the pane's top.
    model->caret.PlaceAtOrdinal(model->lines.first->StartOrdinal() + 2);
    model->views->ScrollToPosition(model->caret);
    EXPECT_EQ(v->OffsetY(), 0);
}

// Paragraphs of one line, each with 12 px of space above its 16-px text: a
// line brought into view from below the pane shows its space above too,
// standing at the pane's top, and the first line brings the view back to
// the document's top. A line below the pane comes to its foot.
TEST_F(ScrollingTest, ALineScrolledToShowsTheSpaceAboveItsParagraph) {
    constexpr i32 kAbove = 12, kText = 16, kLine = kAbove + kText;
    for (int i = 0; i < 40; ++i) {
        Paragraph({.top = kAbove});
        Text("line");
        ParagraphEnd();
    }
    End();
    ScrollViewA* v = MakeView(Rectl(0, 0, 300, 216));
    model->RelayoutAll();
    model->ActivateCaret();
    ASSERT_EQ(model->height, 40 * kLine) << "lines of 12 px above 16 px of text";
    const i32 pane = v->PaneHeight();
    struct Case {
        const char* name;
        int line;
        i32 viewAt;
        i32 offset;  // the view's after
    } const cases[] = {
        {"a line above the pane", 20, 30 * kLine, 20 * kLine},
        {"the line just above the pane's top", 9, 10 * kLine, 9 * kLine},
        {"the first line", 0, 5 * kLine + 3, 0},
        {"a line below the pane", 30, 0, 31 * kLine - pane},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        v->ScrollToY(c.viewAt);
        ASSERT_EQ(v->OffsetY(), c.viewAt);
        IScrLine* l = model->lines.first;
        for (int i = 0; i < c.line; ++i)
            l = l->next;
        model->caret.PlaceAtOrdinal(l->StartOrdinal() + 2);
        model->views->ScrollToPosition(model->caret);
        EXPECT_EQ(v->OffsetY(), c.offset);
    }
}

TEST_F(ScrollingTest, WhilePlayingAScrollRepaintsThePaneWithoutTheCaret) {
    for (i32 state : {IViewModelHost::kIdle, IViewModelHost::kPlaying}) {
        SCOPED_TRACE(state);
        ScrollViewA* v = Tall(5000);
        model->ActivateCaret();
        model->ShowCaret();
        v->Y = 0;
        dropHost.state = state;
        v->ScrollToY(2);  // the caret bar is still in the pane
        Rectl bar = model->CaretRect();
        ASSERT_TRUE(v->MapClipRect(bar));
        EXPECT_EQ(Count(bar, kGreen) > 0, state == IViewModelHost::kIdle);
        EXPECT_TRUE(model->caret.enabled);
        dropHost.state = IViewModelHost::kIdle;
        Restart();
    }
}

}  // namespace
