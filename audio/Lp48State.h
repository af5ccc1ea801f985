// The state one speech codec instance carries from frame to frame: filter
// memories, excitation histories, previous LSPs and delay indices, and the
// working buffers of the encoder (Lp48Encoder.cpp) and decoder
// (Lp48Decoder.cpp). Nothing resets it after construction.
#pragma once

#include "audio/Lp48Frame.h"
#include "win/types.h"

// Positions and signs of the non-zero samples of the stochastic codebook.
struct SparseCodebookIndex {
    static constexpr int kMaxNonZero = 300;
    i32 count;
    i32 cursor;
    // nextNonZero[p]: number of non-zero samples before position p, so the
    // non-zero samples at p..q-1 are entries nextNonZero[p]..nextNonZero[q]-1.
    i16 nextNonZero[1083];
    i16 positions[kMaxNonZero]; // followed by the sentinel 2048
    i8 signs[kMaxNonZero];      // followed by 0

    void Build(const i8* codebook, int length);
};

class Lp48State {
public:
    static constexpr int kSubframeLength = 60;
    static constexpr int kFrameLength = 240;
    static constexpr int kSubframes = 4;
    static constexpr int kCodebookSize = 512;
    static constexpr int kLpcOrder = 10;
    static constexpr int kCodebookGainBits = 5;
    static constexpr int kHistoryLength = 209;
    static constexpr int kAbsoluteDelayCodes = 256;
    static constexpr int kDeltaDelayCodes = 64;
    static constexpr int kCodebookIndexBits = 9;
    static constexpr int kOddSubframeBits = 27;
    static constexpr int kEvenSubframeBits = 25;

    Lp48State();

    void CompressFrame(u16 words[Lp48Frame::kWords], const i16 samples[kFrameLength]);
    void DecompressFrame(i16 samples[kFrameLength], const u16 words[Lp48Frame::kWords]);

    // Decoder switch for measuring: the output is the synthesis filter's,
    // without the post-filter and the output high-pass.
    bool rawSynthesis = false;
    // Encoder switch for tests only: with it off, every subframe takes code
    // vector 1 at the smallest gain instead of searching the codebook.
    bool stochasticSearch = true;
    // How many times a filter memory or history had to be cleared because it
    // was no longer finite or had grown absurdly large.
    u32 scrubbedMemories = 0;

    i32 encPrevDelayIndex;
    i32 decPrevDelayIndex;
    float interp8[5 * 8];   // [fraction][tap]
    float window97[97];
    float interp40[5 * 40]; // [fraction][tap]
    float window481[481];
    i32 interp8Pending;
    i32 interp40Pending;
    float encPrevLsp[10];
    float decPrevLsp[10];
    float convPrevLsp[10];
    i32 codebookGainIndex;
    i32 pitchGainIndex;
    i32 pitchDelayIndex;
    i32 deltaBase;
    float pitchDelay;
    float pitchGain;
    float work[kSubframeLength];
    float encSubframeLpc[11];
    float encFrameLpc[11];
    float decSubframeLpc[11];
    float weightingGamma;
    SparseCodebookIndex sparseCodebook;
    i32 lspIndex[10];
    i32 delayCodeToIndex[256];
    float prevInput[kFrameLength];
    float curInput[kFrameLength];
    float codedFrame[kFrameLength];
    float frameExcitation[kFrameLength];
    float lpcWindow[kFrameLength];
    float lsp[11];
    float subframeLsp[kSubframes][10];
    i32 decCodebookIndex[kSubframes];
    float decCodebookGain[kSubframes];
    float decPitchGain[kSubframes];
    float decOutput[kFrameLength];
    float decHistory[kHistoryLength];
    float decPitchDelay[kSubframes];
    float highPassZeroMem[3];
    float highPassPoleMem[3];
    float decSynthMem[11];
    float postZeroMem[11];
    float postPoleMem[11];
    float tiltMem[2];
    float postInputPower;
    float postOutputPower;
    u16 bits[Lp48Frame::kBits];
    float encHistory[kHistoryLength];
    float encSynthMem[11], encSynthMemSaved[11];
    float encZeroMem[11], encZeroMemSaved[11];
    float encWeightMem[11], encWeightMemSaved[11];
    float fracPitchVector[kSubframeLength];

private:
    // Encoder steps.
    void AnalyseFrame();
    void LpcToLsp();
    void QuantiseLsp();
    void CodeSubframe(int s, Lp48Fields& fields);
    void PitchSearch(int s, const float* target);
    void CodebookSearch(const float* target, int& codeVector, float& gain);
    void InterpolatedPitchVector(float* x, float delay, float* out);
    void WeightedError(const float* input, float* w, float* synthMem, float* zeroMem, float* weightMem);
    void RestoreWorkingMemories();
    void ScrubEncoderMemories();

    // Decoder steps.
    void DecodeLsp(const Lp48Fields& fields);
    void AdaptiveVector(float delay);
    void PostFilter(float* x);
    void ScrubDecoderMemories();
};

// Encoder quantisers and constants, open to tests.
int QuantisePitchGain(float gain);
int QuantiseCodeVectorGain(float gain);
// Indices of the ten LSP quantisers for LSPs given as fractions of the
// sampling rate.
void QuantiseLspIndices(const float lsp[10], int index[10]);
// Energy of code vector c (1..512) through the weighting response.
float CodeVectorEnergy(int c);
