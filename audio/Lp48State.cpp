/*
 * Builds the sparse position and sign index of the stochastic codebook and sets up a codec
 * instance. The constructor clears every field, sets the starting LSPs, the delay code inverse and
 * the analysis window, then primes encoder and decoder memories with one silent frame.
 */
#include "audio/Lp48State.h"

#include "audio/Fs1016Tables.h"

#include <cmath>
#include <cstring>
#include <numbers>

void SparseCodebookIndex::Build(const i8* codebook, int length)
{
    count = 0;
    cursor = 0;
    // Stops one short of kMaxNonZero so that positions[count] always has room for the sentinel.
    for (int p = 0; p < length && count < kMaxNonZero - 1; ++p) {
        if (codebook[p] != 0) {
            positions[count] = static_cast<i16>(p);
            signs[count] = codebook[p] > 0 ? 1 : -1;
            ++count;
        }
    }
    positions[count] = 2048;
    signs[count] = 0;
    int before = 0;
    // Runs through p == length, so nextNonZero[length] equals count and the last range p..length
    // can be read.
    for (int p = 0; p <= length && p < 1083; ++p) {
        nextNonZero[p] = static_cast<i16>(before);
        if (p < length && codebook[p] != 0 && before < count)
            ++before;
    }
}

namespace {
constexpr float kInitialLsp[10] = {0.03f, 0.05f, 0.09f, 0.13f, 0.19f, 0.23f, 0.29f, 0.33f, 0.39f, 0.44f};
}

Lp48State::Lp48State()
{
    // The state is plain data: clear every field, then set what starts
    // otherwise.
    std::memset(static_cast<void*>(this), 0, sizeof(*this));
    rawSynthesis = false;
    stochasticSearch = true;
    encPrevDelayIndex = 1;
    decPrevDelayIndex = 0;
    // Non-zero flags make the interpolation tables get built on first use.
    interp8Pending = 1;
    interp40Pending = 1;
    weightingGamma = 0.8f;

    const Fs1016Tables& t = Fs1016();
    sparseCodebook.Build(t.codebook, Fs1016Tables::kCodebookLength);

    for (int i = 0; i < 10; ++i) {
        encPrevLsp[i] = kInitialLsp[i];
        decPrevLsp[i] = kInitialLsp[i];
        convPrevLsp[i] = kInitialLsp[i];
        lsp[i] = kInitialLsp[i];
    }
    // lsp[10] is the upper bracket for the fifth even LSP in LpcToLsp.
    lsp[10] = 0.5f;

    for (int i = 0; i < 256; ++i)
        delayCodeToIndex[t.delayCode[i]] = i;

    for (int i = 0; i < kFrameLength; ++i)
        lpcWindow[i] = static_cast<float>(0.54 - 0.46 * std::cos(2.0 * std::numbers::pi * i / 239.0));

    // Prime both halves with one silent frame.
    const i16 silence[kFrameLength] = {};
    u16 words[Lp48Frame::kWords];
    i16 scratch[kFrameLength];
    // The output is discarded; this run only leaves the filter memories and histories in the state
    // a silent frame gives.
    CompressFrame(words, silence);
    DecompressFrame(scratch, words);
}
