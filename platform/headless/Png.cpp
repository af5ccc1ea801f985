// PNG dumps of surfaces (libpng): 8-bit RGB, top row first.
#include <png.h>

#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/core/GdiObjects.h"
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

bool WritePng(const Surface& s, const char* path) {
    if (!path || s.width <= 0 || s.height <= 0)
        return false;
    std::unique_ptr<FILE, FileCloser> f(std::fopen(path, "wb"));
    if (!f)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    std::vector<png_byte> row(static_cast<size_t>(s.width) * 3);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_init_io(png, f.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(s.width), static_cast<png_uint_32>(s.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < s.height; ++y) {
        const u32* src = s.Row(y);
        for (int x = 0; x < s.width; ++x) {
            row[static_cast<size_t>(x) * 3] = static_cast<png_byte>(src[x] >> 16);
            row[static_cast<size_t>(x) * 3 + 1] = static_cast<png_byte>(src[x] >> 8);
            row[static_cast<size_t>(x) * 3 + 2] = static_cast<png_byte>(src[x]);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fflush(f.get()) == 0;
}

bool WriteBitmapPng(HBITMAP bitmap, const char* path) {
    Surface copy;
    {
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
    std::vector<png_byte> row;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        return false;
    }
    png_init_io(png, f.get());
    png_read_info(png, info);
    png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    if (w == 0 || h == 0 || w > 16384 || h > 16384) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_strip_16(png);
    png_set_palette_to_rgb(png);
    png_set_gray_to_rgb(png);
    png_set_strip_alpha(png);
    png_read_update_info(png, info);
    if (png_get_channels(png, info) != 3) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    out.Resize(static_cast<i32>(w), static_cast<i32>(h));
    row.resize(static_cast<size_t>(w) * 3);
    for (png_uint_32 y = 0; y < h; ++y) {
        png_read_row(png, row.data(), nullptr);
        u32* dst = out.Row(static_cast<i32>(y));
        for (png_uint_32 x = 0; x < w; ++x)
            dst[x] = (static_cast<u32>(row[x * 3]) << 16) | (static_cast<u32>(row[x * 3 + 1]) << 8) | row[x * 3 + 2];
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace pel::headless
