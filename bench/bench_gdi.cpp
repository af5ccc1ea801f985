// Hot paths of the drawing layer: a full-surface BitBlt against a plain
// memcpy of the same bytes, drawing a long line of text, and measuring
// every prefix of it (cached advances keep each measurement linear).
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "win/gdi.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1200;

struct Canvas {
    Canvas(int w, int h) {
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateCompatibleBitmap(dc, w, h);
        previous = SelectObject(dc, bitmap);
    }
    ~Canvas() {
        SelectObject(dc, previous);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ previous;
};

void BM_BitBltFullSurface(benchmark::State& state) {
    Canvas src(kWidth, kHeight), dst(kWidth, kHeight);
    for (auto _ : state) {
        BitBlt(dst.dc, 0, 0, kWidth, kHeight, src.dc, 0, 0, SRCCOPY);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kWidth * kHeight * 4);
}
BENCHMARK(BM_BitBltFullSurface);

void BM_MemcpyFullSurface(benchmark::State& state) {
    std::vector<u32> src(static_cast<size_t>(kWidth) * kHeight, 1), dst(src.size());
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.size() * sizeof(u32));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kWidth * kHeight * 4);
}
BENCHMARK(BM_MemcpyFullSurface);

std::u16string LongLine() {
    std::u16string s;
    const char16_t* words[] = {u"voice ", u"document ", u"Pelmaret ", u"élément ", u"table, ", u"recorded "};
    for (size_t i = 0; s.size() < 2000; ++i)
        s += words[i % 6];
    s.resize(2000);
    return s;
}

struct TextSetup {
    explicit TextSetup(int width) : canvas(width, 24) {
        font = CreateFontA(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEVICE_PRECIS, CLIP_DEFAULT_PRECIS,
                           DEFAULT_QUALITY, VARIABLE_PITCH, "Arial");
        previous = SelectObject(canvas.dc, font);
    }
    ~TextSetup() {
        SelectObject(canvas.dc, previous);
        DeleteObject(font);
    }
    Canvas canvas;
    HFONT font;
    HGDIOBJ previous;
};

void BM_TextOutLongLine(benchmark::State& state) {
    std::u16string line = LongLine();
    TextSetup t(16000);
    for (auto _ : state)
        TextOutW(t.canvas.dc, 0, 0, line.data(), static_cast<int>(line.size()));
    state.SetItemsProcessed(state.iterations() * static_cast<i64>(line.size()));
}
BENCHMARK(BM_TextOutLongLine);

void BM_ExtentOfEveryPrefix(benchmark::State& state) {
    std::u16string line = LongLine();
    TextSetup t(16);
    for (auto _ : state) {
        long total = 0;
        SIZE size;
        for (int n = 1; n <= static_cast<int>(line.size()); ++n) {
            GetTextExtentPoint32W(t.canvas.dc, line.data(), n, &size);
            total += size.cx;
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<i64>(line.size()));
}
BENCHMARK(BM_ExtentOfEveryPrefix);

}  // namespace
