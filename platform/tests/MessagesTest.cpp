/*
 * Gtest cases for the headless window layer on the UserTest fixture: WM_CHAR from key presses
 * under Ctrl and under ANSI code pages, the order of posted messages across threads, quit, timers
 * on a virtual clock, and paint regions. Most tests make a window, pump once past its first paint,
 * clear log, inject input or post messages, pump again and check log's Received entries by
 * message, hwnd and wParam. Painting adds CS_OWNDC windows to compare private and common DCs and
 * to draw from a second thread while the window is resized.
 */
#include <atomic>
#include <thread>
#include <vector>

#include "UserFixture.h"
#include "platform/core/CodePage.h"

namespace {

using Messages = UserTest;
namespace hl = pel::headless;

// Ctrl with a letter gives the letter's place in the alphabet ('Z' gives 26), Ctrl+Enter gives 10
// but Enter alone 13, and Ctrl+Space gives 0; an arrow, VK_PROCESSKEY or Ctrl with a digit gives
// no WM_CHAR at all.
TEST_F(Messages, TranslateMessageMakesTheEditorsCharacters) {
    // The Cyrillic case types U+044F on the Z key yet expects 26, so the Ctrl character follows
    // the key code, not ch.
    struct Case {
        int vk;
        bool ctrl;
        int ch;        // the character the key types
        int expected;  // -1: no WM_CHAR
    } cases[] = {
        {'A', true, 'a', 1},    {'Z', true, 'z', 26},  {VK_RETURN, true, 0, 10}, {VK_RETURN, false, 0, 13},
        {VK_BACK, false, 0, 8}, {VK_TAB, false, 0, 9}, {VK_ESCAPE, false, 0, 27}, {VK_SPACE, true, ' ', 0},
        {'A', false, 'a', 'a'}, {'1', false, '!', '!'}, {VK_LEFT, false, 0, -1},  {'1', true, '1', -1},
        // Ctrl with a letter key of a Cyrillic layout: the letter's control
        // character, not the Cyrillic one.
        {'Z', true, 0x044F, 26},
        // Punctuation, a keypad digit, an accented letter, a dead key's
        // composition brought without a key.
        {VK_OEM_2, false, '/', '/'}, {VK_OEM_1, false, ':', ':'}, {VK_NUMPAD7, false, '7', '7'},
        {VK_OEM_7, false, 0xE4, 0xE4}, {VK_PACKET, false, 0xE9, 0xE9}, {VK_PROCESSKEY, false, 0, -1},
    };
    HWND h = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    hl::Pump();  // the first paint
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vk);
        // Ctrl is set in the key state rather than pressed, so a case that types logs only the
        // key's own down, character and up.
        hl::SetKeyState(VK_CONTROL, c.ctrl);
        log.clear();
        hl::KeyPress(c.vk, c.ch);
        hl::Pump();
        if (c.expected < 0) {
            EXPECT_EQ(Count(WM_CHAR, h), 0u);
        } else {
            ASSERT_EQ(Count(WM_CHAR, h), 1u);
            EXPECT_EQ(Last(WM_CHAR)->w, static_cast<WPARAM>(c.expected));
            // The character comes between the key's down and up messages.
            ASSERT_EQ(log.size(), 3u);
            EXPECT_EQ(log[0].message, WM_KEYDOWN);
            EXPECT_EQ(log[1].message, WM_CHAR);
            EXPECT_EQ(log[2].message, WM_KEYUP);
        }
    }
    hl::SetKeyState(VK_CONTROL, false);
}

