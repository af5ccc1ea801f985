/*
 * Converts a stored speech frame between its 18 bytes, nine 16-bit words, a 144-element bit array
 * and the decoded fields. Decoding runs FromBytes, UnpackBits, ReadFields, then
 * ResolveDelayIndices; encoding runs WriteFields, PackBits, ToBytes.
 */
#include "audio/Lp48Frame.h"

void Lp48Frame::ToBytes(u8 out[kBytes]) const
{
    for (int i = 0; i < kWords; ++i) {
        // Low byte first, so word 0x1234 becomes bytes 0x34, 0x12.
        out[2 * i] = static_cast<u8>(words[i] & 0xFF);
        out[2 * i + 1] = static_cast<u8>(words[i] >> 8);
    }
}

Lp48Frame Lp48Frame::FromBytes(const u8 in[kBytes])
{
    Lp48Frame f;
    for (int i = 0; i < kWords; ++i)
        f.words[i] = static_cast<u16>(in[2 * i] | (in[2 * i + 1] << 8));
    return f;
}

void PackBits(const u16 bits[Lp48Frame::kBits], u16 words[Lp48Frame::kWords])
{
    for (int w = 0; w < Lp48Frame::kWords; ++w) {
        u16 v = 0;
        for (int b = 0; b < 16; ++b)
            v = static_cast<u16>((v << 1) | (bits[16 * w + b] & 1));
        words[w] = v;
    }
}

void UnpackBits(const u16 words[Lp48Frame::kWords], u16 bits[Lp48Frame::kBits])
{
    for (int w = 0; w < Lp48Frame::kWords; ++w)
        for (int b = 0; b < 16; ++b)
            bits[16 * w + b] = static_cast<u16>((words[w] >> (15 - b)) & 1);
}

namespace {

void Put(u16* bits, int& pos, int value, int width)
{
    for (int j = 0; j < width; ++j)
        bits[pos++] = static_cast<u16>((value >> j) & 1);
}

int Get(const u16* bits, int& pos, int width)
{
    int v = 0;
    for (int j = 0; j < width; ++j)
        v |= (bits[pos++] & 1) << j;
    return v;
}

// An 8-bit absolute code in subframes 1 and 3, and a 6-bit window offset in subframes 2 and 4.
constexpr int kDelayBits[4] = {8, 6, 8, 6};

} // namespace

void WriteFields(const Lp48Fields& f, u16 bits[Lp48Frame::kBits])
{
    int pos = 0;
    // The LSP fields take 34 bits. The subframes take 27 and 25 bits in turn (8 or 6 + 5 + 9 + 5),
    // which makes 138 used positions. The loop below zeroes the six left over.
    for (int i = 0; i < 10; ++i)
        Put(bits, pos, f.lspIndex[i], kLspIndexBits[i]);
    for (int s = 0; s < 4; ++s) {
        Put(bits, pos, f.delayField[s], kDelayBits[s]);
        Put(bits, pos, f.pitchGainIndex[s], 5);
        Put(bits, pos, f.codeVectorField[s], 9);
        Put(bits, pos, f.codeGainIndex[s], 5);
    }
    while (pos < Lp48Frame::kBits)
        bits[pos++] = 0;
}

void ReadFields(const u16 bits[Lp48Frame::kBits], Lp48Fields& f)
{
    int pos = 0;
    for (int i = 0; i < 10; ++i)
        f.lspIndex[i] = Get(bits, pos, kLspIndexBits[i]);
    for (int s = 0; s < 4; ++s) {
        f.delayField[s] = Get(bits, pos, kDelayBits[s]);
        f.pitchGainIndex[s] = Get(bits, pos, 5);
        f.codeVectorField[s] = Get(bits, pos, 9);
        f.codeGainIndex[s] = Get(bits, pos, 5);
    }
}

int DeltaWindowStart(int p)
{
    // Returns the start of a 64-index window. For p >= 224 it is pinned to 192..255, for p < 31 to
    // 0..63, and otherwise it is p-31..p+32. For example, p = 100 gives 69..132.
    if (p + 32 > 255)
        return 192;
    return p - 31 < 0 ? 0 : p - 31;
}

void ResolveDelayIndices(const Lp48Fields& f, const i32 codeToIndex[256], int delayIndex[4])
{
    int prev = 0;
    for (int s = 0; s < 4; ++s) {
        // Only the absolute subframes update prev. Subframe 2 is therefore offset from subframe
        // 1's index, and subframe 4 from subframe 3's.
        if (s % 2 == 0) {
            delayIndex[s] = codeToIndex[f.delayField[s] & 0xFF];
            prev = delayIndex[s];
        } else {
            delayIndex[s] = DeltaWindowStart(prev) + (f.delayField[s] & 0x3F);
        }
    }
}
