// PNG dumps of surfaces (libpng): 8-bit RGB, top row first.
#include <png.h>

#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/core/GdiObjects.h"
#include "platform/core/PngCodec.h"
#include "platform/headless/Headless.h"

namespace pel::headless {

namespace {
struct FileCloser {
    void operator()(FILE* f) const {
        if (f)
            std::fclose(f);
    }
};
}  // namespace

// Encodes the whole image in memory before opening the file, so a null path or a failed encode
// never creates or truncates a file. Success needs every byte written and the flush to succeed.
bool WritePng(const Surface& s, const char* path) {
    std::vector<unsigned char> bytes;
    if (!path || !EncodePng(s, &bytes))
        return false;
    std::unique_ptr<FILE, FileCloser> f(std::fopen(path, "wb"));
    if (!f)
        return false;
    return std::fwrite(bytes.data(), 1, bytes.size(), f.get()) == bytes.size() && std::fflush(f.get()) == 0;
}

bool WriteBitmapPng(HBITMAP bitmap, const char* path) {
    Surface copy;
    {
        // Copies the surface under the GDI lock so that encoding and file I/O run without holding
        // it. A handle that does not look up as a bitmap gives false.
        std::lock_guard<std::recursive_mutex> lock(GdiLock());
        auto* b = LookUpGdi<BitmapObject>(bitmap, GdiKind::Bitmap);
        if (!b)
            return false;
        copy = b->surface;
    }
    return WritePng(copy, path);
}

bool ReadPng(const char* path, Surface& out) {
    std::unique_ptr<FILE, FileCloser> f(path ? std::fopen(path, "rb") : nullptr);
    if (!f)
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    // Declared before the setjmp so that a libpng error jumping back here does not skip its
    // construction.
    std::vector<png_byte> row;
    // libpng reports errors by jumping back to this setjmp, which then frees the read structs and
    // fails.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        return false;
    }
    png_init_io(png, f.get());
    png_read_info(png, info);
    png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    // Rejects empty images and images wider or taller than 16384 before any buffer is sized from
    // them.
    if (w == 0 || h == 0 || w > 16384 || h > 16384) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    // These transforms turn 16-bit, palette and grey input into 8-bit RGB without alpha.
    png_set_strip_16(png);
    png_set_palette_to_rgb(png);
    png_set_gray_to_rgb(png);
    png_set_strip_alpha(png);
    png_read_update_info(png, info);
    // Refuses any image the transforms did not bring to exactly three channels.
    if (png_get_channels(png, info) != 3) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    out.Resize(static_cast<i32>(w), static_cast<i32>(h));
    row.resize(static_cast<size_t>(w) * 3);
    for (png_uint_32 y = 0; y < h; ++y) {
        png_read_row(png, row.data(), nullptr);
        u32* dst = out.Row(static_cast<i32>(y));
        // Packs each pixel as 0x00RRGGBB, so red 0x12, green 0x34 and blue 0x56 become 0x00123456.
        for (png_uint_32 x = 0; x < w; ++x)
            dst[x] = (static_cast<u32>(row[x * 3]) << 16) | (static_cast<u32>(row[x * 3 + 1]) << 8) | row[x * 3 + 2];
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace pel::headless