// Under 1252 a character the page holds comes as its byte (U+20AC gives 0x80), one it lacks as its
// UTF-16 unit (U+03B1 stays 0x03B1), and one beyond the BMP as a surrogate pair (U+1F600 gives
// 0xD83D, then 0xDE00).
TEST_F(Messages, ATypedCharacterComesAsItsCodePageByteOrAsItsUtf16Units) {
    const struct Case {
        UINT codePage;
        char32_t typed;
        std::vector<WPARAM> codes;  // of the WM_CHAR messages, in order
    } cases[] = {
        {1252, U'a', {'a'}},
        {1252, U'\u00E9', {0xE9}},
        {1252, U'\u20AC', {0x80}},
        {1252, U'\u0153', {0x9C}},
        {1252, U'\u03B1', {0x03B1}},
        {1252, U'\u0416', {0x0416}},
        {1252, U'\U0001F600', {0xD83D, 0xDE00}},
        {1252, U'\u0085', {}},
        {28591, U'\u20AC', {0x20AC}},
        {28591, U'\u00E9', {0xE9}},
    };
    HWND h = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    hl::Pump();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.codePage << " U+" << std::hex << unsigned(c.typed));
        ASSERT_TRUE(pel::SetAnsiCodePage(c.codePage));
        // Once on a key of its own, once without a key (VK_PACKET).
        for (int vk : {VK_OEM_8, VK_PACKET}) {
            log.clear();
            hl::KeyPress(vk, c.typed);
            hl::Pump();
            std::vector<WPARAM> got;
            // Only this window's WM_CHAR entries count, so the key's down and up messages stay out
            // of the comparison.
            for (const Received& r : log)
                if (r.hwnd == h && r.message == WM_CHAR)
                    got.push_back(r.w);
            EXPECT_EQ(got, c.codes) << vk;
        }
    }
    // Puts back 1252, since the last case left 28591 set.
    pel::SetAnsiCodePage(1252);
    // A character without a key leaves no key down.
    hl::KeyDown(VK_PACKET, U'x');
    // The SHORT is negative only while the key is down, so 0 or more shows VK_PACKET isn't held
    // between KeyDown and KeyUp.
    EXPECT_GE(GetAsyncKeyState(VK_PACKET), 0);
    hl::KeyUp(VK_PACKET);
    hl::Pump();
}

// All input is queued before the one pump; with Ctrl down when S is pressed the result is 0x13 (S
// is letter 19), with Ctrl released first it is 's', so Ctrl is read as it stood at each key, not
// at handling time.
TEST_F(Messages, AKeyTranslatesWithTheModifiersOfItsOwnMomentNotOfTheLatestInput) {
    // Every key is queued before any is handled, as a quick typist or an
    // input tool delivers them.
    const struct {
        const char* name;
        bool ctrlUpBeforeKey;
        int expected;
    } cases[] = {
        {"Ctrl down, S, Ctrl up: Ctrl+S", false, 0x13},
        {"Ctrl down and up, then S: s", true, 's'},
    };
    HWND h = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    hl::Pump();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        hl::KeyDown(VK_CONTROL);
        if (c.ctrlUpBeforeKey)
            hl::KeyUp(VK_CONTROL);
        hl::KeyPress('S', 's');
        if (!c.ctrlUpBeforeKey)
            hl::KeyUp(VK_CONTROL);
        hl::Pump();
        ASSERT_EQ(Count(WM_CHAR, h), 1u);
        EXPECT_EQ(Last(WM_CHAR)->w, static_cast<WPARAM>(c.expected));
    }
}

// WM_USER + 1 must come first, the thread's wParams 0 to 99 in order after it, and WM_USER + 3
// last; ASSERT_GE allows other entries besides the 102 posted ones.
TEST_F(Messages, PostedMessagesKeepTheirOrderAndComeFromAnyThread) {
    HWND h = Make();
    PostMessageA(h, WM_USER + 1, 1, 0);
    std::thread t([h] {
        for (int i = 0; i < 100; ++i)
            PostMessageA(h, WM_USER + 2, static_cast<WPARAM>(i), 0);
    });
    t.join();
    PostMessageA(h, WM_USER + 3, 0, 0);
    log.clear();
    hl::Pump();
    std::vector<WPARAM> fromThread;
    ASSERT_GE(log.size(), 102u);
    EXPECT_EQ(log.front().message, WM_USER + 1);
    for (const Received& r : log)
        if (r.message == WM_USER + 2)
            fromThread.push_back(r.w);
    ASSERT_EQ(fromThread.size(), 100u);
    for (size_t i = 0; i < fromThread.size(); ++i)
        EXPECT_EQ(fromThread[i], i);
    // Last points into log, so this checks that the final entry is the WM_USER + 3.
    EXPECT_EQ(Last(WM_USER + 3), &log.back());
}

