// JPEG through libjpeg(-turbo). Its errors leave by longjmp, so the decoding
// runs in one plain function that holds no object with a destructor; the
// surface it fills belongs to the caller.
#include <csetjmp>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

#include "platform/core/pictures/PictureDecoders.h"

namespace pel {

namespace {

struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    bool endedEarly;
};

[[noreturn]] void OnJpegError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
}

// Warnings are not printed; the one that says the data ended early marks
// the picture as damaged (libjpeg would fill the rest with grey).
void OnJpegMessage(j_common_ptr info, int level) {
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF)
        reinterpret_cast<JpegErrors*>(info->err)->endedEarly = true;
}

void OnJpegOutput(j_common_ptr) {}

// The rows of a JPEG into s; false for damaged or oversized data. s is only
// resized after the header was accepted.
bool DecodeJpegRows(const u8* data, size_t size, Surface* s) {
    jpeg_decompress_struct info;
    JpegErrors errors;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = OnJpegError;
    errors.manager.emit_message = OnJpegMessage;
    errors.manager.output_message = OnJpegOutput;
    errors.endedEarly = false;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = 512L * 1024 * 1024;
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK ||
        !PictureSizeAllowed(info.image_width, info.image_height)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;  // BGRA: little-endian 0xAARRGGBB words
    jpeg_start_decompress(&info);
    s->Resize(static_cast<i32>(info.output_width), static_cast<i32>(info.output_height));
    while (info.output_scanline < info.output_height && !errors.endedEarly) {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(s->Row(static_cast<i32>(info.output_scanline)));
        if (jpeg_read_scanlines(&info, &row, 1) != 1)
            break;
        if (cmyk) {
            // Four bytes per pixel in place: inverted CMYK (as Adobe writes
            // it) to opaque RGB.
            u32* px = s->Row(static_cast<i32>(info.output_scanline - 1));
            for (i32 x = 0; x < s->width; ++x) {
                const u8* c = reinterpret_cast<const u8*>(px + x);
                u32 k = c[3];
                px[x] = kOpaque | ((u32{c[0]} * k / 255) << 16) | ((u32{c[1]} * k / 255) << 8) | (u32{c[2]} * k / 255);
            }
        }
    }
    bool complete = info.output_scanline == info.output_height && !errors.endedEarly;
    if (complete)
        jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return complete && !errors.endedEarly;
}

}  // namespace

bool DecodeJpeg(const u8* data, size_t size, Surface* out) {
    if (!data || size < 4 || data[0] != 0xFF || data[1] != 0xD8)
        return false;
    Surface s;
    if (!DecodeJpegRows(data, size, &s))
        return false;
    *out = std::move(s);
    return true;
}

}  // namespace pel
