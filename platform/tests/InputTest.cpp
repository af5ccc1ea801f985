/*
 * Drives headless input into windows built by the UserTest fixture and checks the messages they
 * receive. Each test creates windows with Make, queues events through pel::headless (clicks,
 * moves, wheel turns, keys, window-manager requests), clears log, pumps, and then inspects log
 * through Count and Last. The virtual clock moved by AdvanceClock decides double clicks and when a
 * size-move ends. Other tests cover capture, key state, system keys, focus at retrieval time, help
 * requests, the four cursors and the caret, which appears only in the presented image.
 */
#include <vector>

#include "UserFixture.h"

namespace {

using Input = UserTest;
namespace hl = pel::headless;

// The cases place the limits: a second press within 500 ms and 2 pixels becomes a double click,
// while 501 ms or 3 pixels stays an ordinary press.
TEST_F(Input, DoubleClicksAreMadeFromPressTimeAndDistance) {
    struct Case {
        u64 gapMs;
        int dx;
        UINT second;  // what the second press becomes
    } cases[] = {
        {100, 0, WM_LBUTTONDBLCLK},
        {500, 2, WM_LBUTTONDBLCLK},
        {501, 0, WM_LBUTTONDOWN},
        {100, 3, WM_LBUTTONDOWN},
    };
    HWND h = Make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100});
    for (const Case& c : cases) {
        // The gap and offset are packed into one trace number; for example, 500 ms and dx 2 give
        // 50002.
        SCOPED_TRACE(c.gapMs * 100 + static_cast<u64>(c.dx));
        // 10000 ms lies far past the 500 ms window, so the previous case's last press cannot pair
        // with this one.
        hl::AdvanceClock(10000);  // forget earlier presses
        hl::Click(h, 10, 10);
        hl::AdvanceClock(c.gapMs);
        hl::MouseDown(h, 10 + c.dx, 10);
        hl::MouseUp(h, 10 + c.dx, 10);
        log.clear();
        hl::Pump();
        std::vector<UINT> buttons;
        for (const Received& r : log)
            if (r.message >= WM_LBUTTONDOWN && r.message <= WM_LBUTTONDBLCLK)
                buttons.push_back(r.message);
        // The four button messages are down, up, the second press, and up, so index 2 is the
        // second press.
        ASSERT_EQ(buttons.size(), 4u);
        EXPECT_EQ(buttons[0], WM_LBUTTONDOWN);
        EXPECT_EQ(buttons[2], c.second);
    }
    // A third quick press starts over.
    hl::AdvanceClock(10000);
    for (int i = 0; i < 3; ++i)
        hl::Click(h, 10, 10);
    log.clear();
    hl::Pump();
    // The three clicks give down, double click, down: after a double click, the next quick press
    // counts as a first press again.
    EXPECT_EQ(Count(WM_LBUTTONDBLCLK), 1u);
    EXPECT_EQ(Count(WM_LBUTTONDOWN), 2u);
}

TEST_F(Input, CaptureTakesThePointerOutsideTheWindow) {
    HWND a = Make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100});
    HWND b = Make(WS_POPUP | WS_VISIBLE, RECT{200, 0, 300, 100});
    EXPECT_EQ(SetCapture(a), nullptr);
    EXPECT_EQ(GetCapture(), a);
    // b starts at x 200, so client (10, 20) is screen (210, 20). a sits at the origin, so a's
    // client coordinates are the same, lying outside its 100-pixel width.
    hl::MouseMove(b, 10, 20);  // screen (210, 20)
    log.clear();
    hl::Pump();
    ASSERT_EQ(Count(WM_MOUSEMOVE, a), 1u);
    EXPECT_EQ(GET_X_LPARAM(Last(WM_MOUSEMOVE)->l), 210);
    EXPECT_EQ(GET_Y_LPARAM(Last(WM_MOUSEMOVE)->l), 20);
    EXPECT_TRUE(ReleaseCapture());
    // This is counted without a Pump, so WM_CAPTURECHANGED reaches a during ReleaseCapture itself.
    EXPECT_EQ(Count(WM_CAPTURECHANGED, a), 1u);
    hl::MouseMove(b, 10, 20);
    log.clear();
    hl::Pump();
    // Once released, moves go to the window under the pointer again.
    EXPECT_EQ(Count(WM_MOUSEMOVE, b), 1u);
}