// GetMessageA returns the posted WM_USER first, then FALSE for the quit, with code 7 in wParam.
TEST_F(Messages, QuitEndsGetMessageWithItsCode) {
    HWND h = Make();
    PostMessageA(h, WM_USER, 0, 0);
    PostQuitMessage(7);
    MSG m;
    EXPECT_TRUE(GetMessageA(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, WM_USER);
    EXPECT_FALSE(GetMessageA(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.wParam, 7u);
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(Messages, TimersRunOnTheVirtualClockBehindPostedMessages) {
    HWND h = Make();
    // An id made from a pointer must come back whole in WM_TIMER's wParam.
    const UINT_PTR id = reinterpret_cast<UINT_PTR>(&log);  // ids may be addresses
    EXPECT_EQ(SetTimer(h, id, 500, nullptr), id);
    EXPECT_EQ(SetTimer(h, id, 100, nullptr), id);  // restarts with the new period
    hl::AdvanceClock(99);
    log.clear();
    hl::Pump();
    EXPECT_EQ(Count(WM_TIMER), 0u);
    hl::AdvanceClock(1);
    PostMessageA(h, WM_USER, 0, 0);
    hl::Pump();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].message, WM_USER);  // low priority
    EXPECT_EQ(log[1].message, WM_TIMER);
    EXPECT_EQ(log[1].w, id);
    // A long pause gives one WM_TIMER, not a burst.
    hl::AdvanceClock(1000);
    log.clear();
    hl::Pump();
    EXPECT_EQ(Count(WM_TIMER), 1u);
    EXPECT_TRUE(KillTimer(h, id));
    EXPECT_FALSE(KillTimer(h, id));
    hl::AdvanceClock(1000);
    log.clear();
    hl::Pump();
    EXPECT_EQ(Count(WM_TIMER), 0u);
    // Destroying the window ends its timers.
    SetTimer(h, 5, 10, nullptr);
    // After 100 ms nothing fires, the pump returns 0, and SetTimer on the destroyed handle returns
    // 0.
    DestroyWindow(h);
    hl::AdvanceClock(100);
    log.clear();
    EXPECT_EQ(hl::Pump(), 0);
    EXPECT_EQ(SetTimer(h, 5, 10, nullptr), 0u);
}

// a and b make the update (10,5)-(60,20), the smallest rectangle holding both; it is painted once
// and, as both calls pass FALSE, without erasing.
TEST_F(Messages, PaintCoversTheUnionOfInvalidatedRectangles) {
    HWND h = Make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 100});
    RECT painted{};
    bool erased = false;
    hook = [&](HWND hw, UINT m, WPARAM, LPARAM, LRESULT*) {
        if (m == WM_ERASEBKGND)
            erased = true;
        if (m != WM_PAINT)
            return false;
        PAINTSTRUCT ps;
        BeginPaint(hw, &ps);
        painted = ps.rcPaint;
        EndPaint(hw, &ps);
        return true;
    };
    hl::Pump();  // the first paint after showing
    RECT u;
    // Nothing is left to paint after the first pump, so the update below is only a and b.
    EXPECT_FALSE(GetUpdateRect(h, &u, FALSE));
    RECT a{10, 10, 20, 20}, b{50, 5, 60, 15};
    InvalidateRect(h, &a, FALSE);
    InvalidateRect(h, &b, FALSE);
    ASSERT_TRUE(GetUpdateRect(h, &u, FALSE));
    EXPECT_EQ(u.left, 10);
    EXPECT_EQ(u.top, 5);
    EXPECT_EQ(u.right, 60);
    EXPECT_EQ(u.bottom, 20);
    erased = false;
    log.clear();
    EXPECT_EQ(hl::Pump(), 1);
    EXPECT_EQ(painted.left, 10);
    EXPECT_EQ(painted.right, 60);
    EXPECT_FALSE(erased);
    // UpdateWindow paints at once; ValidateRect drops the update.
    RECT outside{0, 0, 500, 500};
    // TRUE asks for erasing, which erased shows after UpdateWindow.
    InvalidateRect(h, &outside, TRUE);
    UpdateWindow(h);
    EXPECT_TRUE(erased);
    EXPECT_EQ(painted.right, 200);  // clipped to the client area
    InvalidateRect(h, nullptr, FALSE);
    ValidateRect(h, nullptr);
    log.clear();
    EXPECT_EQ(hl::Pump(), 0);
}

}  // namespace

