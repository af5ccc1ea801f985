/*
 * Builds small picture files byte by byte for the picture tests, using Put for every multi-byte
 * field. SolidBmp writes a fixed header and then rows of padded 24-bit pixels. HalfFilledWmf
 * builds its records first, because the header needs their total size, and then puts the placeable
 * part and its checksum in front.
 */
#include "PictureTestSupport.h"

#include <initializer_list>

namespace {

// Appends the low `bytes` bytes of v, least significant first, and drops the higher bytes:
// Put(out, 0x12345, 2) appends 0x45 then 0x23.
void Put(std::string& out, u32 v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(char((v >> (8 * i)) & 0xFF));
}

}  // namespace

std::string SolidBmp(i32 w, i32 h, u32 rgb) {
    // Each row takes 3 bytes a pixel, rounded up to a multiple of four. For w = 5, (15 + 3) & ~3
    // gives 16, so every row gets one zero byte of padding.
    const u32 row = (u32(w) * 3 + 3) & ~3u;
    const u32 pixels = row * u32(h);
    std::string out = "BM";
    Put(out, 54 + pixels, 4);
    Put(out, 0, 4);
    Put(out, 54, 4);
    Put(out, 40, 4);
    Put(out, u32(w), 4);
    Put(out, u32(h), 4);
    Put(out, 1, 2);
    Put(out, 24, 2);
    Put(out, 0, 4);
    Put(out, pixels, 4);
    Put(out, 3780, 4);  // 96 pixels per inch
    Put(out, 3780, 4);
    Put(out, 0, 4);
    Put(out, 0, 4);
    for (i32 y = 0; y < h; ++y) {
        for (i32 x = 0; x < w; ++x) {
            out.push_back(char(rgb & 0xFF));
            out.push_back(char((rgb >> 8) & 0xFF));
            out.push_back(char((rgb >> 16) & 0xFF));
        }
        out.append(row - u32(w) * 3, '\0');
    }
    return out;
}

std::string HalfFilledWmf(i16 w, i16 h, u32 rgb) {
    auto record = [](u16 function, std::initializer_list<u32> words) {
        std::string r;
        // A record's size is counted in 16-bit words: two for the size field, one for the
        // function, and one for each parameter, each parameter written as 2 bytes.
        Put(r, u32(3 + words.size()), 4);
        Put(r, function, 2);
        for (u32 v : words)
            Put(r, v, 2);
        return r;
    };
    // Swaps the red and blue bytes, so 0x00112233 becomes 0x00332211; the brush record below
    // stores it low word first.
    const u32 colour = ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);  // COLORREF order
    std::string body = record(0x02FC, {0, colour & 0xFFFF, colour >> 16, 0})  // solid brush
                       + record(0x012D, {0})                                  // selected
                       + record(0x02FA, {5, 0, 0, 0, 0})                      // no outline
                       + record(0x012D, {1})                                  // selected
                       + record(0x041B, {u32(h), u32(w / 2), 0, 0})           // rectangle
                       + record(0x0000, {});
    std::string header;
    Put(header, 1, 2);
    Put(header, 9, 2);
    Put(header, 0x0300, 2);
    Put(header, u32((18 + body.size()) / 2), 4);
    Put(header, 2, 2);
    Put(header, 8, 4);
    Put(header, 0, 2);
    std::string place;
    Put(place, 0x9AC6CDD7u, 4);
    for (u32 v : {0u, 0u, 0u, u32(w), u32(h), 96u})
        Put(place, v, 2);
    Put(place, 0, 4);
    u16 check = 0;
    // The checksum is the XOR of every little-endian 16-bit word placed before it, so it can only
    // be computed once all of those fields are written.
    for (size_t at = 0; at < place.size(); at += 2)
        check ^= u16(u8(place[at]) | (u8(place[at + 1]) << 8));
    Put(place, check, 2);
    return place + header + body;
}
