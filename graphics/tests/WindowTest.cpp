/*
 * Tests Window and WindowClass on the headless platform, with a caption of 20, a border of 4 and a
 * 1024 x 768 desktop set before each test. TestProc records in the global seen the create
 * parameter and the user data a window has during WM_CREATE, and SetUp resets it. The editor's
 * classes come from one function-local static, since a class registered a second time is reported
 * as a failure. The cases trace how window rectangles follow from client sizes, from centring over
 * an owner within the desktop, and from a parent's client area.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "foundation/testsupport/RequirementRecorder.h"
#include "graphics/WindowClass.h"
#include "platform/core/UserExtras.h"
#include "platform/headless/Headless.h"

namespace {

namespace hl = pel::headless;

struct Seen {
    void* createParam = nullptr;
    LONG_PTR userDataAtCreate = -1;
};
// Written by TestProc and read by the tests, so it holds only the most recently created window's
// values.
Seen seen;

LRESULT TestProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_CREATE) {
        seen.createParam = reinterpret_cast<CREATESTRUCTA*>(l)->lpCreateParams;
        seen.userDataAtCreate = GetWindowLongA(h, GWL_USERDATA);
    }
    return DefWindowProcA(h, m, w, l);
}

// The editor's classes, registered once per test program.
struct Classes {
    WindowClass main{"Pr2WinClass", TestProc, 1, 0, 1};
    WindowClass dialog{"WCTP_QK", TestProc, 1, 1};
    WindowClass popup{"mtw_00", TestProc, 1};
};
// A function-local static so each class is registered once per test program.
Classes& TheClasses() {
    static Classes c;
    return c;
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // With caption 20 and border 4 a caption window's client starts 24 below its top and 4 in
        // from its left.
        pel::SetNonClientMetrics(pel::NonClientMetrics{20, 4});
        hl::SetDesktopSize(1024, 768);
        seen = Seen{};
    }
    Classes& classes = TheClasses();
};

TEST_F(WindowTest, ClassesRegisterWithTheirStylesAndReportFailures) {
    // Only the main class lacks the 0x0800 bit that the dialog, popup and plain classes carry.
    EXPECT_EQ(classes.main.Style(), 0x002Bu);
    EXPECT_EQ(classes.dialog.Style(), 0x082Bu);
    EXPECT_EQ(classes.popup.Style(), 0x082Bu);
    EXPECT_EQ(WindowClass("x", TestProc, 0).Style(), 0x080Bu);
    RequirementRecorder rec;
    // Registering existing names reports WCe1 and WCe3 once each.
    WindowClass again1("Pr2WinClass", TestProc, 1, 0, 1);  // a class is registered once
    WindowClass again3("mtw_00", TestProc, 1);
    EXPECT_EQ(rec.Count("WCe1"), 1u);
    EXPECT_EQ(rec.Count("WCe3"), 1u);
}

TEST_F(WindowTest, PlacementCases) {
    // The windows the centred ones are owned by, kept while those stand.
    std::vector<std::unique_ptr<Window>> owners;
    struct Case {
        const char* name;
        std::function<std::unique_ptr<Window>(Window& over)> make;
        RECT expected;  // window rectangle
    } cases[] = {
        {"centred over an owner at the left edge starts at x = 0",
         [&](Window&) {
             Window& over = *owners.emplace_back(
                 std::make_unique<Window>(classes.main, "over", Rectl(0, 100, 200, 300), nullptr));
             // The owner is 200 high at y 100 and the client is 375 high, so the client top is 100
             // + (-175 / 2) = 13 and the window top 24 above it at -11; the 470 width is 462 plus
             // two 4-pixel borders, and the left would be negative so it starts at 0.
             return std::make_unique<Window>(over, classes.dialog, WS_POPUP | WS_CAPTION | WS_SYSMENU, "d", 462, 375,
                                             nullptr);
         },
         {0, 100 + (200 - 375) / 2 - 24, 470, 100 + (200 - 375) / 2 + 375 + 4}},
        {"centred over an owner past the right edge ends at the desktop width",
         [&](Window&) {
             Window& over = *owners.emplace_back(
                 std::make_unique<Window>(classes.main, "over", Rectl(900, 0, 1300, 400), nullptr));
             // Centred across 900 to 1300 the window would pass 1024, so it is moved to end at
             // 1024 and starts 308 (300 + 8) before it; vertically the client top is (400 - 200) /
             // 2 = 100.
             return std::make_unique<Window>(over, classes.dialog, WS_POPUP | WS_CAPTION | WS_SYSMENU, "d", 300, 200,
                                             nullptr);
         },
         {1024 - 308, 100 - 24, 1024, 300 + 4}},
        {"popup at a rectangle of the parent's client area",
         [&](Window& over) {
             // The popup's rectangle is offset by the parent's client origin, (54, 84), and no
             // border is added to it.
             return std::make_unique<Window>(over, classes.popup, WS_POPUP | WS_BORDER, Rectl(10, 20, 110, 70), nullptr);
         },
         {50 + 4 + 10, 60 + 24 + 20, 50 + 4 + 110, 60 + 24 + 70}},
        {"popup at a point starts empty",
         [&](Window& over) {
             return std::make_unique<Window>(over, classes.popup, WS_POPUP | WS_BORDER, POINT{5, 6}, nullptr);
         },
         {50 + 4 + 5, 60 + 24 + 6, 50 + 4 + 5, 60 + 24 + 6}},
        {"a 300 x 200 client with caption 20 and borders 4 gives 308 x 228",
         [&](Window&) {
             // SetClientSize adds the borders and caption: 300 + 8 by 200 + 28 gives 308 x 228.
             auto w = std::make_unique<Window>(classes.main, "m", Rectl(10, 10, 100, 100), nullptr);
             w->SetClientSize(300, 200);
             return w;
         },
         {10, 10, 318, 238}},
        {"a popup made at a point gets its client size with a one-pixel border round it",
         [&](Window& over) {
             auto w = std::make_unique<Window>(over, classes.popup, WS_POPUP | WS_BORDER, POINT{5, 6}, nullptr);
             w->SetClientSize(40, 30);
             return w;
         },
         {50 + 4 + 5, 60 + 24 + 6, 50 + 4 + 5 + 42, 60 + 24 + 6 + 32}},
    };
    // The owner window at (50, 60) puts its client origin at (54, 84), used by the popup cases.
    Window over(classes.main, "owner", Rectl(50, 60, 450, 360), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Window> w = c.make(over);
        ASSERT_TRUE(IsWindow(w->Handle()));
        Rectl r;
        w->GetWindowRect(r);
        EXPECT_EQ(r.left, c.expected.left);
        EXPECT_EQ(r.top, c.expected.top);
        EXPECT_EQ(r.right, c.expected.right);
        EXPECT_EQ(r.bottom, c.expected.bottom);
    }
    Window m(classes.main, "m", Rectl(0, 0, 300, 200), nullptr);
    EXPECT_EQ(m.CaptionHeight(), 24);
}

// A window centred over another is owned by it: it goes with it.
TEST_F(WindowTest, ACentredWindowIsOwnedByTheWindowItIsCentredOver) {
    auto over = std::make_unique<Window>(classes.main, "over", Rectl(0, 100, 600, 500), nullptr);
    Window centred(*over, classes.dialog, WS_POPUP | WS_CAPTION | WS_SYSMENU, "d", 200, 100, nullptr);
    EXPECT_EQ(GetParent(centred.Handle()), over->Handle());
    const HWND handle = centred.Handle();
    // Resetting the owner destroys the window it owns.
    over.reset();
    EXPECT_FALSE(IsWindow(handle));
}

TEST_F(WindowTest, MaximisedPlacementStartsEmptyAndKeepsItsNormalRectangle) {
    struct Case {
        UINT showCmd;
        bool maximised;
    } cases[] = {{SW_SHOWMAXIMIZED, true}, {SW_SHOWNORMAL, false}, {SW_SHOWMINIMIZED, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.showCmd);
        WINDOWPLACEMENT wp{};
        wp.length = sizeof wp;
        wp.showCmd = c.showCmd;
        wp.rcNormalPosition = RECT{30, 40, 630, 440};
        Window w(classes.main, " Title", wp, nullptr);
        EXPECT_TRUE(IsWindowVisible(w.Handle()));
        EXPECT_EQ(w.IsMaximized(), c.maximised);
        // Seeded with the wrong answer so the check proves GetPlacement wrote it.
        bool maximised = !c.maximised;
        Rectl normal;
        ASSERT_TRUE(w.GetPlacement(&maximised, normal));
        EXPECT_EQ(maximised, c.maximised);
        EXPECT_EQ(normal.left, 30);
        EXPECT_EQ(normal.bottom, 440);
        Rectl r;
        w.GetWindowRect(r);
        if (c.maximised) {
            RECT client;
            GetClientRect(w.Handle(), &client);
            // A maximised window's client spans the 1024-pixel desktop width.
            EXPECT_EQ(client.right, 1024);
        } else {
            EXPECT_EQ(r.left, 30);
            EXPECT_EQ(r.right, 630);
            // In the normal and minimised cases the constructor rewrites showCmd in the caller's
            // struct to SW_RESTORE.
            EXPECT_EQ(wp.showCmd, static_cast<UINT>(SW_RESTORE));
        }
    }
}

TEST_F(WindowTest, MainWindowCreationAndWrappedDestruction) {
    int owner = 0;
    auto w = std::make_unique<Window>(classes.main, " T", Rectl(0, 0, 200, 100), &owner);
    // The create parameter is the Window itself, and user data is still 0 during WM_CREATE; the
    // owner pointer is stored only after creation.
    EXPECT_EQ(seen.createParam, w.get());
    EXPECT_EQ(seen.userDataAtCreate, 0);
    EXPECT_EQ(GetWindowLongA(w->Handle(), GWL_USERDATA), reinterpret_cast<LONG_PTR>(&owner));
    EXPECT_EQ(GetWindowLongA(w->Handle(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES, static_cast<LONG_PTR>(WS_EX_ACCEPTFILES));
    HWND h = w->Handle();
    {
        // A wrapped handle is not owned and has no class, and its destructor leaves the window
        // open but clears its user data.
        Window wrapped(h);
        EXPECT_FALSE(wrapped.Owned());
        EXPECT_EQ(wrapped.Class(), nullptr);
    }
    EXPECT_TRUE(IsWindow(h));  // a wrapped window is left alone ...
    EXPECT_EQ(GetWindowLongA(h, GWL_USERDATA), 0);  // ... with its user data cleared
    // A value using most bits of the word shows that the extra data round-trips in full.
    w->SetExtraAndRefresh(static_cast<LONG_PTR>(UINTPTR_MAX / 5));
    EXPECT_EQ(w->GetExtra(), static_cast<LONG_PTR>(UINTPTR_MAX / 5));
    w.reset();
    EXPECT_FALSE(IsWindow(h));
}

TEST_F(WindowTest, OperationsOnAFailedWindowDoNothing) {
    // A null handle makes every operation below a no-op returning false or 0.
    Window none(static_cast<HWND>(nullptr));
    Rectl r(1, 2, 3, 4);
    none.MoveTo(r);
    none.GetWindowRect(r);
    bool maximised = true;
    EXPECT_FALSE(none.GetPlacement(&maximised, r));
    EXPECT_FALSE(none.IsMaximized());
    EXPECT_EQ(none.GetExtra(), 0);
}

}  // namespace
