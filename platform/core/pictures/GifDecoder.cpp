// GIF through giflib: the first image, placed on the logical screen.
#include <gif_lib.h>

#include <cstring>
#include <vector>

#include "platform/core/pictures/PictureDecoders.h"

namespace pel {

namespace {

// The bytes that ReadFromMemory serves to giflib. Each read is capped by what is left, so position
// never passes size.
struct MemoryInput {
    const u8* data;
    size_t size;
    size_t position;
};

// The giflib read callback. It copies up to n bytes from the current position and returns how many
// it copied, which is fewer than n near the end and 0 once everything is read.
int ReadFromMemory(GifFileType* gif, GifByteType* buffer, int n) {
    auto* in = static_cast<MemoryInput*>(gif->UserData);
    if (n <= 0)
        return 0;
    // Example: size 100, position 90 and n 32 give count 10.
    size_t count = in->size - in->position;
    if (count > static_cast<size_t>(n))
        count = static_cast<size_t>(n);
    std::memcpy(buffer, in->data + in->position, count);
    in->position += count;
    return static_cast<int>(count);
}

// Closes the giflib handle on every return from DecodeGif once DGifOpen has succeeded; a null
// handle is skipped.
struct GifCloser {
    GifFileType* gif;
    ~GifCloser() {
        if (gif) {
            int error;
            DGifCloseFile(gif, &error);
        }
    }
};

// The transparent colour index of a graphic control extension, or -1.
int TransparentIndex(const GifByteType* block) {
    // block[0] is the length of the data that follows, so at least 4 keeps block[4] within it. Bit
    // 0 of block[1] says whether a transparent index is given.
    if (block[0] >= 4 && (block[1] & 1))
        return block[4];
    return -1;
}

}  // namespace

bool DecodeGif(const u8* data, size_t size, Surface* out) {
    // 13 bytes cover the signature and the logical screen descriptor that DGifOpen reads first.
    if (!data || size < 13 || std::memcmp(data, "GIF8", 4) != 0)
        return false;
    MemoryInput in{data, size, 0};
    int error = 0;
    GifCloser closer{DGifOpen(&in, ReadFromMemory, &error)};
    GifFileType* gif = closer.gif;
    if (!gif)
        return false;
    // The surface takes the screen's size. With a budget running, this call takes the screen's
    // pixels from the budget, and the image's own check below takes more.
    if (!PictureSizeAllowed(static_cast<u64>(gif->SWidth), static_cast<u64>(gif->SHeight)))
        return false;
    // Set by the last graphic control extension before the image. -1 never equals a pixel index.
    int transparent = -1;
    for (;;) {
        GifRecordType type;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR)
            return false;
        // A file that ends before any image descriptor fails rather than giving an empty picture.
        if (type == TERMINATE_RECORD_TYPE)
            return false;  // no image at all
        if (type == EXTENSION_RECORD_TYPE) {
            int code;
            GifByteType* block;
            if (DGifGetExtension(gif, &code, &block) == GIF_ERROR)
                return false;
            if (code == GRAPHICS_EXT_FUNC_CODE && block)
                transparent = TransparentIndex(block);
            // Every sub-block of the extension must be consumed before the next record type can be
            // read; block becomes null after the last one.
            while (block)
                if (DGifGetExtensionNext(gif, &block) == GIF_ERROR)
                    return false;
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE)
            continue;
        if (DGifGetImageDesc(gif) == GIF_ERROR)
            return false;
        const GifImageDesc& d = gif->Image;
        // A local colour table wins over the global one; a picture with neither is refused.
        ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
        // An image may reach past the screen; the parts beyond it are cropped when stored.
        if (!map || d.Width <= 0 || d.Height <= 0 || d.Left < 0 || d.Top < 0 ||
            !PictureSizeAllowed(static_cast<u64>(d.Width), static_cast<u64>(d.Height)))
            return false;
        std::vector<GifPixelType> line(static_cast<size_t>(d.Width));
        Surface s;
        // A fill of 0 gives alpha 0, so the screen outside the image stays transparent.
        s.Resize(gif->SWidth, gif->SHeight, 0);  // outside the image: transparent
        // Interlaced images come in four passes of rows.
        static const int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
        // Interlaced rows arrive pass by pass. For example, a 10-row image delivers rows 0,8, then
        // 4, then 2,6, then 1,3,5,7,9.
        int passes = d.Interlace ? 4 : 1;
        for (int pass = 0; pass < passes; ++pass) {
            int start = d.Interlace ? kStart[pass] : 0, step = d.Interlace ? kStep[pass] : 1;
            for (int row = start; row < d.Height; row += step) {
                // Rows below the screen are still read, so giflib stays in step with the data;
                // only storing them is skipped.
                if (DGifGetLine(gif, line.data(), d.Width) == GIF_ERROR)
                    return false;
                int y = d.Top + row;
                if (y >= s.height)
                    continue;
                u32* dst = s.Row(y);
                for (int x = 0; x < d.Width && d.Left + x < s.width; ++x) {
                    int index = line[static_cast<size_t>(x)];
                    // Transparent and out-of-range indices keep the pixel at 0, so a short colour
                    // map is never read past its end.
                    if (index == transparent || index >= map->ColorCount)
                        continue;
                    const GifColorType& c = map->Colors[index];
                    // Example: the colour (0x12, 0x34, 0x56) becomes 0xFF123456.
                    dst[d.Left + x] = kOpaque | (u32{c.Red} << 16) | (u32{c.Green} << 8) | c.Blue;
                }
            }
        }
        *out = std::move(s);
        // Only the first image is decoded; any later frames are never read.
        return true;
    }
}

}  // namespace pel
