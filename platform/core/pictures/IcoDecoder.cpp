// Icon files: a directory of images, each a DIB with its AND mask or a PNG.
#include <cstring>

#include "platform/core/LittleEndian.h"
#include "platform/core/pictures/PictureDecoders.h"

namespace pel {

// Checks the 6-byte header (reserved word 0, type 1), then the 16-byte directory entries, and
// every entry's data range must lie within the bytes. The winning entry's data is decoded as a PNG
// when it starts with the PNG signature, and otherwise as a DIB with an AND mask.
bool DecodeIco(const u8* data, size_t size, Surface* out) {
    if (!data || size < 6 || Le16(data) != 0 || Le16(data + 2) != 1)
        return false;
    u32 count = Le16(data + 4);
    if (count == 0 || 6 + u64{count} * 16 > size)
        return false;
    // The largest image, then the deepest colour, wins.
    const u8* best = nullptr;
    u64 bestArea = 0;
    u32 bestDepth = 0;
    for (u32 i = 0; i < count; ++i) {
        const u8* e = data + 6 + 16 * i;
        // A stored width or height of 0 stands for 256.
        u32 w = e[0] ? e[0] : 256, h = e[1] ? e[1] : 256;
        u32 depth = Le16(e + 6);
        u64 length = Le32(e + 8), offset = Le32(e + 12);
        if (offset > size || length > size - offset || length == 0)
            return false;
        u64 area = u64{w} * h;
        // Area decides first. For example, 48x48 at 8 bits beats 32x32 at 32 bits. On equal area,
        // a deeper entry replaces an earlier one.
        if (!best || area > bestArea || (area == bestArea && depth > bestDepth)) {
            best = e;
            bestArea = area;
            bestDepth = depth;
        }
    }
    const u8* image = data + Le32(best + 12);
    size_t length = Le32(best + 8);
    static const u8 kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (length >= 8 && std::memcmp(image, kPngSignature, 8) == 0)
        return DecodePng(image, length, out, true);
    return DecodeDib(image, length, 0, true, out);
}

}  // namespace pel