namespace {

// Windows of a class with a private DC (CS_OWNDC).
class Painting : public UserTest {
protected:
    // Registers the CS_OWNDC class once and makes a visible w by h popup of it at (0,0), kept in
    // made.
    HWND MakeOwnDc(int w, int h) {
        EXPECT_TRUE(RegisterOnce("OwnDcTest", CS_OWNDC, DefWindowProcA));
        HWND hwnd = CreateWindowExA(0, "OwnDcTest", "", WS_POPUP | WS_VISIBLE, 0, 0, w, h, nullptr, nullptr, nullptr,
                                    nullptr);
        made.push_back(hwnd);
        return hwnd;
    }
};

// A text colour set through GetDC is still in BeginPaint's DC only for the CS_OWNDC window;
// filling the whole client during the paint changes only the invalidated (2,2)-(5,5), so (3,3)
// turns red and (10,10) doesn't.
TEST_F(Painting, PrivateDCsKeepTheirStateAndPaintIsClippedToTheUpdate) {
    HWND own = MakeOwnDc(20, 20);
    HWND common = Make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 20, 20});
    hl::Pump();
    struct Case {
        HWND hwnd;
        bool keeps;
    } cases[] = {{own, true}, {common, false}};
    for (const Case& c : cases) {
        HDC dc = GetDC(c.hwnd);
        SetTextColor(dc, RGB(1, 2, 3));
        ReleaseDC(c.hwnd, dc);
        RECT part{2, 2, 5, 5};
        InvalidateRect(c.hwnd, &part, FALSE);
        PAINTSTRUCT ps;
        HDC pdc = BeginPaint(c.hwnd, &ps);
        ASSERT_NE(pdc, nullptr);
        EXPECT_EQ(GetTextColor(pdc) == RGB(1, 2, 3), c.keeps);
        RECT all{0, 0, 20, 20};
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        FillRect(pdc, &all, red);
        DeleteObject(red);
        EndPaint(c.hwnd, &ps);
        const pel::Surface& s = *pel::WindowSurface(c.hwnd);
        // Red is 0xFF0000 on the surface, while RGB(255, 0, 0) as a COLORREF is 0x0000FF.
        EXPECT_EQ(s.Row(3)[3], 0xFF0000u);
        EXPECT_NE(s.Row(10)[10], 0xFF0000u);  // outside the update rectangle
    }
}

// A thread fills the private DC blue through 200 resizes, each followed by a pump, then fills it
// red once; the surface must match the last client size and the next pump must present its pixels
// exactly.
TEST_F(Painting, DrawingFromAnotherThreadWhileTheWindowIsResizedAndPresented) {
    HWND h = MakeOwnDc(64, 64);
    HDC dc = GetDC(h);  // a private DC, used by the drawing thread only
    std::atomic<bool> stop{false};
    std::thread painter([&] {
        HBRUSH b = CreateSolidBrush(RGB(0, 0, 255));
        // 400x400 covers every size the loop sets, at most 32 + 299 = 331 each way.
        RECT r{0, 0, 400, 400};
        while (!stop.load())
            FillRect(dc, &r, b);
        // One last picture, drawn after the last resize.
        HBRUSH last = CreateSolidBrush(RGB(255, 0, 0));
        FillRect(dc, &r, last);
        DeleteObject(last);
        DeleteObject(b);
    });
    for (int i = 0; i < 200; ++i) {
        MoveWindow(h, 0, 0, 32 + (i * 37) % 300, 32 + (i * 53) % 300, FALSE);
        hl::Pump();  // presents what changed
    }
    stop.store(true);
    painter.join();
    RECT c;
    GetClientRect(h, &c);
    EXPECT_EQ(pel::WindowSurface(h)->width, c.right);
    // What the thread drew last is on the screen after the next idle turn.
    hl::Pump();
    pel::Surface shown;
    ASSERT_TRUE(hl::PresentedImage(h, shown));
    ASSERT_EQ(shown.width, c.right);
    ASSERT_EQ(shown.height, c.bottom);
    EXPECT_EQ(shown.Row(c.bottom - 1)[c.right - 1], 0xFF0000u);
    EXPECT_EQ(shown.pixels, pel::WindowSurface(h)->pixels);
}

}  // namespace
