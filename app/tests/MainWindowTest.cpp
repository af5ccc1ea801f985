/*
 * Tests the main window's saved placement and its start-up. The fixed-size binary placement record
 * is encoded, decoded and refused when damaged. A new window starts maximised or at the saved
 * placement, paints tool bar, page and status bar, and saves its placement as it closes.
 * Placements are read from the user's registry key before the machine's. The window tests switch
 * to an in-memory registry and a fixed headless desktop first, so records of other tests or of the
 * real registry do not leak in.
 */
#include "TestShell.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/WindowPlacementRecord.h"
#include "foundation/ProcessObjects.h"
#include "platform/core/RegistryStore.h"
#include "platform/core/UserExtras.h"
#include "platform/headless/Headless.h"

namespace {

namespace hl = pel::headless;

TEST(PlacementRecord, RoundTripsAndRefusesDamagedRecords) {
    WINDOWPLACEMENT wp{};
    // The length field is encoded as well; a record whose length field is not 44 is refused below.
    wp.length = sizeof wp;
    wp.showCmd = SW_SHOWMAXIMIZED;
    wp.ptMinPosition = POINT{-1, -1};
    wp.ptMaxPosition = POINT{-4, -4};
    wp.rcNormalPosition = RECT{-20, 30, 1000, 700};
    BYTE rec[kPlacementRecordSize];
    EncodePlacement(wp, rec);
    // The record follows WINDOWPLACEMENT's layout: length at 0, flags at 4, showCmd at 8, the two
    // points at 12 and 20, the normal rectangle from 28 to 43.
    EXPECT_EQ(rec[0], 44);  // little-endian length field first
    EXPECT_EQ(rec[8], SW_SHOWMAXIMIZED);
    // -20 is 0xFFFFFFEC in two's complement, so its low byte 0xEC comes first and byte 31, its
    // high byte, is 0xFF.
    EXPECT_EQ(rec[28], 0xEC);  // -20
    EXPECT_EQ(rec[31], 0xFF);
    WINDOWPLACEMENT back{};
    ASSERT_TRUE(DecodePlacement(rec, sizeof rec, back));
    EXPECT_EQ(back.showCmd, wp.showCmd);
    EXPECT_EQ(back.ptMaxPosition.x, -4);
    EXPECT_EQ(back.rcNormalPosition.left, -20);
    EXPECT_EQ(back.rcNormalPosition.bottom, 700);

    // Each case damages one copy of the good record. Byte 33 raises top from 30 to 30 + 0x1000 =
    // 4126, below bottom 700, so the rectangle is empty. Byte 39 is right's high byte, making it
    // 1000 + 0x40000000. The short record is 43 bytes.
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
        // A marker: a refused decode must leave the output untouched.
        out.showCmd = 77;
        EXPECT_FALSE(DecodePlacement(bad, size, out));
        EXPECT_EQ(out.showCmd, 77u);  // untouched
    }
    // A null buffer is refused even when the size is right.
    EXPECT_FALSE(DecodePlacement(nullptr, 44, back));
}

