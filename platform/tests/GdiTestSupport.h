// A memory device context over a bitmap of a given size, for GDI tests.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "win/gdi.h"

// Owns a memory DC with a width × height bitmap selected into it. The constructor fills it. The
// destructor selects the DC's original object back before deleting the bitmap and then the DC, so
// the bitmap is not deleted while selected. Copying is deleted because two copies would free the
// same handles.
class MemoryCanvas {
public:
    MemoryCanvas(int w, int h, COLORREF fill = 0xFFFFFF) : width(w), height(h) {
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateCompatibleBitmap(dc, w, h);
        previous = SelectObject(dc, bitmap);
        Fill(fill);
    }
    ~MemoryCanvas() {
        SelectObject(dc, previous);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    MemoryCanvas(const MemoryCanvas&) = delete;
    MemoryCanvas& operator=(const MemoryCanvas&) = delete;

    // Saves the DC state and drops clip and mapping, so the pixel rectangle covers the whole
    // bitmap even after a test has changed them; RestoreDC then gives the test its settings back.
    // The brush is passed straight to FillRect and never selected.
    void Fill(COLORREF c) {
        HBRUSH b = CreateSolidBrush(c);
        RECT r{0, 0, width, height};
        int level = SaveDC(dc);
        SelectClipRgn(dc, nullptr);
        SetMapMode(dc, MM_TEXT);
        FillRect(dc, &r, b);
        RestoreDC(dc, level);
        DeleteObject(b);
    }
    // Pixels come back row by row, so pixel (x, y) is at index y * width + x.
    std::vector<COLORREF> Pixels() const {
        std::vector<COLORREF> p;
        // Read through the whole bitmap, whatever the DC's clip and mapping.
        int level = SaveDC(dc);
        SelectClipRgn(dc, nullptr);
        SetMapMode(dc, MM_TEXT);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                p.push_back(GetPixel(dc, x, y));
        RestoreDC(dc, level);
        return p;
    }
    // Counts pixels that differ from c; on a white canvas, that is the ink drawn.
    int CountNot(COLORREF c) const {
        int n = 0;
        for (COLORREF p : Pixels())
            n += p != c;
        return n;
    }
    // The pixels as rows of characters through a legend (colour -> char).
    std::vector<std::string> Grid(const std::vector<std::pair<COLORREF, char>>& legend) const {
        std::vector<std::string> rows;
        std::vector<COLORREF> p = Pixels();
        for (int y = 0; y < height; ++y) {
            std::string row;
            for (int x = 0; x < width; ++x) {
                // A colour that matches no legend entry shows as '?'. If a colour appears twice in
                // the legend, the later entry wins.
                char ch = '?';
                for (auto& [c, k] : legend)
                    if (p[static_cast<size_t>(y * width + x)] == c)
                        ch = k;
                row += ch;
            }
            rows.push_back(row);
        }
        return rows;
    }

    // The fields are public so tests can pass dc straight to GDI calls. previous holds the DC's
    // original object for the destructor.
    int width, height;
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ previous;
};