TEST_F(Input, WheelLeaveKeysAndButtonsState) {
    HWND h = Make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100});
    hl::Wheel(h, 5, 5, -2);
    hl::MouseLeave(h);
    log.clear();
    hl::Pump();
    ASSERT_EQ(Count(WM_MOUSEWHEEL, h), 1u);
    // Each notch is 120 units, so -2 notches give -240.
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(Last(WM_MOUSEWHEEL)->w), -240);
    // The leave shows up as one WM_NCMOUSEMOVE.
    EXPECT_EQ(Count(WM_NCMOUSEMOVE, h), 1u);

    EXPECT_EQ(GetAsyncKeyState(VK_SHIFT), 0);
    hl::KeyDown(VK_SHIFT);
    // A negative value means the high bit is set, that is, the key is down; the state changes as
    // soon as the event is queued, before any Pump.
    EXPECT_LT(GetAsyncKeyState(VK_SHIFT), 0);
    hl::MouseDown(h, 1, 1);
    EXPECT_LT(GetAsyncKeyState(VK_LBUTTON), 0);
    log.clear();
    hl::Pump();
    // The button message's wParam carries the held button and Shift as MK_ flags.
    EXPECT_EQ(Last(WM_LBUTTONDOWN)->w, static_cast<WPARAM>(MK_LBUTTON | MK_SHIFT));
    hl::MouseUp(h, 1, 1);
    hl::KeyUp(VK_SHIFT);
    EXPECT_EQ(GetAsyncKeyState(VK_LBUTTON), 0);
    EXPECT_EQ(GetAsyncKeyState(VK_SHIFT), 0);
}

TEST_F(Input, KeysFollowTheFocusAtRetrievalAndKeepTheKeyStateWhenNobodyTakesThem) {
    HWND a = Make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 50, 50});
    HWND b = Make(WS_CHILD | WS_VISIBLE, RECT{0, 0, 10, 10}, a);
    SetFocus(a);
    hl::KeyPress('A', 'a');
    // The focus moves after the key is queued but before the Pump, so the key goes to b, which has
    // the focus when the key is retrieved.
    SetFocus(b);  // before the key is retrieved
    log.clear();
    hl::Pump();
    EXPECT_EQ(Count(WM_KEYDOWN, b), 1u);
    EXPECT_EQ(Count(WM_KEYDOWN, a), 0u);
    EXPECT_EQ(Count(WM_CHAR, b), 1u);
    // A disabled window takes no keys, but their state is still followed.
    EnableWindow(a, FALSE);
    hl::KeyDown(VK_SHIFT);
    log.clear();
    hl::Pump();
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    hl::KeyUp(VK_SHIFT);
    hl::Pump();
    // log was not cleared between the two pumps, so these zero counts cover both the press and the
    // release.
    EXPECT_EQ(Count(WM_KEYDOWN), 0u);
    EXPECT_EQ(Count(WM_KEYUP), 0u);
    EXPECT_EQ(GetKeyState(VK_SHIFT), 0);
    EnableWindow(a, TRUE);
}

TEST_F(Input, AltKeysAndF10AreSystemKeys) {
    HWND h = Make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 50, 50});
    SetFocus(h);
    // One step: a key pressed (ch: its character) or released.
    struct Step {
        int vk;
        bool down;
        int ch;
    };
    struct Expected {
        UINT message;
        WPARAM w;
        bool altContext;  // bit 29 of lParam
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<Expected> messages;  // key and character messages in order
    } cases[] = {
        {"Alt+F",
         {{VK_MENU, true, 0}, {'F', true, 'f'}, {'F', false, 0}, {VK_MENU, false, 0}},
         {{WM_SYSKEYDOWN, VK_MENU, true},
          {WM_SYSKEYDOWN, 'F', true},
          {WM_SYSCHAR, 'f', true},
          {WM_SYSKEYUP, 'F', true},
          {WM_SYSKEYUP, VK_MENU, true}}},
        {"F10", {{VK_F10, true, 0}, {VK_F10, false, 0}}, {{WM_SYSKEYDOWN, VK_F10, false}, {WM_SYSKEYUP, VK_F10, false}}},
        {"Ctrl+Alt+F5 is no system key",
         {{VK_CONTROL, true, 0}, {VK_MENU, true, 0}, {VK_F5, true, 0}, {VK_F5, false, 0}, {VK_MENU, false, 0},
          {VK_CONTROL, false, 0}},
         {{WM_KEYDOWN, VK_CONTROL, false},
          {WM_KEYDOWN, VK_MENU, true},
          {WM_KEYDOWN, VK_F5, true},
          {WM_KEYUP, VK_F5, true},
          {WM_KEYUP, VK_MENU, true},
          {WM_KEYUP, VK_CONTROL, false}}},
        {"a plain key", {{'A', true, 'a'}, {'A', false, 0}}, {{WM_KEYDOWN, 'A', false}, {WM_CHAR, 'a', false}, {WM_KEYUP, 'A', false}}},
        {"AltGr+Q types @ as a character",
         {{VK_RMENU, true, 0}, {'Q', true, '@'}, {'Q', false, 0}, {VK_RMENU, false, 0}},
         {{WM_KEYDOWN, VK_RMENU, false},
          {WM_KEYDOWN, 'Q', false},
          {WM_CHAR, '@', false},
          {WM_KEYUP, 'Q', false},
          {WM_KEYUP, VK_RMENU, false}}},
    };
    // In the expected results, Ctrl with Alt gives plain key messages that still carry the Alt
    // context bit, F10 alone is a system key without that bit, and right Alt gives plain keys and
    // its character as WM_CHAR.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const Step& st : c.steps)
            if (st.down)
                hl::KeyDown(st.vk, st.ch);
            else
                hl::KeyUp(st.vk);
        log.clear();
        hl::Pump();
        std::vector<Expected> got;
        for (const Received& r : log)
            if (r.message >= WM_KEYDOWN && r.message <= WM_SYSCHAR)
                got.push_back(Expected{r.message, r.w, (static_cast<uintptr_t>(r.l) & 0x20000000u) != 0});
        ASSERT_EQ(got.size(), c.messages.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].message, c.messages[i].message) << i;
            EXPECT_EQ(got[i].w, c.messages[i].w) << i;
            EXPECT_EQ(got[i].altContext, c.messages[i].altContext) << i;
        }
    }
}

