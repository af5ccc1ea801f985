/*
 * Checks the window layer's creation messages, window longs, frame geometry, placement,
 * destruction order, text, activation and system metrics against fixed numbers. Each test uses the
 * fixture's Make to create windows, an optional hook lambda to see or answer messages, and log,
 * Count and Last to read the messages received afterwards; log.clear() before an action keeps only
 * what that action caused. The expected geometry rests on a 1920 x 1200 desktop, a 20-pixel
 * caption and borders of 4 pixels for WS_OVERLAPPEDWINDOW and 1 for WS_BORDER.
 */
#include <cstdint>
#include <memory>
#include <string>

#include "UserFixture.h"

namespace {

using Windows = UserTest;

TEST_F(Windows, CreateDeliversParamsDuringTheCallWithUserDataStillZero) {
    int marker = 0;
    LONG_PTR userDataSeen = -1;
    void* paramSeen = nullptr;
    // Returning false lets the message go on to normal handling; the hook only records what
    // WM_CREATE carries.
    hook = [&](HWND h, UINT m, WPARAM, LPARAM l, LRESULT*) {
        if (m == WM_CREATE) {
            paramSeen = reinterpret_cast<CREATESTRUCTA*>(l)->lpCreateParams;
            userDataSeen = GetWindowLongPtrA(h, GWL_USERDATA);
        }
        return false;
    };
    // The last argument becomes lpCreateParams, so the hook should see the address of marker.
    HWND h = Make(WS_OVERLAPPEDWINDOW, RECT{0, 0, 100, 100}, nullptr, &marker);
    ASSERT_TRUE(IsWindow(h));
    EXPECT_EQ(paramSeen, &marker);
    // User data is still zero while WM_CREATE runs, so a procedure cannot read an object from
    // GWL_USERDATA before the creator stores it.
    EXPECT_EQ(userDataSeen, 0);
    // WM_CREATE comes before CreateWindowExA returns, then the first WM_SIZE.
    ASSERT_GE(log.size(), 2u);
    // Exactly one WM_CREATE and one initial WM_SIZE, with none repeated.
    EXPECT_EQ(Count(WM_CREATE, h), 1u);
    EXPECT_EQ(Count(WM_SIZE, h), 1u);
}

TEST_F(Windows, CreateRefusedByTheProcedureGivesNoWindow) {
    // Returning true with *r set to -1 makes WM_CREATE refuse the window.
    hook = [](HWND, UINT m, WPARAM, LPARAM, LRESULT* r) {
        if (m != WM_CREATE)
            return false;
        *r = -1;
        return true;
    };
    EXPECT_EQ(Make(), nullptr);
    // A refused window still receives WM_DESTROY once before the null handle comes back.
    EXPECT_EQ(Count(WM_DESTROY), 1u);
    // An unregistered class name also gives a null handle.
    EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
}

TEST_F(Windows, UserDataAndExtraWordsHoldWholePointers) {
    HWND h = Make();
    // One third of the largest pointer value sets bits above 32, so any 32-bit truncation would
    // change the value read back.
    const LONG_PTR big = static_cast<LONG_PTR>(UINTPTR_MAX / 3);  // wider than 32 bits
    // SetWindowLongA returns the previous value, which is 0 for a fresh window.
    EXPECT_EQ(SetWindowLongA(h, GWL_USERDATA, big), 0);
    EXPECT_EQ(GetWindowLongA(h, GWL_USERDATA), big);
    // The class asks for 8 bytes of extra words: offsets 0 and 4.
    SetWindowLongA(h, 0, big - 1);
    // Offset 4 holds its own whole value without overwriting the one at offset 0, as the next two
    // checks show.
    SetWindowLongA(h, 4, big - 2);
    EXPECT_EQ(GetWindowLongA(h, 0), big - 1);
    EXPECT_EQ(GetWindowLongA(h, 4), big - 2);
    // 8 is past the extra bytes, 2 is not a multiple of 4 and -100 is no known index; each must
    // store nothing and read back 0.
    for (int bad : {8, 2, -100}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(SetWindowLongA(h, bad, 5), 0);
        EXPECT_EQ(GetWindowLongA(h, bad), 0);
    }
    EXPECT_EQ(GetWindowLongA(h, 0), big - 1);
}

TEST_F(Windows, AdjustWindowRectFollowsStyleAndMetrics) {
    struct Case {
        DWORD style;
        RECT expected;  // for the client rectangle {100, 100, 400, 300}
    } cases[] = {
        {WS_OVERLAPPEDWINDOW, {96, 76, 404, 304}},
        {WS_POPUP | WS_CAPTION | WS_SYSMENU, {96, 76, 404, 304}},
        {WS_POPUP | WS_BORDER, {99, 99, 401, 301}},
        {WS_POPUP, {100, 100, 400, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        RECT r{100, 100, 400, 300};
        // For WS_OVERLAPPEDWINDOW, 100 - 4 = 96 left, 100 - 4 - 20 = 76 top, and 400 + 4 = 404,
        // 300 + 4 = 304; WS_BORDER adds 1 on every side and a bare WS_POPUP adds nothing.
        ASSERT_TRUE(AdjustWindowRectEx(&r, c.style, FALSE, 0));
        EXPECT_EQ(r.left, c.expected.left);
        EXPECT_EQ(r.top, c.expected.top);
        EXPECT_EQ(r.right, c.expected.right);
        EXPECT_EQ(r.bottom, c.expected.bottom);
        // Creating the window with the adjusted rectangle must give back the 300 x 200 client area
        // at screen point 100,100.
        HWND h = Make(c.style, r);
        RECT client;
        GetClientRect(h, &client);
        EXPECT_EQ(client.right, 300);
        EXPECT_EQ(client.bottom, 200);
        POINT p{0, 0};
        ClientToScreen(h, &p);
        EXPECT_EQ(p.x, 100);
        EXPECT_EQ(p.y, 100);
        ScreenToClient(h, &p);
        EXPECT_EQ(p.x, 0);
        // The drawing surface matches the client width, not the outer one.
        EXPECT_EQ(pel::WindowSurface(h)->width, 300);
    }
}

TEST_F(Windows, MaximisedPlacementKeepsItsNormalRectangle) {
    HWND h = Make(WS_OVERLAPPEDWINDOW, RECT{0, 0, 0, 0});
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    wp.showCmd = SW_SHOWMAXIMIZED;
    // rcNormalPosition is the rectangle to restore to, kept apart from the maximised size.
    wp.rcNormalPosition = RECT{50, 60, 650, 460};
    ASSERT_TRUE(SetWindowPlacement(h, &wp));
    EXPECT_TRUE(IsWindowVisible(h));
    RECT client;
    GetClientRect(h, &client);
    // Maximised, the client fills the desktop width and the height less one caption: 1200 - 20 =
    // 1180.
    EXPECT_EQ(client.right, 1920);
    EXPECT_EQ(client.bottom, 1200 - 20);
    const Received* size = Last(WM_SIZE);
    ASSERT_NE(size, nullptr);
    // The WM_SIZE that maximising sends carries SIZE_MAXIMIZED in its wParam.
    EXPECT_EQ(size->w, static_cast<WPARAM>(SIZE_MAXIMIZED));

    WINDOWPLACEMENT got{};
    ASSERT_TRUE(GetWindowPlacement(h, &got));
    EXPECT_EQ(got.showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED));
    EXPECT_EQ(got.rcNormalPosition.left, 50);
    EXPECT_EQ(got.rcNormalPosition.bottom, 460);

    // Restoring puts the window back on the stored normal rectangle and turns showCmd back to
    // SW_SHOWNORMAL.
    ShowWindow(h, SW_RESTORE);
    RECT r;
    GetWindowRect(h, &r);
    EXPECT_EQ(r.left, 50);
    EXPECT_EQ(r.top, 60);
    EXPECT_EQ(r.right, 650);
    EXPECT_EQ(r.bottom, 460);
    ASSERT_TRUE(GetWindowPlacement(h, &got));
    EXPECT_EQ(got.showCmd, static_cast<UINT>(SW_SHOWNORMAL));
}

// A rectangle is moved by the least amount that brings it back on the desktop and keeps its size,
// except that one larger than the desktop is cut to it. For example, 5000,5000 to 5400,5300 is 400
// x 300, so it ends at 1520,900 to 1920,1200. Right and bottom edges are exclusive, so a left edge
// of 1920 does not meet the desktop, while 1919,1199 meets it in one pixel and stays.
TEST_F(Windows, APlacementWhollyOffTheDesktopIsBroughtBackOntoIt) {
    // The desktop is 1920 x 1200; a rectangle that meets it at all stays.
    struct Case {
        RECT normal;
        RECT placed;
    } cases[] = {
        {{5000, 5000, 5400, 5300}, {1520, 900, 1920, 1200}},
        {{-900, -700, -100, -100}, {0, 0, 800, 600}},
        {{100, 1300, 500, 1500}, {100, 1000, 500, 1200}},
        {{1920, 10, 2320, 410}, {1520, 10, 1920, 410}},  // the right edge is outside
        {{-100, -100, 300, 300}, {-100, -100, 300, 300}},
        {{1919, 1199, 2300, 1500}, {1919, 1199, 2300, 1500}},
        {{3000, 0, 6000, 3000}, {0, 0, 1920, 1200}},  // larger than the desktop
    };
    // Each case runs both shown normally and maximised then restored, so the correction must also
    // apply to the normal rectangle kept while maximised.
    for (UINT show : {static_cast<UINT>(SW_SHOWNORMAL), static_cast<UINT>(SW_SHOWMAXIMIZED)})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(show) + " " + std::to_string(c.normal.left) + "," + std::to_string(c.normal.top));
            HWND h = Make(WS_OVERLAPPEDWINDOW, RECT{0, 0, 10, 10});
            WINDOWPLACEMENT wp{};
            wp.length = sizeof wp;
            wp.showCmd = show;
            wp.rcNormalPosition = c.normal;
            ASSERT_TRUE(SetWindowPlacement(h, &wp));
            if (show == SW_SHOWMAXIMIZED)
                ShowWindow(h, SW_RESTORE);
            RECT r;
            GetWindowRect(h, &r);
            EXPECT_EQ(r.left, c.placed.left);
            EXPECT_EQ(r.top, c.placed.top);
            EXPECT_EQ(r.right, c.placed.right);
            EXPECT_EQ(r.bottom, c.placed.bottom);
            WINDOWPLACEMENT got{};
            ASSERT_TRUE(GetWindowPlacement(h, &got));
            // The corrected rectangle is also what GetWindowPlacement reports afterwards.
            EXPECT_EQ(got.rcNormalPosition.left, c.placed.left);
            EXPECT_EQ(got.rcNormalPosition.bottom, c.placed.bottom);
            DestroyWindow(h);
        }
}

