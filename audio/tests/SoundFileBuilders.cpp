/*
 * Builds byte images of ID3v2 and ID3v1 tags and of RIFF WAVE files for the sound file tests. Le
 * writes every multi-byte field in little-endian order; Chunk and FormatBody make the pieces that
 * Riff puts after "WAVE" under a RIFF header, with mp3test::Join concatenating the parts.
 */
#include "SoundFileBuilders.h"

#include <algorithm>

#include "Mp3TestFrames.h"

namespace soundfile {

// The size is written 7 bits per byte, top byte first: 300 becomes 0, 0, 2, 44 (2 * 128 + 44);
// bits above 28 are lost.
std::vector<u8> Id3v2(u8 version, u32 size) {
    std::vector<u8> out = {'I', 'D', '3', version, 0, 0, u8((size >> 21) & 0x7F), u8((size >> 14) & 0x7F),
                           u8((size >> 7) & 0x7F), u8(size & 0x7F)};
    out.resize(out.size() + size, 0);
    return out;
}

std::vector<u8> Id3v1(const Id3v1Fields& f) {
    std::vector<u8> out(128, 0);
    out[0] = 'T';
    out[1] = 'A';
    out[2] = 'G';
    // Copies at most `size` bytes: longer strings are cut, shorter ones leave zero bytes after
    // them.
    auto put = [&](const std::string& s, size_t at, size_t size) {
        std::copy_n(s.begin(), std::min(s.size(), size), out.begin() + long(at));
    };
    put(f.title, 3, 30);
    put(f.artist, 33, 30);
    put(f.album, 63, 30);
    put(f.year, 93, 4);
    std::copy_n(f.comment.begin(), std::min<size_t>(f.comment.size(), 30), out.begin() + 97);
    out[127] = f.genre;
    return out;
}

// Least significant byte first: Le(0x1234, 2) gives 0x34, 0x12.
std::vector<u8> Le(u32 value, int bytes) {
    std::vector<u8> out;
    for (int i = 0; i < bytes; ++i)
        out.push_back(u8(value >> (8 * i)));
    return out;
}

// The size field counts the body without the pad byte: a 3-byte body makes 8 + 3 + 1 = 12 bytes.
// The id must have at least 4 characters.
std::vector<u8> Chunk(const char* id, const std::vector<u8>& body) {
    std::vector<u8> out(id, id + 4);
    std::vector<u8> size = Le(u32(body.size()), 4);
    out.insert(out.end(), size.begin(), size.end());
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() & 1)
        out.push_back(0);
    return out;
}

std::vector<u8> FormatBody(u16 tag, u16 channels, u32 rate, u32 avgBytes, u16 blockAlign, u16 bits,
                           const std::vector<u8>& tail) {
    return mp3test::Join(
        {Le(tag, 2), Le(channels, 2), Le(rate, 4), Le(avgBytes, 4), Le(blockAlign, 2), Le(bits, 2), tail});
}

std::vector<u8> Riff(const std::vector<std::vector<u8>>& chunks) {
    std::vector<u8> body = {'W', 'A', 'V', 'E'};
    for (const auto& c : chunks)
        body.insert(body.end(), c.begin(), c.end());
    // The RIFF size counts "WAVE" and the chunks but not its own 8-byte header.
    return mp3test::Join({{'R', 'I', 'F', 'F'}, Le(u32(body.size()), 4), body});
}

}  // namespace soundfile