TEST_F(Input, AltF4BecomesSysCommandCloseAndThenWmClose) {
    HWND top = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 200, 200});
    HWND child = Make(WS_CHILD | WS_VISIBLE, RECT{0, 0, 50, 50}, top);
    SetFocus(child);
    // The top-level window keeps itself open on WM_CLOSE, as the editor does
    // when a question is answered with Cancel.
    hook = [top](HWND h, UINT m, WPARAM, LPARAM, LRESULT* r) {
        *r = 0;
        // The hook takes only top's WM_CLOSE, answering 0; every other message goes on.
        return h == top && m == WM_CLOSE;
    };
    hl::KeyDown(VK_MENU);
    hl::KeyPress(VK_F4);
    hl::KeyUp(VK_MENU);
    log.clear();
    hl::Pump();
    std::vector<std::pair<HWND, UINT>> got;
    for (const Received& r : log)
        if (r.message == WM_SYSKEYDOWN || r.message == WM_SYSCOMMAND || r.message == WM_CLOSE)
            got.emplace_back(r.hwnd, r.message);
    const std::vector<std::pair<HWND, UINT>> want = {
        {child, WM_SYSKEYDOWN}, {child, WM_SYSKEYDOWN}, {top, WM_SYSCOMMAND}, {top, WM_CLOSE}};
    EXPECT_EQ(got, want);
    EXPECT_EQ(Last(WM_SYSCOMMAND)->w, static_cast<WPARAM>(SC_CLOSE));
    EXPECT_TRUE(IsWindow(top));
    // F4 alone closes nothing; with the default procedure Alt+F4 destroys.
    hook = nullptr;
    hl::KeyPress(VK_F4);
    hl::Pump();
    // Without Alt, F4 alone leaves the window open.
    EXPECT_TRUE(IsWindow(top));
    hl::KeyDown(VK_MENU);
    hl::KeyPress(VK_F4);
    hl::KeyUp(VK_MENU);
    hl::Pump();
    EXPECT_FALSE(IsWindow(top));
}