TEST_F(Windows, MoveAndSetWindowPosReportMoveAndSize) {
    HWND h = Make();
    log.clear();
    MoveWindow(h, 10, 20, 200, 100, TRUE);
    const Received* size = Last(WM_SIZE);
    ASSERT_NE(size, nullptr);
    // 200 - 4 - 4 = 192 across and 100 - 4 - 20 - 4 = 72 down give the client size in lParam.
    EXPECT_EQ(LOWORD(static_cast<uintptr_t>(size->l)), 200 - 8);
    EXPECT_EQ(HIWORD(static_cast<uintptr_t>(size->l)), 100 - 28);
    EXPECT_EQ(Count(WM_MOVE), 1u);
    log.clear();
    // SWP_NOMOVE keeps the left edge at 10 from the previous move, so no WM_MOVE is sent, while
    // the new width gives one WM_SIZE.
    SetWindowPos(h, nullptr, 0, 0, 300, 150, SWP_NOMOVE | SWP_SHOWWINDOW);
    RECT r;
    GetWindowRect(h, &r);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.right, 310);
    EXPECT_EQ(Count(WM_MOVE), 0u);
    EXPECT_EQ(Count(WM_SIZE), 1u);
    EXPECT_TRUE(IsWindowVisible(h));
}

// Destroying a window sends WM_DESTROY to its owned popups before itself and to its children after
// itself; afterwards each handle must be refused by every call.
TEST_F(Windows, DestroyingAWindowDestroysOwnedPopupsAndChildrenFirstAndRefusesStaleHandles) {
    HWND main = Make();
    HWND popup = Make(WS_POPUP | WS_BORDER, RECT{0, 0, 10, 10}, main);
    HWND child = Make(WS_CHILD | WS_VISIBLE, RECT{0, 0, 10, 10}, main);
    EXPECT_EQ(GetParent(popup), main);
    EXPECT_EQ(GetParent(child), main);
    log.clear();
    ASSERT_TRUE(DestroyWindow(main));
    std::vector<HWND> order;
    for (const Received& r : log)
        if (r.message == WM_DESTROY)
            order.push_back(r.hwnd);
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0], popup);
    EXPECT_EQ(order[1], main);
    EXPECT_EQ(order[2], child);
    for (HWND h : {main, popup, child}) {
        EXPECT_FALSE(IsWindow(h));
        EXPECT_FALSE(PostMessageA(h, WM_USER, 0, 0));
        EXPECT_EQ(SetWindowLongA(h, GWL_USERDATA, 1), 0);
        EXPECT_FALSE(DestroyWindow(h));
    }
}

