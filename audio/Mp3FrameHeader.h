// The header of one MPEG audio frame (MPEG 1, 2 and 2.5, Layers I to III):
// its fields, and the check that accepts it and sizes its body.
#pragma once

#include "win/types.h"

struct Mp3FrameHeader {
    i32 channels;           // 1 for mode 3 (single channel), else 2
    i32 singleChannel;      // which channel to decode alone; never used (-1)
    i32 lsf;                // 1 for MPEG 2 and 2.5 (lower sampling frequencies)
    i32 mpeg25;             // 1 for MPEG 2.5
    i32 layer;              // 1, 2 or 3
    i32 errorProtection;    // 1 when a 16-bit CRC follows the header
    i32 bitRateIndex;       // 1..14
    i32 samplingFrequency;  // index 0..8 into the frequency table
    i32 padding;
    i32 extension;
    i32 mode;
    i32 modeExtension;
    i32 copyright;  // bit 3
    i32 original;   // bit 2
    i32 emphasis;   // bits 1..0
    i32 bodySize;   // bytes after the 4 header bytes
};

struct Mp3HeaderValues {
    i32 bitRate = 0;       // kbit/s
    i32 frequency = 0;     // Hz
    i32 sideInfoSize = 0;  // bytes of Layer III side information, CRC included
};

constexpr i32 kMp3MaxBodySize = 1280;

// Decodes a header given most significant byte first. Refuses a header
// without sync, with a reserved version, layer or sampling frequency, with
// free-format or invalid bit rate, or with a body outside 1..1280 bytes.
bool DecodeMp3Header(u32 header, Mp3FrameHeader* frame, Mp3HeaderValues* values);

// The four header bytes in stream order as one value.
inline u32 Mp3HeaderValue(const u8* bytes) {
    return (u32(bytes[0]) << 24) | (u32(bytes[1]) << 16) | (u32(bytes[2]) << 8) | u32(bytes[3]);
}

// Sampling frequency in Hz for a frequency index 0..8.
i32 Mp3FrequencyOfIndex(i32 index);
constexpr i32 kMp3FrequencyCount = 9;
// Whether MPEG audio (any version) has this sampling frequency.
bool IsMp3Frequency(u32 hz);
