#include "platform/core/PngCodec.h"

#include <png.h>

#include <cstdio>
#include <cstring>

namespace pel {

bool DecodePng(const unsigned char* data, size_t size, Surface* out) {
    if (!data || size == 0 || !out)
        return false;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size))
        return false;
    if (image.width == 0 || image.height == 0 || u64{image.width} * image.height > kMaxImagePixels ||
        image.width > 0x7FFFFFFF || image.height > 0x7FFFFFFF) {
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_BGRA;  // little-endian 0xAARRGGBB words
    Surface s;
    s.Resize(static_cast<i32>(image.width), static_cast<i32>(image.height));
    if (!png_image_finish_read(&image, nullptr, s.pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    for (u32& p : s.pixels)
        p &= 0xFFFFFF;
    *out = std::move(s);
    return true;
}

bool EncodePng(const Surface& surface, std::vector<unsigned char>* out) {
    if (!out || surface.width <= 0 || surface.height <= 0)
        return false;
    std::vector<u32> pixels(surface.pixels);
    for (u32& p : pixels)
        p |= 0xFF000000u;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(surface.width);
    image.height = static_cast<png_uint_32>(surface.height);
    image.format = PNG_FORMAT_BGRA;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr))
        return false;
    out->resize(size);
    if (!png_image_write_to_memory(&image, out->data(), &size, 0, pixels.data(), 0, nullptr))
        return false;
    out->resize(size);
    return true;
}

bool WritePngFile(const Surface& surface, const std::string& path) {
    std::vector<unsigned char> bytes;
    if (!EncodePng(surface, &bytes))
        return false;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = std::fclose(f) == 0 && ok;
    return ok;
}

}  // namespace pel
