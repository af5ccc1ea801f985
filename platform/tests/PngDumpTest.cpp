/*
 * Writes a GDI bitmap and a window with a child to PNG files through the headless backend, reads
 * each back with ReadPng and checks chosen pixels, then expects failure for a missing folder, a
 * brush in place of a bitmap, a destroyed window and a PNG cut short after its signature.
 */
#include <gtest/gtest.h>

#include "foundation/testsupport/TempDir.h"
#include "platform/core/UserExtras.h"
#include "platform/headless/Headless.h"
#include "win/user.h"

namespace {

namespace hl = pel::headless;

TEST(PngDump, WindowsAndBitmapsRoundTripAndBadTargetsFailClearly) {
    TempDir dir;
    // A bitmap drawn through GDI.
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, 7, 5);
    HGDIOBJ old = SelectObject(mem, bmp);
    // FillRect leaves out the right and bottom edges, so red covers columns 2-3 of rows 1-2: (2,
    // 1) is red, (4, 3) white.
    RECT all{0, 0, 7, 5}, part{2, 1, 4, 3};
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255)), red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(mem, &all, white);
    FillRect(mem, &part, red);
    SelectObject(mem, old);
    std::string path = dir.File("bitmap.png");
    ASSERT_TRUE(hl::WriteBitmapPng(bmp, path.c_str()));
    pel::Surface back;
    ASSERT_TRUE(hl::ReadPng(path.c_str(), back));
    ASSERT_EQ(back.width, 7);
    ASSERT_EQ(back.height, 5);
    // Row(y)[x] holds the pixel as 0xRRGGBB.
    EXPECT_EQ(back.Row(1)[2], 0xFF0000u);
    EXPECT_EQ(back.Row(3)[4], 0xFFFFFFu);

    // A window with a child, as the screen shows it.
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "PngDumpWindow";
    RegisterClassExA(&wc);
    HWND w = CreateWindowExA(0, "PngDumpWindow", "", WS_POPUP | WS_VISIBLE, 0, 0, 20, 10, nullptr, nullptr, nullptr,
                             nullptr);
    // The child covers x 5..7 and y 2..4, so (5, 2) and (7, 4) are blue and (8, 5) is the parent's
    // green.
    HWND c = CreateWindowExA(0, "PngDumpWindow", "", WS_CHILD | WS_VISIBLE, 5, 2, 3, 3, w, nullptr, nullptr, nullptr);
    pel::Surface* ws = pel::WindowSurface(w);
    // The surfaces are filled directly, with no painting; the PNG shows the child over its parent.
    std::fill(ws->pixels.begin(), ws->pixels.end(), 0x00FF00u);
    pel::Surface* cs = pel::WindowSurface(c);
    std::fill(cs->pixels.begin(), cs->pixels.end(), 0x0000FFu);
    path = dir.File("window.png");
    ASSERT_TRUE(hl::WriteWindowPng(w, path.c_str()));
    ASSERT_TRUE(hl::ReadPng(path.c_str(), back));
    EXPECT_EQ(back.width, 20);
    EXPECT_EQ(back.Row(0)[0], 0x00FF00u);
    EXPECT_EQ(back.Row(2)[5], 0x0000FFu);
    EXPECT_EQ(back.Row(4)[7], 0x0000FFu);
    EXPECT_EQ(back.Row(5)[8], 0x00FF00u);

    // Bad targets and sources.
    EXPECT_FALSE(hl::WriteWindowPng(w, dir.File("no/such/folder.png").c_str()));
    EXPECT_FALSE(hl::WriteBitmapPng(reinterpret_cast<HBITMAP>(white), dir.File("brush.png").c_str()));
    DestroyWindow(w);
    // After DestroyWindow the handle is stale and writing from it fails.
    EXPECT_FALSE(hl::WriteWindowPng(w, dir.File("stale.png").c_str()));
    // The expectation holds if either the write or the read fails.
    EXPECT_FALSE(WriteWholeFile(dir.File("broken.png"), "\x89PNG\r\n\x1a\n broken") && hl::ReadPng(dir.File("broken.png").c_str(), back));
    DeleteObject(white);
    DeleteObject(red);
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
}

}  // namespace
