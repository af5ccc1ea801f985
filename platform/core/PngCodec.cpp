/*
 * Decodes PNG bytes into a Surface through libpng's simplified png_image API, and encodes a
 * Surface into an RGB PNG in memory. ChunksReachEnd checks the chunk chain before libpng sees the
 * data.
 */
#include "platform/core/PngCodec.h"

#include <png.h>

#include <cstring>

#include "platform/core/pictures/PictureDecoders.h"

namespace pel {

namespace {

// Walks the chunks after the signature: true when they are whole up to and
// including the end chunk (libpng stops reading once it has the image data,
// so a file cut after them would otherwise pass).
bool ChunksReachEnd(const unsigned char* data, size_t size) {
    // A chunk is length, type, data and CRC, 12 + length bytes in all; an IHDR of length 13 moves
    // at from 8 to 33. Comparing against size - at - 12 avoids overflow.
    size_t at = 8;
    while (size - at >= 12) {
        u64 length = (u64{data[at]} << 24) | (u64{data[at + 1]} << 16) | (u64{data[at + 2]} << 8) | data[at + 3];
        if (length > size - at - 12)
            return false;
        if (std::memcmp(data + at + 4, "IEND", 4) == 0)
            return true;
        at += 12 + static_cast<size_t>(length);
    }
    return false;
}

}  // namespace

bool DecodePng(const unsigned char* data, size_t size, Surface* out, bool keepAlpha) {
    if (!data || size < 8 || !out || !ChunksReachEnd(data, size))
        return false;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size))
        return false;
    // The 0x7FFFFFFF bounds keep both sizes inside the i32 that Resize takes.
    if (!PictureSizeAllowed(image.width, image.height) || image.width > 0x7FFFFFFF || image.height > 0x7FFFFFFF) {
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_BGRA;  // little-endian 0xAARRGGBB words
    Surface s;
    s.Resize(static_cast<i32>(image.width), static_cast<i32>(image.height));
    // A stride of 0 lets libpng work out the row length from the width.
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

bool EncodePng(const Surface& s, std::vector<unsigned char>* out) {
    if (!out || s.width <= 0 || s.height <= 0)
        return false;
    // Packs bits 16-23, 8-15 and 0-7 of each pixel as R, G and B bytes, rows from top to bottom.
    std::vector<unsigned char> rgb(static_cast<size_t>(s.width) * static_cast<size_t>(s.height) * 3);
    unsigned char* to = rgb.data();
    for (i32 y = 0; y < s.height; ++y)
        for (const u32* p = s.Row(y), *end = p + s.width; p < end; ++p) {
            *to++ = static_cast<unsigned char>(*p >> 16);
            *to++ = static_cast<unsigned char>(*p >> 8);
            *to++ = static_cast<unsigned char>(*p);
        }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(s.width);
    image.height = static_cast<png_uint_32>(s.height);
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    // Asks for the encoded size, writes into a buffer of that size, then trims it to what was
    // written.
    if (!png_image_write_get_memory_size(image, size, 0, rgb.data(), 0, nullptr))
        return false;
    out->resize(size);
    if (!png_image_write_to_memory(&image, out->data(), &size, 0, rgb.data(), 0, nullptr)) {
        out->clear();
        return false;
    }
    out->resize(size);
    return true;
}

}  // namespace pel
