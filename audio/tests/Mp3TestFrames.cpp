/*
 * Builds test input: a frame sized by decoding its own header, the concatenation of byte parts,
 * and fixture files read from the directory in PELMARET_TEST_DATA, or else from data.
 */
#include "Mp3TestFrames.h"

#include <cstdlib>

#include "audio/Mp3FrameHeader.h"
#include "foundation/testsupport/TempDir.h"

namespace mp3test {

std::vector<u8> Frame(const u8* header, int seed) {
    Mp3FrameHeader f;
    Mp3HeaderValues v;
    // An undecodable header yields an empty frame.
    if (!DecodeMp3Header(Mp3HeaderValue(header), &f, &v))
        return {};
    std::vector<u8> out(header, header + 4);
    for (i32 i = 0; i < f.bodySize; ++i)
        out.push_back(seed < 0 ? 0 : u8(seed + i));
    return out;
}

std::vector<u8> Join(const std::vector<std::vector<u8>>& parts) {
    std::vector<u8> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

std::vector<u8> Fixture(const std::string& name) {
    const char* dir = std::getenv("PELMARET_TEST_DATA");
    std::string bytes = ReadWholeFile(std::string(dir ? dir : "data") + "/" + name);
    return std::vector<u8>(bytes.begin(), bytes.end());
}

}  // namespace mp3test
