/*
 * Tests the three scroll bar kinds through AnyBar, which builds one kind and forwards each call to
 * it. AnyBar::Answer sets the FakeScrollView fields that the bar reads. Each test sets answers,
 * then calls UpdateHandle or moves an edge, then checks where the handle lies. ExpectInvariants
 * checks that the five parts still chain along the bar without gaps. RequirementRecorder instances
 * count the codes a bar reports, and the mouse test captures stdout and stderr for the two
 * vertical bars' messages.
 */
#include "widgets/ScrollBars.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/testsupport/RequirementRecorder.h"
#include "widgets/tests/ScrollTestSupport.h"

namespace {

namespace hl = pel::headless;

// Passed as both knob sizes, so a bar's length is 2 * 16 plus its track: a track of 100 gives 132,
// and a vertical bar then spans y 5 to 137.
constexpr i32 kPart = 16;  // knob length and bar thickness

// A bar of any of the three kinds with a track of T pixels, and the view
// answers that give it content C (E of it the extra height), visible V and
// position P.
struct AnyBar {
    // AVert is the document view's bar, which reads pixel answers; Vert is the list's bar, which
    // reads line answers; Horiz reads the pixel width answers.
    enum Kind { AVert, Vert, Horiz };

    // Exactly one of a, v and h is built and the other two stay null; every forwarding method
    // below picks its target by testing them in that order.
    AnyBar(Kind kind, i32 T, IMouse* mouse, TimerServer* timers, FakeScrollView* view) : kind(kind), view(view) {
        i32 length = 2 * kPart + T;
        if (kind == Horiz)
            h = std::make_unique<ScrollBarHoriz>(Rectl(10, 80, 10 + length, 80 + kPart), mouse, timers, view,
                                                 ScrollBarLooks{}, kPart, kPart);
        else if (kind == AVert)
            a = std::make_unique<ScrollBarAVert>(Rectl(180, 5, 180 + kPart, 5 + length), mouse, timers, view,
                                                 ScrollBarLooks{}, kPart, kPart);
        else
            v = std::make_unique<ScrollBarVert>(Rectl(180, 5, 180 + kPart, 5 + length), mouse, timers, view,
                                                ScrollBarLooks{}, kPart, kPart);
    }

    // C is the whole content with the extra part E inside it: C 1000 and E 200 give contentHeight
    // or lineCount 800 and extraHeight 200. The horizontal kind takes C whole and ignores E.
    void Answer(i32 C, i32 E, i32 V, i32 P) {
        if (kind == AVert) {
            view->contentHeight = C - E, view->extraHeight = E, view->paneHeight = V, view->offsetY = P;
        } else if (kind == Vert) {
            view->lineCount = C - E, view->extraHeight = E, view->visibleLines = V, view->firstVisibleLine = P;
        } else {
            view->contentWidth = C, view->paneWidth = V, view->offsetX = P;
        }
    }
    // True when the handle was moved or resized; the tests expect true on the first call after new
    // answers and false on a repeat.
    bool Update() { return a ? a->UpdateHandle() : v ? v->UpdateHandle() : h->UpdateHandle(); }
    // Maps a handle offset in the track back to a content position; each kind scales it
    // differently, as listed above the cases of ContentOffsetFromHandleScalesBackIn64Bits.
    i32 FromHandle(i32 p) {
        return a ? a->ContentOffsetFromHandle(p) : v ? v->ContentOffsetFromHandle(p) : h->ContentOffsetFromHandle(p);
    }
    Frame& Bar() { return a ? static_cast<Frame&>(*a) : v ? static_cast<Frame&>(*v) : static_cast<Frame&>(*h); }
    i32 TrackStart() { return a ? a->TrackStart() : v ? v->TrackStart() : h->TrackStart(); }
    Frame& Handle() { return a ? static_cast<Frame&>(a->handle) : v ? static_cast<Frame&>(v->handle) : h->handle; }
    // Offsets are counted from TrackStart, the end of the start knob, not from the bar's own edge.
    i32 HandleOffset() { return kind == Horiz ? Handle().left - TrackStart() : Handle().top - TrackStart(); }
    i32 HandleLength() { return kind == Horiz ? Handle().Width() : Handle().Height(); }
    const char* Name() const { return kind == AVert ? "ScrollBarAVert" : kind == Vert ? "ScrollBarVert" : "ScrollBarHoriz"; }

