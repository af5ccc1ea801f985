// Device-independent bitmaps (BMP files, icon images, metafile bitmaps).
#include <cstring>
#include <vector>

#include "platform/core/pictures/PictureDecoders.h"
#include "platform/core/LittleEndian.h"

namespace pel {

namespace {

constexpr u32 kBiRgb = 0;
constexpr u32 kBiRle8 = 1;
constexpr u32 kBiRle4 = 2;
constexpr u32 kBiBitfields = 3;

// Fields gathered by ReadHeader; for icons, height is already halved to the colour image.
struct DibHeader {
    u32 headerSize = 0;
    i64 width = 0;
    i64 height = 0;  // of the colour image; negative for top-down rows
    u32 bpp = 0;
    u32 compression = kBiRgb;
    u32 colours = 0;      // colour table entries
    u32 entrySize = 4;    // 3 for the old core header
    u32 masks[4] = {0, 0, 0, 0};
    size_t tableOffset = 0;  // from the header's start
};

// The position of a mask's lowest bit and its width.
struct Channel {
    u32 mask = 0;
    int shift = 0;
    int bits = 0;
    // Scales a channel to 8 bits: wide channels keep their top 8 bits, narrow ones are stretched,
    // so a 5-bit value 31 gives 31 * 255 / 31 = 255.
    u32 Extract(u32 v) const {
        if (!mask)
            return 0;
        u32 x = (v & mask) >> shift;
        if (bits >= 8)
            return (x >> (bits - 8)) & 0xFF;
        return x * 255u / ((1u << bits) - 1u);
    }
};

// shift counts the zero bits below the mask and bits the run of ones above them; 0x03E0 gives
// shift 5, bits 5.
Channel ChannelOf(u32 mask) {
    Channel c;
    c.mask = mask;
    if (!mask)
        return c;
    while (!((mask >> c.shift) & 1))
        ++c.shift;
    while (c.shift + c.bits < 32 && ((mask >> (c.shift + c.bits)) & 1))
        ++c.bits;
    return c;
}

// Accepts the 12-byte core header (16-bit sizes, 3-byte table entries) or 40 to 124-byte info
// headers (signed 32-bit sizes, 4-byte entries), then checks bpp and compression agree.
bool ReadHeader(const u8* dib, size_t size, bool iconMasks, DibHeader* h) {
    if (size < 4)
        return false;
    h->headerSize = Le32(dib);
    if (h->headerSize == 12) {
        if (size < 12)
            return false;
        h->width = Le16(dib + 4);
        h->height = Le16(dib + 6);
        h->bpp = Le16(dib + 10);
        h->entrySize = 3;
        if (h->bpp > 8 && h->bpp != 24)
            return false;
        h->colours = h->bpp <= 8 ? 1u << h->bpp : 0;
    } else if (h->headerSize >= 40 && h->headerSize <= 124) {
        if (size < h->headerSize)
            return false;
        h->width = static_cast<i32>(Le32(dib + 4));
        h->height = static_cast<i32>(Le32(dib + 8));
        h->bpp = Le16(dib + 14);
        h->compression = Le32(dib + 16);
        u32 used = Le32(dib + 32);
        if (h->bpp <= 8) {
            // More used entries than the bit depth can address is rejected.
            if (used > (1u << h->bpp))
                return false;
            h->colours = used ? used : 1u << h->bpp;
        } else {
            h->colours = used <= 256 ? used : 0;  // an optional table, skipped
        }
    } else {
        return false;
    }
    h->tableOffset = h->headerSize;
    switch (h->bpp) {
    case 1: case 4: case 8: case 24:
        if (h->compression != kBiRgb && !(h->compression == kBiRle8 && h->bpp == 8) &&
            !(h->compression == kBiRle4 && h->bpp == 4))
            return false;
        break;
    case 16: case 32:
        if (h->compression == kBiBitfields) {
            // With a 40-byte header the three masks follow it as 12 more bytes, moving the table
            // to 52; longer headers hold the masks at the same offsets and alpha at 52.
            if (h->headerSize == 40) {
                if (size < 52)
                    return false;
                for (int i = 0; i < 3; ++i)
                    h->masks[i] = Le32(dib + 40 + 4 * i);
                h->tableOffset = 52;
            } else {
                for (int i = 0; i < 3; ++i)
                    h->masks[i] = Le32(dib + 40 + 4 * i);
                if (h->headerSize >= 56)
                    h->masks[3] = Le32(dib + 52);
            }
        } else if (h->compression == kBiRgb) {
            if (h->bpp == 16) {
                h->masks[0] = 0x7C00;
                h->masks[1] = 0x03E0;
                h->masks[2] = 0x001F;
            } else {
                h->masks[0] = 0xFF0000;
                h->masks[1] = 0x00FF00;
                h->masks[2] = 0x0000FF;
                // Only icons take alpha from the top byte of plain 32-bit pixels; other bitmaps
                // decode it as opaque.
                if (iconMasks)
                    h->masks[3] = 0xFF000000u;
            }
        } else {
            return false;
        }
        break;
    default:
        return false;
    }
    // An icon's stored height covers the colour rows plus the AND mask, so it must be positive and
    // even: a 32x64 header gives 32 rows.
    if (iconMasks) {
        if (h->height <= 0 || (h->height & 1) || h->compression == kBiRle4 || h->compression == kBiRle8)
            return false;
        h->height /= 2;
    }
    return h->width > 0 && h->height != 0;
}

// Rows are padded to 4 bytes: width 3 at 24 bpp is 72 bits, (72 + 31) / 32 = 3 words, 12 bytes.
u64 Stride(u64 width, u32 bpp) { return ((width * bpp + 31) / 32) * 4; }

// Run-length coded rows (bottom-up), into palette indices.
bool DecodeRle(const u8* p, const u8* end, u32 bpp, i32 w, i32 h, std::vector<u8>* indices) {
    // Indices start at 0, so pixels skipped by deltas or line ends take palette entry 0; rows are
    // kept in file order, bottom row first.
    indices->assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    i64 x = 0, y = 0;
    // Pixels outside the image are dropped while x still advances.
    auto put = [&](u8 v) {
        if (x < w && y < h)
            (*indices)[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = v;
        ++x;
    };
    while (p + 2 <= end) {
        u8 count = p[0], value = p[1];
        p += 2;
        if (count) {
            for (u8 i = 0; i < count; ++i)
                put(bpp == 8 ? value : (i & 1) ? (value & 0x0F) : (value >> 4));
            continue;
        }
        if (value == 0) {  // end of line
            x = 0;
            ++y;
        } else if (value == 1) {  // end of bitmap
            return true;
        } else if (value == 2) {  // delta
            if (p + 2 > end)
                return false;
            x += p[0];
            y += p[1];
            p += 2;
        } else {  // absolute run of value pixels, padded to a word
            // 4-bit pixels pack two per byte and the run is padded to an even byte count: 3 pixels
            // take 2 bytes at 4 bits, 3 bytes padded to 4 at 8 bits.
            size_t bytes = bpp == 8 ? value : (value + 1u) / 2u;
            size_t padded = (bytes + 1) & ~size_t{1};
            if (static_cast<size_t>(end - p) < bytes)
                return false;
            for (u8 i = 0; i < value; ++i)
                put(bpp == 8 ? p[i] : (i & 1) ? (p[i / 2] & 0x0F) : (p[i / 2] >> 4));
            // The padding is clamped so p never passes end.
            p += padded <= static_cast<size_t>(end - p) ? padded : static_cast<size_t>(end - p);
        }
        // y equal to h is still allowed, as an end of line may follow the last row.
        if (y > h)
            return false;
    }
    return false;  // no end-of-bitmap mark: truncated
}

}  // namespace


// bitsOffset counts from the start of dib and 0 means the bits follow the colour table; rows are
// written to the Surface top row first.
bool DecodeDib(const u8* dib, size_t size, size_t bitsOffset, bool iconMasks, Surface* out) {
    DibHeader h;
    if (!dib || !ReadHeader(dib, size, iconMasks, &h))
        return false;
    bool topDown = h.height < 0;
    u64 width = static_cast<u64>(h.width);
    u64 height = static_cast<u64>(topDown ? -h.height : h.height);
    if (!PictureSizeAllowed(width, height))
        return false;
    // A table cut short by where the bits start holds only what fits.
    if (bitsOffset >= h.tableOffset && h.colours > (bitsOffset - h.tableOffset) / h.entrySize)
        h.colours = static_cast<u32>((bitsOffset - h.tableOffset) / h.entrySize);
    u64 tableBytes = u64{h.colours} * h.entrySize;
    if (h.tableOffset + tableBytes > size)
        return false;
    // The table stores blue, green, red; indices beyond its entries read kOpaque alone.
    std::vector<u32> palette(256, kOpaque);
    if (h.bpp <= 8)
        for (u32 i = 0; i < h.colours; ++i) {
            const u8* e = dib + h.tableOffset + i * h.entrySize;
            palette[i] = kOpaque | (u32{e[2]} << 16) | (u32{e[1]} << 8) | e[0];
        }
    u64 bits = bitsOffset ? bitsOffset : h.tableOffset + tableBytes;
    if (bits > size)
        return false;
    const u8* data = dib + bits;
    u64 available = size - bits;
    u64 stride = Stride(width, h.bpp);
    bool rle = h.compression == kBiRle8 || h.compression == kBiRle4;
    // Run-length data is only accepted bottom-up.
    if (rle && topDown)
        return false;
    if (!rle && stride * height > available)
        return false;
    u64 maskStride = Stride(width, 1);
    // Icons also need a 1-bit AND mask after the colour rows.
    if (iconMasks && stride * height + maskStride * height > available)
        return false;

    std::vector<u8> indices;
    if (rle && !DecodeRle(data, data + available, h.bpp, static_cast<i32>(width), static_cast<i32>(height), &indices))
        return false;

    Surface s;
    s.Resize(static_cast<i32>(width), static_cast<i32>(height));
    Channel channels[4] = {ChannelOf(h.masks[0]), ChannelOf(h.masks[1]), ChannelOf(h.masks[2]), ChannelOf(h.masks[3])};
    bool anyAlpha = false;
    for (u64 row = 0; row < height; ++row) {
        // Bottom-up data fills from the last row: with height 4, stored row 0 goes to y 3.
        i32 y = static_cast<i32>(topDown ? row : height - 1 - row);
        u32* d = s.Row(y);
        const u8* r = data + row * stride;
        for (u64 x = 0; x < width; ++x) {
            u32 v;
            switch (h.bpp) {
            case 1:
                v = palette[(r[x / 8] >> (7 - x % 8)) & 1];
                break;
            case 4:
                v = palette[rle ? indices[row * width + x] : (x & 1) ? (r[x / 2] & 0x0F) : (r[x / 2] >> 4)];
                break;
            case 8:
                v = palette[rle ? indices[row * width + x] : r[x]];
                break;
            case 24:
                v = kOpaque | (u32{r[3 * x + 2]} << 16) | (u32{r[3 * x + 1]} << 8) | r[3 * x];
                break;
            default: {
                u32 raw = h.bpp == 16 ? Le16(r + 2 * x) : Le32(r + 4 * x);
                // Without an alpha mask every pixel gets alpha 0xFF.
                u32 a = channels[3].mask ? channels[3].Extract(raw) : 0xFF;
                anyAlpha |= channels[3].mask && a != 0;
                v = (a << 24) | (channels[0].Extract(raw) << 16) | (channels[1].Extract(raw) << 8) |
                    channels[2].Extract(raw);
                break;
            }
            }
            d[x] = v;
        }
    }
    // An alpha channel that is zero everywhere is no alpha channel at all.
    if (channels[3].mask && !anyAlpha)
        for (u32& p : s.pixels)
            p |= kOpaque;
    // The AND mask applies only without real alpha; each set bit makes that pixel fully
    // transparent, and its rows are always bottom-up.
    if (iconMasks && !(channels[3].mask && anyAlpha)) {
        const u8* mask = data + stride * height;
        for (u64 row = 0; row < height; ++row) {
            u32* d = s.Row(static_cast<i32>(height - 1 - row));
            const u8* m = mask + row * maskStride;
            for (u64 x = 0; x < width; ++x)
                if ((m[x / 8] >> (7 - x % 8)) & 1)
                    d[x] = 0;
        }
    }
    *out = std::move(s);
    return true;
}

bool DecodeBmp(const u8* data, size_t size, Surface* out) {
    // A 14-byte file header must be followed by at least a 12-byte core header.
    if (!data || size < 14 + 12 || data[0] != 'B' || data[1] != 'M')
        return false;
    u32 offset = Le32(data + 10);
    if (offset != 0 && (offset < 14 || offset > size))
        return false;
    // The file offset counts from the file's start, so 14 is taken off to measure it from the DIB.
    return DecodeDib(data + 14, size - 14, offset ? offset - 14 : 0, false, out);
}

}  // namespace pel
