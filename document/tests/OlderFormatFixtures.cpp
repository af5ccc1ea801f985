/*
 * Builds older-format files byte by byte for the tests and the fuzzing seeds. Each file holds the
 * "QK" mark, the old version word, header words a and b and their check value, and for the break
 * sub-version a counted break list and a terminator. Then come frames of nine little-endian words
 * and trailing 0xEE bytes, and the result can be cut short.
 */
#include "OlderFormatFixtures.h"

#include "document/FileQK.h"
#include "document/OlderFormat.h"

namespace {

// Writes the low byte first; v is truncated to 16 bits.
void PutU16(std::vector<u8>& out, u32 v) {
    out.push_back(u8(v));
    out.push_back(u8(v >> 8));
}

// Writes the low half first, which gives four little-endian bytes.
void PutU32(std::vector<u8>& out, u32 v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

}  // namespace

void OlderFrameWords(u32 k, u16 words[9]) {
    words[0] = u16(k);
    for (u32 w = 1; w < 9; ++w) words[w] = u16(0x1357 * w + 0x0101 * k);
}

std::vector<u8> BuildOlderFile(const OlderFile& f) {
    // For example, aHigh 7 with sub-version 1 gives a = 0x00070001.
    const u32 a = u32(f.aHigh) << 16 | f.subVersion;
    const u32 b = f.soundBytes >= 0 ? u32(f.soundBytes) : f.frames * olderformat::kFrameBytes;
    std::vector<u8> out = {'Q', 'K'};
    PutU16(out, FileQK::kOldVersion);
    PutU32(out, a);
    PutU32(out, b);
    PutU32(out, olderformat::CheckValue(a, b) + u32(f.checkOffset));
    if (f.subVersion == olderformat::kSubVersionWithBreaks) {
        PutU16(out, f.breakCount >= 0 ? u32(f.breakCount) : u32(f.breaks.size()));
        for (u16 at : f.breaks) PutU16(out, at);
        PutU16(out, f.terminator);
    }
    for (u32 k = 0; k < f.frames; ++k) {
        u16 words[9];
        OlderFrameWords(k, words);
        for (u16 w : words) PutU16(out, w);
    }
    out.insert(out.end(), f.trailing, u8(0xEE));
    if (f.cutTo >= 0 && size_t(f.cutTo) < out.size()) out.resize(size_t(f.cutTo));
    return out;
}

std::string BuildOlderFileText(const OlderFile& f) {
    std::vector<u8> bytes = BuildOlderFile(f);
    return std::string(bytes.begin(), bytes.end());
}

std::vector<OlderSeed> OlderFormatSeeds() {
    OlderFile plain;
    plain.frames = 5;
    OlderFile breaks;
    breaks.subVersion = 2;
    breaks.frames = 4;
    breaks.breaks = {0, 2};
    OlderFile late = breaks;
    late.breaks = {3, 1, 9};
    late.frames = 3;
    late.trailing = 10;
    OlderFile cut = plain;
    // This keeps 77 bytes: the 16-byte header, three 18-byte frames and 7 bytes of the fourth
    // frame.
    cut.cutTo = 16 + 3 * 18 + 7;
    OlderFile empty;
    empty.subVersion = 2;
    return {{"plain", plain}, {"breaks", breaks}, {"late_breaks", late}, {"cut_in_frame", cut}, {"empty", empty}};
}
