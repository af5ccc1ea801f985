// A target context and pixmap canvases on it whose pixels a test can read as COLORREF grids.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "graphics/GrCont.h"
#include "graphics/Pixmaps.h"
#include "win/gdi.h"
#include "win/user.h"

class GraphicsTest : public ::testing::Test {
protected:
    // The target is a memory DC with a small bitmap, standing in for a
    // window's DC.
    void SetUp() override {
        targetDc = CreateCompatibleDC(nullptr);
        targetBitmap = CreateCompatibleBitmap(targetDc, 64, 48);
        previousBitmap = SelectObject(targetDc, targetBitmap);
        target = std::make_unique<GrCont>(nullptr, targetDc);
    }
    void TearDown() override {
        target.reset();
        SelectObject(targetDc, previousBitmap);
        DeleteObject(targetBitmap);
        DeleteDC(targetDc);
    }

    // A one-frame pixmap of the size, filled with a colour.
    std::unique_ptr<PixmapFast> Canvas(i32 w, i32 h, COLORREF fill = 0xFFFFFF) {
        auto p = std::make_unique<PixmapFast>(*target, Dim2(w, h), 1);
        HBRUSH b = CreateSolidBrush(fill);
        RECT r{0, 0, w, h};
        FillRect(p->DC(), &r, b);
        DeleteObject(b);
        return p;
    }

    // Every pixel of a DC's surface, whatever its clip and mapping.
    static std::vector<COLORREF> Pixels(HDC dc, i32 w, i32 h) {
        int level = SaveDC(dc);
        SelectClipRgn(dc, nullptr);
        SetMapMode(dc, MM_TEXT);
        std::vector<COLORREF> p;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                p.push_back(GetPixel(dc, x, y));
        RestoreDC(dc, level);
        return p;
    }
    static std::vector<COLORREF> Pixels(PixmapFast& p) { return Pixels(p.DC(), p.Width(), p.FrameHeight()); }

    static int CountNot(PixmapFast& p, COLORREF c) {
        int n = 0;
        for (COLORREF v : Pixels(p))
            n += v != c;
        return n;
    }

    // Rows of characters through a legend; '?' for any other colour.
    static std::vector<std::string> Grid(PixmapFast& p, const std::vector<std::pair<COLORREF, char>>& legend) {
        std::vector<COLORREF> px = Pixels(p);
        std::vector<std::string> rows;
        for (i32 y = 0; y < p.FrameHeight(); ++y) {
            std::string row;
            for (i32 x = 0; x < p.Width(); ++x) {
                char ch = '?';
                for (auto& [c, k] : legend)
                    if (px[static_cast<size_t>(y * p.Width() + x)] == c)
                        ch = k;
                row += ch;
            }
            rows.push_back(row);
        }
        return rows;
    }

    HDC targetDc = nullptr;
    HBITMAP targetBitmap = nullptr;
    HGDIOBJ previousBitmap = nullptr;
    std::unique_ptr<GrCont> target;
};

// Selects the test face of a height into a context for the scope.
class TestFaceScope {
public:
    TestFaceScope(GrCont& gc, int height, int weight = FW_NORMAL)
        : dc_(gc.DC()),
          font_(CreateFontA(height, 0, 0, 0, weight, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                            DEFAULT_QUALITY, VARIABLE_PITCH, "Pelmaret Test Face")),
          previous_(SelectObject(dc_, font_)) {}
    ~TestFaceScope() {
        SelectObject(dc_, previous_);
        DeleteObject(font_);
    }

private:
    HDC dc_;
    HFONT font_;
    HGDIOBJ previous_;
};
