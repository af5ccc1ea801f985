// One stored speech frame: 240 samples coded into nine 16-bit words (18 bytes,
// each word little-endian). The words carry 144 bit positions; position p is
// bit 15 - (p mod 16) of word p / 16, and a field of n bits occupies n
// consecutive positions, least significant bit first.
#pragma once

#include "win/types.h"

struct Lp48Frame {
    static constexpr int kWords = 9;
    static constexpr int kBytes = 18;
    static constexpr int kBits = 144;
    static constexpr int kSamples = 240;
    static constexpr int kSubframes = 4;
    static constexpr int kSubframeSamples = 60;
    static constexpr int kUsedBits = 138;

    u16 words[kWords];

    void ToBytes(u8 out[kBytes]) const;
    static Lp48Frame FromBytes(const u8 in[kBytes]);
};

// Widths of the ten LSP index fields.
inline constexpr int kLspIndexBits[10] = {3, 4, 4, 4, 4, 3, 3, 3, 3, 3};

// Every field of a frame as stored. Delay fields hold the 8-bit absolute code
// in subframes 1 and 3 (indices 0 and 2) and the 6-bit offset into the delay
// window in subframes 2 and 4.
struct Lp48Fields {
    int lspIndex[10];
    int delayField[4];
    int pitchGainIndex[4];
    int codeVectorField[4]; // code vector number - 1
    int codeGainIndex[4];
};

// The 144-element bit array (one bit per element, stream order) and the words.
void PackBits(const u16 bits[Lp48Frame::kBits], u16 words[Lp48Frame::kWords]);
void UnpackBits(const u16 words[Lp48Frame::kWords], u16 bits[Lp48Frame::kBits]);

// Writes every field into the bit array; the six reserved positions become 0.
void WriteFields(const Lp48Fields& fields, u16 bits[Lp48Frame::kBits]);
// Reads every field; the reserved positions are ignored.
void ReadFields(const u16 bits[Lp48Frame::kBits], Lp48Fields& fields);

// First index of the 64-entry delay window of subframes 2 and 4, around the
// delay index p of the subframe before.
int DeltaWindowStart(int p);

// The delay index of every subframe: absolute codes through codeToIndex,
// offsets from the window of the subframe before.
void ResolveDelayIndices(const Lp48Fields& fields, const i32 codeToIndex[256], int delayIndex[4]);
