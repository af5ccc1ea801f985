/*
 * Parses a four-byte MPEG audio frame header into its fields and derives the bit rate, sampling
 * frequency, Layer III side-information size and body size from two lookup tables. A header is
 * refused when a field holds a reserved value or when the body would fall outside
 * 1..kMp3MaxBodySize. The other two functions map a frequency index to Hz and test whether a value
 * in Hz is one of the nine listed frequencies.
 */
#include "audio/Mp3FrameHeader.h"

namespace {

// kbit/s by [lsf][layer - 1][bit-rate index]; index 15 is invalid.
constexpr i32 kBitRates[2][3][16] = {
    {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},
     {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},
     {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0}},
    {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}},
};

constexpr i32 kFrequencies[kMp3FrequencyCount] = {44100, 48000, 32000, 22050, 24000, 16000, 11025, 12000, 8000};

// Extracts the inclusive bit range high..low, shifted down: Bits(h, 11, 10) is (h >> 10) & 3.
u32 Bits(u32 header, int high, int low) { return (header >> low) & ((1u << (high - low + 1)) - 1); }

}  // namespace

i32 Mp3FrequencyOfIndex(i32 index) { return index >= 0 && index < kMp3FrequencyCount ? kFrequencies[index] : 0; }

bool IsMp3Frequency(u32 hz) {
    for (i32 f : kFrequencies)
        if (hz == u32(f)) return true;
    return false;
}

bool DecodeMp3Header(u32 header, Mp3FrameHeader* f, Mp3HeaderValues* v) {
    // Cleared first, so a refused header, and any layer but III, leaves a side-information size of
    // 0.
    v->sideInfoSize = 0;
    if ((header & 0xFFE00000u) != 0xFFE00000u || (header & 0xFC00u) == 0xFC00u)
        return false;
    // Version bits 01 are reserved.
    if (!Bits(header, 20, 20) && Bits(header, 19, 19))
        return false;
    // The sampling-frequency bits 11 are reserved in every version.
    if (Bits(header, 11, 10) == 3)
        return false;

    // Layer bits 11, 10 and 01 give layers 1, 2 and 3; bits 00 give 4, which the check below
    // refuses.
    f->layer = 4 - i32(Bits(header, 18, 17));
    if (Bits(header, 20, 20)) {
        f->lsf = Bits(header, 19, 19) ? 0 : 1;
        f->mpeg25 = 0;
    } else {
        f->lsf = 1;
        f->mpeg25 = 1;
    }
    // MPEG 1 uses indices 0..2, MPEG 2 adds 3 (3..5) and MPEG 2.5 adds 6 (6..8); bits 01 in an
    // MPEG 2 header give index 4.
    f->samplingFrequency = f->mpeg25 ? 6 + i32(Bits(header, 11, 10)) : i32(Bits(header, 11, 10)) + 3 * f->lsf;
    f->errorProtection = Bits(header, 16, 16) ? 0 : 1;
    f->padding = i32(Bits(header, 9, 9));
    f->extension = i32(Bits(header, 8, 8));
    f->mode = i32(Bits(header, 7, 6));
    f->modeExtension = i32(Bits(header, 5, 4));
    f->copyright = i32(Bits(header, 3, 3));
    f->original = i32(Bits(header, 2, 2));
    f->emphasis = i32(Bits(header, 1, 0));
    f->bitRateIndex = i32(Bits(header, 15, 12));
    f->channels = f->mode == 3 ? 1 : 2;
    f->singleChannel = -1;
    f->bodySize = 0;
    if (f->bitRateIndex == 0 || f->layer < 1 || f->layer > 3)
        return false;

    // Index 15 finds rate 0, so the body size comes out negative and the range check at the end
    // refuses the header.
    const i32 rate = kBitRates[f->lsf][f->layer - 1][f->bitRateIndex];
    const i32 freq = kFrequencies[f->samplingFrequency];
    switch (f->layer) {
    case 1:
        f->bodySize = (rate * 12000 / freq + f->padding) * 4 - 4;
        break;
    case 2:
        f->bodySize = rate * 144000 / freq + f->padding - 4;
        break;
    default:
        if (f->lsf)
            v->sideInfoSize = f->channels == 1 ? 9 : 17;
        else
            v->sideInfoSize = f->channels == 1 ? 17 : 32;
        if (f->errorProtection)
            v->sideInfoSize += 2;
        // MPEG 2 and 2.5 halve the frame through freq << lsf: 128 kbit/s at 44100 Hz gives
        // 128*144000/44100 = 417, a 413-byte body without padding; 64 kbit/s at 22050 Hz gives
        // 9216000/44100 = 208, a 204-byte body.
        f->bodySize = rate * 144000 / (freq << f->lsf) + f->padding - 4;
        break;
    }
    v->bitRate = rate;
    v->frequency = freq;
    return f->bodySize >= 1 && f->bodySize <= kMp3MaxBodySize;
}
