/*
 * Drives the parts of a vertical scroll bar, and of a horizontal one, on the headless virtual
 * clock. Messages reach the parts either through the window's mouse distributor or through their
 * own HandleMouse. Knobs and end troughs are checked for acting at once on a press, repeating at
 * 500 ms and then every 100 ms while held, and acting again on a double click. They must also give
 * back their timer cell on release, on LeaveAll, when no cell is free and when destroyed. The
 * handle is checked for dragging under the window capture (vertical) or as the distributor's
 * receptor (horizontal), read from the fake view's call log and the distributor's log.
 */
#include "widgets/ScrollParts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "graphics/Backgrounds.h"
#include "widgets/ScrollBars.h"
#include "widgets/tests/ScrollTestSupport.h"

namespace {

namespace hl = pel::headless;

// Distinct colours, so a Pixel read tells the knob's raised frame, its pressed frame and the
// trough apart.
constexpr COLORREF kRaised = 0x00C000, kPressed = 0x0000C0, kTrough = 0xF0F3F6;

// A client that only occupies a timer cell.
struct CellHolder : TimerClient {
    using TimerClient::TimerClient;
    // Does nothing on a tick: holders only fill every TimerServer cell, so that a pressed part
    // finds none free.
    void OnTimer() override {}
};

// The document view's vertical bar at x 180..196, y 5..137 (a track of 100
// between 16-pixel knobs) as the root of the window's mouse distributor,
// over a view that answers content 1000, pane 100, position 0: the handle
// is 15 long at the track start.
class ScrollPartsTest : public TimedWidgetTest {
protected:
    // Order matters: the painters exist before the looks point at them, and the view's numbers are
    // set before UpdateHandle places the handle and Paint draws the knob raised, which the later
    // Pixel checks compare against.
    void SetUp() override {
        TimedWidgetTest::SetUp();
        actions.clear();
        view.Clear();
        knobStrip = Strip(16, 16, {kRaised, kPressed});
        knobPainter = std::make_unique<Background>(gc.get(), true, nullptr, knobStrip.get());
        troughBrush.colour = kTrough;
        troughPainter = std::make_unique<Background>(gc.get(), true, &troughBrush, nullptr);
        view.contentHeight = 1000;
        view.offsetY = 0;
        view.paneHeight = 100;
        // Default recorder: each scroll call the bar makes is kept with the virtual millisecond it
        // arrived at, so repeat timing can be compared.
        view.onScroll = [this](const std::string& call) { actions.push_back({call, Elapsed()}); };
        ScrollBarLooks looks;
        looks.trough = troughPainter.get();
        looks.upKnob = looks.downKnob = knobPainter.get();
        bar = std::make_unique<ScrollBarAVert>(Rectl(180, 5, 196, 137), mouse.get(), timers.get(), &view, looks, 16,
                                               16);
        bar->UpdateHandle();
        bar->Paint();
        // Installed as root only after painting, so dispatched messages reach a part by hit test;
        // TearDown clears it before the bar is destroyed.
        mouse->SetRoot(static_cast<IMouseReceptor*>(bar.get()));
    }
    void TearDown() override {
        mouse->ClearRoot();
        bar.reset();
        DeleteObject(troughBrush.brush);
        TimedWidgetTest::TearDown();
    }

    void Send(UINT message, i32 x, i32 y, WPARAM keys = 0) { mouse->Dispatch(WinMsg::AtPoint(message, x, y, keys)); }

