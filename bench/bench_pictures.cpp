// Pictures: decoding a 1920 x 1080 JPEG and PNG and drawing it once, against
// drawing the already loaded picture 100 times (a paint must be far cheaper
// than a decode).
#include <benchmark/benchmark.h>

#include <jpeglib.h>
#include <png.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "win/gdi.h"
#include "win/ole.h"

namespace {

// Size of both encoded pictures and of the bitmap they are drawn into.
constexpr int kWidth = 1920, kHeight = 1080;

// A photograph-like test picture: smooth gradients with a little texture.
std::vector<unsigned char> TestRgb() {
    std::vector<unsigned char> rgb(static_cast<size_t>(kWidth) * kHeight * 3);
    // The fixed seed makes every run encode the same picture; noise takes bits 16 to 19 of each
    // linear congruential step, a value from 0 to 15.
    unsigned seed = 12345;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            seed = seed * 1103515245u + 12345u;
            int noise = static_cast<int>((seed >> 16) & 15);
            unsigned char* p = &rgb[(static_cast<size_t>(y) * kWidth + x) * 3];
            // Red ramps with x: at x = 960 it is 960 * 255 / 1920 = 127 plus noise; the mask wraps
            // sums above 255, e.g. 250 + 10 gives 4.
            p[0] = static_cast<unsigned char>((x * 255 / kWidth + noise) & 0xFF);
            p[1] = static_cast<unsigned char>((y * 255 / kHeight + noise) & 0xFF);
            // Blue never wraps: at most 2998 * 255 / 3000 = 254.
            p[2] = static_cast<unsigned char>(((x + y) * 255 / (kWidth + kHeight)) & 0xFF);
        }
    return rgb;
}

std::string EncodeJpeg() {
    std::vector<unsigned char> rgb = TestRgb();
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the output buffer and grows it as it writes; it is copied into the string
    // and then released with std::free.
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = kWidth;
    info.image_height = kHeight;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 85, TRUE);
    jpeg_start_compress(&info, TRUE);
    // Rows go in one at a time, each starting next_scanline * kWidth * 3 bytes into the RGB
    // buffer.
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = &rgb[static_cast<size_t>(info.next_scanline) * kWidth * 3];
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    std::string bytes(reinterpret_cast<char*>(out), size);
    jpeg_destroy_compress(&info);
    std::free(out);
    return bytes;
}

std::string EncodePng() {
    std::vector<unsigned char> rgb = TestRgb();
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = kWidth;
    image.height = kHeight;
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    // The first call, with no buffer, only reports the size needed; the second writes into a
    // string of that size, and resize trims it to the size actually written.
    png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr);
    std::string bytes(size, '\0');
    png_image_write_to_memory(&image, bytes.data(), &size, 0, rgb.data(), 0, nullptr);
    bytes.resize(size);
    return bytes;
}

const std::string& Jpeg() {
    // Encoded once on first use and shared by both of its benchmarks, so encoding is never timed.
    static const std::string bytes = EncodeJpeg();
    return bytes;
}
const std::string& Png() {
    static const std::string bytes = EncodePng();
    return bytes;
}

IPicture* Load(const std::string& bytes) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    IStream* s = nullptr;
    // TRUE hands the global block to the stream, which frees it when released, so Load leaves only
    // the picture alive; callers test it for null.
    CreateStreamOnHGlobal(block, TRUE, &s);
    IPicture* p = nullptr;
    OleLoadPicture(s, static_cast<LONG>(bytes.size()), TRUE, IID_IPicture, reinterpret_cast<void**>(&p));
    s->Release();
    return p;
}

// Memory device context with a bitmap of the picture's size as the drawing target; the destructor
// selects the old object back before deleting the bitmap.
struct Screen {
    Screen() {
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateCompatibleBitmap(dc, kWidth, kHeight);
        old = SelectObject(dc, bitmap);
    }
    ~Screen() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
};

void Draw(IPicture* p, HDC dc) {
    LONG w = 0, h = 0;
    p->get_Width(&w);
    p->get_Height(&h);
    // IPicture sizes are in HIMETRIC (0.01 mm); MulDiv converts them to pixels at 96 dpi, e.g. 50
    // 800 becomes 1920. The source starts at h with height -h because the HIMETRIC y axis runs
    // upwards.
    p->Render(dc, 0, 0, MulDiv(w, 96, 2540), MulDiv(h, 96, 2540), 0, h, w, -h, nullptr);
}

void DecodeAndDrawOnce(benchmark::State& state, const std::string& bytes) {
    Screen screen;
    // Each iteration decodes from the bytes, draws, and releases the picture, so decoding is
    // inside the timing.
    for (auto _ : state) {
        IPicture* p = Load(bytes);
        if (!p) {
            state.SkipWithError("the picture did not load");
            return;
        }
        Draw(p, screen.dc);
        p->Release();
    }
    state.counters["file_kB"] = static_cast<double>(bytes.size()) / 1024.0;
}

void DrawLoaded100Times(benchmark::State& state, const std::string& bytes) {
    Screen screen;
    IPicture* p = Load(bytes);
    if (!p) {
        state.SkipWithError("the picture did not load");
        return;
    }
    // The picture is decoded once before the loop, and each iteration draws it 100 times, so a
    // paint's cost is compared with a decode's.
    for (auto _ : state)
        for (int i = 0; i < 100; ++i)
            Draw(p, screen.dc);
    p->Release();
}

void BM_JpegDecodeAndDrawOnce(benchmark::State& state) { DecodeAndDrawOnce(state, Jpeg()); }
void BM_PngDecodeAndDrawOnce(benchmark::State& state) { DecodeAndDrawOnce(state, Png()); }
void BM_JpegDrawLoaded100Times(benchmark::State& state) { DrawLoaded100Times(state, Jpeg()); }
void BM_PngDrawLoaded100Times(benchmark::State& state) { DrawLoaded100Times(state, Png()); }

BENCHMARK(BM_JpegDecodeAndDrawOnce)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngDecodeAndDrawOnce)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpegDrawLoaded100Times)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngDrawLoaded100Times)->Unit(benchmark::kMillisecond);

}  // namespace
