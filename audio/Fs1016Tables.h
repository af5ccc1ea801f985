// The quantiser tables and the stochastic codebook of the 4.8 kbit/s CELP
// frame, in the forms the encoder and the decoder use, with the tables that
// follow from fixed rules: the 256 pitch delays and their submultiples.
#pragma once

#include "win/types.h"

struct Fs1016Tables {
    static constexpr int kLspCount = 10;
    static constexpr int kMaxLspLevels = 16;
    static constexpr int kDelayCount = 256;
    static constexpr int kGainLevels = 32;
    static constexpr int kCodebookLength = 1082;

    // LSP quantiser levels in Hz, ascending per LSP.
    int lspLevelCount[kLspCount];
    i16 lspLevels[kLspCount][kMaxLspLevels];

    // Pitch delays in samples, ascending, and the 8-bit code of each index.
    float pitchDelay[kDelayCount];
    u8 delayCode[kDelayCount];

    float pitchGain[kGainLevels];
    float codeVectorGain[kGainLevels];

    // Ternary samples; code vector c (1..512) starts at 2 * (512 - c).
    i8 codebook[kCodebookLength];

    // For each delay index: the indices of the delays nearest to d/2, d/3
    // and d/4, as long as those are at least 20 samples.
    u8 submultipleCount[kDelayCount];
    u8 submultiple[kDelayCount][3];

    // True when every embedded table had the expected shape when loaded.
    bool loaded;
};

// Built once on first use; never changes afterwards.
const Fs1016Tables& Fs1016();

// Delay of index i (0..255) in twelfths of a sample, exact.
int PitchDelayTwelfths(int index);

// |d - trunc(d)| < 0.0001.
bool IsIntegerDelay(float delay);
