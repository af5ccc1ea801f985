// Builders of the tags and containers around sound data for the probe and
// import tests.
#pragma once

#include <string>
#include <vector>

#include "win/types.h"

namespace soundfile {

// An ID3v2 tag of the given version whose payload is `size` zero bytes.
std::vector<u8> Id3v2(u8 version, u32 size);

struct Id3v1Fields {
    std::string title, artist, album, year;
    std::vector<u8> comment;  // up to 30 bytes
    u8 genre = 0;
};
// The 128-byte ID3v1 tag.
std::vector<u8> Id3v1(const Id3v1Fields& fields);

// A little-endian value of n bytes.
std::vector<u8> Le(u32 value, int bytes);
// A chunk: id, size and the body (plus a pad byte when the size is odd).
std::vector<u8> Chunk(const char* id, const std::vector<u8>& body);
// A format chunk body: the 16 bytes of fields, then `tail` (cbSize and extra
// bytes, as the test wants them).
std::vector<u8> FormatBody(u16 tag, u16 channels, u32 rate, u32 avgBytes, u16 blockAlign, u16 bits,
                           const std::vector<u8>& tail = {});
// "RIFF", the size of what follows, "WAVE", then the chunks.
std::vector<u8> Riff(const std::vector<std::vector<u8>>& chunks);

}  // namespace soundfile