    // One scroll call: its name and Elapsed() at the moment the view received it.
    struct Action {
        std::string call;
        u64 at;
    };
    std::vector<Action> actions;
    FakeScrollView view;
    std::unique_ptr<PixmapFast> knobStrip;
    std::unique_ptr<Background> knobPainter;
    SolidBrush troughBrush{kTrough};
    std::unique_ptr<Background> troughPainter;
    std::unique_ptr<ScrollBarAVert> bar;
};

TEST_F(ScrollPartsTest, KnobsAndTroughsRepeatAt500AndThenEvery100Milliseconds) {
    enum What { Press, DoubleClick, Release, LeaveAll };
    struct Event {
        u64 at;
        What what;
    };
    struct Case {
        const char* what;
        bool knob;  // else the end trough
        std::vector<Event> events;
        std::vector<u64> expected;  // ms of each step or page
        bool cellsTaken = false;
    };
    // A press acts at once, then at 500 ms and every 100 ms after while held, so holding to 750
    // gives 0, 500, 600, 700. A release before 500 leaves only 0. A double click at 160 acts like
    // a second press and adds 160. LeaveAll at 200 stops the repeat even though the release only
    // comes at 700. With every cell taken, the press still acts once but cannot repeat.
    const Case cases[] = {
        {"knob held 750 ms", true, {{0, Press}, {750, Release}}, {0, 500, 600, 700}},
        {"knob clicked", true, {{0, Press}, {120, Release}}, {0}},
        {"knob double-clicked", true, {{0, Press}, {80, Release}, {160, DoubleClick}, {240, Release}}, {0, 160}},
        {"knob left while pressed", true, {{0, Press}, {200, LeaveAll}, {700, Release}}, {0}},
        {"trough held past the handle", false, {{0, Press}, {1050, Release}}, {0, 500, 600, 700, 800, 900, 1000}},
        {"trough clicked", false, {{0, Press}, {120, Release}}, {0}},
        {"trough double-clicked", false, {{0, Press}, {80, Release}, {160, DoubleClick}, {240, Release}}, {0, 160}},
        {"knob with every cell taken", true, {{0, Press}, {750, Release}}, {0}, true},
        {"trough with every cell taken", false, {{0, Press}, {750, Release}}, {0}, true},
    };
    // The end trough pages a real distance: the handle runs down over the
    // pointer and past it while the trough keeps paging.
    const i32 x = 188, knobY = 10, troughY = 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh fixture, so actions, the painted knob, the timer cells and
        // the modal log carry nothing over.
        TearDown();
        SetUp();
        // Paging really moves the view: 99 per page, capped at 900 (content 1000 less pane 100),
        // and the handle is re-placed. After the seven pages of the held-trough case, offsetY is
        // 693.
        view.onScroll = [this](const std::string& call) {
            actions.push_back({call, Elapsed()});
            if (call == "PageDown") {
                view.offsetY = std::min(view.offsetY + 99, 900);
                bar->UpdateHandle();
            }
        };
        std::vector<std::unique_ptr<CellHolder>> holders;
        // Fill every cell before the press, each Add being required to return 0, so that the
        // part's own request is the one that finds no cell.
        if (c.cellsTaken)
            for (int i = 0; i < TimerServer::kCells; ++i) {
                holders.push_back(std::make_unique<CellHolder>(timers.get()));
                ASSERT_EQ(timers->Add(holders.back().get(), 100000), 0);
            }
        ScrollKnob& knob = bar->startKnob;
        ScrollSpace& trough = bar->endTrough;
        // The part that takes a timer cell; Cell() is -1 while it holds none and 0 while it
        // repeats in the first cell.
        TimerClient& part = c.knob ? static_cast<TimerClient&>(knob) : static_cast<TimerClient&>(trough);
        i32 y = c.knob ? knobY : troughY;
        for (const Event& e : c.events) {
            RunUntil(e.at);
            switch (e.what) {
            case Press:
                Send(WM_LBUTTONDOWN, x, y, MK_LBUTTON);
                // The press makes the part the distributor's receptor, so later messages reach it
                // even far from its rectangle.
                EXPECT_EQ(mouse->receptor, c.knob ? static_cast<IMouseReceptor*>(&knob) : &trough);
                if (c.knob) {
                    EXPECT_EQ(Pixel(x, knobY), kPressed);
                }
                break;
            case DoubleClick:
                Send(WM_LBUTTONDBLCLK, x, y, MK_LBUTTON);
                break;
            case Release:
                Send(WM_LBUTTONUP, x + 40, y + 300);  // wherever the pointer is by now
                break;
            case LeaveAll:
                mouse->LeaveAll();
                EXPECT_EQ(Pixel(x, knobY), kRaised) << "drawn released at once";
                EXPECT_FALSE(knob.IsPressed());
                EXPECT_EQ(mouse->receptor, nullptr) << "the mouse is given back";
                EXPECT_GE(part.Cell(), 0) << "the timer ends at its next tick";
                break;
            }
        }
        // Running on to 1500 lets the tick after a LeaveAll fire, so the cell must be free for the
        // checks below, and any late repeat would show up in actions.
        RunUntil(1500);
        std::vector<u64> times;
        for (const Action& a : actions) {
            EXPECT_EQ(a.call, c.knob ? "StepUp" : "PageDown");
            times.push_back(a.at);
        }
        EXPECT_EQ(times, c.expected);
        EXPECT_EQ(part.Cell(), -1);
        EXPECT_EQ(mouse->receptor, nullptr);
        EXPECT_EQ(Pixel(x, knobY), kRaised);
        EXPECT_EQ(knob.background.state, 0);
        // A part that finds no free cell reports it once through a modal box and goes on without
        // repeating; the holders then give their cells back.
        if (c.cellsTaken) {
            ASSERT_EQ(hl::ModalLog().size(), 1u);
            EXPECT_EQ(hl::ModalLog()[0].text, "Not Enough Cells");
            EXPECT_EQ(hl::ModalLog()[0].caption, "TimerServer");
            for (auto& h : holders)
                timers->Remove(h.get());
        } else {
            EXPECT_TRUE(hl::ModalLog().empty());
        }
        // Only the held trough pages more than four times; this proves it kept paging after the
        // handle ran past the pointer.
        if (!c.knob && c.expected.size() > 4) {
            EXPECT_GT(bar->handle.top, troughY) << "the handle has passed the pointer";
        }
    }
}