// An object owned by the window and deleted by its own procedure, as the
// popups of the editor do.
struct Owned {
    HWND hwnd;
    int clicks = 0;
};

// The procedure reads its object from GWL_USERDATA, so once the value is cleared later messages
// find null and fall through to DefWindowProcA.
LRESULT SelfDestroyingProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    auto* o = reinterpret_cast<Owned*>(GetWindowLongA(h, GWL_USERDATA));
    if (m == WM_LBUTTONUP && o) {
        // Clearing the pointer before delete leaves no dangling value for any message that arrives
        // during DestroyWindow.
        SetWindowLongA(h, GWL_USERDATA, 0);
        delete o;
        DestroyWindow(h);  // the window record outlives this call until it returns
        return 0;
    }
    if (m == WM_USER && o) {
        // A dispatch the procedure runs itself, ending in the destruction.
        SendMessageA(h, WM_LBUTTONUP, 0, 0);
        // Returns after the nested send has destroyed the window, so nothing below may use h or o.
        return 1;
    }
    return DefWindowProcA(h, m, w, l);
}

TEST_F(Windows, AWindowThatDestroysItselfInsideItsProcedureIsNotTouchedAfterwards) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = SelfDestroyingProc;
    wc.lpszClassName = "SelfDestroying";
    // A static local runs the registration once per process, so repeated runs of the test do not
    // register the class twice.
    static bool registered = RegisterClassExA(&wc) != 0;
    ASSERT_TRUE(registered);
    for (bool nested : {false, true}) {
        SCOPED_TRACE(nested);
        HWND h = CreateWindowExA(0, "SelfDestroying", "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                                 nullptr, nullptr);
        ASSERT_TRUE(IsWindow(h));
        SetWindowLongA(h, GWL_USERDATA, reinterpret_cast<LONG_PTR>(new Owned{h}));
        if (nested) {
            // Nested case: the window is destroyed inside a SendMessageA that the procedure itself
            // made.
            EXPECT_EQ(SendMessageA(h, WM_USER, 0, 0), 1);
        } else {
            // Queued case: the button-up destroys the window during Pump, and the move queued
            // after it must be discarded, not delivered.
            pel::headless::MouseDown(h, 5, 5);
            pel::headless::MouseUp(h, 5, 5);
            pel::headless::MouseMove(h, 6, 6);  // queued for a window that will be gone
            pel::headless::Pump();
        }
        EXPECT_FALSE(IsWindow(h));
    }
}