TEST_F(Input, F1AsksTheTopLevelWindowForHelpAfterItsKeyDown) {
    HWND top = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 200, 200});
    HWND child = Make(WS_CHILD | WS_VISIBLE, RECT{0, 0, 50, 50}, top);
    SetFocus(child);
    HELPINFO seen{};
    hook = [&](HWND h, UINT m, WPARAM, LPARAM l, LRESULT*) {
        if (h == top && m == WM_HELP)
            seen = *reinterpret_cast<const HELPINFO*>(l);
        return false;
    };
    hl::KeyPress(VK_F1);
    log.clear();
    hl::Pump();
    std::vector<std::pair<HWND, UINT>> got;
    for (const Received& r : log)
        if (r.message == WM_KEYDOWN || r.message == WM_HELP || r.message == WM_KEYUP)
            got.emplace_back(r.hwnd, r.message);
    const std::vector<std::pair<HWND, UINT>> want = {
        {child, WM_KEYDOWN}, {child, WM_HELP}, {top, WM_HELP}, {child, WM_KEYUP}};
    EXPECT_EQ(got, want);
    EXPECT_EQ(seen.cbSize, sizeof(HELPINFO));
    EXPECT_EQ(seen.iContextType, HELPINFO_WINDOW);
    EXPECT_EQ(seen.hItemHandle, static_cast<HANDLE>(child));
    // With Alt or Ctrl, F1 is an ordinary key.
    for (int modifier : {VK_MENU, VK_CONTROL}) {
        hl::KeyDown(modifier);
        hl::KeyPress(VK_F1);
        hl::KeyUp(modifier);
        log.clear();
        hl::Pump();
        EXPECT_EQ(Count(WM_HELP), 0u) << modifier;
    }
}

TEST_F(Input, TheWindowManagersRequestsBecomeMessages) {
    HWND h = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{100, 100, 500, 400});
    log.clear();
    hl::Configure(h, RECT{110, 100, 610, 400});
    // The first request changes both position and width (400 to 500), and the second only moves,
    // so there are two WM_MOVING messages but one WM_SIZE.
    hl::Configure(h, RECT{120, 100, 620, 400});
    EXPECT_EQ(Count(WM_ENTERSIZEMOVE), 1u);
    EXPECT_EQ(Count(WM_MOVING), 2u);
    EXPECT_EQ(Count(WM_SIZE), 1u);
    EXPECT_EQ(Count(WM_EXITSIZEMOVE), 0u);
    // The size-move ends only once the clock has advanced, here by 300 ms, and the queue is
    // pumped.
    hl::AdvanceClock(300);
    hl::Pump();
    EXPECT_EQ(Count(WM_EXITSIZEMOVE), 1u);
    RECT r;
    GetWindowRect(h, &r);
    EXPECT_EQ(r.left, 120);
    EXPECT_EQ(r.right, 620);

    hl::CloseRequest(h);
    hl::Pump();
    EXPECT_EQ(Count(WM_CLOSE, h), 1u);
    // With no hook set, the default procedure handles WM_CLOSE.
    EXPECT_FALSE(IsWindow(h));  // DefWindowProcA destroys on WM_CLOSE
}

TEST_F(Input, TheFourCursorsLoad) {
    HCURSOR c[] = {LoadCursorA(nullptr, IDC_ARROW), LoadCursorA(nullptr, IDC_IBEAM), LoadCursorA(nullptr, IDC_SIZEWE),
                   LoadCursorA(nullptr, IDC_SIZENS)};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NE(c[i], nullptr);
        for (int j = 0; j < i; ++j)
            EXPECT_NE(c[i], c[j]);
    }
    // A bare integer id (1) is not one of the four cursors.
    EXPECT_EQ(LoadCursorA(nullptr, MAKEINTRESOURCEA(1)), nullptr);
    SetCursor(c[1]);
    EXPECT_EQ(GetCursor(), c[1]);
    // The arrow is set back so later tests start with the default cursor.
    SetCursor(c[0]);
}

TEST_F(Input, CaretShowsOnTheScreenButNotInTheSurface) {
    HWND h = Make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 40, 40});
    pel::Surface* s = pel::WindowSurface(h);
    // The surface is filled white so that the black caret shows.
    std::fill(s->pixels.begin(), s->pixels.end(), 0xFFFFFFu);
    ASSERT_TRUE(CreateCaret(h, nullptr, 2, 10));
    SetCaretPos(5, 6);
    ShowCaret(h);
    pel::headless::Pump();
    pel::Surface img;
    // The 2×10 caret at (5, 6) covers columns 5..6 and rows 6..15, so row 16 stays white. The
    // window surface itself is unchanged, because the caret appears only in the presented image.
    ASSERT_TRUE(pel::headless::PresentedImage(h, img));
    ASSERT_EQ(img.width, 40);
    EXPECT_EQ(img.Row(6)[5], 0u);
    EXPECT_EQ(img.Row(15)[6], 0u);
    EXPECT_EQ(img.Row(16)[5], 0xFFFFFFu);
    EXPECT_EQ(s->Row(6)[5], 0xFFFFFFu);
    HideCaret(h);
    pel::headless::Pump();
    pel::headless::PresentedImage(h, img);
    EXPECT_EQ(img.Row(6)[5], 0xFFFFFFu);
    EXPECT_TRUE(DestroyCaret());
}

}  // namespace
