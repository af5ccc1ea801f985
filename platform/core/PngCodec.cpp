#include "platform/core/PngCodec.h"

#include <png.h>

#include <cstring>

namespace pel {

bool DecodePng(const unsigned char* data, size_t size, Surface* out, bool keepAlpha) {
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
    png_image_free(&image);
    if (!keepAlpha)
        for (u32& p : s.pixels)
            p &= 0xFFFFFF;
    *out = std::move(s);
    return true;
}

}  // namespace pel