    Kind kind;
    FakeScrollView* view;
    // Only the one matching kind is non-null; Bar and Handle rely on this to pick their target.
    std::unique_ptr<ScrollBarAVert> a;
    std::unique_ptr<ScrollBarVert> v;
    std::unique_ptr<ScrollBarHoriz> h;
};

// The layout every bar keeps after every operation, for the bar's parts in
// order along the bar; s and e are the edges along the bar, across the far
// edge across it.
void ExpectInvariants(const Frame& bar, std::vector<const Frame*> parts, LONG RECT::*s, LONG RECT::*e,
                      LONG RECT::*across, const std::string& where) {
    // Each failed EXPECT below is prefixed with the caller's description.
    SCOPED_TRACE(where);
    // The parts must come in bar order, or the edge chain below compares the wrong neighbours.
    const Frame &startKnob = *parts[0], &startTrough = *parts[1], &handle = *parts[2], &endTrough = *parts[3],
                &endKnob = *parts[4];
    // The knobs are checked through their extent against the bar's extent, so each end knob must
    // sit flush with the bar's end.
    EXPECT_EQ(startKnob.extent.*s, bar.extent.*s);
    EXPECT_EQ(endKnob.extent.*e, bar.extent.*e);
    // Each part starts where the one before it ends, so there is no gap or overlap along the bar;
    // a negative trough height still satisfies this.
    EXPECT_EQ(startTrough.*s, startKnob.*e);
    EXPECT_EQ(startTrough.*e, handle.*s);
    EXPECT_EQ(endTrough.*s, handle.*e);
    EXPECT_EQ(endTrough.*e, endKnob.*s);
    // For the troughs and the handle, the frame and its extent must agree along the bar.
    for (const Frame* f : {&startTrough, &handle, &endTrough}) {
        EXPECT_EQ(f->extent.*s, f->*s);
        EXPECT_EQ(f->extent.*e, f->*e);
    }
    // Every part reaches the bar's far edge across the bar, so a move across must carry all parts.
    for (const Frame* f : parts)
        EXPECT_EQ(f->extent.*across, bar.extent.*across);
}

// Both vertical kinds land here: edges along the bar are top and bottom, and the far edge across
// it is right.
void ExpectInvariants(ScrollBarVertParts& b, const std::string& where) {
    ExpectInvariants(b, {&b.startKnob, &b.startTrough, &b.handle, &b.endTrough, &b.endKnob}, &RECT::top,
                     &RECT::bottom, &RECT::right, where);
}

void ExpectInvariants(ScrollBarHoriz& b, const std::string& where) {
    ExpectInvariants(b, {&b.startKnob, &b.startTrough, &b.handle, &b.endTrough, &b.endKnob}, &RECT::left,
                     &RECT::right, &RECT::bottom, where);
}

void ExpectInvariants(AnyBar& bar, const std::string& where) {
    if (bar.a)
        ExpectInvariants(*bar.a, where);
    else if (bar.v)
        ExpectInvariants(*bar.v, where);
    else
        ExpectInvariants(*bar.h, where);
}

// One view serves every bar in a test, so Answer on one bar changes what all the others read;
// mouse and timers come from TimedWidgetTest.
class ScrollBarsTest : public TimedWidgetTest {
protected:
    FakeScrollView view;
};

// Trace of the worked example: T 100, C 1000, V 100, P 450 give L = 94 * 100 / 1000 = 9 and offset
// = 85 * 450 / 900 = 42, so the length is 15. The 32-bit case: 994 * 3000000 exceeds 2^31, and 994
// * 3000000 / 3999000 truncates to 745.
TEST_F(ScrollBarsTest, UpdateHandleSizesAndPlacesTheHandleInTheTrack) {
    struct Case {
        i32 T, C, E, V, P;
        i32 offset, length;
        const char* what;
    };
    // Worked by hand: L = (T - 6) V / C, offset = (T - 6 - L) P / (C - V),
    // length = L + 6, all truncated; the whole track when T <= 6 or C <= V.
    const Case cases[] = {
        {100, 1000, 0, 100, 450, 42, 15, "the worked example"},
        {100, 1000, 200, 100, 450, 42, 15, "the extra height counts as content"},
        {100, 1000, 0, 100, 900, 85, 15, "P = C - V: the handle ends at the track end"},
        {100, 1000, 0, 100, 0, 0, 15, "position 0"},
        {100, 100, 0, 100, 0, 0, 100, "content as long as the pane"},
        {100, 40, 0, 100, 0, 0, 100, "content shorter than the pane"},
        {6, 1000, 0, 100, 450, 0, 6, "a track of 6"},
        {4, 1000, 0, 100, 450, 0, 4, "a track shorter than the shortest handle"},
        {1000, 4000000, 0, 1000, 3000000, 745, 6, "products beyond 32 bits"},
        {1000, 4000000, 0, 1000, 3999000, 994, 6, "the end of a very long content"},
    };
    for (AnyBar::Kind kind : {AnyBar::AVert, AnyBar::Vert, AnyBar::Horiz}) {
        for (const Case& c : cases) {
            if (kind == AnyBar::Horiz && c.E != 0)
                continue;  // the horizontal bar has no extra width
            AnyBar bar(kind, c.T, mouse.get(), timers.get(), &view);
            std::string where = std::string(bar.Name()) + ": " + c.what;
            SCOPED_TRACE(where);
            ExpectInvariants(bar, where + ", new");
            // Before any answers, a new bar's handle fills the whole track.
            EXPECT_EQ(bar.HandleLength(), c.T) << "a new bar's handle fills the track";
            bar.Answer(c.C, c.E, c.V, c.P);
            EXPECT_TRUE(bar.Update());
            EXPECT_EQ(bar.HandleOffset(), c.offset);
            EXPECT_EQ(bar.HandleLength(), c.length);
            ExpectInvariants(bar, where);
            Rectl before = bar.Handle();
            // The same answers again must report no change and leave every edge where it was.
            EXPECT_FALSE(bar.Update());
            EXPECT_EQ(Edges(bar.Handle()), Edges(before));
        }
    }
}

TEST_F(ScrollBarsTest, AnEdgeMoveReplacesTheHandleEvenWhenItsPlaceIsUnchanged) {
    // Content so long that the handle is the shortest one at offset 0 for
    // any track: the computation gives the same (0, 6) before and after.
    for (AnyBar::Kind kind : {AnyBar::AVert, AnyBar::Vert}) {
        AnyBar bar(kind, 100, mouse.get(), timers.get(), &view);
        SCOPED_TRACE(bar.Name());
        bar.Answer(1000000, 0, 100, 0);
        ASSERT_TRUE(bar.Update());
        // Lengthens the track to 120; the handle's computed place stays (0, 6), but it must still
        // be stretched over the new geometry.
        bar.Bar().ShiftBottomEdge(20);
        EXPECT_EQ(bar.HandleOffset(), 0);
        EXPECT_EQ(bar.HandleLength(), 6) << "left over the whole track";
        ExpectInvariants(bar, "after the move");
        // The edge move already placed the handle, so an update with unchanged answers finds
        // nothing to do.
        EXPECT_FALSE(bar.Update());
    }
}

TEST_F(ScrollBarsTest, ContentOffsetFromHandleScalesBackIn64Bits) {
    struct Case {
        AnyBar::Kind kind;
        i32 T, C, E, V, P;
        i32 p, expected;
        const char* what;
    };
    // The document's vertical bar: the smallest position whose handle
    // starts at p, p (C - V) / (T - 6 - L) rounded up (L the handle's
    // length less 6), or C p / T when the content fits. The list's bar:
    // C p / T. Horizontal: p C / (T - 6), or p C / T when the content fits,
    // from the last UpdateHandle.
    const Case cases[] = {
        // L = 94 x 100 / 1000 = 9: 42 x 900 / 85 = 444.7.
        {AnyBar::AVert, 100, 1000, 200, 100, 0, 42, 445, "pixels, extra height included"},
        {AnyBar::AVert, 100, 1000, 200, 100, 0, -10, -105, "negative p"},
        {AnyBar::AVert, 100, 1000, 0, 100, 0, 0, 0, "p = 0"},
        // L = 0: 745 x 3999000 / 994 = 2997238.4.
        {AnyBar::AVert, 1000, 4000000, 0, 1000, 0, 745, 2997239, "a product beyond 32 bits"},
        {AnyBar::AVert, 100, 50, 0, 100, 0, 10, 5, "content that fits"},
        {AnyBar::AVert, 0, 1000, 0, 100, 0, 5, 0, "a zero track"},
        {AnyBar::Vert, 100, 50, 0, 10, 0, 42, 21, "rows"},
        {AnyBar::Vert, 100, 50, 0, 10, 0, -20, -10, "rows, negative p"},
        {AnyBar::Vert, 1000, 4000000, 0, 1000, 0, 745, 2980000, "rows beyond 32 bits"},
        {AnyBar::Vert, 0, 50, 0, 10, 0, 5, 0, "rows, a zero track"},
        {AnyBar::Horiz, 100, 1000, 0, 100, 450, 42, 446, "divided by the track less 6"},
        {AnyBar::Horiz, 100, 50, 0, 100, 0, 10, 5, "content that fits: divided by the track"},
        {AnyBar::Horiz, 100, 1000, 0, 100, 450, -47, -500, "negative p"},
        {AnyBar::Horiz, 1000, 4000000, 0, 1000, 0, 745, 2997987, "a product beyond 32 bits"},
        {AnyBar::Horiz, 0, 1000, 0, 100, 0, 5, 0, "a zero divisor"},
    };
    for (const Case& c : cases) {
        AnyBar bar(c.kind, c.T, mouse.get(), timers.get(), &view);
        SCOPED_TRACE(std::string(bar.Name()) + ": " + c.what);
        bar.Answer(c.C, c.E, c.V, c.P);
        bar.Update();
        EXPECT_EQ(bar.FromHandle(c.p), c.expected);
        // The document's handle goes where it was asked to, and one
        // position less would leave it a pixel short.
        if (c.kind == AnyBar::AVert && c.T > 6 && c.C > c.V && c.p > 0) {
            // Tracing the first case, position 445 gives offset 85 * 445 / 900 = 42.03, which
            // truncates to 42, while 444 gives 41.93, which truncates to 41.
            bar.Answer(c.C, c.E, c.V, c.expected);
            bar.Update();
            EXPECT_EQ(bar.HandleOffset(), c.p);
            bar.Answer(c.C, c.E, c.V, c.expected - 1);
            bar.Update();
            EXPECT_EQ(bar.HandleOffset(), c.p - 1);
        }
    }
    // Before its first update the horizontal bar has no divisor.
    AnyBar fresh(AnyBar::Horiz, 100, mouse.get(), timers.get(), &view);
    // The horizontal bar divides by a value set by UpdateHandle; a fresh bar returns 0 instead of
    // dividing by it.
    EXPECT_EQ(fresh.FromHandle(50), 0);
}

TEST_F(ScrollBarsTest, AViewPastItsRangeIsReportedAndTheHandlePlacedAnyway) {
    RequirementRecorder codes;
    AnyBar rows(AnyBar::Vert, 100, mouse.get(), timers.get(), &view);
    // P 950 exceeds C - V = 900. The offset is 85 * 950 / 900 = 89 and the length 15, so the
    // handle ends at 104, past the track's 100.
    rows.Answer(1000, 0, 100, 950);
    EXPECT_TRUE(rows.Update());
    EXPECT_EQ(codes.Count(" SBVa2 "), 1u);
    EXPECT_GT(rows.HandleOffset() + rows.HandleLength(), 100) << "past the track end";
    EXPECT_LT(rows.v->endTrough.Height(), 0);

    AnyBar wide(AnyBar::Horiz, 100, mouse.get(), timers.get(), &view);
    wide.Answer(1000, 0, 100, 950);
    wide.Update();
    EXPECT_EQ(codes.Count(" SBHa2 "), 1u);

    AnyBar pixels(AnyBar::AVert, 100, mouse.get(), timers.get(), &view);
    pixels.Answer(1000, 0, 100, 950);
    pixels.Update();
    // The document bar is given the same out-of-range answers but records nothing, so the total
    // stays at the two codes above.
    EXPECT_EQ(codes.Codes().size(), 2u) << "the document view's bar makes no such check";
}

TEST_F(ScrollBarsTest, EdgeMovesAlongTheBarClampAndRestack) {
    RequirementRecorder codes;
    // 60 pixels long with 16-pixel knobs: at least 16 + 16 + 6 = 38.
    AnyBar avert(AnyBar::AVert, 28, mouse.get(), timers.get(), &view);
    AnyBar vert(AnyBar::Vert, 28, mouse.get(), timers.get(), &view);
    AnyBar horiz(AnyBar::Horiz, 28, mouse.get(), timers.get(), &view);
    for (AnyBar* bar : {&avert, &vert}) {
        SCOPED_TRACE(bar->Name());
        // A 60-pixel bar may shrink by at most 60 - 38 = 22, so -40 is clamped to -22; growth is
        // not limited.
        EXPECT_EQ(bar->Bar().ClampBottomShift(-40), -22);
        EXPECT_EQ(bar->Bar().ClampBottomShift(-10), -10);
        EXPECT_EQ(bar->Bar().ClampBottomShift(500), 500);
        // Moving the top edge down shrinks the bar too, so +40 is clamped to the same 22.
        EXPECT_EQ(bar->Bar().ClampTopShift(40), 22);
        EXPECT_EQ(bar->Bar().ClampTopShift(-500), -500);
    }
    EXPECT_EQ(horiz.Bar().ClampRightShift(-40), -22);
    EXPECT_EQ(horiz.Bar().ClampRightShift(-10), -10);
    EXPECT_EQ(horiz.Bar().ClampLeftShift(40), 22);
    EXPECT_EQ(horiz.Bar().ClampLeftShift(-500), -500);

    // Moves of either edge keep the layout; the vertical bars place the
    // handle again at once, the horizontal one fills its track until the
    // next update.
    for (AnyBar* bar : {&avert, &vert, &horiz}) {
        SCOPED_TRACE(bar->Name());
        bar->Answer(1000, 0, 100, 450);
        bar->Update();
        bool vertical = bar->kind != AnyBar::Horiz;
        auto shiftEnd = [&](i32 d) {
            vertical ? bar->Bar().ShiftBottomEdge(d) : bar->Bar().ShiftRightEdge(d);
        };
        auto shiftStart = [&](i32 d) { vertical ? bar->Bar().ShiftTopEdge(d) : bar->Bar().ShiftLeftEdge(d); };
        // Grows the track from 28 to 100. The vertical kinds re-place the handle at once to the
        // worked example's (42, 15), while the horizontal handle fills the track until the next
        // update.
        shiftEnd(72);  // track 100
        ExpectInvariants(*bar, "end +72");
        if (vertical) {
            EXPECT_EQ(bar->HandleOffset(), 42);
            EXPECT_EQ(bar->HandleLength(), 15);
        } else {
            EXPECT_EQ(bar->HandleOffset(), 0);
            EXPECT_EQ(bar->HandleLength(), 100);
            EXPECT_TRUE(bar->Update());
            EXPECT_EQ(bar->HandleOffset(), 42);
        }
        // Trace: 114 * 100 / 1000 = 11, then (114 - 11) * 450 / 900 = 51.5, which truncates to 51;
        // the length is 11 + 6 = 17.
        shiftStart(-20);  // track 120: L = 11, offset = 103 * 450 / 900
        ExpectInvariants(*bar, "start -20");
        EXPECT_EQ(bar->Bar().top, vertical ? 5 - 20 : 80);
        EXPECT_EQ(bar->Bar().left, vertical ? 180 : 10 - 20);
        if (!vertical)
            bar->Update();
        EXPECT_EQ(bar->HandleOffset(), 51);
        EXPECT_EQ(bar->HandleLength(), 17);
        shiftStart(20);
        shiftEnd(-72);
        ExpectInvariants(*bar, "back");
        // Undoing both moves must restore the constructor's rectangle exactly: 60 long, 16 thick.
        std::vector<i32> original = vertical ? std::vector<i32>{180, 5, 196, 65} : std::vector<i32>{10, 80, 70, 96};
        EXPECT_EQ(Edges(bar->Bar()), original);
    }
    // None of the moves so far took a bar below its 38-pixel minimum, so none reported a code.
    EXPECT_TRUE(codes.None());
    // Shorter than the knobs and the shortest handle: reported, made anyway.
    avert.Bar().ShiftBottomEdge(-40);
    EXPECT_EQ(codes.Count("SBAV_00"), 1u);
    EXPECT_EQ(avert.Bar().Height(), 20);
    ExpectInvariants(avert, "too short");
}

TEST_F(ScrollBarsTest, AZeroMoveOfTheTopEdgeChangesNothingOnlyForTheDocumentBar) {
    for (AnyBar::Kind kind : {AnyBar::AVert, AnyBar::Vert}) {
        AnyBar bar(kind, 100, mouse.get(), timers.get(), &view);
        SCOPED_TRACE(bar.Name());
        bar.Answer(1000, 0, 100, 450);
        bar.Update();
        // The answers change without an update, so only a bar that asks the view again will move
        // its handle to 85.
        bar.Answer(1000, 0, 100, 900);  // the view scrolled and has not told the bar yet
        view.Clear();
        // The document bar treats a zero move as nothing, so it neither reads the view nor moves
        // the handle. The list bar re-places the handle from the new answers, which leaves entries
        // in view.log.
        bar.Bar().ShiftTopEdge(0);
        if (kind == AnyBar::AVert) {
            EXPECT_TRUE(view.log.empty());
            EXPECT_EQ(bar.HandleOffset(), 42);
        } else {
            EXPECT_FALSE(view.log.empty());
            EXPECT_EQ(bar.HandleOffset(), 85);
        }
        EXPECT_EQ(bar.HandleLength(), 15);
        ExpectInvariants(bar, "after ShiftTopEdge(0)");
    }
}

TEST_F(ScrollBarsTest, EdgesAcrossTheBar) {
    AnyBar avert(AnyBar::AVert, 100, mouse.get(), timers.get(), &view);
    AnyBar vert(AnyBar::Vert, 100, mouse.get(), timers.get(), &view);
    AnyBar horiz(AnyBar::Horiz, 100, mouse.get(), timers.get(), &view);

    // The document view's vertical bar keeps its width.
    EXPECT_EQ(avert.Bar().ClampLeftShift(-4), 0);
    EXPECT_EQ(avert.Bar().ClampRightShift(4), 0);
    avert.Bar().ShiftLeftEdge(-4);
    avert.Bar().ShiftRightEdge(4);
    EXPECT_EQ(Edges(avert.Bar()), (std::vector<i32>{180, 5, 196, 137}));

    // The horizontal bar keeps its height.
    EXPECT_EQ(horiz.Bar().ClampTopShift(-4), 0);
    EXPECT_EQ(horiz.Bar().ClampBottomShift(4), 0);
    horiz.Bar().ShiftTopEdge(-4);
    horiz.Bar().ShiftBottomEdge(4);
    EXPECT_EQ(Edges(horiz.Bar()), (std::vector<i32>{10, 80, 142, 96}));

    // The list's vertical bar follows its parent's width, every part with
    // it.
    vert.Bar().ShiftLeftEdge(4);
    EXPECT_EQ(vert.Bar().Width(), 12);
    for (Frame* part : {static_cast<Frame*>(&vert.v->startKnob), static_cast<Frame*>(&vert.v->startTrough),
                        static_cast<Frame*>(&vert.v->handle), static_cast<Frame*>(&vert.v->endTrough),
                        static_cast<Frame*>(&vert.v->endKnob)}) {
        EXPECT_EQ(part->left, 184);
        EXPECT_EQ(part->right, 196);
    }
    vert.Bar().ShiftRightEdge(-2);
    ExpectInvariants(vert, "after a move of the right edge");
    // After the right edge moves in by 2, the handle still reaches the bar's right edge, like
    // every other part.
    EXPECT_EQ(vert.v->handle.right, vert.Bar().right);
}

TEST_F(ScrollBarsTest, MouseOnTheBarItself) {
    AnyBar avert(AnyBar::AVert, 100, mouse.get(), timers.get(), &view);
    AnyBar vert(AnyBar::Vert, 100, mouse.get(), timers.get(), &view);
    AnyBar horiz(AnyBar::Horiz, 100, mouse.get(), timers.get(), &view);
    for (AnyBar* bar : {&avert, &vert, &horiz}) {
        mouse->log.clear();
        // Entering each kind of bar only restores the cursor.
        bar->Bar().OnMouseEnter();
        EXPECT_EQ(mouse->log, EventLog{"RestoreCursor"}) << bar->Name();
    }
    // Sent straight to the bar frame rather than to a part, so the press reaches each bar's own
    // HandleMouse without any routing.
    WinMsg press = WinMsg::AtPoint(WM_LBUTTONDOWN, 185, 50, MK_LBUTTON);
    testing::internal::CaptureStdout();
    // The three kinds answer a press on the bar itself differently: the document bar writes to
    // stdout, the list bar to stderr, and the horizontal bar records SBH_0.
    avert.Bar().HandleMouse(press);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), " ScrollBarVert this should never happen\n");
    testing::internal::CaptureStderr();
    vert.Bar().HandleMouse(press);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), " ScrollBarVert ");
    RequirementRecorder codes;
    horiz.Bar().HandleMouse(press);
    EXPECT_EQ(codes.Codes(), std::vector<std::string>{"SBH_0"});
    // None of the presses made the view act.
    EXPECT_TRUE(view.Actions().empty());
}

}  // namespace
