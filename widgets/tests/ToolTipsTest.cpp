/*
 * Checks when and where tooltips appear for a leaf widget that carries a tip record. A 1000 ms
 * rest over the widget shows the tip's window just below it, and 5000 ms later the tip goes.
 * Movement, mouse buttons, leaving, close requests, the owner's destruction and replacing the
 * record each end or defer it. The fixture places one widget under the root so headless mouse
 * moves reach it, attaches records through Attach, and advances time with Elapse; Shown and
 * AnyTimerCell read the tip and timer servers' state.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "graphics/Pens.h"
#include "widgets/ToolTips.h"
#include "widgets/tests/ToolWindowFixture.h"

namespace {

namespace hl = pel::headless;

// A leaf whose mouse handling is the tip mixin's alone.
class TipLeaf : public FrameLTal, public FrameTerminal, public FrameWithTip {
public:
    // Frame is initialised here although it is not a direct base, which the language allows only
    // for a virtual base; the most derived class therefore gives it the rectangle.
    TipLeaf(const Rectl& r, TipServerA* server, Window* owner) : Frame(r), FrameWithTip(server, owner) {}
};

class ToolTipsTest : public ToolWindowTest {
protected:
    void SetUp() override {
        ToolWindowTest::SetUp();
        widget = std::make_unique<TipLeaf>(Rectl(40, 20, 80, 50), tips.get(), window.get());
        // Joining the root's children lets mouse moves over 40..80 x 20..50 reach the widget.
        root->children.push_back(widget.get());
    }
    void TearDown() override {
        // Children are cleared before the widget is freed so the root keeps no pointer to it.
        root->children.clear();
        widget.reset();
        DeleteObject(brush.brush);
        ToolWindowTest::TearDown();
    }
    TipData* Attach(const char* text, i32 x = 0, i32 y = 9) {
        // The widget owns the record from here on. x and y place the tip that far right of the
        // widget's left edge and below its bottom edge.
        auto* t = new TipData(tips.get(), window.get(), widget.get(), &brush, &pen, text, x, y);
        widget->AttachTip(t);
        return t;
    }
    bool Shown() { return widget->tipRecord && widget->tipRecord->Shown(); }
    HWND TipWindow() { return Shown() ? widget->tipRecord->window->Handle() : nullptr; }
    void Rest(int x, int y) {
        // Pumping after the move delivers the mouse messages before the clock advances.
        hl::MouseMove(hwnd, x, y);
        Pump();
    }
    // The text's size in the stock GUI font, measured apart from the tip.
    static SIZE Measure(const char* s) {
        // A separate memory DC gives the text size with no part in the tip's own drawing.
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
        SIZE size{};
        GetTextExtentPoint32A(dc, s, static_cast<int>(std::strlen(s)), &size);
        SelectObject(dc, old);
        DeleteDC(dc);
        return size;
    }
    // A cell with a client is a timer still running; once a tip is gone, none may remain.
    bool AnyTimerCell() {
        for (i32 i = 0; i < TimerServer::kCells; ++i)
            if (timers->CellClient(i))
                return true;
        return false;
    }

    SolidBrush brush{0x80FFFF};
    Pen pen{0x80FFFF, 0};
    std::unique_ptr<TipLeaf> widget;
};

TEST_F(ToolTipsTest, ARestShowsTheTipAfterASecondBelowTheWidgetForFiveSeconds) {
    const char* text = "Open a document";
    Attach(text, 3, 9);
    Rest(50, 30);
    // 999 ms is one short, and the tip appears exactly at 1000.
    Elapse(999);
    EXPECT_FALSE(Shown());
    Elapse(1);
    ASSERT_TRUE(Shown());
    HWND tip = TipWindow();
    char cls[32] = {};
    GetClassNameA(tip, cls, sizeof cls);
    EXPECT_STREQ(cls, "WCTA_00");
    EXPECT_TRUE(IsWindowVisible(tip));
    EXPECT_EQ(GetWindow(tip, GW_OWNER), hwnd);
    RECT wr{}, cr{};
    GetWindowRect(tip, &wr);
    GetClientRect(tip, &cr);
    POINT at{40 + 3, 50 + 9};  // widget left + x offset, widget bottom + y offset
    ClientToScreen(hwnd, &at);
    EXPECT_EQ(wr.left, at.x);
    EXPECT_EQ(wr.top, at.y);
    SIZE text_size = Measure(text);
    // The client area is the text width plus 6 wide and exactly the text height high.
    EXPECT_EQ(cr.right, text_size.cx + 6);
    EXPECT_EQ(cr.bottom, text_size.cy);
    Pump();
    DumpPng("tip_owner");
    hl::WriteWindowPng(tip, (std::string(std::getenv("PELMARET_PNG_DIR") ? std::getenv("PELMARET_PNG_DIR") : "/tmp") +
                             "/tip.png").c_str());
    // The tip stays for 5000 ms. At the end its window is destroyed, the server has no current tip
    // and no timer cell is left.
    Elapse(4999);
    EXPECT_TRUE(Shown());
    Elapse(1);  // 6000 ms after the rest began
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(IsWindow(tip));
    EXPECT_EQ(tips->Current(), nullptr);
    EXPECT_FALSE(AnyTimerCell());
}

TEST_F(ToolTipsTest, MovementDelaysTheTipAndAShownTipReturnsOnlyAfterLeaveAndEnter) {
    Attach("Bold");
    Rest(50, 30);
    // Each move restarts the 1000 ms wait: the last move comes at 1200 ms, so the tip shows at
    // 2200.
    for (int k = 1; k <= 4; ++k) {  // a move every 300 ms
        Elapse(300);
        Rest(50 + k, 30);
    }
    Elapse(999);
    EXPECT_FALSE(Shown());
    Elapse(1);
    EXPECT_TRUE(Shown());
    Rest(60, 31);  // movement once shown changes nothing
    Elapse(5000);
    EXPECT_FALSE(Shown());
    Rest(61, 31);
    Elapse(3000);
    EXPECT_FALSE(Shown());  // resting again does not bring it back
    Rest(150, 100);         // leave
    Rest(50, 30);           // and enter
    Elapse(1000);
    EXPECT_TRUE(Shown());
}

TEST_F(ToolTipsTest, EitherButtonPressedOrReleasedHidesTheTipADoubleClickDoesNot) {
    Attach("Italic");
    struct Case {
        UINT message;
        bool hides;
    } cases[] = {{WM_LBUTTONDOWN, true}, {WM_LBUTTONUP, true},      {WM_RBUTTONDOWN, true},
                 {WM_RBUTTONUP, true},   {WM_LBUTTONDBLCLK, false}, {WM_MBUTTONDOWN, false}};
    for (const Case& k : cases) {
        // Entering directly and waiting 1000 ms shows the tip with no mouse move at all.
        widget->OnMouseEnter();
        Elapse(1000);
        ASSERT_TRUE(Shown()) << std::hex << k.message;
        widget->HandleMouse(WinMsg::AtPoint(k.message, 50, 30, MK_LBUTTON));
        EXPECT_EQ(Shown(), !k.hides) << std::hex << k.message;
        EXPECT_EQ(tips->Current() == nullptr, k.hides) << std::hex << k.message;
        // Leaving hides anything left, so the next case starts from no tip.
        widget->OnMouseLeave();
        EXPECT_FALSE(Shown());
    }
    // A press on a pending tip stops it.
    widget->OnMouseEnter();
    widget->HandleMouse(WinMsg::AtPoint(WM_LBUTTONDOWN, 50, 30, MK_LBUTTON));
    Elapse(2000);
    EXPECT_FALSE(Shown());
}

// Without a record, neither rests, presses nor leaving register anything with the tip server or
// the timers.
TEST_F(ToolTipsTest, AWidgetWithoutARecordNeverTalksToTheServer) {
    Rest(50, 30);
    widget->HandleMouse(WinMsg::AtPoint(WM_LBUTTONDOWN, 50, 30));
    Rest(150, 100);
    Elapse(2000);
    EXPECT_EQ(tips->Current(), nullptr);
    EXPECT_FALSE(AnyTimerCell());
    // Another widget's pending tip is not touched by this one's leave.
    TipLeaf other(Rectl(100, 20, 140, 50), tips.get(), window.get());
    // other is outside the root's children and is driven only through its own calls.
    other.AttachTip(new TipData(tips.get(), window.get(), &other, &brush, &pen, "Other", 0, 9));
    other.OnMouseEnter();
    widget->OnMouseEnter();
    widget->OnMouseLeave();
    // This widget's leave leaves other as the server's current, pending tip.
    EXPECT_EQ(tips->Current(), &other);
    Elapse(1000);
    EXPECT_TRUE(other.tipRecord->Shown());
}

TEST_F(ToolTipsTest, ACloseRequestHidesTheTipWithoutAQuitMessageAndItStaysHidden) {
    Attach("Save");
    Rest(50, 30);
    Elapse(1000);
    ASSERT_TRUE(Shown());
    HWND tip = TipWindow();
    // The close request destroys the tip window at once.
    SendMessageA(tip, WM_CLOSE, 0, 0);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(IsWindow(tip));
    EXPECT_FALSE(QuitPosted());
    Elapse(6000);  // the display time's end brings nothing back
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(QuitPosted());
}

TEST_F(ToolTipsTest, ATipShownWhenItsOwnerIsDestroyedPostsNothingAndLetsGoOfItsWindow) {
    TipData* record = Attach("Record");
    Rest(50, 30);
    Elapse(1000);
    ASSERT_TRUE(record->Shown());
    HWND tip = TipWindow();
    DestroyWindow(hwnd);  // the owner goes, and the system takes the tip with it
    EXPECT_FALSE(IsWindow(tip));
    EXPECT_FALSE(record->Shown());
    // The record drops its context along with the destroyed window.
    EXPECT_EQ(record->context, nullptr);
    EXPECT_FALSE(QuitPosted());
    Pump();
    EXPECT_FALSE(QuitPosted());
    // The root lets go of the widget before it is freed.
    root->children.clear();
    widget.reset();  // deletes the record: nothing is destroyed twice
}

TEST_F(ToolTipsTest, AttachingARecordDeletesTheOneItReplaces) {
    TipData* first = Attach("First");
    Rest(50, 30);
    Elapse(1000);
    ASSERT_TRUE(first->Shown());
    HWND firstWindow = TipWindow();
    Attach("Second");  // under ASan a leak or a double delete fails here
    // Replacing the record also destroys the window it was showing and clears the server's current
    // tip.
    EXPECT_FALSE(IsWindow(firstWindow));
    EXPECT_EQ(tips->Current(), nullptr);
    EXPECT_STREQ(widget->tipRecord->text.Text(), "Second");
}

TEST_F(ToolTipsTest, AnEmptyTextGivesATipSixPixelsWideAndNoneHigh) {
    Attach("");
    Rest(50, 30);
    Elapse(1000);
    ASSERT_TRUE(Shown());
    RECT cr{};
    GetClientRect(TipWindow(), &cr);
    // With zero text width, the 6 pixels of padding are the whole width.
    EXPECT_EQ(cr.right, 6);
    EXPECT_EQ(cr.bottom, 0);
}

}  // namespace
