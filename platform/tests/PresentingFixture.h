// Windows whose presented picture a test compares with what they hold: the
// headless backend keeps what was presented apart from the surfaces.
#pragma once

#include "UserFixture.h"

class Presenting : public UserTest {
protected:
    void SetUp() override {
        UserTest::SetUp();
        ASSERT_TRUE(RegisterOnce("PresentOwnDc", CS_OWNDC, DefWindowProcA));
    }

    HWND MakeWindow(const char* cls, int w, int h, HWND parent = nullptr, int x = 0, int y = 0) {
        DWORD style = (parent ? WS_CHILD : WS_POPUP) | WS_VISIBLE;
        HWND hwnd = CreateWindowExA(0, cls, "", style, x, y, w, h, parent, nullptr, nullptr, nullptr);
        made.push_back(hwnd);
        return hwnd;
    }

    static pel::Surface Shown(HWND h) {
        pel::Surface s;
        EXPECT_TRUE(pel::headless::PresentedImage(h, s));
        return s;
    }
    static pel::Surface Composed(HWND h) {
        pel::Surface s;
        EXPECT_TRUE(pel::ComposeWindowImage(h, s));
        return s;
    }
    // Pixels that differ (-1: the sizes differ).
    static int Differing(const pel::Surface& a, const pel::Surface& b) {
        if (a.width != b.width || a.height != b.height)
            return -1;
        int n = 0;
        for (size_t i = 0; i < a.pixels.size(); ++i)
            n += a.pixels[i] != b.pixels[i];
        return n;
    }
    // One turn of the loop with nothing queued: the idle turn.
    static void IdleTurn() {
        MSG m;
        EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE));
    }
};