TEST_F(ScrollPartsTest, EveryKnobAndTroughActsOnItsOwnDirection) {
    FakeScrollView v;
    // A horizontal bar over its own view, with the same 132-pixel length and 16-pixel knobs, so
    // its handle sits where the vertical one does once both offsets are 450.
    ScrollBarHoriz horiz(Rectl(10, 80, 142, 96), mouse.get(), timers.get(), &v, ScrollBarLooks{}, 16, 16);
    v.contentWidth = 1000, v.paneWidth = 100, v.offsetX = 450;
    horiz.UpdateHandle();  // handle 68..83
    view.offsetY = 450;
    bar->UpdateHandle();  // handle 68..83
    struct Case {
        Frame* part;
        FakeScrollView* view;
        const char* action;
    };
    const Case cases[] = {
        {&bar->startKnob, &view, "StepUp"},     {&bar->endKnob, &view, "StepDown"},
        {&bar->startTrough, &view, "PageUp"},   {&bar->endTrough, &view, "PageDown"},
        {&horiz.startKnob, &v, "StepLeft"},     {&horiz.endKnob, &v, "StepRight"},
        {&horiz.startTrough, &v, "PageLeft"},   {&horiz.endTrough, &v, "PageRight"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        view.Clear();
        v.Clear();
        // Press and release at the part's centre, sent to HandleMouse directly, so no hit test or
        // receptor is involved; exactly one call must reach the part's own view and none the
        // other.
        i32 px = (c.part->left + c.part->right) / 2, py = (c.part->top + c.part->bottom) / 2;
        c.part->HandleMouse(WinMsg::AtPoint(WM_LBUTTONDOWN, px, py, MK_LBUTTON));
        c.part->HandleMouse(WinMsg::AtPoint(WM_LBUTTONUP, px, py));
        EXPECT_EQ(c.view->Actions(), EventLog{c.action});
        EXPECT_TRUE((c.view == &view ? v : view).Actions().empty());
    }
    // A release without a press, and every other message, does nothing.
    mouse->log.clear();
    // With no press first, a left-button release, moves and right or middle buttons must leave the
    // view, the distributor log and the timer cell untouched.
    for (Frame* part : {static_cast<Frame*>(&bar->startKnob), static_cast<Frame*>(&bar->endTrough)}) {
        for (UINT m : {WM_LBUTTONUP, WM_MOUSEMOVE, WM_RBUTTONDOWN, WM_RBUTTONUP, WM_MBUTTONDOWN})
            part->HandleMouse(WinMsg::AtPoint(m, 188, 10, MK_LBUTTON));
    }
    EXPECT_TRUE(view.Actions().empty());
    EXPECT_TRUE(mouse->log.empty());
    EXPECT_EQ(bar->startKnob.Cell(), -1);
}

TEST_F(ScrollPartsTest, TheVerticalHandleDragsUnderTheSystemCapture) {
    view.offsetY = 450;
    bar->UpdateHandle();  // track start 21: the handle is 63..78
    ASSERT_EQ(bar->handle.top, 63);
    view.Clear();
    Send(WM_MOUSEMOVE, 188, 70);
    Send(WM_LBUTTONDOWN, 188, 70, MK_LBUTTON);  // grabbed 7 below its top
    EXPECT_TRUE(bar->handle.IsDragging());
    EXPECT_EQ(GetCapture(), hwnd);
    EXPECT_EQ(mouse->receptor, static_cast<IMouseReceptor*>(&bar->handle));
    // The handle follows the pointer less the 7-pixel grab: y 80 gives 73 and y -40 gives -47,
    // which is passed to the view as it is.
    Send(WM_MOUSEMOVE, 188, 80, MK_LBUTTON);
    Send(WM_MOUSEMOVE, 500, -40, MK_LBUTTON);  // far outside the window
    EXPECT_EQ(view.Actions(), (EventLog{"SetOffsetYFromHandle(73)", "SetOffsetYFromHandle(-47)"}));
    // The button came up where nobody saw it: the drag ends, nothing scrolls.
    Send(WM_MOUSEMOVE, 188, 90);
    EXPECT_FALSE(bar->handle.IsDragging());
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(mouse->receptor, nullptr);
    Send(WM_MOUSEMOVE, 188, 70, MK_LBUTTON);
    EXPECT_EQ(view.Actions().size(), 2u);
    EXPECT_EQ(mouse->log, (EventLog{"Capture", "Release"}));

    // A press and its release; then a double click starts no drag.
    mouse->log.clear();
    Send(WM_LBUTTONDOWN, 188, 70, MK_LBUTTON);
    Send(WM_LBUTTONUP, 188, 70);
    EXPECT_EQ(mouse->log, (EventLog{"Capture", "Release"}));
    EXPECT_EQ(GetCapture(), nullptr);
    // A double click after a completed press must not start a drag, so the move and release that
    // follow neither scroll nor touch the capture.
    Send(WM_LBUTTONDBLCLK, 188, 70, MK_LBUTTON);
    EXPECT_FALSE(bar->handle.IsDragging());
    Send(WM_MOUSEMOVE, 188, 75, MK_LBUTTON);
    Send(WM_LBUTTONUP, 188, 75);
    EXPECT_EQ(mouse->log.size(), 2u);
    EXPECT_EQ(view.Actions().size(), 2u);
}

TEST_F(ScrollPartsTest, TheHorizontalHandleDragsAsTheReceptorWithoutCapture) {
    // The horizontal bar becomes the root in place of the fixture's vertical one.
    mouse->ClearRoot();
    FakeScrollView v;
    ScrollBarHoriz horiz(Rectl(10, 80, 142, 96), mouse.get(), timers.get(), &v, ScrollBarLooks{}, 16, 16);
    mouse->SetRoot(static_cast<IMouseReceptor*>(&horiz));
    v.contentWidth = 1000, v.paneWidth = 100, v.offsetX = 450;
    horiz.UpdateHandle();  // track start 26: the handle is 68..83
    ASSERT_EQ(horiz.handle.left, 68);
    v.Clear();
    Send(WM_LBUTTONDOWN, 70, 88, MK_LBUTTON);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(mouse->receptor, static_cast<IMouseReceptor*>(&horiz.handle));
    // Grabbed 2 right of the handle's left edge at 68: x 100 gives 98 and x 0 gives -2, while the
    // y of 200 plays no part.
    Send(WM_MOUSEMOVE, 100, 200, MK_LBUTTON);
    Send(WM_MOUSEMOVE, 0, 88, MK_LBUTTON);
    Send(WM_LBUTTONUP, 0, 88);
    EXPECT_EQ(v.Actions(), (EventLog{"SetOffsetXFromHandle(98)", "SetOffsetXFromHandle(-2)"}));
    // No capture is taken: the handle becomes the receptor on the press and clears it on the
    // release.
    EXPECT_EQ(mouse->log, (EventLog{"SetReceptor", "ClearReceptor"}));
    EXPECT_EQ(mouse->receptor, nullptr);
    // Ended by a move without the button, and never started by a double
    // click.
    Send(WM_LBUTTONDOWN, 70, 88, MK_LBUTTON);
    // The second press sets the receptor again, and this move without the button clears it and
    // ends the drag; the double click and the move after it add nothing.
    Send(WM_MOUSEMOVE, 75, 88);
    EXPECT_FALSE(horiz.handle.IsDragging());
    Send(WM_LBUTTONDBLCLK, 75, 88, MK_LBUTTON);
    Send(WM_MOUSEMOVE, 80, 88, MK_LBUTTON);
    EXPECT_EQ(v.Actions().size(), 2u);
    EXPECT_EQ(mouse->log, (EventLog{"SetReceptor", "ClearReceptor", "SetReceptor", "ClearReceptor"}));
    // The distributor must not keep the local bar as root once it goes out of scope.
    mouse->ClearRoot();
}

TEST_F(ScrollPartsTest, APartDestroyedWhileRepeatingGivesBackItsCell) {
    Send(WM_LBUTTONDOWN, 188, 10, MK_LBUTTON);
    // The press on the start knob took the first cell for its repeat.
    ASSERT_EQ(bar->startKnob.Cell(), 0);
    // The distributor drops its root and receptor first, so only the timer cell still refers to
    // the knob when the bar is destroyed.
    mouse->ClearRoot();
    mouse->ClearReceptor();
    bar.reset();
    // Destroying the knob empties its cell: no client and the free timer id.
    EXPECT_EQ(timers->CellClient(0), nullptr);
    EXPECT_EQ(timers->CellTimerId(0), TimerServer::kFreeId);
    RunUntil(1000);  // no tick reaches the destroyed knob
}

}  // namespace