TEST_F(Windows, TextRoundTripsAndIsCutToTheBuffer) {
    HWND h = Make();
    EXPECT_TRUE(SetWindowTextA(h, " Kestrovale"));
    char buf[6];
    // A 6-byte buffer takes 5 characters plus the terminator; the return value counts the
    // characters copied.
    EXPECT_EQ(GetWindowTextA(h, buf, sizeof buf), 5);
    EXPECT_STREQ(buf, " Kest");
    // The length is that of the whole text, 11, not of what fitted in the buffer.
    EXPECT_EQ(GetWindowTextLengthA(h), 11);
    // A null window copies nothing but still leaves an empty, terminated string in the buffer.
    EXPECT_EQ(GetWindowTextA(nullptr, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "");
}

TEST_F(Windows, ShowingActivatesAndFocusesAndEnableWindowBlocksInput) {
    HWND a = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    EXPECT_EQ(GetForegroundWindow(), a);
    EXPECT_EQ(GetFocus(), a);
    HWND b = Make(WS_POPUP | WS_BORDER, RECT{0, 0, 20, 20}, a);
    ShowWindow(b, SW_SHOW);
    EXPECT_EQ(GetFocus(), b);
    ShowWindow(b, SW_HIDE);
    EXPECT_EQ(GetFocus(), a);
    // EnableWindow returns whether the window was disabled before, so FALSE here and TRUE when
    // enabling it again.
    EXPECT_FALSE(EnableWindow(a, FALSE));
    EXPECT_FALSE(IsWindowEnabled(a));
    log.clear();
    pel::headless::Click(a, 5, 5);
    pel::headless::Pump();
    // A disabled window receives no mouse input.
    EXPECT_EQ(Count(WM_LBUTTONDOWN), 0u);
    EXPECT_TRUE(EnableWindow(a, TRUE));
    pel::headless::Click(a, 5, 5);
    pel::headless::Pump();
    EXPECT_EQ(Count(WM_LBUTTONDOWN), 1u);

    // Destroying the active popup hands activation and the keyboard back to
    // its owner.
    ShowWindow(b, SW_SHOW);
    SetForegroundWindow(b);
    ASSERT_EQ(GetForegroundWindow(), b);
    log.clear();
    DestroyWindow(b);
    EXPECT_EQ(GetForegroundWindow(), a);
    EXPECT_EQ(GetActiveWindow(), a);
    EXPECT_EQ(GetFocus(), a);
    // Exactly one WM_ACTIVATE, for the owner taking activation back.
    EXPECT_EQ(Count(WM_ACTIVATE), 1u);
}

TEST_F(Windows, DesktopAndMetrics) {
    RECT d;
    ASSERT_TRUE(GetWindowRect(GetDesktopWindow(), &d));
    EXPECT_EQ(d.right, 1920);
    EXPECT_EQ(d.bottom, 1200);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
    EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), 20);
    UINT lines = 0;
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &lines, 0));
    // Three lines per wheel notch.
    EXPECT_EQ(lines, 3u);
}

}  // namespace
