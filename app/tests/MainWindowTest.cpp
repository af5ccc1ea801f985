#include "MainWindowImage.h"
#include "app/MainWindow.h"

#include <gtest/gtest.h>

#include <cstring>

#include "app/WindowPlacementRecord.h"
#include "foundation/ProcessObjects.h"
#include "platform/core/RegistryStore.h"
#include "platform/core/UserExtras.h"
#include "platform/headless/Headless.h"

namespace {

namespace hl = pel::headless;

TEST(PlacementRecord, RoundTripsAndRefusesDamagedRecords) {
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    wp.showCmd = SW_SHOWMAXIMIZED;
    wp.ptMinPosition = POINT{-1, -1};
    wp.ptMaxPosition = POINT{-4, -4};
    wp.rcNormalPosition = RECT{-20, 30, 1000, 700};
    BYTE rec[kPlacementRecordSize];
    EncodePlacement(wp, rec);
    EXPECT_EQ(rec[0], 44);  // little-endian length field first
    EXPECT_EQ(rec[8], SW_SHOWMAXIMIZED);
    EXPECT_EQ(rec[28], 0xEC);  // -20
    EXPECT_EQ(rec[31], 0xFF);
    WINDOWPLACEMENT back{};
    ASSERT_TRUE(DecodePlacement(rec, sizeof rec, back));
    EXPECT_EQ(back.showCmd, wp.showCmd);
    EXPECT_EQ(back.ptMaxPosition.x, -4);
    EXPECT_EQ(back.rcNormalPosition.left, -20);
    EXPECT_EQ(back.rcNormalPosition.bottom, 700);

    struct Case {
        const char* name;
        int offset;  // byte changed, -1: size changed
        BYTE value;
    } cases[] = {
        {"short record", -1, 0},       {"wrong length field", 0, 40},   {"unknown show command", 8, 99},
        {"empty rectangle", 33, 0x10}, {"absurd coordinate", 39, 0x40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BYTE bad[kPlacementRecordSize];
        std::memcpy(bad, rec, sizeof bad);
        DWORD size = sizeof bad;
        if (c.offset < 0)
            size -= 1;
        else
            bad[c.offset] = c.value;
        WINDOWPLACEMENT out{};
        out.showCmd = 77;
        EXPECT_FALSE(DecodePlacement(bad, size, out));
        EXPECT_EQ(out.showCmd, 77u);  // untouched
    }
    EXPECT_FALSE(DecodePlacement(nullptr, 44, back));
}

TEST(MainWindow, StartsMaximisedWithTheTitlePaintsAndEndsCleanlyOnClose) {
    DropQuitMessage();
    pel::UseMemoryRegistry();
    hl::SetDesktopSize(800, 600);
    WINDOWPLACEMENT wp = InitialPlacement();
    EXPECT_EQ(wp.showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED));
    EXPECT_EQ(wp.rcNormalPosition.right - wp.rcNormalPosition.left, 600);
    MainWindow main(MainWindowClass(), wp);
    HWND h = main.Handle();
    ASSERT_TRUE(IsWindow(h));
    char title[64];
    GetWindowTextA(h, title, sizeof title);
    EXPECT_STREQ(title, " Kestrovale Pelmaret Zadezezuda Editor.");
    EXPECT_STREQ(title, programTitle);
    EXPECT_TRUE(IsWindowVisible(h));
    EXPECT_TRUE(GetWindowLongA(h, GWL_STYLE) & WS_MAXIMIZE);
    RECT client;
    GetClientRect(h, &client);
    EXPECT_EQ(client.right, 800);
    hl::Pump();
    pel::Surface s;
    ASSERT_TRUE(hl::PresentedImage(h, s));
    ASSERT_GT(s.height, 0);
    EXPECT_EQ(s.Row(0)[0], pel::PixelFromColorref(RGB(236, 236, 236)));
    // The title is drawn across the middle row.
    int ink = 0;
    const u32* mid = s.Row(s.height / 2 + 3);
    for (int x = 0; x < s.width; ++x)
        ink += mid[x] != s.Row(0)[0];
    EXPECT_GT(ink, 20);

    hl::CloseRequest(h);
    MSG m;
    while (GetMessageA(&m, nullptr, 0, 0) > 0) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.wParam, 0u);
    EXPECT_FALSE(IsWindow(h));
    // The close saved the placement.
    WINDOWPLACEMENT saved{};
    ASSERT_TRUE(LoadSavedPlacement(saved));
    EXPECT_EQ(saved.showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED));
    EXPECT_EQ(saved.rcNormalPosition.right - saved.rcNormalPosition.left, 600);
}

TEST(MainWindow, StartsAtItsSavedPlacementAndIgnoresADamagedOne) {
    pel::UseMemoryRegistry();
    hl::SetDesktopSize(800, 600);
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    wp.showCmd = SW_SHOWNORMAL;
    wp.rcNormalPosition = RECT{20, 30, 420, 330};
    ASSERT_TRUE(SavePlacement(wp));
    WINDOWPLACEMENT start = InitialPlacement();
    EXPECT_EQ(start.showCmd, static_cast<UINT>(SW_SHOWNORMAL));
    {
        MainWindow main(MainWindowClass(), start);
        RECT r;
        GetWindowRect(main.Handle(), &r);
        EXPECT_EQ(r.left, 20);
        EXPECT_EQ(r.bottom, 330);
        EXPECT_FALSE(GetWindowLongA(main.Handle(), GWL_STYLE) & WS_MAXIMIZE);
    }
    const BYTE damaged[10] = {44};
    ASSERT_TRUE(pel::SeedRegistryValue(HKEY_CURRENT_USER, "Software\\Kestrovale\\Pelmaret", "winPl", REG_BINARY,
                                       damaged, sizeof damaged));
    EXPECT_EQ(InitialPlacement().showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED));
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    }
}

}  // namespace