TEST(MainWindow, StartsMaximisedWithTheTitlePaintsAndEndsCleanlyOnClose) {
    pel::UseMemoryRegistry();
    hl::SetDesktopSize(800, 600);
    WINDOWPLACEMENT wp = InitialPlacement();
    EXPECT_EQ(wp.showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED));
    // With no saved record, the normal rectangle is 600 wide on this 800-wide desktop.
    EXPECT_EQ(wp.rcNormalPosition.right - wp.rcNormalPosition.left, 600);
    TestShell main;
    ASSERT_TRUE(main.Started());
    HWND h = main.Handle();
    ASSERT_TRUE(IsWindow(h));
    char title[64];
    GetWindowTextA(h, title, sizeof title);
    EXPECT_STREQ(title, " Kestrovale Pelmaret 2");
    EXPECT_TRUE(IsWindowVisible(h));
    EXPECT_TRUE(GetWindowLongA(h, GWL_STYLE) & WS_MAXIMIZE);
    RECT client;
    GetClientRect(h, &client);
    // Maximised, the client area spans the desktop's full width.
    EXPECT_EQ(client.right, 800);
    hl::Pump();
    pel::Surface s;
    ASSERT_TRUE(hl::PresentedImage(h, s));
    // The presented image is exactly the client area's height, so its rows index client
    // coordinates.
    ASSERT_EQ(s.height, client.bottom);
    // From the top: the tool bar's band in its sunken face colour, the
    // white page of the empty document, the status bar in the light face
    // colour.
    EXPECT_EQ(s.Row(40)[400], pel::PixelFromColorref(0xD0D6DC));
    EXPECT_EQ(s.Row(200)[400], pel::PixelFromColorref(RGB(255, 255, 255)));
    EXPECT_EQ(s.Row(s.height - 2)[700], pel::PixelFromColorref(0xF0F3F6));
    // Set PELMARET_APP_PNG to a folder to have the picture written there as empty_window.png.
    if (const char* folder = std::getenv("PELMARET_APP_PNG"))
        hl::WritePng(s, (std::string(folder) + "/empty_window.png").c_str());

    // Closing must end the run with exit code 0 and destroy the window.
    EXPECT_EQ(main.CloseAndRun(), 0);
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
    // Saved before any window exists, so InitialPlacement reads it back.
    ASSERT_TRUE(SavePlacement(wp));
    WINDOWPLACEMENT start = InitialPlacement();
    EXPECT_EQ(start.showCmd, static_cast<UINT>(SW_SHOWNORMAL));
    {
        TestShell main;
        ASSERT_TRUE(main.Started());
        RECT r;
        GetWindowRect(main.Handle(), &r);
        // The window's outer rectangle takes the saved normal rectangle's left and bottom.
        EXPECT_EQ(r.left, 20);
        EXPECT_EQ(r.bottom, 330);
        EXPECT_FALSE(GetWindowLongA(main.Handle(), GWL_STYLE) & WS_MAXIMIZE);
    }
    // Ten bytes with a plausible length byte, but shorter than a record: decoding refuses them and
    // the start falls back to maximised.
    const BYTE damaged[10] = {44};
    ASSERT_TRUE(pel::SeedRegistryValue(HKEY_CURRENT_USER, "Software\\Kestrovale\\Pelmaret", "winPl", REG_BINARY,
                                       damaged, sizeof damaged));
    EXPECT_EQ(InitialPlacement().showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED));
}

// The placement is the user's: a user's record comes first, one the
// installation left for the machine serves a user who has none, and a save
// writes the user's record alone.
TEST(MainWindow, ThePlacementIsKeptPerUserWithTheMachinesAsTheDefault) {
    pel::UseMemoryRegistry();
    hl::SetDesktopSize(800, 600);
    // Builds each stored record through EncodePlacement, so the registry contents compare byte for
    // byte.
    auto record = [](UINT show, RECT normal) {
        WINDOWPLACEMENT wp{};
        wp.length = sizeof wp;
        wp.showCmd = show;
        wp.rcNormalPosition = normal;
        BYTE bytes[kPlacementRecordSize];
        EncodePlacement(wp, bytes);
        return std::vector<BYTE>(bytes, bytes + sizeof bytes);
    };
    const char key[] = "Software\\Kestrovale\\Pelmaret";
    const std::vector<BYTE> machine = record(SW_SHOWNORMAL, RECT{40, 50, 440, 350});
    // At first only the machine's record exists, and InitialPlacement uses it.
    ASSERT_TRUE(pel::SeedRegistryValue(HKEY_LOCAL_MACHINE, key, "winPl", REG_BINARY, machine.data(),
                                       DWORD(machine.size())));
    WINDOWPLACEMENT start = InitialPlacement();
    EXPECT_EQ(start.showCmd, static_cast<UINT>(SW_SHOWNORMAL));
    EXPECT_EQ(start.rcNormalPosition.left, 40);
    EXPECT_EQ(start.rcNormalPosition.bottom, 350);

    const std::vector<BYTE> user = record(SW_SHOWMAXIMIZED, RECT{60, 70, 560, 470});
    // A user's record, once present, takes precedence over the machine's.
    ASSERT_TRUE(pel::SeedRegistryValue(HKEY_CURRENT_USER, key, "winPl", REG_BINARY, user.data(), DWORD(user.size())));
    start = InitialPlacement();
    EXPECT_EQ(start.showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED));
    EXPECT_EQ(start.rcNormalPosition.left, 60);

    WINDOWPLACEMENT moved{};
    moved.length = sizeof moved;
    moved.showCmd = SW_SHOWNORMAL;
    moved.rcNormalPosition = RECT{10, 20, 310, 220};
    // The save must land in HKEY_CURRENT_USER alone; the machine's bytes are compared unchanged at
    // the end.
    ASSERT_TRUE(SavePlacement(moved));
    DWORD type = 0;
    std::vector<BYTE> stored;
    ASSERT_TRUE(pel::PeekRegistryValue(HKEY_CURRENT_USER, key, "winPl", &type, &stored));
    EXPECT_EQ(stored, record(SW_SHOWNORMAL, RECT{10, 20, 310, 220}));
    ASSERT_TRUE(pel::PeekRegistryValue(HKEY_LOCAL_MACHINE, key, "winPl", &type, &stored));
    EXPECT_EQ(stored, machine) << "the save changed the machine's record";
}

}  // namespace
